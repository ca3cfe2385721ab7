/*
 * Lays out the payable record and declares the file object that other code shares. Each field
 * receives the owning record through this, and the keys are built from the field members, so the
 * fields have to stay above the keys: C++ initializes members in declaration order. The keys reach
 * a record by sequence, supplier, document number and series, history group or issue date.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Payables of a purchase document; only the cascades change it.
struct PagamenRecord : files::Record<PagamenRecord>
{
    // The group names no fields, only the count 3, so it relies on CODIGOFILIAL, NUMERONOTAF and
    // SERIE staying directly below it in this order.
    files::GroupField GRUPO_01{this, "GRUPO_01", 3};
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::ULongField NUMERONOTAF{this, "NUMERONOTAF"};
    files::StringField SERIE{this, "SERIE", 2};
    files::LongField SEQUENCIAQBE{this, "SEQUENCIAQBE"};
    files::ULongField FORNECE{this, "FORNECE"};
    files::LongField DATAEMISSAO{this, "DATAEMISSAO"};
    files::LongField DATALANCAMENTO{this, "DATALANCAMENTO"};
    files::DecimalField VALORPAGAMEN{this, "VALORPAGAMEN", 11, 2};
    files::StringField PRAZO{this, "PRAZO", 1};
    files::UShortField GRUPOHISTORICO{this, "GRUPOHISTORICO"};
    files::UShortField CODIGOSERVICO{this, "CODIGOSERVICO"};
    files::UShortField NUMPRESTA{this, "NUMPRESTA"};
    files::DecimalField DEVEDOR{this, "DEVEDOR", 11, 2};
    files::LongField DATACANCELA{this, "DATACANCELA"};
    files::StringField CANCELADA{this, "CANCELADA", 1};
    files::StringField CADASTRO{this, "CADASTRO", 1};
    files::MemoField HISTORICO{this, "HISTORICO", 100};
    files::Key CHAVEQBE{
        this, "CHAVEQBE", {SEQUENCIAQBE}, files::Primary | files::Opt | files::NoCase};
    // FORNECE is part of this key, so document 100 from supplier 7 and document 100 from supplier
    // 9 are different entries in it.
    files::Key CHAVE_01{
        this, "CHAVE_01", {CODIGOFILIAL, FORNECE, NUMERONOTAF, SERIE}, files::Opt | files::NoCase};
    files::Key CHAVE_02{this, "CHAVE_02", {FORNECE}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_03{this, "CHAVE_03", {GRUPO_01}, files::Opt | files::NoCase};
    files::Key GRUPO_HISTORICO{this,
                               "GRUPO_HISTORICO",
                               {GRUPOHISTORICO, CODIGOSERVICO},
                               files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_05{this,
                        "CHAVE_05",
                        {CODIGOFILIAL, NUMERONOTAF, SERIE},
                        files::Dup | files::Opt | files::NoCase};
    files::Key CHAVEDATAEMISSAO{
        this, "CHAVEDATAEMISSAO", {DATAEMISSAO}, files::Dup | files::Opt | files::NoCase};
    // With CODIGOFILIAL first, one branch's payables form a single run in DATAEMISSAO order;
    // CHAVEDATAEMISSAO mixes the branches.
    files::Key INDICE_01{this,
                         "INDICE_01",
                         {CODIGOFILIAL, DATAEMISSAO},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_02{this,
                         "INDICE_02",
                         {CODIGOFILIAL, FORNECE, DATAEMISSAO},
                         files::Dup | files::Opt | files::NoCase | files::Index};
};

extern files::File<PagamenRecord> PAGAMEN;

} // namespace data
