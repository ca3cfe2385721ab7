#pragma once

#include "data/files/DynaLbls.h"
#include "platform/report/LabelSheet.h"

#include <QString>

namespace labels {

// The chosen definition as the label sheet reads it: inches, taken from the stored
// three decimals as they are.
report::LabelDefinition labelDefinition(const data::DynaLblsRecord &definition);

// The printer's paper number: the paper text's first three characters read as a
// number (0 when they are none).
int paperNumber(const QString &paperName);

// A label without width or height would pile every label on one spot.
bool hasLabelSize(const data::DynaLblsRecord &definition);
inline const QString noLabelSizeText =
    QStringLiteral("Definição de etiqueta sem largura ou altura. Altere a definição escolhida.");

// The refusal of a paper: the printer's name and the definition's whole paper text.
QString paperRefusedText(const QString &printer, const QString &paperName);
inline const QString paperRefusedCaption = QStringLiteral("Problem!");

} // namespace labels
