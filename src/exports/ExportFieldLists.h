#pragma once

#include "exports/ExportFieldList.h"
#include "exports/ExportTables.h"

#include <QString>

namespace exports {

// The two lists of the field-selection window and its format box, without widgets:
// every button's operation as the window runs it. Each tells which list gets the
// focus afterwards.
class ExportFieldLists
{
public:
    enum class Focus
    {
        AllFields,
        ExportFields
    };

    ExportFieldList all;      // every exportable field, in table order
    ExportFieldList exported; // the chosen fields, in export order
    QString formatText;       // the format box

    // Fills the all-fields list from the table (row 1 highlighted and anchor), the export
    // list empty.
    void CarregaCampos(const ExportTable &table);

    // Each list takes its highlighted row as its current row.
    void SincronizaSelecao();
    // Marked all-fields rows not chosen yet are appended in table order, marked; a
    // chosen one is only marked and keeps its picture.
    Focus IncluiCampos();
    // Marked export rows are deleted; the highlight follows the row it was on, or the
    // nearest remaining row above it.
    Focus RemoveCampos();
    // The highlighted export row one place up or down; other marked rows stay.
    void SobeCampo();
    void DesceCampo();
    // The export row whose picture the format window edits (0: none, and then the
    // list's row 1 is highlighted when it has rows, without a window).
    int rowToFormat(Focus &focus);
    // A picture confirmed for that row; a blank one changes nothing.
    void AlteraFormato(int row, const QString &picture);
    // The kind of the highlighted export row: "Alfa-num", "Numérico" or the picture;
    // with no rows or no highlight the box keeps its text.
    void MostraTipoCampo();

private:
    Focus finish();
};

} // namespace exports
