/*
 * Lays out the purchase document: its identity, then amounts and percentages, transport details
 * and a memo. The totals are stored fields that nothing in the record recomputes, so code that
 * changes one part must also write the others it affects. The keys find a document by supplier, by
 * number or by date, some within one stock room and some across all of them.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Purchase documents: one record per supplier invoice received in a stock room.
struct ComprasRecord : files::Record<ComprasRecord>
{
    // A Group has no value of its own, so RecordTranslation skips it and copies the ordinary
    // fields instead.
    files::GroupField GRUPO_01{this, "GRUPO_01", 3};
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::ULongField NUMERONOTAF{this, "NUMERONOTAF"};
    files::StringField SERIE{this, "SERIE", 2};
    files::LongField DATAEMISSAO{this, "DATAEMISSAO"};
    files::ULongField FORNECE{this, "FORNECE"};
    files::DecimalField VALORNOTAFISCAL{this, "VALORNOTAFISCAL", 11, 2};
    files::LongField DATAMOVIMENTO{this, "DATAMOVIMENTO"};
    // The five discount amounts and the five DESCPERC percentages below are ten separate fields.
    // Nothing here ties an amount to its percentage.
    files::DecimalField DESCONTO_1{this, "DESCONTO_1", 11, 2};
    files::DecimalField DESCONTO_2{this, "DESCONTO_2", 11, 2};
    files::DecimalField DESCONTO_3{this, "DESCONTO_3", 11, 2};
    files::DecimalField DESCONTO_4{this, "DESCONTO_4", 11, 2};
    files::DecimalField DESCONTO_5{this, "DESCONTO_5", 11, 2};
    // Percentages have seven digits, two of them decimals, against eleven for the amounts; an
    // amount over 99999.99 does not fit in one.
    files::DecimalField IPIPERC{this, "IPIPERC", 7, 2};
    files::DecimalField FRETEPERC{this, "FRETEPERC", 7, 2};
    files::DecimalField FRETEVALOR{this, "FRETEVALOR", 11, 2};
    files::DecimalField DESCPERC_1{this, "DESCPERC_1", 7, 2};
    files::DecimalField DESCPERC_2{this, "DESCPERC_2", 7, 2};
    files::DecimalField DESCPERC_3{this, "DESCPERC_3", 7, 2};
    files::DecimalField DESCPERC_4{this, "DESCPERC_4", 7, 2};
    files::DecimalField DESCPERC_5{this, "DESCPERC_5", 7, 2};
    files::DecimalField BASECALCICMS{this, "BASECALCICMS", 11, 2};
    files::DecimalField ICMSPERC{this, "ICMSPERC", 7, 2};
    files::DecimalField ICMSVALOR{this, "ICMSVALOR", 11, 2};
    files::UShortField CODIGOFISCAL{this, "CODIGOFISCAL"};
    // The cancellation takes two fields, this date and the CANCELADA mark, and the record itself
    // does not keep them in step.
    files::LongField DATACANCELA{this, "DATACANCELA"};
    files::StringField CANCELADA{this, "CANCELADA", 1};
    files::StringField CADASTRO{this, "CADASTRO", 1};
    // Text, as are the weights below: it must be converted before any arithmetic, and compared as
    // text "9" comes after "10".
    files::StringField QUANTIDADE_TOTAL{this, "QUANTIDADE_TOTAL", 10};
    files::StringField FRETEPORCONTA{this, "FRETEPORCONTA", 1};
    // Kept beside VALORNOTAFISCAL as a value of its own; the record derives neither from the
    // other.
    files::DecimalField VALORTOTALNF{this, "VALORTOTALNF", 11, 2};
    files::DecimalField VALORIPI{this, "VALORIPI", 11, 2};
    files::DecimalField ICMSSUBSTITUICAO{this, "ICMSSUBSTITUICAO", 11, 2};
    files::DecimalField OUTRASDESPESAS{this, "OUTRASDESPESAS", 11, 2};
    files::DecimalField SEGURO{this, "SEGURO", 11, 2};
    files::DecimalField ISENTO{this, "ISENTO", 11, 2};
    files::StringField CODIGOTRANSPORT{this, "CODIGOTRANSPORT", 10};
    files::StringField PLACAVEICULO{this, "PLACAVEICULO", 8};
    files::StringField ESPECIE{this, "ESPECIE", 15};
    files::StringField MARCA{this, "MARCA", 15};
    files::StringField NUMERO{this, "NUMERO", 8};
    files::StringField PESOBRUTO{this, "PESOBRUTO", 20};
    files::StringField PESOLIQUIDO{this, "PESOLIQUIDO", 20};
    files::DecimalField ENCARGOSFINANCEIROS{this, "ENCARGOSFINANCEIROS", 11, 2};
    files::MemoField HISTORICO{this, "HISTORICO", 100};
    // Without Dup, a room has one document for each supplier, number and series. Suppliers 7 and 8
    // can both have a number 100 in the same series, since FORNECE is part of the key.
    files::Key CHAVE_01{
        this, "CHAVE_01", {CODIGOFILIAL, FORNECE, NUMERONOTAF, SERIE}, files::Opt | files::NoCase};
    files::Key CHAVE_02{this, "CHAVE_02", {FORNECE}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_03{this, "CHAVE_03", {CODIGOFISCAL}, files::Dup | files::Opt | files::NoCase};
    // Finds a document by number when the supplier is not known; Dup is needed because different
    // suppliers can use the same number.
    files::Key CHAVE_05{this,
                        "CHAVE_05",
                        {CODIGOFILIAL, NUMERONOTAF, SERIE, CODIGOFISCAL},
                        files::Dup | files::Opt | files::NoCase};
    // The Primary key is built on the group as a whole, so a change to the group's makeup changes
    // what identifies a document.
    files::Key CHAVE_06{this, "CHAVE_06", {GRUPO_01}, files::Opt | files::NoCase | files::Primary};
    files::Key CHAVE_07{
        this, "CHAVE_07", {CODIGOFILIAL, DATAMOVIMENTO}, files::Dup | files::Opt | files::NoCase};
    // CHAVE_07 without the room in front: it runs through the movements of all rooms by date.
    files::Key DATADOMOVIMENTO{
        this, "DATADOMOVIMENTO", {DATAMOVIMENTO}, files::Dup | files::Opt | files::NoCase};
    files::Key INDICE_01{this,
                         "INDICE_01",
                         {CODIGOFILIAL, DATAEMISSAO},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    // Has the components of CHAVE_07 in the same order and differs from it by the Index flag.
    files::Key INDICE_02{this,
                         "INDICE_02",
                         {CODIGOFILIAL, DATAMOVIMENTO},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    // Declares no components, so no order is fixed for it here.
    files::Key INDICERUNTIME{
        this, "INDICERUNTIME", {}, files::Dup | files::Opt | files::NoCase | files::Index};
};

extern files::File<ComprasRecord> COMPRAS;

} // namespace data
