/*
 * Lays out the receivable record and declares its shared file object. The layout runs close to
 * that of PAGAMEN, with CLIENTE in the place of FORNECE, but several types, lengths and key flags
 * differ, so code cannot be carried from one to the other unchecked. CODIGOFILIAL, NUMERONOTAF and
 * SERIE have the same types as in VENDAS, which lets a document's values be used directly to
 * search CHAVE_05.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Receivables of an exit document; only the cascades change it.
struct ReceberRecord : files::Record<ReceberRecord>
{
    // The count 3 takes in CODIGOFILIAL, NUMERONOTAF and SERIE by position, so a field inserted
    // among them would change what CHAVE_06 sorts on.
    files::GroupField GRUPO_01{this, "GRUPO_01", 3};
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::ULongField NUMERONOTAF{this, "NUMERONOTAF"};
    files::StringField SERIE{this, "SERIE", 2};
    files::LongField SEQUENCIAQBE{this, "SEQUENCIAQBE"};
    files::ULongField CLIENTE{this, "CLIENTE"};
    files::LongField DATAEMISSAO{this, "DATAEMISSAO"};
    files::LongField DATALANCAMENTO{this, "DATALANCAMENTO"};
    files::DecimalField VALOR{this, "VALOR", 11, 2};
    files::DecimalField DEVEDOR{this, "DEVEDOR", 11, 2};
    files::StringField PRAZO{this, "PRAZO", 1};
    files::UShortField NUMPRESTA{this, "NUMPRESTA"};
    // This is a ULong here but a UShort in PAGAMEN, so a group above 65535 fits only in this file.
    files::ULongField GRUPOHISTORICO{this, "GRUPOHISTORICO"};
    files::UShortField CODIGOSERVICO{this, "CODIGOSERVICO"};
    files::StringField CANCELADA{this, "CANCELADA", 1};
    files::LongField DATACANCELA{this, "DATACANCELA"};
    files::StringField CADASTRO{this, "CADASTRO", 1};
    // The memo is declared with 60, against 100 in PAGAMEN and 1000 in VENDAS, so longer text from
    // those does not fit.
    files::MemoField HISTORICO{this, "HISTORICO", 60};
    files::Key CHAVEQBE{
        this, "CHAVEQBE", {SEQUENCIAQBE}, files::Primary | files::Opt | files::NoCase};
    files::Key CHAVE_01{
        this, "CHAVE_01", {CODIGOFILIAL, CLIENTE, NUMERONOTAF, SERIE}, files::Opt | files::NoCase};
    files::Key CHAVE_02{this, "CHAVE_02", {CLIENTE}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_03{
        this, "CHAVE_03", {GRUPOHISTORICO}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_04{this, "CHAVE_04", {CODIGOSERVICO}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_05{this,
                        "CHAVE_05",
                        {CODIGOFILIAL, NUMERONOTAF, SERIE},
                        files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_06{this, "CHAVE_06", {GRUPO_01}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVEDATAEMISSAO{
        this, "CHAVEDATAEMISSAO", {DATAEMISSAO}, files::Dup | files::Opt | files::NoCase};
    files::Key INDICE_01{this,
                         "INDICE_01",
                         {CODIGOFILIAL, DATAEMISSAO},
                         files::Dup | files::Opt | files::NoCase | files::Index};
    files::Key INDICE_02{this,
                         "INDICE_02",
                         {CODIGOFILIAL, CLIENTE, DATAEMISSAO},
                         files::Dup | files::Opt | files::NoCase | files::Index};
};

extern files::File<ReceberRecord> RECEBER;

} // namespace data
