/*
 * Carries out the field window's buttons on the list of all fields and the export list. An
 * operation on the rows starts with SincronizaSelecao, works with the current row numbers, and
 * puts the highlight back on the current export row so that the next one starts from the right
 * place. Moving a row or changing its picture also refreshes formatText; including and removing
 * fields leave it as it was.
 */
#include "exports/ExportFieldLists.h"

#include "exports/ExportPicture.h"
#include "exports/ExportRun.h"

#include "platform/rt/Text.h"

#include <utility>

namespace exports {

void ExportFieldLists::CarregaCampos(const ExportTable &table)
{
    all = {};
    exported = {};
    // The qualifier is needed: this member hides the free function of the same name.
    all.rows = exports::CarregaCampos(table);
    // With row 1 as anchor, a range gesture works before any row has been clicked.
    all.anchor = 1;
    all.highlighted = all.rows.empty() ? 0 : 1;
}

void ExportFieldLists::SincronizaSelecao()
{
    all.takeHighlight();
    exported.takeHighlight();
}

ExportFieldLists::Focus ExportFieldLists::finish()
{
    if (exported.rows.empty())
        return Focus::AllFields;
    // highlight ignores 0, so when there is no current row the highlight set by the caller stays.
    exported.highlight(exported.current);
    return Focus::ExportFields;
}

ExportFieldLists::Focus ExportFieldLists::IncluiCampos()
{
    SincronizaSelecao();
    for (const ExportFieldRow &row : all.rows) {
        if (!row.realMark)
            continue;
        bool found = false;
        for (ExportFieldRow &chosen : exported.rows) {
            // Matching by name keeps a field from being added a second time.
            if (chosen.field == row.field) {
                chosen.mark(true);
                found = true;
                break;
            }
        }
        if (found)
            continue;
        // The row is copied whole, so a later change of the export row's picture does not touch
        // the list of all fields.
        exported.rows.push_back(row);
        if (exported.size() == 1)
            exported.highlight(1);
    }
    return finish();
}

ExportFieldLists::Focus ExportFieldLists::RemoveCampos()
{
    SincronizaSelecao();
    // Row 1 is the fallback when the current row ends at 0; otherwise finish replaces it.
    exported.highlight(1);
    // Going backwards, an erase shifts only rows already visited. With current 4 and rows 2 and 4
    // marked, current drops to 3 and then to 2, which is the former row 3.
    for (int number = exported.size(); number >= 1; --number) {
        if (!exported.row(number).realMark)
            continue;
        exported.rows.erase(exported.rows.begin() + (number - 1));
        if (number <= exported.current)
            --exported.current;
    }
    // Assigned directly because highlight(0) would change nothing.
    if (exported.rows.empty())
        exported.highlighted = 0;
    return finish();
}

void ExportFieldLists::SobeCampo()
{
    SincronizaSelecao();
    if (exported.current > 1) {
        // Marks and picture move with the row, and the highlight follows it, so repeated calls
        // carry the same field upwards.
        std::swap(exported.row(exported.current), exported.row(exported.current - 1));
        --exported.current;
        exported.highlight(exported.current);
    }
    MostraTipoCampo();
}

void ExportFieldLists::DesceCampo()
{
    SincronizaSelecao();
    // The lower bound matters because 0 means no row, and 0 is also less than the size.
    if (exported.current >= 1 && exported.current < exported.size()) {
        std::swap(exported.row(exported.current), exported.row(exported.current + 1));
        ++exported.current;
        exported.highlight(exported.current);
    }
    MostraTipoCampo();
}

int ExportFieldLists::rowToFormat(Focus &focus)
{
    SincronizaSelecao();
    if (exported.current > 0) {
        focus = Focus::ExportFields;
        return exported.current;
    }
    if (exported.rows.empty()) {
        focus = Focus::AllFields;
        return 0;
    }
    // This call still returns 0; the next one finds row 1 current and returns 1.
    exported.highlight(1);
    focus = Focus::ExportFields;
    return 0;
}

void ExportFieldLists::AlteraFormato(int row, const QString &picture)
{
    if (rt::clip(picture).isEmpty() || row < 1 || row > exported.size())
        return;
    // The stored picture is limited to 30 characters.
    exported.row(row).picture = picture.left(30);
    MostraTipoCampo();
}

void ExportFieldLists::MostraTipoCampo()
{
    if (exported.rows.empty() || exported.highlighted < 1 || exported.highlighted > exported.size())
        return;
    const QString &picture = exported.row(exported.highlighted).picture;
    const QChar kind = ExportPicture::kindLetter(picture).toUpper();
    if (kind == QLatin1Char('S'))
        formatText = QStringLiteral("Alfa-num");
    else if (kind == QLatin1Char('N'))
        formatText = QStringLiteral("Numérico");
    else
        formatText = picture;
}

} // namespace exports
