/*
 * Describes the four files whose records can be inspected and restored. Each has a table of field
 * rows and one constant that ties the table to the data file, its primary key and the function
 * that finds a free key. auditedFiles() hands out pointers to these constants, and the lookup by
 * label searches that array.
 */
#include "audit/AuditedFileTables.h"

#include "audit/AuditedFile.h"
#include "audit/ImageField.h"
#include "audit/NextFreeKey.h"

#include "data/files/CLIENTES.h"
#include "data/files/EMPRESAS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"

namespace audit {

namespace {

// The picture for amounts in the product, supplier and client tables; a change here reaches all
// three. SaldoCaixa in empresasRows has a picture of its own and does not follow it.
constexpr const char *money = "@n-15..2";
// Used by the percentage rows of produtoRows; the two commission rows there keep a separate
// picture.
constexpr const char *percent = "@n-7.2";

// The text before the colon must stay the field's name in the file, since the row is matched to
// its field by it; the text after it is no part of that name. "PESO: (Peso)" names PESO and
// "PercFrete: " names PercFrete. A row without a picture is shown as plain text of its own width.
const InspectField produtoRows[] = {
    {"CODIGOFILIAL: (Código da Filial:)", "@n03"},
    {"CODIGOPRODUTO: (Código do Produto:)"},
    {"CODIGOFORNE: (Código do Fornecedor:)", "@n06"},
    {"SEQUENCIA: (Sequência:)", "@n06"},
    {"NOMEPRODUTO: (Nome do Produto:)"},
    {"COR: (Côr:)"},
    {"PESO: (Peso)"},
    {"NUMEROCOR: (Nº Côr:)"},
    {"ESTAMPA: (Estampa:)"},
    {"EMBALAGEM: (Embalagem:)"},
    {"QUANTEMBALAGEM: (Quantidade da Embalagem:)", "@N_8"},
    {"PRECOTABELA: (Preço de Tabela:)", money},
    {"PRECOVENDA: (Preço de Venda:)", money},
    {"PRECOFABRICA: (Preço de Fábrica:)", money},
    {"PRECOCOLOCACAO: (Preço de Colocação:)", money},
    {"COMIS_CONTRATADO: (Comissão Contratado:)", "@n10.2"},
    {"COMIS_REGISTRADO: (Comissão Registrado:)", "@n10.2"},
    {"PROMOCAO: (Promoção:)", money},
    {"ULTIMAATUALIZA: (Última Atualização:)", "@D06"},
    {"Ultima_Compra: (Última Compra)", "@D06"},
    {"PONTOCRITICO: (Ponto Crítico:)", "@n13..4"},
    {"CODFABRICANTE: (Código do Fabricante:)", "@n06"},
    {"CODIGOGRUPO: (Código do Grupo:)", "@n05"},
    {"ESTOQUEATUAL: (Estoque Atual:)", "@n-13..4"},
    {"PRECOCUSTO: (Preço de Custo:)", money},
    {"PRECOCUSTOMEDIO: (Preço de Custo Médio:)", money},
    {"ALIQUO_IMP: (ALIQUO_IMP)", percent},
    {"PercDespesasFinanceiras: ", percent},
    {"PercFrete: ", percent},
    {"PercValorSobreEmbalagem: ", percent},
    {"PercIPI: ", percent},
    {"PercIPIsobreFrete: ", percent},
    {"PercDifICMS: ", percent},
    {"PercentualReajuste: ", percent},
    {"PercentualReajuste_1: (Percentual Reajuste 1)", percent},
    {"PercentualReajuste_2: (Percentual Reajuste 2)", percent},
    {"PercentualAcrescimo: ", percent},
    {"PercentualColocacao: ", percent},
    {"DespesasFinan: ", money},
    {"ValorSobreEmbalagem: ", money},
    {"IPI: ", money},
    {"IPInotaFiscal: (IPI nota Fiscal)", money},
    {"IPIsobreFrete: ", money},
    {"Frete: ", money},
    {"DifICMS: ", money},
    {"PrecoDeCusto: ", money},
    {"Custo_transferencia: (Custo da transferência:)", money},
    {"PrecoDeTabela: (Preco De Tabela)", money},
    {"PrecoNormal: ", money},
    {"PrecoNormal_1: (Preco Normal 1)", money},
    {"PrecoNormal_2: (Preco Normal 2)", money},
    {"ValorColocacao: ", money},
    {"Desconto_geral: (Desconto geral)", money},
    {"Isento: (Isento:)"},
    {"SITUACAO: (Situação:)"},
    {"CA: (CA)", "@n05"},
    {"Validade: (Validade)", "@d06"},
    {"IMAGEMDIR: (Imagem:)"},
    {"CODIGO_BARRAS: (Código de Barras:)"},
};

// Each # stands for one digit, so 12345678 is shown as 12345.678.
constexpr const char *cep = "@p#####.###p";
// For the date rows of the supplier and client tables; the product and company tables write their
// date pictures out in the row.
constexpr const char *date = "@D06";

// Three rows are memos: ENDERECOR in slot 1, ENDERECOC in slot 2 and OBS in slot 3, with sizes 80,
// 80 and 100. Their nullptr holds the picture's place so that slot and size land in the right
// members. Captions repeat, as "Endereço:" does, so a row can be told apart by its name but not by
// its caption.
const InspectField forneceRows[] = {
    {"CODIGOFORNE: (Codigo do Fornecedor:)", "@n06"},
    {"NOMEFORNE: (Nome do Fornecedor:)"},
    {"DATACADASTRO: (Data do Cadastro:)", date},
    {"HTPP: (Http:)"},
    {"CPFCGC: (CGC:)"},
    {"INSCRICAOE: (Inscrição Estadual:)"},
    {"INSCRICAOM: (Inscrição Municipal:)"},
    {"ENDERECOR: (Endereço:)", nullptr, 1, 80},
    {"BAIRROR: (Bairro:)"},
    {"CIDADER: (Cidade:)"},
    {"ESTADOR: (Estado:)"},
    {"PAISR: (País:)"},
    {"CEP_R: (CEP:)", cep},
    {"EMAIL: (E-mail:)"},
    {"TELEFONES: (Telefones:)"},
    {"FAX: (Fax:)"},
    {"CONTATO: (Contato:)"},
    {"ENDERECOC: (Endereço:)", nullptr, 2, 80},
    {"BAIRROC: (Bairro:)"},
    {"CIDADEC: (Cidade:)"},
    {"ESTADOC: (Estado:)"},
    {"PAISC: (País:)"},
    {"CEP_C: (CEP:)", cep},
    {"OBS: (Observações:)", nullptr, 3, 100},
    {"BANCO: (Banco:)"},
    {"CODIGOAGENCIA: (Código da Agência:)", "@n05"},
    {"CONTACORRENTE: (Conta Corrente:)"},
    {"SALDOATUAL: (Saldo Atual:)", money},
    {"DATAULTATUA: (Atualização:)", date},
    {"CodigoFabricante: (Codigo do Fabricante:)", "@n06"},
};

// No memo rows here, so slot and size keep their default of 0.
const InspectField empresasRows[] = {
    {"CodigoEmpresa: (Código da Empresa:)", "@n03"},
    {"NomeEmpresa: (Nome da Emprea:)", "@s20"},
    {"SaldoCaixa: (Saldo do Caixa:)", "@n-15.`2"},
    {"ULTIMAATUALIZACAO: (ULTIMAATUALIZACAO)", "@d06"},
};

// OBS is the one memo of this file, in slot 1 with size 100. ENDERECOR and ENDERECOC are ordinary
// fields here, although the supplier table has memos under the same names, so rows cannot be
// copied between the two tables unchanged.
const InspectField clientesRows[] = {
    {"CODIGOCLIENTE: (Código do Cliente:)", "@n06"},
    {"TRANSPORTADORA: (Transportadora:)"},
    {"EmiteEtiqueta: (Emite Etiqueta:)"},
    {"NOMECLIENTE: (Nome do Cliente:)"},
    {"ENDERECOR: (Endereço:)"},
    {"CIDADER: (Cidade:)"},
    {"BAIRROR: (Bairro:)"},
    {"ESTADOR: (Estado:)"},
    {"CEP_R: (CEP:)", cep},
    {"ENDERECOC: (Endereço:)"},
    {"CIDADEC: (Cidade:)"},
    {"BAIRROC: (Bairro:)"},
    {"ESTADOC: (Estado:)"},
    {"CEP_C: (CEP:)", cep},
    {"Celular: (Celular:)"},
    {"TELEFONES: (Telefones:)"},
    {"CPFCGC: (CPF/CGC:)"},
    {"NASCIMENTO: (Nascimento:)", date},
    {"OBS: (OBS:)", nullptr, 1, 100},
    {"Condicoes_pagamento: (Condições de pgto:)"},
    {"DATAULTATUA: (Última Atualização:)", date},
    {"DATACADASTRO: (Data Cadastro:)", date},
    {"INSCRICAOM: (Inscr.Municipal:)"},
    {"FAX: (FAX:)"},
    {"SALDOATUAL: (Saldo Atual:)", money},
    {"SITUACAO: (Situação:)"},
    {"FisicaJuridica: (Tipo de cliente:)"},
    {"LOCALENTREGA: (Local de Entrega:)"},
    {"LOCALCOBRANCA: (Local de Cobrança:)"},
    {"PracaDeCobranca: (Praça de Cobrança:)"},
    {"CONTATO: (Contato:)"},
    {"INSCRICAOE: (Inscrição Estuadual:)"},
    {"IDENTIDADE: (Identidade:)"},
    {"INDICACAO: (Indicação:)"},
    {"FINANCEIRO: (Financeiro:)"},
    {"SERASA: (SERASA:)"},
    {"EMAIL: (E/mail`:)"},
    {"HTTP: (Http:)"},
    {"PAISR: (País:)"},
    {"PAISC: (País:)"},
    {"LIMITECREDITO: (Limite de Crédito:)", money},
    {"Ocorrencia: (Ocorrência:)"},
    {"QtdeDiasAtraso: (Qtde Dias em Atraso:)", "@n03"},
    {"ValorFatMaior: (Valor da Maior Fatura:)", money},
    {"AA_SAC: (AA_SAC:)", "@n1"},
    {"RegistroSCI: (Registro no SCI:)"},
    {"NumeroCartao: (Número do Cartão:)"},
    {"FINALIDADE: (A compra é para:)"},
    {"Avulso_Cadastrado: "},
    {"Fisico_Juridico: (Físico/Jurídico:)"},
    {"ZonaFranca: (Zona Franca:)"},
};

// Code 0 is the consumers' "no department": no department is restored under it.
bool departmentCodeZero(const QByteArray &image)
{
    // The layout comes from the record class, so the check needs neither an open file nor a record
    // in the buffer.
    const auto &layout = data::ClientesRecord::recordLayout();
    const ImageField code(layout.fields[layout.fieldIndex(u"CODIGOCLIENTE")]);
    // The code is read from the record's part of the image, which is what the field's offset
    // refers to. A code of 0 answers true, meaning refused; 17 answers false.
    return code.integer(recordPart(image, layout.recordSize)) == 0;
}

// The primary key is CHAVE_05 here, while the other three files use CHAVE_01. The lambda captures
// nothing, so it converts to the plain function pointer the struct holds, and rec() is called when
// the key is asked for, not while this constant is being initialised.
const AuditedFile produto{"PRODUTO", &data::PRODUTO, produtoRows,
                          []() -> const files::Key & { return data::PRODUTO.rec().CHAVE_05; },
                          NextProductCode};
// Leaves `refused` at its default nullptr, as the product and company constants do, so a caller
// must test the pointer before calling it.
const AuditedFile fornece{"FORNECE", &data::FORNECE, forneceRows,
                          []() -> const files::Key & { return data::FORNECE.rec().CHAVE_01; },
                          NextSupplierCode};
// The label is compared without regard to case by auditedFile(), but it has to match the text
// callers pass in every other way.
const AuditedFile empresas{"EMPRESAS", &data::EMPRESAS, empresasRows,
                           []() -> const files::Key & { return data::EMPRESAS.rec().CHAVE_01; },
                           NextCompanyCode};
// The one constant with a refusal check: an image whose client code is 0 is turned down by
// departmentCodeZero().
const AuditedFile clientes{
    "CLIENTES",         &data::CLIENTES,
    clientesRows,       []() -> const files::Key & { return data::CLIENTES.rec().CHAVE_01; },
    NextDepartmentCode, departmentCodeZero};

} // namespace

// The array is set up on the first call and lasts for the rest of the run, so the pointers may be
// kept. The labels all differ, so the order does not affect which file a lookup finds. A fifth
// file needs its constant, its entry here and a larger array size in the return type as well.
const std::array<const AuditedFile *, 4> &auditedFiles()
{
    static const std::array<const AuditedFile *, 4> files{&produto, &fornece, &empresas, &clientes};
    return files;
}

} // namespace audit
