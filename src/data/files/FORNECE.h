/*
 * Lays out a supplier record with keys by code, by name and by CPFCGC. The three keys differ in
 * their flags, so a lookup behaves differently depending on which one it uses.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// The suppliers (audited).
struct ForneceRecord : files::Record<ForneceRecord>
{
    files::ULongField CODIGOFORNE{this, "CODIGOFORNE"};
    files::StringField NOMEFORNE{this, "NOMEFORNE", 40};
    files::StringField DATACADASTRO{this, "DATACADASTRO", 8};
    files::StringField HTPP{this, "HTPP", 40};
    // Eighteen characters hold a fully punctuated CNPJ: 14 digits plus two dots, a slash and a
    // hyphen.
    files::StringField CPFCGC{this, "CPFCGC", 18};
    files::StringField INSCRICAOE{this, "INSCRICAOE", 18};
    files::StringField INSCRICAOM{this, "INSCRICAOM", 18};
    files::StringField BAIRROR{this, "BAIRROR", 15};
    files::StringField CIDADER{this, "CIDADER", 15};
    files::StringField ESTADOR{this, "ESTADOR", 2};
    files::StringField PAISR{this, "PAISR", 15};
    files::StringField CEP_R{this, "CEP_R", 9};
    files::StringField EMAIL{this, "EMAIL", 40};
    files::StringField TELEFONES{this, "TELEFONES", 30};
    files::StringField FAX{this, "FAX", 20};
    files::StringField CONTATO{this, "CONTATO", 40};
    files::StringField BAIRROC{this, "BAIRROC", 15};
    files::StringField CIDADEC{this, "CIDADEC", 15};
    files::StringField ESTADOC{this, "ESTADOC", 2};
    files::StringField PAISC{this, "PAISC", 15};
    files::StringField CEP_C{this, "CEP_C", 9};
    files::StringField BANCO{this, "BANCO", 40};
    files::ULongField CODIGOAGENCIA{this, "CODIGOAGENCIA"};
    files::StringField CONTACORRENTE{this, "CONTACORRENTE", 20};
    files::DecimalField SALDOATUAL{this, "SALDOATUAL", 11, 2};
    files::StringField DATAULTATUA{this, "DATAULTATUA", 8};
    files::ULongField CODIGOFABRICANTE{this, "CodigoFabricante"};
    // Both street addresses are memos of 80 here, while FABRICAN keeps them as strings of 40, so
    // copying from this table to that one can lose the end of a long address.
    files::MemoField ENDERECOR{this, "ENDERECOR", 80};
    files::MemoField ENDERECOC{this, "ENDERECOC", 80};
    files::MemoField OBS{this, "OBS", 100};
    files::Key CHAVE_01{
        this, "CHAVE_01", {CODIGOFORNE}, files::Primary | files::NoCase | files::Opt};
    // The only key here without files::NoCase, so "Alfa" and "ALFA" are not declared equal for it;
    // a search by name should use the stored capitals.
    files::Key CHAVE_02{this, "CHAVE_02", {NOMEFORNE}, files::Dup | files::Opt};
    // Has no files::Dup, so two suppliers are not meant to share one CPFCGC value.
    files::Key CHAVE_03{this, "CHAVE_03", {CPFCGC}, files::NoCase | files::Opt};
};

extern files::File<ForneceRecord> FORNECE;

} // namespace data
