/*
 * Lays out a manufacturer record, reachable by code or by name. It holds two address blocks with
 * matching sizes, one with names ending in R and one in C, so a change of width in one belongs in
 * the other too.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// The manufacturers of the products.
struct FabricanRecord : files::Record<FabricanRecord>
{
    files::ULongField CODFABRICANTE{this, "CODFABRICANTE"};
    files::StringField NOMEFABRICANTE{this, "NOMEFABRICANTE", 40};
    // Kept as 8 characters of text, not as a LongField like the dates of CONTREC; text comparison
    // gives date order only if the text runs year, month, day.
    files::StringField DATACADASTRO{this, "DATACADASTRO", 8};
    files::StringField ENDERECOR{this, "ENDERECOR", 40};
    files::StringField CIDADER{this, "CIDADER", 15};
    files::StringField BAIRROR{this, "BAIRROR", 15};
    files::StringField ESTADOR{this, "ESTADOR", 2};
    files::StringField CEP_R{this, "CEP_R", 9};
    files::StringField TELEFONES{this, "TELEFONES", 30};
    files::StringField CPFCGC{this, "CPFCGC", 18};
    files::StringField INSCRICAOE{this, "INSCRICAOE", 12};
    files::StringField FAX{this, "FAX", 20};
    files::StringField INSCRICAOM{this, "INSCRICAOM", 12};
    files::StringField CONTATO{this, "CONTATO", 40};
    files::StringField BANCO{this, "BANCO", 40};
    files::ULongField CODIGOAGENCIA{this, "CODIGOAGENCIA"};
    files::StringField CONTACORRENTE{this, "CONTACORRENTE", 12};
    files::StringField ENDERECOC{this, "ENDERECOC", 40};
    files::StringField CIDADEC{this, "CIDADEC", 15};
    files::StringField BAIRROC{this, "BAIRROC", 15};
    files::StringField ESTADOC{this, "ESTADOC", 2};
    files::StringField CEP_C{this, "CEP_C", 9};
    files::ULongField CODIGOREPRESENTANTE{this, "CodigoRepresentante"};
    files::StringField EMAIL{this, "EMAIL", 40};
    files::StringField HTTP{this, "HTTP", 40};
    files::MemoField OBS{this, "OBS", 100};
    // Carries files::Dup and is not primary, so the key does not stop two manufacturers from
    // having the same code. Code that looks one up must not assume a single match.
    files::Key CHAVE_01{this, "CHAVE_01", {CODFABRICANTE}, files::Dup | files::NoCase | files::Opt};
    files::Key CHAVE_02{
        this, "CHAVE_02", {NOMEFABRICANTE}, files::Dup | files::NoCase | files::Opt};
};

extern files::File<FabricanRecord> FABRICAN;

} // namespace data
