/*
 * Keeps the table of what the six label reports read and how they select it. labelReport() builds
 * the table on its first call and returns a reference into it, so callers share the entries.
 * setUp() then puts an entry's order and filter on a view; bounds such as Numero1, Produto1 and
 * Cliente1 stand in the filters by name and need their values from the run.
 */
#include "labels/LabelReports.h"

#include "data/files/DynaLbls.h"
#include "data/files/FABRICAN.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "data/files/REPRESEN.h"
#include "data/files/USUARIO.h"
#include "platform/files/view/View.h"
#include "shell/CodeRange.h"
#include "shell/PickedBounds.h"
#include "shell/ProgramGlobals.h"

#include <algorithm>
#include <array>

namespace labels {

using namespace data;

namespace {

const QString productRange =
    QStringLiteral("PRO:CODIGOFILIAL >= Numero1 AND PRO:CODIGOFILIAL <= Numero2 AND ") +
    shell::codeRangeFilter(QStringLiteral("PRO:CODIGOPRODUTO"), "Produto1", "Produto2");

// The name between Cliente1 and Cliente2. Typed, capitals distinguished, an accented
// letter compared as its base letter (so "ZÉ" is inside a range up to "ZZZ"); picked in the
// lookup, the row's place in the name key's order.
QString nameRange(const files::DataFile &file, const char *key, const char *nameField)
{
    using shell::SelectionRanges;
    return shell::nameRangeFilter(file, key, nameField, SelectionRanges::Cliente1, "Cliente1",
                                  SelectionRanges::Cliente2, "Cliente2",
                                  QStringLiteral("UNACCENT(%1) %2 UNACCENT(%3)"));
}

LabelReport makeLabelReport(int number, files::DataFile &primary, const char *key, QString filter,
                            std::vector<files::DataFile *> files, const char *pdf,
                            const char *labelsOf)
{
    LabelReport s;
    s.number = number;
    s.name = QStringLiteral("PrintDynaLabels_%1").arg(number);
    s.primary = &primary;
    s.key = key;
    s.filter = std::move(filter);
    s.files = std::move(files);
    s.pdfFile = QString::fromLatin1(pdf);
    s.labelsOf = QString::fromUtf8(labelsOf);
    return s;
}

} // namespace

void LabelReport::setUp(files::View &view) const
{
    // A null key leaves the view's order alone, as for the sender.
    if (key)
        view.setOrder(primary->layout().keyIndex(QString::fromLatin1(key)));
    // The name filter is made anew at each call, because its form depends on whether the bounds
    // were typed or picked; the product filter is fixed text. A report with a nameField also needs
    // a key, which nameRange() works from.
    view.setFilter(nameField ? nameRange(*primary, key, nameField) : filter);
}

const LabelReport &labelReport(int number)
{
    static const std::array<LabelReport, 6> reports = [] {
        std::array<LabelReport, 6> r;
        r[0] = makeLabelReport(1, FABRICAN, "CHAVE_02", QString(), {&DynaLbls, &FABRICAN},
                               "EtiquetasFabricantes.PDF", "fabricantes");
        r[1] = makeLabelReport(2, FORNECE, "CHAVE_02", QString(), {&DynaLbls, &FORNECE},
                               "EtiquettasFornecedores.PDF", "fornecedores");
        // FORNECE is opened as well because the product label looks up its supplier's name there.
        r[2] =
            makeLabelReport(3, PRODUTO, "CHAVE_01", productRange, {&DynaLbls, &FORNECE, &PRODUTO},
                            "EtiquetasProdutos.PDF", "produtos");
        r[0].nameField = "FAB:NOMEFABRICANTE";
        r[1].nameField = "FOR:NOMEFORNE";
        // The sender's label takes USUARIO in file order without a filter, and its list alone has
        // no DynaLbls.
        r[3] = makeLabelReport(4, USUARIO, nullptr, QString(), {&USUARIO}, "EtiquetasRemetente.PDF",
                               "remetente");
        r[3].sender = true;
        r[4] = makeLabelReport(5, REPRESEN, "CHAVE_02", QString(), {&DynaLbls, &REPRESEN},
                               "EtiquetasRepresentantes.PDF", "representantes");
        r[4].nameField = "REP:NOMEREPRESENT";
        r[5] =
            makeLabelReport(6, PRODUTO, "CHAVE_01", productRange, {&DynaLbls, &FORNECE, &PRODUTO},
                            "PrintDynaLabels.PDF", "código de barras");
        r[5].typeface = false;
        return r;
    }();
    // Numbers outside 1 to 6 are pulled in, so 0 gives report 1 and 9 gives report 6.
    return reports[size_t(std::clamp(number, 1, 6) - 1)];
}

} // namespace labels
