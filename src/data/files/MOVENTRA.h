/*
 * Lays out one purchase item: the document it belongs to, the product with its quantity and cost,
 * and then a long run of price components, many of them held both as a percentage and as an
 * amount. Each key carries files::Dup, and none is primary, so no key singles out an item; code
 * that changes one item must check more than the key values.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Purchase items: one record per item of a purchase document.
struct MoventraRecord : files::Record<MoventraRecord>
{
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::ULongField FORNECEDOR{this, "FORNECEDOR"};
    files::ULongField NUMERONOTAF{this, "NUMERONOTAF"};
    files::StringField SERIE{this, "SERIE", 2};
    files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    // Quantity and PRECOCUSTO are declared 11, 4 but VALORTOTAL 11, 2. Three units at 0.3333 come
    // to 0.9999, which two decimals cannot hold, so dividing the total by the quantity may not
    // give back the stored cost.
    files::DecimalField QUANTIDADE{this, "QUANTIDADE", 11, 4};
    files::DecimalField PRECOCUSTO{this, "PRECOCUSTO", 11, 4};
    files::DecimalField CUSTO_TRANSFERENCIA{this, "CUSTO_TRANSFERENCIA", 11, 2};
    files::DecimalField VALORTOTAL{this, "VALORTOTAL", 11, 2};
    files::LongField DATACANCELA{this, "DATACANCELA"};
    files::StringField CANCELADA{this, "CANCELADA", 1};
    files::DecimalField ESTOQUEATUAL{this, "ESTOQUEATUAL", 11, 4};
    files::DecimalField PRECOCUSTOMEDIO{this, "PRECOCUSTOMEDIO", 11, 2};
    files::DecimalField PRECOPROMOCAO{this, "PRECOPROMOCAO", 11, 2};
    files::DecimalField PRECOVENDA{this, "PRECOVENDA", 11, 2};
    files::DecimalField PRECOCOLOCACAO{this, "PRECOCOLOCACAO", 11, 2};
    files::DecimalField PERCFRETE{this, "PERCFRETE", 5, 2};
    files::DecimalField DESPESASFINAN{this, "DESPESASFINAN", 11, 2};
    files::DecimalField PERCDESPESASFINANCEIRAS{this, "PERCDESPESASFINANCEIRAS", 5, 2};
    files::DecimalField PERCVALORSOBREEMBALAGEM{this, "PERCVALORSOBREEMBALAGEM", 5, 2};
    // The percentage; the amount is the separate member IPI, declared 11, 2. The freight,
    // packaging and financial expense members come in the same kind of pairs, so take care not to
    // mix the two.
    files::DecimalField PERCIPI{this, "PERCIPI", 5, 2};
    files::DecimalField PERCIPISOBREFRETE{this, "PERCIPISOBREFRETE", 5, 2};
    files::DecimalField PERCDIFICMS{this, "PERCDIFICMS", 5, 2};
    files::DecimalField PRECOFABRICA{this, "PRECOFABRICA", 11, 2};
    files::DecimalField VALORSOBREEMBALAGEM{this, "VALORSOBREEMBALAGEM", 11, 2};
    files::DecimalField IPI{this, "IPI", 11, 2};
    files::DecimalField IPISOBREFRETE{this, "IPISOBREFRETE", 11, 2};
    files::DecimalField IPINOTAFISCAL{this, "IPINOTAFISCAL", 11, 2};
    files::DecimalField FRETE{this, "FRETE", 11, 2};
    files::DecimalField DIFICMS{this, "DIFICMS", 11, 2};
    // A different member from PRECOCUSTO, with two decimals instead of four; CHAVE_02 sorts on
    // PRECOCUSTO, so a change here does not move the record in that key.
    files::DecimalField PRECODECUSTO{this, "PRECODECUSTO", 11, 2};
    files::DecimalField PRECODETABELA{this, "PRECODETABELA", 11, 2};
    files::DecimalField PERCENTUALREAJUSTE{this, "PERCENTUALREAJUSTE", 5, 2};
    files::DecimalField PERCENTUALREAJUSTE_1{this, "PERCENTUALREAJUSTE_1", 5, 2};
    files::DecimalField PERCENTUALREAJUSTE_2{this, "PERCENTUALREAJUSTE_2", 5, 2};
    files::DecimalField PRECONORMAL{this, "PRECONORMAL", 11, 2};
    files::DecimalField PRECONORMAL_1{this, "PRECONORMAL_1", 11, 2};
    files::DecimalField PRECONORMAL_2{this, "PRECONORMAL_2", 11, 2};
    files::DecimalField PERCENTUALACRESCIMO{this, "PERCENTUALACRESCIMO", 5, 2};
    files::DecimalField PROMOCAO{this, "PROMOCAO", 11, 2};
    files::DecimalField PERCENTUALCOLOCACAO{this, "PERCENTUALCOLOCACAO", 5, 2};
    files::DecimalField VALORCOLOCACAO{this, "VALORCOLOCACAO", 11, 2};
    // Declared 7, 2 where the other percentage members are 5, 2, so its values may not fit into
    // one of those.
    files::DecimalField DESCPERCITEM{this, "DESCPERCITEM", 7, 2};
    files::DecimalField DESCONTOITEM{this, "DESCONTOITEM", 11, 4};
    files::DecimalField ENCARGOSFINANCEIROS{this, "ENCARGOSFINANCEIROS", 11, 2};
    files::LongField DATAMOVIMENTO{this, "DATAMOVIMENTO"};
    files::LongField DATAEMISSAO{this, "DATAEMISSAO"};
    // Brings the items of one purchase document together. FORNECEDOR is part of it because two
    // suppliers can each issue a document with the same NUMERONOTAF and SERIE.
    files::Key CHAVE_01{this,
                        "CHAVE_01",
                        {CODIGOFILIAL, FORNECEDOR, NUMERONOTAF, SERIE},
                        files::Dup | files::Opt | files::NoCase};
    // Within one branch and product, the items run by cost, not by date: costs 2.5000, 3.1000 and
    // 4.0000 come in that order whatever their DATAMOVIMENTO.
    files::Key CHAVE_02{this,
                        "CHAVE_02",
                        {CODIGOFILIAL, CODIGOPRODUTO, PRECOCUSTO},
                        files::Dup | files::Opt | files::NoCase};
    // Leaves out branch and supplier, so one number and series can bring up items of several
    // documents; compare CODIGOFILIAL and FORNECEDOR before treating them as one.
    files::Key CHAVE_03{
        this, "CHAVE_03", {NUMERONOTAF, SERIE}, files::Dup | files::Opt | files::NoCase};
    // No fields are listed, so the order of this index is not settled here.
    files::Key INDICE_01{
        this, "INDICE_01", {}, files::Dup | files::Opt | files::NoCase | files::Index};
};

extern files::File<MoventraRecord> MOVENTRA;

} // namespace data
