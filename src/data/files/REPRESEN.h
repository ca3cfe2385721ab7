/*
 * Lays out the sales representative record and declares its shared file object. It holds two
 * address blocks, told apart by the ending R or C, and can be looked up by code or by name.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Sales representatives.
struct RepresenRecord : files::Record<RepresenRecord>
{
    // The registration date is text of 8 characters, not a Long like the dates in the document
    // files.
    files::StringField DATACADASTRO{this, "DATACADASTRO", 8};
    files::ULongField CODIGOREPRESENT{this, "CODIGOREPRESENT"};
    files::StringField NOMEREPRESENT{this, "NOMEREPRESENT", 40};
    files::StringField CPFCGC{this, "CPFCGC", 18};
    files::StringField INSCRICAOM{this, "INSCRICAOM", 18};
    files::StringField INSCRICAOE{this, "INSCRICAOE", 18};
    files::StringField ENDERECOR{this, "ENDERECOR", 40};
    files::StringField BAIRROR{this, "BAIRROR", 20};
    files::StringField CIDADER{this, "CIDADER", 20};
    files::StringField ESTADOR{this, "ESTADOR", 2};
    files::StringField CELULAR{this, "Celular", 20};
    files::StringField CEP_R{this, "CEP_R", 9};
    files::StringField TELEFONES{this, "TELEFONES", 30};
    files::StringField FAX{this, "FAX", 20};
    files::StringField PAISR{this, "PAISR", 20};
    files::StringField PAISC{this, "PAISC", 20};
    files::StringField CONTATO{this, "CONTATO", 40};
    files::StringField ENDERECOC{this, "ENDERECOC", 40};
    // District and city have 25 characters in this block but 20 in the R block, so a long value
    // cannot be copied there whole.
    files::StringField BAIRROC{this, "BAIRROC", 25};
    files::StringField CIDADEC{this, "CIDADEC", 25};
    files::StringField ESTADOC{this, "ESTADOC", 2};
    files::StringField CEP_C{this, "CEP_C", 9};
    files::StringField EMAIL{this, "EMAIL", 40};
    files::MemoField OBS{this, "OBS", 200};
    files::Key CHAVE_01{
        this, "CHAVE_01", {CODIGOREPRESENT}, files::Primary | files::NoCase | files::Opt};
    // Without Dup, two representatives cannot share a name; without NoCase, "Ana" and "ANA" still
    // count as different names.
    files::Key CHAVE_02{this, "CHAVE_02", {NOMEREPRESENT}, files::Opt};
};

extern files::File<RepresenRecord> REPRESEN;

} // namespace data
