/*
 * Lays out the cancellation record. All four of its keys carry Dup and none is Primary, so the
 * same item cancelled twice leaves two records that no key tells apart.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Log of cancelled purchase and exit items; nothing reads it back.
struct Cancela1Record : files::Record<Cancela1Record>
{
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::ULongField FORNECEDOR{this, "FORNECEDOR"};
    files::ULongField NUMERONOTAF{this, "NUMERONOTAF"};
    files::StringField SERIE{this, "SERIE", 2};
    files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    // Text, not a number as in COMPRAS, so CHAVEDATACANCELA sorts it character by character: the
    // order is that of time only if the text starts with the year.
    files::StringField DATACANCELA{this, "DATACANCELA", 8};
    files::Key CHAVE_01{this,
                        "CHAVE_01",
                        {CODIGOFILIAL, FORNECEDOR, NUMERONOTAF, SERIE},
                        files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_02{this, "CHAVE_02", {CODIGOPRODUTO}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_03{
        this, "CHAVE_03", {NUMERONOTAF, SERIE}, files::Dup | files::Opt | files::NoCase};
    files::Key CHAVEDATACANCELA{
        this, "CHAVEDATACANCELA", {DATACANCELA}, files::Dup | files::Opt | files::NoCase};
};

extern files::File<Cancela1Record> CANCELA1;

} // namespace data
