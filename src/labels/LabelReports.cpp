#include "labels/LabelReports.h"

#include "data/files/DynaLbls.h"
#include "data/files/FABRICAN.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "data/files/REPRESEN.h"
#include "data/files/USUARIO.h"
#include "platform/files/view/View.h"

#include <algorithm>
#include <array>

namespace labels {

using namespace data;

namespace {

const QString productRange = QStringLiteral(
    "PRO:CODIGOFILIAL >= Numero1 AND PRO:CODIGOFILIAL <= Numero2 AND PRO:CODIGOPRODUTO >= "
    "Produto1 AND PRO:CODIGOPRODUTO <= Produto2");

// The name between Cliente1 and Cliente2, capitals distinguished, an accented letter
// compared as its base letter (so "ZÉ" is inside a range up to "ZZZ").
QString nameRange(const char *field)
{
    return QStringLiteral(
               "UNACCENT(%1) >= UNACCENT(Cliente1) AND UNACCENT(%1) <= UNACCENT(Cliente2)")
        .arg(QString::fromLatin1(field));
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
    if (key)
        view.setOrder(primary->layout().keyIndex(QString::fromLatin1(key)));
    view.setFilter(filter);
}

const LabelReport &labelReport(int number)
{
    static const std::array<LabelReport, 6> reports = [] {
        std::array<LabelReport, 6> r;
        r[0] = makeLabelReport(1, FABRICAN, "CHAVE_02", nameRange("FAB:NOMEFABRICANTE"),
                               {&DynaLbls, &FABRICAN}, "EtiquetasFabricantes.PDF", "fabricantes");
        r[1] = makeLabelReport(2, FORNECE, "CHAVE_02", nameRange("FOR:NOMEFORNE"),
                               {&DynaLbls, &FORNECE}, "EtiquettasFornecedores.PDF", "fornecedores");
        r[2] =
            makeLabelReport(3, PRODUTO, "CHAVE_01", productRange, {&DynaLbls, &FORNECE, &PRODUTO},
                            "EtiquetasProdutos.PDF", "produtos");
        r[3] = makeLabelReport(4, USUARIO, nullptr, QString(), {&USUARIO}, "EtiquetasRemetente.PDF",
                               "remetente");
        r[3].sender = true;
        r[4] = makeLabelReport(5, REPRESEN, "CHAVE_02", nameRange("REP:NOMEREPRESENT"),
                               {&DynaLbls, &REPRESEN}, "EtiquetasRepresentantes.PDF",
                               "representantes");
        r[5] =
            makeLabelReport(6, PRODUTO, "CHAVE_01", productRange, {&DynaLbls, &FORNECE, &PRODUTO},
                            "PrintDynaLabels.PDF", "código de barras");
        r[5].typeface = false;
        return r;
    }();
    return reports[size_t(std::clamp(number, 1, 6) - 1)];
}

} // namespace labels
