/*
 * Lays out one CONTREC record and the orders in which it can be read, all through member
 * initialisers. Each field takes the record's this and a name, and some take sizes; each key then
 * takes a list of those fields. C++ constructs members in declaration order, so the fields must
 * stay above the keys that list them. CHAVEQBE is the only key without files::Dup, so it alone is
 * meant to single out one record. Other sources reach the table through the extern at the end.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Receipts of a receivable; only the cascades change it.
struct ContrecRecord : files::Record<ContrecRecord>
{
    // The sole component of the primary key, so it has to differ from record to record; document,
    // customer and date values may repeat.
    files::LongField SEQUENCIAQBE{this, "SEQUENCIAQBE"};
    files::UShortField CODIGO_FILIAL{this, "CODIGO_FILIAL"};
    files::ULongField CLIENTE{this, "CLIENTE"};
    files::ULongField NUMERONOTAF{this, "NUMERONOTAF"};
    files::StringField SERIE{this, "SERIE", 2};
    files::ULongField NUMEROBANCO{this, "NUMEROBANCO"};
    files::StringField NUMEROCONTA{this, "NUMEROCONTA", 12};
    files::StringField NUMCARTAO{this, "NUMCARTAO", 16};
    files::DecimalField VALOR{this, "VALOR", 11, 2};
    files::StringField TIPOPAGAM{this, "TIPOPAGAM", 12};
    files::LongField DATAVENCIM{this, "DATAVENCIM"};
    files::LongField DATAPAGAM{this, "DATAPAGAM"};
    files::LongField DATACREDITO{this, "DATACREDITO"};
    files::DecimalField MULTA{this, "MULTA", 11, 2};
    files::DecimalField JUROS{this, "JUROS", 11, 2};
    files::DecimalField VALORTOTAL{this, "VALORTOTAL", 11, 2};
    files::StringField NUMCHEQUE{this, "NUMCHEQUE", 12};
    files::ULongField NUMEROAGENCIA{this, "NUMEROAGENCIA"};
    files::DecimalField VALORPARCELA{this, "VALORPARCELA", 11, 2};
    files::StringField FATURA{this, "FATURA", 8};
    files::StringField DUPLICATA{this, "DUPLICATA", 8};
    files::StringField CARTEIRA_BANCO{this, "CARTEIRA_BANCO", 1};
    files::DecimalField SALDO{this, "SALDO", 11, 2};
    files::DecimalField SALDOBANCO{this, "SALDOBANCO", 11, 2};
    files::LongField DATACANCELA{this, "DATACANCELA"};
    files::StringField CANCELADA{this, "CANCELADA", 1};
    files::ByteField CUPOMEMITIDO{this, "CUPOMEMITIDO"};
    files::MemoField OBS{this, "OBS", 100};
    files::Key CHAVEQBE{
        this, "CHAVEQBE", {SEQUENCIAQBE}, files::Primary | files::Opt | files::NoCase};
    // With CODIGO_FILIAL, CLIENTE, NUMERONOTAF and SERIE held fixed, the matching records follow
    // one another by DATAVENCIM. A search that knows only the leading fields can still use this
    // key; one that lacks CLIENTE needs CHAVE_04.
    files::Key CHAVE_01{this,
                        "CHAVE_01",
                        {CODIGO_FILIAL, CLIENTE, NUMERONOTAF, SERIE, DATAVENCIM},
                        files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_02{this, "CHAVE_02", {DATAVENCIM}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_03{this, "CHAVE_03", {DATAPAGAM}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_04{this,
                        "CHAVE_04",
                        {CODIGO_FILIAL, NUMERONOTAF, SERIE},
                        files::Dup | files::Opt | files::NoCase};
    // Lists CLIENTE alone, whatever the name suggests: customer 20's records from branches 1 and 2
    // fall in one run. To stay inside one branch, use a key that starts with CODIGO_FILIAL and
    // CLIENTE, such as INDICE_06.
    files::Key CHAVEFILIALCLIENTE{
        this, "CHAVEFILIALCLIENTE", {CLIENTE}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVEBANCO{this,
                          "CHAVEBANCO",
                          {NUMEROBANCO, NUMEROCONTA, DATAPAGAM},
                          files::Dup | files::Opt | files::NoCase};
    // Carries no files::Index, unlike the other INDICE_ members, so it is declared the same way as
    // the CHAVE_ keys.
    files::Key INDICE_04{this,
                         "INDICE_04",
                         {CODIGO_FILIAL, DATAVENCIM, FATURA},
                         files::Dup | files::Opt | files::NoCase};
    files::Key INDICE_01{this,
                         "INDICE_01",
                         {CODIGO_FILIAL, DATAPAGAM},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_02{this,
                         "INDICE_02",
                         {CODIGO_FILIAL, DATAVENCIM},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_03{this,
                         "INDICE_03",
                         {CODIGO_FILIAL, DATAVENCIM, DUPLICATA},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_05{this,
                         "INDICE_05",
                         {CODIGO_FILIAL, CLIENTE, DATAPAGAM},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_06{this,
                         "INDICE_06",
                         {CODIGO_FILIAL, CLIENTE, DATAVENCIM},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    // The same three fields as INDICE_06 with the last two swapped. Here all customers due on one
    // date come together; there, all dates of one customer do.
    files::Key INDICE_07{this,
                         "INDICE_07",
                         {CODIGO_FILIAL, DATAVENCIM, CLIENTE},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_08{this,
                         "INDICE_08",
                         {CODIGO_FILIAL, CLIENTE, DATACREDITO},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_09{this,
                         "INDICE_09",
                         {CODIGO_FILIAL, DATACREDITO},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    // The component list is empty, so this declaration fixes no order by itself, and code must not
    // count on one from it.
    files::Key INDICE_RUNTIME{
        this, "INDICE_RUNTIME", {}, files::Dup | files::Opt | files::NoCase | files::Index};
};

extern files::File<ContrecRecord> CONTREC;

} // namespace data
