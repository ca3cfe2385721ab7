/*
 * Lays out the product record, which joins identification, stock figures and the parts of the
 * price calculation, and declares its shared file object. A product is identified by CODIGOFILIAL
 * together with CODIGOPRODUTO, so the same code in two branches is two records with their own
 * prices and stock. Percentages and the amounts that belong with them are separate stored fields;
 * nothing in the record recalculates one when the other changes. The keys use the fields declared
 * above them and must stay below them.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// The products of every stock room (audited).
struct ProdutoRecord : files::Record<ProdutoRecord>
{
    // Only the count 2 is given, so the group depends on CODIGOFILIAL and CODIGOPRODUTO remaining
    // the next two fields; CHAVE_05, the primary key, is built on it.
    files::GroupField GRUPO_01{this, "GRUPO_01", 2};
    // This is a ULong, while POSESTOK, VENDAS, PAGAMEN and RECEBER hold the same code as a UShort.
    // A branch code above 65535 would fit here but not there.
    files::ULongField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    files::ULongField CODIGOFORNE{this, "CODIGOFORNE"};
    files::ULongField SEQUENCIA{this, "SEQUENCIA"};
    files::StringField NOMEPRODUTO{this, "NOMEPRODUTO", 50};
    files::StringField COR{this, "COR", 30};
    // The weight is text, so it has to be converted before it can be used in arithmetic or
    // compared by size.
    files::StringField PESO{this, "PESO", 15};
    files::StringField NUMEROCOR{this, "NUMEROCOR", 5};
    files::StringField ESTAMPA{this, "ESTAMPA", 15};
    files::StringField EMBALAGEM{this, "EMBALAGEM", 5};
    files::ULongField QUANTEMBALAGEM{this, "QUANTEMBALAGEM"};
    files::DecimalField PRECOTABELA{this, "PRECOTABELA", 11, 2};
    files::DecimalField PRECOVENDA{this, "PRECOVENDA", 11, 2};
    files::DecimalField PRECOFABRICA{this, "PRECOFABRICA", 11, 2};
    files::DecimalField PRECOCOLOCACAO{this, "PRECOCOLOCACAO", 11, 2};
    files::DecimalField COMIS_CONTRATADO{this, "COMIS_CONTRATADO", 7, 2};
    files::DecimalField COMIS_REGISTRADO{this, "COMIS_REGISTRADO", 7, 2};
    files::DecimalField PROMOCAO{this, "PROMOCAO", 11, 2};
    // This date is a string of 10 characters, unlike ULTIMA_COMPRA below, which is a Long; the two
    // cannot be compared directly.
    files::StringField ULTIMAATUALIZA{this, "ULTIMAATUALIZA", 10};
    files::LongField ULTIMA_COMPRA{this, "Ultima_Compra"};
    files::DecimalField PONTOCRITICO{this, "PONTOCRITICO", 11, 4};
    files::ULongField CODFABRICANTE{this, "CODFABRICANTE"};
    files::ULongField CODIGOGRUPO{this, "CODIGOGRUPO"};
    // It has the same 11,4 shape as PONTOCRITICO and as SALDO in POSESTOK, so quantities pass
    // between them without losing decimals.
    files::DecimalField ESTOQUEATUAL{this, "ESTOQUEATUAL", 11, 4};
    files::DecimalField PRECOCUSTO{this, "PRECOCUSTO", 11, 2};
    files::DecimalField PRECOCUSTOMEDIO{this, "PRECOCUSTOMEDIO", 11, 2};
    files::DecimalField ALIQUO_IMP{this, "ALIQUO_IMP", 5, 2};
    // The percentages have 5 digits with 2 decimals, so 999.99 is the largest that fits, while the
    // amounts further down have 11 digits.
    files::DecimalField PERCDESPESASFINANCEIRAS{this, "PercDespesasFinanceiras", 5, 2};
    files::DecimalField PERCFRETE{this, "PercFrete", 5, 2};
    files::DecimalField PERCVALORSOBREEMBALAGEM{this, "PercValorSobreEmbalagem", 5, 2};
    files::DecimalField PERCIPI{this, "PercIPI", 5, 2};
    files::DecimalField PERCIPISOBREFRETE{this, "PercIPIsobreFrete", 5, 2};
    files::DecimalField PERCDIFICMS{this, "PercDifICMS", 5, 2};
    files::DecimalField PERCENTUALREAJUSTE{this, "PercentualReajuste", 5, 2};
    files::DecimalField PERCENTUALREAJUSTE_1{this, "PercentualReajuste_1", 5, 2};
    files::DecimalField PERCENTUALREAJUSTE_2{this, "PercentualReajuste_2", 5, 2};
    files::DecimalField PERCENTUALACRESCIMO{this, "PercentualAcrescimo", 5, 2};
    files::DecimalField PERCENTUALCOLOCACAO{this, "PercentualColocacao", 5, 2};
    files::DecimalField DESPESASFINAN{this, "DespesasFinan", 11, 2};
    files::DecimalField VALORSOBREEMBALAGEM{this, "ValorSobreEmbalagem", 11, 2};
    files::DecimalField IPI{this, "IPI", 11, 2};
    files::DecimalField IPINOTAFISCAL{this, "IPInotaFiscal", 11, 2};
    files::DecimalField IPISOBREFRETE{this, "IPIsobreFrete", 11, 2};
    files::DecimalField FRETE{this, "Frete", 11, 2};
    files::DecimalField DIFICMS{this, "DifICMS", 11, 2};
    // This is a different field from PRECOCUSTO above, as PRECODETABELA is from PRECOTABELA;
    // writing one leaves the other unchanged.
    files::DecimalField PRECODECUSTO{this, "PrecoDeCusto", 11, 2};
    files::DecimalField CUSTO_TRANSFERENCIA{this, "Custo_transferencia", 11, 2};
    files::DecimalField PRECODETABELA{this, "PrecoDeTabela", 11, 2};
    files::DecimalField PRECONORMAL{this, "PrecoNormal", 11, 2};
    files::DecimalField PRECONORMAL_1{this, "PrecoNormal_1", 11, 2};
    files::DecimalField PRECONORMAL_2{this, "PrecoNormal_2", 11, 2};
    files::DecimalField VALORCOLOCACAO{this, "ValorColocacao", 11, 2};
    files::DecimalField DESCONTO_GERAL{this, "Desconto_geral", 11, 2};
    files::StringField ISENTO{this, "Isento", 1};
    files::StringField SITUACAO{this, "SITUACAO", 8};
    files::LongField CA{this, "CA"};
    files::LongField VALIDADE{this, "Validade"};
    files::StringField IMAGEMDIR{this, "IMAGEMDIR", 64};
    // The bar code is kept as text, which preserves leading zeros that a numeric field would drop.
    files::StringField CODIGO_BARRAS{this, "CODIGO_BARRAS", 13};
    // Without NoCase, "ab1" and "AB1" are two different codes here. CHAVE_05 covers the same two
    // fields with NoCase and no Dup, so there they are one and the same value.
    files::Key CHAVE_01{this, "CHAVE_01", {CODIGOFILIAL, CODIGOPRODUTO}, files::Opt};
    // Names sort by case here but not in CHAVE_07, so in plain character order "Zinco" comes
    // before "areia".
    files::Key CHAVE_02{this, "CHAVE_02", {CODIGOFILIAL, NOMEPRODUTO}, files::Dup | files::Opt};
    files::Key CHAVE_03{
        this, "CHAVE_03", {CODIGOFORNE, CODIGOPRODUTO}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_04{this, "CHAVE_04", {CODIGOFORNE}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_05{this, "CHAVE_05", {GRUPO_01}, files::Opt | files::NoCase | files::Primary};
    files::Key CHAVE_06{this,
                        "CHAVE_06",
                        {CODIGOFILIAL, CODIGOFORNE, CODIGOPRODUTO},
                        files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_07{this,
                        "CHAVE_07",
                        {CODIGOFILIAL, CODIGOFORNE, NOMEPRODUTO},
                        files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_08{
        this, "CHAVE_08", {CODIGOFILIAL, CA}, files::Dup | files::Opt | files::NoCase};
    // The component list is empty in these three indexes, so the declaration by itself gives them
    // no sort order.
    files::Key INDICE_01{
        this, "INDICE_01", {}, files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_02{
        this, "INDICE_02", {}, files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_03{
        this, "INDICE_03", {}, files::Dup | files::Opt | files::NoCase | files::Index};
};

extern files::File<ProdutoRecord> PRODUTO;

} // namespace data
