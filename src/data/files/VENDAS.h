/*
 * Lays out the exit document and declares its shared file object. One record can carry three
 * numberings, for the invoice, the order and the receipt, each with a series and a key of its own.
 * Amounts, discounts and instalments sit in numbered fields of the same record instead of in child
 * rows, which fixes how many a document can hold. Every key carries Dup and none is primary, so
 * the file itself does not stop two records from sharing a number; code that needs a unique number
 * has to look it up first.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Exit documents: one record per document that takes material out of a stock room.
struct VendasRecord : files::Record<VendasRecord>
{
    // This is a plain 12-character string and not a group over the fields below, so it does not
    // follow changes to CODIGOFILIAL or DATAMOVIMENTO. No key uses it.
    files::StringField FILIAL_DATAMOV{this, "FILIAL_DATAMOV", 12};
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::ULongField CODIGOCLIENTE{this, "CODIGOCLIENTE"};
    files::ULongField NUMERONOTAF{this, "NUMERONOTAF"};
    files::UShortField CODIGOFILIALPARA{this, "CODIGOFILIALPARA"};
    files::StringField SERIE{this, "SERIE", 2};
    // The series of the order is separate from SERIE and SERIECUPOM. A number has to be paired
    // with its own series, since CHAVEPEDIDO, CHAVE_05 and CHAVECUPOM each search a different
    // pair.
    files::StringField SERIEPEDIDO{this, "SERIEPEDIDO", 2};
    files::ULongField NUMEROPEDIDO{this, "NUMEROPEDIDO"};
    files::LongField CUPOMFISCAL{this, "CUPOMFISCAL"};
    files::LongField NUMEROGNF{this, "NUMEROGNF"};
    files::StringField SERIECUPOM{this, "SERIECUPOM", 2};
    files::UShortField TIPOPAGAMENTO{this, "TIPOPAGAMENTO"};
    // The second payment type goes with VALORRECEBIDO_1 as the first goes with VALORRECEBIDO,
    // giving room for two payments per document.
    files::UShortField TIPOPAGAMENTO_1{this, "TIPOPAGAMENTO_1"};
    // Issue, receipt, movement and departure dates are independent fields. The keys below differ
    // in which of them they sort on, so the choice of key decides which date a range applies to.
    files::LongField DATAEMISSAO{this, "DATAEMISSAO"};
    files::LongField DATACUPOM{this, "DATACUPOM"};
    files::DecimalField VALORNOTAFISCAL{this, "VALORNOTAFISCAL", 11, 2};
    files::LongField DATAMOVIMENTO{this, "DATAMOVIMENTO"};
    // The five discount amounts match the five percentages DESCPERC_1 to DESCPERC_5 by number.
    // Both are stored, so a change to one has to be carried to the other by the caller.
    files::DecimalField DESCONTO_1{this, "DESCONTO_1", 11, 2};
    files::DecimalField DESCONTO_2{this, "DESCONTO_2", 11, 2};
    files::DecimalField DESCONTO_3{this, "DESCONTO_3", 11, 2};
    files::DecimalField DESCONTO_4{this, "DESCONTO_4", 11, 2};
    files::DecimalField DESCONTO_5{this, "DESCONTO_5", 11, 2};
    files::DecimalField ICMSPERC{this, "ICMSPERC", 7, 2};
    files::DecimalField ICMSVALOR{this, "ICMSVALOR", 11, 2};
    files::DecimalField FRETEPERC{this, "FRETEPERC", 7, 2};
    files::DecimalField FRETEVALOR{this, "FRETEVALOR", 11, 2};
    files::ULongField CODIGOVENDED{this, "CODIGOVENDED"};
    files::UShortField CODIGOFISCAL{this, "CODIGOFISCAL"};
    files::LongField DATASAIDA{this, "DATASAIDA"};
    files::LongField HORASAIDA{this, "HORASAIDA"};
    // An instalment is spread over three fields with the same number: FATURA_2, FATURA_VENC_2 and
    // FATURA_VAL_2 belong together. A fifth instalment has no place in the record.
    files::StringField FATURA_1{this, "FATURA_1", 8};
    files::StringField FATURA_2{this, "FATURA_2", 8};
    files::StringField FATURA_3{this, "FATURA_3", 8};
    files::StringField FATURA_4{this, "FATURA_4", 8};
    files::LongField FATURA_VENC_1{this, "FATURA_VENC_1"};
    files::LongField FATURA_VENC_2{this, "FATURA_VENC_2"};
    files::LongField FATURA_VENC_3{this, "FATURA_VENC_3"};
    files::LongField FATURA_VENC_4{this, "FATURA_VENC_4"};
    files::DecimalField FATURA_VAL_1{this, "FATURA_VAL_1", 11, 2};
    files::DecimalField FATURA_VAL_2{this, "FATURA_VAL_2", 11, 2};
    files::DecimalField FATURA_VAL_3{this, "FATURA_VAL_3", 11, 2};
    files::DecimalField FATURA_VAL_4{this, "FATURA_VAL_4", 11, 2};
    // The total quantity is text, as are the two weights below. Compared as strings, "9" is
    // greater than "10", so convert before comparing or adding.
    files::StringField QUANTIDADE_TOTAL{this, "QUANTIDADE_TOTAL", 10};
    files::StringField FRETEPORCONTA{this, "FRETEPORCONTA", 1};
    files::StringField COMCOLOCA{this, "COMCOLOCA", 1};
    files::StringField PLACAVEICULO{this, "PLACAVEICULO", 8};
    files::StringField ESPECIE{this, "ESPECIE", 15};
    files::StringField MARCA{this, "MARCA", 15};
    files::StringField NUMERO{this, "NUMERO", 8};
    files::StringField PESOBRUTO{this, "PESOBRUTO", 20};
    files::StringField PESOLIQUIDO{this, "PESOLIQUIDO", 20};
    files::DecimalField BASECALCICMS{this, "BASECALCICMS", 11, 2};
    files::DecimalField BASEICMSSUBST{this, "BASEICMSSUBST", 11, 2};
    files::DecimalField VALOICMSSUBST{this, "VALOICMSSUBST", 11, 2};
    files::DecimalField VALORSEGURO{this, "VALORSEGURO", 11, 2};
    files::DecimalField OUTRASDESPESAS{this, "OUTRASDESPESAS", 11, 2};
    files::DecimalField VALORIPI{this, "VALORIPI", 11, 2};
    files::DecimalField IPIPERC{this, "IPIPERC", 7, 2};
    // The carrier code is a string, so CHAVE_04 orders it as text: an unpadded "10" comes before
    // "9".
    files::StringField CODIGOTRANSPORT{this, "CODIGOTRANSPORT", 10};
    files::DecimalField DESCPERC_1{this, "DESCPERC_1", 7, 2};
    files::DecimalField DESCPERC_2{this, "DESCPERC_2", 7, 2};
    files::DecimalField DESCPERC_3{this, "DESCPERC_3", 7, 2};
    files::DecimalField DESCPERC_4{this, "DESCPERC_4", 7, 2};
    files::DecimalField DESCPERC_5{this, "DESCPERC_5", 7, 2};
    // The total is stored apart from VALORNOTAFISCAL, and nothing in the record keeps the two in
    // step.
    files::DecimalField VALORTOTALNF{this, "VALORTOTALNF", 11, 2};
    files::StringField CANCELADA{this, "CANCELADA", 1};
    files::ULongField CODIGOFORNE{this, "CODIGOFORNE"};
    files::StringField OBS{this, "OBS", 40};
    files::StringField OBS_1{this, "OBS_1", 40};
    files::LongField DATACANCELA{this, "DATACANCELA"};
    files::StringField CADASTRO{this, "CADASTRO", 1};
    files::StringField CONDICAOPAGAMENTO{this, "CONDICAOPAGAMENTO", 15};
    // Three separate bytes record whether the order, the invoice and the receipt were issued, so
    // setting one says nothing about the others.
    files::ByteField PEDIDOEMITIDO{this, "PEDIDOEMITIDO"};
    files::ByteField NOTAFISCALEMITIDA{this, "NOTAFISCALEMITIDA"};
    files::ByteField CUPOMEMITIDO{this, "CUPOMEMITIDO"};
    files::DecimalField VALORRECEBIDO{this, "VALORRECEBIDO", 11, 2};
    files::DecimalField VALORRECEBIDO_1{this, "VALORRECEBIDO_1", 11, 2};
    files::DecimalField TROCO{this, "TROCO", 11, 2};
    files::ByteField CLIENTEAVULSO{this, "CLIENTEAVULSO"};
    // This is a second insurance amount beside VALORSEGURO; the two are separate fields with the
    // same shape.
    files::DecimalField SEGURO{this, "SEGURO", 11, 2};
    files::ByteField STATUSTRANSFER{this, "STATUSTRANSFER"};
    files::MemoField HISTORICO{this, "HISTORICO", 1000};
    // The customer comes before the number, so a search by number alone cannot use this key;
    // CHAVE_05 leaves the customer out for that purpose.
    files::Key CHAVE_01{this,
                        "CHAVE_01",
                        {CODIGOFILIAL, CODIGOCLIENTE, NUMERONOTAF, SERIE},
                        files::Dup | files::Opt | files::NoCase};
    // Without CODIGOFILIAL in front, this key lists a customer's documents across all branches.
    files::Key CHAVE_02{this, "CHAVE_02", {CODIGOCLIENTE}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_03{this, "CHAVE_03", {CODIGOFISCAL}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_04{
        this, "CHAVE_04", {CODIGOTRANSPORT}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_05{this,
                        "CHAVE_05",
                        {CODIGOFILIAL, NUMERONOTAF, SERIE},
                        files::Dup | files::Opt | files::NoCase};
    // This key sorts a seller's documents by movement date; CHAVE_07 does so by receipt date and
    // INDICE_01 by issue date.
    files::Key CHAVE_06{this,
                        "CHAVE_06",
                        {CODIGOFILIAL, CODIGOVENDED, DATAMOVIMENTO},
                        files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_07{this,
                        "CHAVE_07",
                        {CODIGOFILIAL, CODIGOVENDED, DATACUPOM},
                        files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_08{
        this, "CHAVE_08", {CODIGOCLIENTE, CODIGOVENDED}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVEPEDIDO{this,
                           "CHAVEPEDIDO",
                           {CODIGOFILIAL, NUMEROPEDIDO, SERIEPEDIDO},
                           files::Dup | files::Opt | files::NoCase};
    files::Key DATADOMOVIMENTO{
        this, "DATADOMOVIMENTO", {DATAMOVIMENTO}, files::Dup | files::Opt | files::NoCase};
    // The date stands before the receipt number, so finding a receipt by its number through this
    // key requires knowing DATACUPOM too.
    files::Key CHAVECUPOM{this,
                          "CHAVECUPOM",
                          {CODIGOFILIAL, DATACUPOM, CUPOMFISCAL, SERIECUPOM},
                          files::Dup | files::Opt | files::NoCase};
    files::Key INDICE_01{this,
                         "INDICE_01",
                         {CODIGOFILIAL, CODIGOVENDED, DATAEMISSAO},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    // Unlike the other INDICE entries, this one has no Index flag, although its name suggests the
    // same kind.
    files::Key INDICE_02{this,
                         "INDICE_02",
                         {CODIGOFILIAL, DATAEMISSAO, NUMERONOTAF},
                         files::Dup | files::Opt | files::NoCase};
    // These are the fields of CHAVE_06 with date before seller. For seller 2 on day 10 and seller
    // 1 on day 11 in one branch, this index gives day 10 first, while CHAVE_06 gives seller 1
    // first.
    files::Key INDICE_03{this,
                         "INDICE_03",
                         {CODIGOFILIAL, DATAMOVIMENTO, CODIGOVENDED},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    // These two components also open INDICE_02 and INDICE_05, which then break ties within a day
    // by number or by fiscal code; here the order within a day is left open.
    files::Key INDICE_04{this,
                         "INDICE_04",
                         {CODIGOFILIAL, DATAEMISSAO},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_05{this,
                         "INDICE_05",
                         {CODIGOFILIAL, DATAEMISSAO, CODIGOFISCAL},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    // The empty component list means that the declaration sets no order for this index.
    files::Key INDICERUNTIME{
        this, "INDICERUNTIME", {}, files::Dup | files::Opt | files::NoCase | files::Index};
};

extern files::File<VendasRecord> VENDAS;

} // namespace data
