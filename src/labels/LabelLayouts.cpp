#include "labels/LabelLayouts.h"

#include "labels/LabelBarCode.h"

#include "data/files/FABRICAN.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "data/files/REPRESEN.h"
#include "data/files/USUARIO.h"

#include <cmath>

namespace labels {

using namespace data;

namespace {

const char *zip = "@P#####-###P";

LabelLayout manufacturers()
{
    LabelLayout l;
    l.field(
        "FAB:NOMEFABRICANTE", [] { return FABRICAN.rec().NOMEFABRICANTE.text(); }, "@s40", 42, 10,
        2563, 177);
    l.field(
        "FAB:ENDERECOC", [] { return FABRICAN.rec().ENDERECOC.text(); }, "@s40", 42, 167, 2583,
        177);
    l.field(
        "FAB:BAIRROC", [] { return FABRICAN.rec().BAIRROC.text(); }, "@s15", 42, 313);
    l.field(
        "FAB:CIDADEC", [] { return FABRICAN.rec().CIDADEC.text(); }, "@s15", 1104, 313);
    l.field(
        "FAB:ESTADOC", [] { return FABRICAN.rec().ESTADOC.text(); }, "@s2", 2323, 313);
    l.field(
        "FAB:CEP_C", [] { return FABRICAN.rec().CEP_C.text(); }, zip, 42, 469);
    return l;
}

LabelLayout suppliers()
{
    LabelLayout l;
    l.field(
        "FOR:NOMEFORNE", [] { return FORNECE.rec().NOMEFORNE.text(); }, "@s40", 42, 21, 2635, 177);
    l.textBox(
        "FOR:ENDERECOC", [] { return FORNECE.rec().ENDERECOC.text(); }, 42, 177, 2479, 583);
    return l;
}

LabelLayout products()
{
    LabelLayout l;
    l.caption("Código:", 83, -10);
    l.field(
        "PRO:CODIGOPRODUTO", [] { return PRODUTO.rec().CODIGOPRODUTO.text(); }, "@s15", 521, -10);
    l.caption("Produto:", 42, 125, 417, 177);
    l.field(
        "PRO:NOMEPRODUTO", [] { return PRODUTO.rec().NOMEPRODUTO.text(); }, "@s50", 521, 125, 3156,
        177);
    l.caption("Cor:", 250, 271, 208, 177);
    l.field(
        "PRO:COR", [] { return PRODUTO.rec().COR.text(); }, "@s30", 521, 271);
    l.caption("Nº da Cor:", 2510, 271);
    l.field(
        "PRO:NUMEROCOR", [] { return PRODUTO.rec().NUMEROCOR.text(); }, "@s5", 3073, 271);
    l.caption("Estampa:", 0, 417, 458, 177);
    l.field(
        "PRO:ESTAMPA", [] { return PRODUTO.rec().ESTAMPA.text(); }, "@s25", 521, 417, 1667, 177);
    l.caption("Forne:", 135, 573, 323, 177);
    l.field(
        "FOR:NOMEFORNE", [] { return FORNECE.rec().NOMEFORNE.text(); }, "@s40", 521, 573, 2552,
        177);
    // The product's supplier, blank when no supplier has its code.
    l.setBeforeFill([] {
        auto &f = FORNECE.rec();
        f.CODIGOFORNE = PRODUTO.rec().CODIGOFORNE.value();
        if (!FORNECE.get(f.CHAVE_01))
            f.clear();
    });
    return l;
}

LabelLayout sender()
{
    LabelLayout l;
    l.field(
        "USU:USUARIOEMPRESA", [] { return USUARIO.rec().USUARIOEMPRESA.text(); }, "@s40", 10, 10,
        2500, 177);
    l.field(
        "USU:USUARIOENDERECO", [] { return USUARIO.rec().USUARIOENDERECO.text(); }, "@s40", 10, 135,
        2500, 177);
    l.field(
        "USU:USUARIOBAIRRO", [] { return USUARIO.rec().USUARIOBAIRRO.text(); }, "@s15", 0, 281, 979,
        177);
    l.field(
        "USU:USUARIOCIDADE", [] { return USUARIO.rec().USUARIOCIDADE.text(); }, "@s15", 1083, 281);
    l.field(
        "USU:USUARIOESTADO", [] { return USUARIO.rec().USUARIOESTADO.text(); }, "@s2", 2333, 281);
    l.field(
        "USU:USUARIOCEP", [] { return USUARIO.rec().USUARIOCEP.text(); }, zip, 10, 427);
    return l;
}

LabelLayout representatives()
{
    LabelLayout l;
    l.field(
        "REP:NOMEREPRESENT", [] { return REPRESEN.rec().NOMEREPRESENT.text(); }, "@s40", 42, 21,
        2635, 177);
    l.field(
        "REP:ENDERECOC", [] { return REPRESEN.rec().ENDERECOC.text(); }, "@s40", 42, 177, 2563,
        281);
    l.field(
        "REP:BAIRROC", [] { return REPRESEN.rec().BAIRROC.text(); }, "@s25", 42, 479, 1063, 177);
    l.field(
        "REP:CIDADEC", [] { return REPRESEN.rec().CIDADEC.text(); }, "@s20", 1188, 479);
    l.field(
        "REP:ESTADOC", [] { return REPRESEN.rec().ESTADOC.text(); }, "@s2", 2469, 479);
    l.field(
        "REP:CEP_C", [] { return REPRESEN.rec().CEP_C.text(); }, zip, 42, 656);
    return l;
}

// The name in two lines of 25 characters around the bars of the product's code.
LabelLayout barCodes()
{
    LabelLayout l;
    l.field(
        "LOC:PRODUTO_1", [] { return PRODUTO.rec().NOMEPRODUTO.text().mid(0, 25); }, "@s25", 31, 10,
        1677, 177, 7);
    // The bar-code font's glyphs left the top of their 812-high cell blank, under the
    // two name lines; bars drawn from the cell's top would cover the names. The bars
    // start a quiet zone (eleven of the symbol's 95 modules) inside the label's left
    // edge, so that a scanner reads them in every column of any sheet; the font's cell
    // began 292 left of the label and put the first column's bars off narrow margins.
    constexpr double barsWidth = 1542;
    constexpr double leftQuietZone = 11 * barsWidth / 95;
    l.barCode(
        "TRANSLATEDDATA", [] { return labelBarCodeDigits(PRODUTO.rec().CODIGO_BARRAS.text()); },
        std::ceil(leftQuietZone), 260, barsWidth, 594);
    l.field(
        "LOC:PRODUTO_2", [] { return PRODUTO.rec().NOMEPRODUTO.text().mid(25, 25); }, "@s25", 31,
        125, 1677, 125, 7);
    return l;
}

} // namespace

LabelLayout labelLayout(int report)
{
    switch (report) {
    case 1:
        return manufacturers();
    case 2:
        return suppliers();
    case 3:
        return products();
    case 4:
        return sender();
    case 5:
        return representatives();
    default:
        return barCodes();
    }
}

} // namespace labels
