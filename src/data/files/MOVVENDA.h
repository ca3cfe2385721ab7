/*
 * Lays out one exit item: its document, product, quantity, prices and discount. As with MOVENTRA,
 * the keys group items but none of them is unique.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Exit items: one record per item of an exit document.
struct MovvendaRecord : files::Record<MovvendaRecord>
{
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::ULongField CODIGOCLIENTE{this, "CODIGOCLIENTE"};
    files::ULongField NUMERONOTAF{this, "NUMERONOTAF"};
    files::StringField SERIE{this, "SERIE", 2};
    files::LongField DATAMOVIMENTO{this, "DATAMOVIMENTO"};
    files::LongField DATACOMPRA{this, "DATACOMPRA"};
    files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    files::DecimalField QUANTIDADE{this, "QUANTIDADE", 11, 4};
    // Has two decimals while QUANTIDADE has four: 1.2345 units at 10.01 make 12.357345, more
    // decimals than VALORTOTAL can keep.
    files::DecimalField PRECO{this, "PRECO", 11, 2};
    files::DecimalField VALORTOTAL{this, "VALORTOTAL", 11, 2};
    files::ULongField COLOCADOR{this, "COLOCADOR"};
    files::StringField TEMCOMISSAO{this, "TEMCOMISSAO", 3};
    // Declared 5, 2 with the amount beside it in VALORIPI. In MOVENTRA the member of the same name
    // is declared 11, 2 and the percentage is PERCIPI, so do not copy IPI to IPI between the two.
    files::DecimalField IPI{this, "IPI", 5, 2};
    files::DecimalField VALORIPI{this, "VALORIPI", 11, 2};
    files::LongField DATACANCELA{this, "DATACANCELA"};
    files::StringField CANCELADA{this, "CANCELADA", 1};
    files::DecimalField ESTOQUEATUAL{this, "ESTOQUEATUAL", 11, 4};
    files::DecimalField PRECOCUSTOMEDIO{this, "PRECOCUSTOMEDIO", 11, 2};
    files::DecimalField PRECOPROMOCAO{this, "PRECOPROMOCAO", 11, 2};
    files::DecimalField PRECOVENDA{this, "PRECOVENDA", 11, 2};
    files::DecimalField PRECOCOLOCACAO{this, "PRECOCOLOCACAO", 11, 2};
    files::DecimalField DESCONTO{this, "DESCONTO", 11, 2};
    files::StringField TIPODEDESCONTO{this, "TIPODEDESCONTO", 1};
    files::LongField DATAEMISSAO{this, "DATAEMISSAO"};
    files::Key CHAVE_01{this,
                        "CHAVE_01",
                        {CODIGOFILIAL, CODIGOCLIENTE, NUMERONOTAF, SERIE},
                        files::Dup | files::Opt | files::NoCase};
    // Lists the product alone, so its items from all branches come in one run; MOVENTRA's CHAVE_02
    // starts with CODIGOFILIAL instead.
    files::Key CHAVE_02{this, "CHAVE_02", {CODIGOPRODUTO}, files::Dup | files::Opt | files::NoCase};
    // Without branch and customer, equal numbers of different documents meet here; CHAVE_01 keeps
    // them apart.
    files::Key CHAVE_03{
        this, "CHAVE_03", {NUMERONOTAF, SERIE}, files::Dup | files::Opt | files::NoCase};
    files::Key INDICE_01{
        this, "INDICE_01", {}, files::Dup | files::Opt | files::NoCase | files::Index};
};

extern files::File<MovvendaRecord> MOVVENDA;

} // namespace data
