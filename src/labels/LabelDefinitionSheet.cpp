/*
 * Turns a stored label definition into the measurements the label sheet works with, and supplies
 * the checks and the refusal text used around it. The paper's name doubles as the source of its
 * number.
 */
#include "labels/LabelDefinitionSheet.h"

#include "labels/PaperPresets.h"

namespace labels {

report::LabelDefinition labelDefinition(const data::DynaLblsRecord &d)
{
    report::LabelDefinition sheet;
    sheet.paperCode = paperNumber(d.PAPERNAME.text());
    sheet.paperWidth = d.PAPERWIDTH.value().toDouble();
    sheet.paperHeight = d.PAPERHEIGHT.value().toDouble();
    sheet.topMargin = d.TOPMARGIN.value().toDouble();
    sheet.leftMargin = d.LEFTMARGIN.value().toDouble();
    sheet.labelWidth = d.LABELWIDTH.value().toDouble();
    sheet.labelHeight = d.LABELHEIGHT.value().toDouble();
    sheet.xAdjust = d.XPRINTADJ.value().toDouble();
    sheet.yAdjust = d.YPRINTADJ.value().toDouble();
    return sheet;
}

int paperNumber(const QString &paperName)
{
    bool ok = false;
    // toInt() takes the whole text or nothing, so digits followed by a letter give 0, not the
    // digits.
    const int number = paperNumberText(paperName).trimmed().toInt(&ok);
    return ok ? number : 0;
}

bool hasLabelSize(const data::DynaLblsRecord &d)
{
    return d.LABELWIDTH.value().sign() > 0 && d.LABELHEIGHT.value().sign() > 0;
}

QString paperRefusedText(const QString &printer, const QString &paperName)
{
    QString clipped = printer;
    while (clipped.endsWith(u' '))
        clipped.chop(1);
    // The paper name fills exactly 20 places, padded with spaces or cut.
    return QStringLiteral("Sorry!||") + clipped +
           QStringLiteral("||Does not support paper type: ") +
           paperName.leftJustified(20, u' ', true);
}

} // namespace labels
