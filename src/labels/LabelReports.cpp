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

LabelReportSpec spec(int number, files::DataFile &primary, const char *key, QString filter,
                     std::vector<files::DataFile *> files, const char *pdf)
{
    LabelReportSpec s;
    s.number = number;
    s.name = QStringLiteral("PrintDynaLabels_%1").arg(number);
    s.primary = &primary;
    s.key = key;
    s.filter = std::move(filter);
    s.files = std::move(files);
    s.pdfFile = QString::fromLatin1(pdf);
    return s;
}

} // namespace

void LabelReportSpec::setUp(files::View &view) const
{
    if (key)
        view.setOrder(primary->layout().keyIndex(QString::fromLatin1(key)));
    view.setFilter(filter);
}

const LabelReportSpec &labelReport(int number)
{
    static const std::array<LabelReportSpec, 6> reports = [] {
        std::array<LabelReportSpec, 6> r;
        r[0] = spec(1, FABRICAN, "CHAVE_02",
                    QStringLiteral("FAB:NOMEFABRICANTE >= Cliente1 AND FAB:NOMEFABRICANTE <= "
                                   "Cliente2"),
                    {&DynaLbls, &FABRICAN}, "EtiquetasFabricantes.PDF");
        r[1] = spec(2, FORNECE, "CHAVE_02",
                    QStringLiteral("FOR:NOMEFORNE >= Cliente1 AND FOR:NOMEFORNE <= Cliente2"),
                    {&DynaLbls, &FORNECE}, "EtiquettasFornecedores.PDF");
        r[2] = spec(3, PRODUTO, "CHAVE_01", productRange, {&DynaLbls, &FORNECE, &PRODUTO},
                    "EtiquetasProdutos.PDF");
        r[3] = spec(4, USUARIO, nullptr, QString(), {&USUARIO}, "EtiquetasRemetente.PDF");
        r[3].sender = true;
        r[4] = spec(5, REPRESEN, "CHAVE_02",
                    QStringLiteral("REP:NOMEREPRESENT >= Cliente1 AND REP:NOMEREPRESENT <= "
                                   "Cliente2"),
                    {&DynaLbls, &REPRESEN}, "EtiquetasRepresentantes.PDF");
        r[5] = spec(6, PRODUTO, "CHAVE_01", productRange, {&DynaLbls, &FORNECE, &PRODUTO},
                    "PrintDynaLabels.PDF");
        r[5].typeface = false;
        return r;
    }();
    return reports[size_t(std::clamp(number, 1, 6) - 1)];
}

} // namespace labels
