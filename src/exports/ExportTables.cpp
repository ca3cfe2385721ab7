/*
 * Holds the fixed field lists of the exports and pairs each with a procedure name and the label of
 * a data file. exportTable() finds a table by its procedure; the label then leads to the data
 * file, and the entries become the default rows of the export, name and picture together. The
 * order of the entries is therefore the order of the columns when all fields are exported. The
 * arrays and the vector of tables are constant and last as long as the program, so spans and
 * pointers into them stay valid.
 */
#include "exports/ExportTables.h"

namespace exports {

namespace {

// ExportaDepartamentos reads these from the file labelled CLIENTES, hence the prefix CLI. A code
// under "@n06" is of the Number kind, which ExportLine writes bare and without the picture's
// padding: 42 goes out as 42, not as 000042. The dates here are LONG day numbers under "@D06"; a
// zero one leaves addFormatted() before any formatting and becomes an empty quoted field.
const ExportFieldEntry departamentosFields[] = {
    {"CLI:CODIGOCLIENTE", "@n06", "ULONG"},
    {"CLI:TRANSPORTADORA", "@s15", "STRING(15)"},
    {"CLI:EmiteEtiqueta", "@s1", "STRING(1)"},
    {"CLI:NOMECLIENTE", "@s50", "STRING(50)"},
    {"CLI:ENDERECOR", "@s65", "STRING(65)"},
    {"CLI:CIDADER", "@s25", "STRING(25)"},
    {"CLI:BAIRROR", "@s25", "STRING(25)"},
    {"CLI:ESTADOR", "@s2", "STRING(2)"},
    {"CLI:CEP_R", "@p#####.###p", "STRING(8)"},
    {"CLI:ENDERECOC", "@s65", "STRING(65)"},
    {"CLI:CIDADEC", "@s25", "STRING(25)"},
    {"CLI:BAIRROC", "@s25", "STRING(25)"},
    {"CLI:ESTADOC", "@s2", "STRING(2)"},
    {"CLI:CEP_C", "@p#####.###p", "STRING(8)"},
    {"CLI:Celular", "@s20", "STRING(20)"},
    {"CLI:TELEFONES", "@s40", "STRING(40)"},
    {"CLI:CPFCGC", "@s18", "STRING(18)"},
    {"CLI:NASCIMENTO", "@D06", "LONG"},
    {"CLI:OBS", "@s100", "MEMO(100)"},
    {"CLI:Condicoes_pagamento", "@s30", "STRING(30)"},
    {"CLI:DATAULTATUA", "@D06", "LONG"},
    {"CLI:DATACADASTRO", "@D06", "LONG"},
    {"CLI:INSCRICAOM", "@s12", "STRING(12)"},
    {"CLI:FAX", "@s20", "STRING(20)"},
    {"CLI:SALDOATUAL", "@n-15..2", "DECIMAL(11,2)"},
    {"CLI:CONTATO", "@s50", "STRING(50)"},
    {"CLI:INSCRICAOE", "@s18", "STRING(18)"},
    {"CLI:IDENTIDADE", "@s20", "STRING(20)"},
    {"CLI:INDICACAO", "@s20", "STRING(20)"},
    {"CLI:FINANCEIRO", "@s15", "STRING(15)"},
    {"CLI:SERASA", "@s15", "STRING(15)"},
    {"CLI:EMAIL", "@s40", "STRING(40)"},
    {"CLI:HTTP", "@s40", "STRING(40)"},
    {"CLI:PAISR", "@s15", "STRING(15)"},
    {"CLI:PAISC", "@s15", "STRING(15)"},
    {"CLI:LIMITECREDITO", "@n-15..2", "DECIMAL(11,2)"},
    {"CLI:Ocorrencia", "@s12", "STRING(12)"},
    {"CLI:QtdeDiasAtraso", "@n03", "USHORT"},
    {"CLI:ValorFatMaior", "@n-15..2", "DECIMAL(11,2)"},
    {"CLI:AA_SAC", "@n1", "BYTE"},
    {"CLI:RegistroSCI", "@s15", "STRING(15)"},
    {"CLI:NumeroCartao", "@s50", "STRING(50)"},
};

// FAB:DATACADASTRO is a text under a date picture, so addFormatted() first turns the text into a
// day number and then formats that. The "@p" pictures of CEP_R and CEP_C have neither S nor N as
// their letter, so these two texts are formatted by the pattern and quoted.
const ExportFieldEntry fabricantesFields[] = {
    {"FAB:CODFABRICANTE", "@n06", "ULONG"},     {"FAB:NOMEFABRICANTE", "@s40", "STRING(40)"},
    {"FAB:DATACADASTRO", "@d06", "STRING(8)"},  {"FAB:ENDERECOR", "@s40", "STRING(40)"},
    {"FAB:CIDADER", "@s15", "STRING(15)"},      {"FAB:BAIRROR", "@s15", "STRING(15)"},
    {"FAB:ESTADOR", "@s2", "STRING(2)"},        {"FAB:CEP_R", "@p#####.###p", "STRING(9)"},
    {"FAB:TELEFONES", "@s30", "STRING(30)"},    {"FAB:CPFCGC", "@s18", "STRING(18)"},
    {"FAB:OBS", "@s100", "MEMO(100)"},          {"FAB:INSCRICAOE", "@s12", "STRING(12)"},
    {"FAB:FAX", "@s20", "STRING(20)"},          {"FAB:INSCRICAOM", "@s12", "STRING(12)"},
    {"FAB:CONTATO", "@s40", "STRING(40)"},      {"FAB:BANCO", "@s40", "STRING(40)"},
    {"FAB:CODIGOAGENCIA", "@n05", "ULONG"},     {"FAB:CONTACORRENTE", "@s12", "STRING(12)"},
    {"FAB:ENDERECOC", "@s40", "STRING(40)"},    {"FAB:CIDADEC", "@s15", "STRING(15)"},
    {"FAB:BAIRROC", "@s15", "STRING(15)"},      {"FAB:ESTADOC", "@s2", "STRING(2)"},
    {"FAB:CEP_C", "@p#####.###p", "STRING(9)"}, {"FAB:CodigoRepresentante", "@n06", "ULONG"},
    {"FAB:EMAIL", "@s40", "STRING(40)"},        {"FAB:HTTP", "@s40", "STRING(40)"},
};

// The spelling of a name matters twice: it is the text of the header line and, case aside, the
// name of the record field or memo to read. FOR:HTPP must therefore stay as the file declares it.
// The two addresses are memos here, not STRING fields, but "@s80" still makes them ordinary quoted
// texts.
const ExportFieldEntry fornecedoresFields[] = {
    {"FOR:CODIGOFORNE", "@n06", "ULONG"},        {"FOR:NOMEFORNE", "@s40", "STRING(40)"},
    {"FOR:DATACADASTRO", "@D06", "STRING(8)"},   {"FOR:HTPP", "@s40", "STRING(40)"},
    {"FOR:CPFCGC", "@s18", "STRING(18)"},        {"FOR:INSCRICAOE", "@s18", "STRING(18)"},
    {"FOR:INSCRICAOM", "@s18", "STRING(18)"},    {"FOR:ENDERECOR", "@s80", "MEMO(80)"},
    {"FOR:CIDADER", "@s15", "STRING(15)"},       {"FOR:ESTADOR", "@s2", "STRING(2)"},
    {"FOR:PAISR", "@s15", "STRING(15)"},         {"FOR:CEP_R", "@p#####.###p", "STRING(9)"},
    {"FOR:EMAIL", "@s40", "STRING(40)"},         {"FOR:TELEFONES", "@s30", "STRING(30)"},
    {"FOR:FAX", "@s20", "STRING(20)"},           {"FOR:CONTATO", "@s40", "STRING(40)"},
    {"FOR:ENDERECOC", "@s80", "MEMO(80)"},       {"FOR:CIDADEC", "@s15", "STRING(15)"},
    {"FOR:ESTADOC", "@s2", "STRING(2)"},         {"FOR:PAISC", "@s15", "STRING(15)"},
    {"FOR:CEP_C", "@p#####.###p", "STRING(9)"},  {"FOR:OBS", "@s100", "MEMO(100)"},
    {"FOR:BANCO", "@s40", "STRING(40)"},         {"FOR:CODIGOAGENCIA", "@n05", "ULONG"},
    {"FOR:CONTACORRENTE", "@s20", "STRING(20)"}, {"FOR:SALDOATUAL", "@n-15..2", "DECIMAL(11,2)"},
    {"FOR:DATAULTATUA", "@D06", "STRING(8)"},    {"FOR:CodigoFabricante", "@n06", "ULONG"},
};

// The shortest table shows the shape of a line: group 7 with the name Tintas, blank-padded to 40
// in the record, gives 7,"Tintas" under the header "GRU:CODIGOGRUPO","GRU:NOMEGRUPO".
const ExportFieldEntry gruposFields[] = {
    {"GRU:CODIGOGRUPO", "@n05", "ULONG"},
    {"GRU:NOMEGRUPO", "@s40", "STRING(40)"},
};

// PRO:CODIGOPRODUTO is a text, so a code such as 00123 keeps its leading zeros inside the quotes,
// while PRO:CODIGOFORNE is a number and goes out bare. For the DECIMAL fields only the letter N of
// the picture counts: the width and places in "@n-15..2" or "@n-7.2" neither round nor cut the
// value written. The two date columns next to each other differ in storage: PRO:ULTIMAATUALIZA is
// a text that must first be read as a day number, PRO:Ultima_Compra already is one.
const ExportFieldEntry produtosFields[] = {
    {"PRO:CODIGOPRODUTO", "@s15", "STRING(15)"},
    {"PRO:CODIGOFORNE", "@n06", "ULONG"},
    {"PRO:NOMEPRODUTO", "@s50", "STRING(50)"},
    {"PRO:COR", "@s30", "STRING(30)"},
    {"PRO:PESO", "@s15", "STRING(15)"},
    {"PRO:NUMEROCOR", "@s5", "STRING(5)"},
    {"PRO:ESTAMPA", "@s15", "STRING(15)"},
    {"PRO:EMBALAGEM", "@s5", "STRING(5)"},
    {"PRO:QUANTEMBALAGEM", "@n8", "ULONG"},
    {"PRO:PRECOTABELA", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:PRECOVENDA", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:PRECOFABRICA", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:PRECOCOLOCACAO", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:COMIS_CONTRATADO", "@n10.2", "DECIMAL(7,2)"},
    {"PRO:COMIS_REGISTRADO", "@n10.2", "DECIMAL(7,2)"},
    {"PRO:PROMOCAO", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:ULTIMAATUALIZA", "@D06", "STRING(10)"},
    {"PRO:Ultima_Compra", "@D06", "LONG"},
    {"PRO:PONTOCRITICO", "@n13..4", "DECIMAL(11,4)"},
    {"PRO:CODFABRICANTE", "@n06", "ULONG"},
    {"PRO:CODIGOGRUPO", "@n05", "ULONG"},
    {"PRO:ESTOQUEATUAL", "@n-13..4", "DECIMAL(11,4)"},
    {"PRO:PRECOCUSTO", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:PRECOCUSTOMEDIO", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:ALIQUO_IMP", "@n-7.2", "DECIMAL(5,2)"},
    {"PRO:PercDespesasFinanceiras", "@n-7.2", "DECIMAL(5,2)"},
    {"PRO:PercFrete", "@n-7.2", "DECIMAL(5,2)"},
    {"PRO:PercValorSobreEmbalagem", "@n-7.2", "DECIMAL(5,2)"},
    {"PRO:PercIPI", "@n-7.2", "DECIMAL(5,2)"},
    {"PRO:PercIPIsobreFrete", "@n-7.2", "DECIMAL(5,2)"},
    {"PRO:PercDifICMS", "@n-7.2", "DECIMAL(5,2)"},
    {"PRO:PercentualReajuste", "@n-7.2", "DECIMAL(5,2)"},
    {"PRO:PercentualReajuste_1", "@n-7.2", "DECIMAL(5,2)"},
    {"PRO:PercentualReajuste_2", "@n-7.2", "DECIMAL(5,2)"},
    {"PRO:PercentualAcrescimo", "@n-7.2", "DECIMAL(5,2)"},
    {"PRO:PercentualColocacao", "@n-7.2", "DECIMAL(5,2)"},
    {"PRO:DespesasFinan", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:ValorSobreEmbalagem", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:IPI", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:IPInotaFiscal", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:IPIsobreFrete", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:Frete", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:DifICMS", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:PrecoDeCusto", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:Custo_transferencia", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:PrecoDeTabela", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:PrecoNormal", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:PrecoNormal_1", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:PrecoNormal_2", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:ValorColocacao", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:Desconto_geral", "@n-15..2", "DECIMAL(11,2)"},
    {"PRO:Isento", "@s1", "STRING(1)"},
    {"PRO:CA", "@n05", "LONG"},
    {"PRO:Validade", "@d06", "LONG"},
    {"PRO:IMAGEMDIR", "@s64", "STRING(64)"},
};

// CEP_R and CEP_C have the text picture "@s9" here, not a pattern, so the stored characters go out
// as they are, quoted and without trailing blanks. The date comes first, so it is the first column
// of an all-fields export, ahead of the code.
const ExportFieldEntry representantesFields[] = {
    {"REP:DATACADASTRO", "@d06", "STRING(8)"},   {"REP:CODIGOREPRESENT", "@n06", "ULONG"},
    {"REP:NOMEREPRESENT", "@s40", "STRING(40)"}, {"REP:CPFCGC", "@s18", "STRING(18)"},
    {"REP:INSCRICAOM", "@s18", "STRING(18)"},    {"REP:INSCRICAOE", "@s18", "STRING(18)"},
    {"REP:ENDERECOR", "@s40", "STRING(40)"},     {"REP:BAIRROR", "@s20", "STRING(20)"},
    {"REP:CIDADER", "@s20", "STRING(20)"},       {"REP:ESTADOR", "@s2", "STRING(2)"},
    {"REP:Celular", "@s20", "STRING(20)"},       {"REP:CEP_R", "@s9", "STRING(9)"},
    {"REP:TELEFONES", "@s30", "STRING(30)"},     {"REP:FAX", "@s20", "STRING(20)"},
    {"REP:PAISR", "@s20", "STRING(20)"},         {"REP:PAISC", "@s20", "STRING(20)"},
    {"REP:CONTATO", "@s40", "STRING(40)"},       {"REP:ENDERECOC", "@s40", "STRING(40)"},
    {"REP:BAIRROC", "@s25", "STRING(25)"},       {"REP:CIDADEC", "@s25", "STRING(25)"},
    {"REP:ESTADOC", "@s2", "STRING(2)"},         {"REP:CEP_C", "@s9", "STRING(9)"},
    {"REP:OBS", "@s200", "MEMO(200)"},           {"REP:EMAIL", "@s40", "STRING(40)"},
};

// ExportaConsumidores reads these from the file labelled HISTORIC, hence the prefix HIS. "@N03"
// and "@S40" are treated like "@n03" and "@s40", since the picture's letter is compared in upper
// case.
const ExportFieldEntry consumidoresFields[] = {
    {"HIS:GrupoHistorico", "@n03", "USHORT"},
    {"HIS:CodigoHistorico", "@N03", "USHORT"},
    {"HIS:NomeHistorico", "@S40", "STRING(40)"},
    {"HIS:ValorHistorico", "@n-15..2", "DECIMAL(11,2)"},
    {"HIS:Cargo", "@s40", "STRING(40)"},
    {"HIS:Telefones", "@s40", "STRING(40)"},
    {"HIS:CTPS", "@s8", "STRING(8)"},
    {"HIS:SERIE", "@s5", "STRING(5)"},
    {"HIS:CTPS_UF", "@s2", "STRING(2)"},
    {"HIS:Admissao", "@D06", "LONG"},
    {"HIS:IMAGEMDIR", "@s64", "STRING(64)"},
};

} // namespace

const std::vector<ExportTable> &exportTables()
{
    // Built at the first call and kept from then on. Each span takes its length from its array, so
    // an entry added to an array is exported without a count to change here. The procedure, the
    // label and the array of a row must belong together: the names in the array are looked up in
    // the file the label gives.
    static const std::vector<ExportTable> tables = {
        {"ExportaDepartamentos", "CLIENTES", departamentosFields},
        {"ExportaConsumidores", "HISTORIC", consumidoresFields},
        {"ExportaFornecedores", "FORNECE", fornecedoresFields},
        {"ExportaFabricantes", "FABRICAN", fabricantesFields},
        {"ExportaRepresentantes", "REPRESEN", representantesFields},
        {"ExportaGrupos", "GRUPO", gruposFields},
        {"ExportaProdutos", "PRODUTO", produtosFields},
    };
    return tables;
}

// Case is ignored, so "exportagrupos" finds ExportaGrupos, but the whole name must match. The
// result points into the static vector, so the caller must not delete it and may keep it.
const ExportTable *exportTable(QStringView procedure)
{
    for (const ExportTable &table : exportTables())
        if (procedure.compare(QLatin1String(table.procedure), Qt::CaseInsensitive) == 0)
            return &table;
    // An empty name ends here too, as no table has one.
    return nullptr;
}

} // namespace exports
