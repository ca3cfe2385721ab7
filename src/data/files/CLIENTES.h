/*
 * Lays out the CLIENTES record, found by number through CHAVE_01 or by name through CHAVE_02.
 * Several members have a quoted name in another case than the C++ one; the quoted name is the one
 * the record is given. The text lengths and decimal places are part of the layout, and a
 * RecordTranslation refuses a field whose shape differs between two layouts.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// The departments that receive material (audited).
struct ClientesRecord : files::Record<ClientesRecord>
{
    files::ULongField CODIGOCLIENTE{this, "CODIGOCLIENTE"};
    files::StringField TRANSPORTADORA{this, "TRANSPORTADORA", 15};
    files::StringField EMITEETIQUETA{this, "EmiteEtiqueta", 1};
    files::StringField NOMECLIENTE{this, "NOMECLIENTE", 50};
    // The address fields ending in R have counterparts ending in C with the same lengths, so a
    // value can go from one set to the other without being cut.
    files::StringField ENDERECOR{this, "ENDERECOR", 65};
    files::StringField CIDADER{this, "CIDADER", 25};
    files::StringField BAIRROR{this, "BAIRROR", 25};
    files::StringField ESTADOR{this, "ESTADOR", 2};
    files::StringField CEP_R{this, "CEP_R", 8};
    files::StringField ENDERECOC{this, "ENDERECOC", 65};
    files::StringField CIDADEC{this, "CIDADEC", 25};
    files::StringField BAIRROC{this, "BAIRROC", 25};
    files::StringField ESTADOC{this, "ESTADOC", 2};
    files::StringField CEP_C{this, "CEP_C", 8};
    files::StringField CELULAR{this, "Celular", 20};
    files::StringField TELEFONES{this, "TELEFONES", 40};
    files::StringField CPFCGC{this, "CPFCGC", 18};
    files::LongField NASCIMENTO{this, "NASCIMENTO"};
    files::StringField CONDICOES_PAGAMENTO{this, "Condicoes_pagamento", 30};
    files::LongField DATAULTATUA{this, "DATAULTATUA"};
    files::LongField DATACADASTRO{this, "DATACADASTRO"};
    files::StringField INSCRICAOM{this, "INSCRICAOM", 12};
    files::StringField FAX{this, "FAX", 20};
    // Eleven digits with two decimals hold up to 999999999.99.
    files::DecimalField SALDOATUAL{this, "SALDOATUAL", 11, 2};
    files::StringField SITUACAO{this, "SITUACAO", 8};
    // A separate field from FISICO_JURIDICO below, despite the similar name; setting one leaves
    // the other as it was.
    files::StringField FISICAJURIDICA{this, "FisicaJuridica", 1};
    files::StringField LOCALENTREGA{this, "LOCALENTREGA", 100};
    files::StringField LOCALCOBRANCA{this, "LOCALCOBRANCA", 100};
    files::StringField PRACADECOBRANCA{this, "PracaDeCobranca", 82};
    files::StringField CONTATO{this, "CONTATO", 50};
    files::StringField INSCRICAOE{this, "INSCRICAOE", 18};
    files::StringField IDENTIDADE{this, "IDENTIDADE", 20};
    files::StringField INDICACAO{this, "INDICACAO", 20};
    files::StringField FINANCEIRO{this, "FINANCEIRO", 15};
    files::StringField SERASA{this, "SERASA", 15};
    files::StringField EMAIL{this, "EMAIL", 40};
    files::StringField HTTP{this, "HTTP", 40};
    files::StringField PAISR{this, "PAISR", 15};
    files::StringField PAISC{this, "PAISC", 15};
    files::DecimalField LIMITECREDITO{this, "LIMITECREDITO", 11, 2};
    files::StringField OCORRENCIA{this, "Ocorrencia", 12};
    // Unsigned 16 bits: it holds 0 to 65535, and a negative count of days would wrap to a large
    // one.
    files::UShortField QTDEDIASATRASO{this, "QtdeDiasAtraso"};
    files::DecimalField VALORFATMAIOR{this, "ValorFatMaior", 11, 2};
    files::ByteField AA_SAC{this, "AA_SAC"};
    files::StringField REGISTROSCI{this, "RegistroSCI", 15};
    files::StringField NUMEROCARTAO{this, "NumeroCartao", 50};
    files::StringField FINALIDADE{this, "FINALIDADE", 1};
    files::StringField AVULSO_CADASTRADO{this, "Avulso_Cadastrado", 1};
    files::StringField FISICO_JURIDICO{this, "Fisico_Juridico", 1};
    files::StringField ZONAFRANCA{this, "ZonaFranca", 1};
    files::MemoField OBS{this, "OBS", 100};
    // The only Primary key; being numeric it needs no NoCase.
    files::Key CHAVE_01{this, "CHAVE_01", {CODIGOCLIENTE}, files::Primary | files::Opt};
    // Carries no Dup, so names are unique, and with NoCase two names that differ only in capitals
    // count as the same.
    files::Key CHAVE_02{this, "CHAVE_02", {NOMECLIENTE}, files::NoCase};
};

extern files::File<ClientesRecord> CLIENTES;

} // namespace data
