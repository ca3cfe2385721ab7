/*
 * Lays out the payment record and the many orders in which it can be read. Room, supplier, number
 * and series have the same types as in COMPRAS, so the values of a purchase document can be used
 * directly to find its payments. SEQUENCIAQBE alone identifies a payment, since the other keys all
 * carry Dup. The amounts are stored side by side and none is computed from another by the record.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Payments of a payable; only the cascades change it.
struct ContpagRecord : files::Record<ContpagRecord>
{
    files::LongField SEQUENCIAQBE{this, "SEQUENCIAQBE"};
    // Spelled with an underscore, unlike CODIGOFILIAL in COMPRAS; code that matches fields by name
    // does not see the two as one.
    files::UShortField CODIGO_FILIAL{this, "CODIGO_FILIAL"};
    files::ULongField FORNECE{this, "FORNECE"};
    files::ULongField NUMERONOTAF{this, "NUMERONOTAF"};
    files::StringField SERIE{this, "SERIE", 2};
    files::StringField CHEQUEEMITIDO{this, "CHEQUEEMITIDO", 3};
    files::LongField DATAPAGAM{this, "DATAPAGAM"};
    files::LongField DATACHEQUE{this, "DATACHEQUE"};
    // Kept as text, so leading zeros survive.
    files::StringField NUMCHEQUE{this, "NUMCHEQUE", 11};
    files::DecimalField VALOR{this, "VALOR", 11, 2};
    files::ULongField CODIGOBANCO{this, "CODIGOBANCO"};
    files::StringField CONTACORRENTE{this, "CONTACORRENTE", 12};
    files::LongField DATAVENCIMEN{this, "DATAVENCIMEN"};
    files::StringField TIPOPAGAM{this, "TIPOPAGAM", 12};
    // Sixteen digits would not fit a 32-bit number field, and text also keeps leading zeros.
    files::StringField NUMCARTAO{this, "NUMCARTAO", 16};
    files::DecimalField MULTA{this, "MULTA", 11, 2};
    files::DecimalField JUROS{this, "JUROS", 11, 2};
    // A stored total: a change to VALOR, MULTA or JUROS does not reach it by itself.
    files::DecimalField VALORTOTAL{this, "VALORTOTAL", 11, 2};
    files::ULongField CODIGOAGENCIA{this, "CODIGOAGENCIA"};
    files::DecimalField VALORPARCELA{this, "VALORPARCELA", 11, 2};
    files::StringField FATURA{this, "FATURA", 8};
    files::StringField DUPLICATA{this, "DUPLICATA", 8};
    files::StringField CARTEIRA_BANCO{this, "CARTEIRA_BANCO", 1};
    files::DecimalField SALDO{this, "SALDO", 11, 2};
    files::DecimalField SALDOBANCO{this, "SALDOBANCO", 11, 2};
    files::LongField DATACANCELA{this, "DATACANCELA"};
    files::StringField CANCELADA{this, "CANCELADA", 1};
    files::MemoField OBS{this, "OBS", 100};
    files::Key CHAVEQBE{
        this, "CHAVEQBE", {SEQUENCIAQBE}, files::Primary | files::Opt | files::NoCase};
    // The first four components are those of CHAVE_01 in COMPRAS, in the same order. A range on
    // these four gives all payments of one document by due date, and Dup allows several on the
    // same date.
    files::Key CHAVE_01{this,
                        "CHAVE_01",
                        {CODIGO_FILIAL, FORNECE, NUMERONOTAF, SERIE, DATAVENCIMEN},
                        files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_02{this, "CHAVE_02", {DATAVENCIMEN}, files::Dup | files::Opt | files::NoCase};
    // Leaves the supplier out, so payments of different suppliers that share a number and series
    // in one room come together.
    files::Key CHAVE_03{this,
                        "CHAVE_03",
                        {CODIGO_FILIAL, NUMERONOTAF, SERIE},
                        files::Dup | files::Opt | files::NoCase};
    // Reads one bank account by payment date across all rooms; INDICE_2 has the same order within
    // a room.
    files::Key CHAVEBANCO{this,
                          "CHAVEBANCO",
                          {CODIGOBANCO, CONTACORRENTE, DATAPAGAM},
                          files::Dup | files::Opt | files::NoCase};
    // The supplier leads, contrary to the order in the name: a range on FORNECE alone covers all
    // rooms, while one on the room alone is not possible here.
    files::Key CHAVEFILIALFORNECE{this,
                                  "CHAVEFILIALFORNECE",
                                  {FORNECE, CODIGO_FILIAL},
                                  files::Dup | files::Opt | files::NoCase};
    // All seven indexes start with the room, so each serves a range within one room.
    files::Key INDICE_1{this,
                        "INDICE_1",
                        {CODIGO_FILIAL, DATAVENCIMEN},
                        files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_2{this,
                        "INDICE_2",
                        {CODIGO_FILIAL, CODIGOBANCO, CONTACORRENTE, DATAPAGAM},
                        files::Dup | files::Opt | files::NoCase | files::Index};
    // Orders a supplier's payments by the date paid; INDICE_4 has the same leading components but
    // ends with the due date.
    files::Key INDICE_3{this,
                        "INDICE_3",
                        {CODIGO_FILIAL, FORNECE, DATAPAGAM},
                        files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_4{this,
                        "INDICE_4",
                        {CODIGO_FILIAL, FORNECE, DATAVENCIMEN},
                        files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_5{this,
                        "INDICE_5",
                        {CODIGO_FILIAL, DATAPAGAM},
                        files::Dup | files::Opt | files::NoCase | files::Index};
    // INDICE_1 with the supplier added, which settles the order among payments of one room that
    // fall due on the same date.
    files::Key INDICE_6{this,
                        "INDICE_6",
                        {CODIGO_FILIAL, DATAVENCIMEN, FORNECE},
                        files::Dup | files::Opt | files::NoCase | files::Index};
    // Extends INDICE_5 in the same way: payments made on the same date are sorted by supplier.
    files::Key INDICE_7{this,
                        "INDICE_7",
                        {CODIGO_FILIAL, DATAPAGAM, FORNECE},
                        files::Dup | files::Opt | files::NoCase | files::Index};
};

extern files::File<ContpagRecord> CONTPAG;

} // namespace data
