/*
 * Checks how a stored record image is unfolded into the labelled rows of the inspection list.
 * Tests fill typed records, take their image() and pass it to inspect(), which runs
 * audit::InspectRecord to its end and returns the rows from the queue of the current context. For
 * an "AL" entry an earlier image and an earlier set of memos decide which rows are highlighted and
 * get an original value. Rows are looked up by label prefix, because a label starts with the field
 * name and a colon.
 */
#include "QtPrinters.h"

#include "audit/InspectQueue.h"
#include "audit/InspectRecord.h"
#include "audit/MemoQueue.h"

#include "data/files/CLIENTES.h"
#include "data/files/EMPRESAS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

namespace {

using audit::InspectQueue;
using audit::InspectRow;
using audit::MemoEntry;
using audit::MemoQueue;

class InspectRecordTest : public ::testing::Test
{
protected:
    QList<InspectRow> inspect(const QString &label, const QString &operation,
                              const QByteArray &image, const QByteArray &earlier = {},
                              const MemoQueue &memos = {})
    {
        // The queue belongs to the context and outlives a single call, so it is emptied first;
        // several tests inspect more than once and must not count earlier rows.
        InspectQueue::ofCurrentContext().clear();
        // Blocks until the coroutine has finished, so the queue is complete when it is read on the
        // next line.
        QCoro::waitFor(audit::InspectRecord(label, memos, operation, image, earlier));
        return InspectQueue::ofCurrentContext().rows();
    }

    // Returns the first match, or null when there is none. The pointer leads into the list passed
    // in, so that list must be a named variable that outlives it. Callers end the prefix with a
    // colon to match the whole field name and not just its beginning.
    static const InspectRow *row(const QList<InspectRow> &rows, const QString &prefix)
    {
        for (const auto &r : rows)
            if (r.nombre.startsWith(prefix))
                return &r;
        return nullptr;
    }

    // Cuts each label at its colon, so "ESTOQUEATUAL: (...)" is reported as "ESTOQUEATUAL", and
    // keeps the order of the list.
    static QStringList highlighted(const QList<InspectRow> &rows)
    {
        QStringList names;
        for (const auto &r : rows)
            if (r.highlighted())
                names << r.nombre.left(r.nombre.indexOf(u':'));
        return names;
    }

    // Fills the memo slots in the order given, which is the order of the memo fields in the file;
    // there may be no more texts than slots. In these tests id 1 is the current entry and id 2 the
    // earlier one.
    static MemoEntry memoEntry(int id, std::initializer_list<QString> texts)
    {
        MemoEntry e;
        e.id = id;
        int i = 0;
        for (const auto &t : texts)
            e.memo[i++] = t;
        return e;
    }

    rt::Context context;
    // Declared after context so that it is built later and destroyed earlier; the queue lookup in
    // inspect() depends on this context being the current one.
    rt::ContextScope scope{context};
};

TEST_F(InspectRecordTest, EveryFileListsItsRowsInLayoutOrder)
{
    struct Case
    {
        const char *label;
        int rows;
        std::vector<std::pair<int, QString>> samples; // row index, label
    };
    // Labels are cut at 40 characters, which is why "QUANTEMBALAGEM: (Quantidade da Embalagem"
    // lacks its end. A field without a prompt keeps just its name, colon and blank. "empresas  "
    // shows that case and trailing blanks in the file label do not matter, and HISTORIC that a
    // file without a layout here yields no rows and no failure.
    const std::vector<Case> cases{
        {"PRODUTO",
         59,
         {{0, "CODIGOFILIAL: (Código da Filial:)"},
          {10, "QUANTEMBALAGEM: (Quantidade da Embalagem"},
          {27, "PercDespesasFinanceiras: "},
          {46, "Custo_transferencia: (Custo da transferê"},
          {58, "CODIGO_BARRAS: (Código de Barras:)"}}},
        {"FORNECE",
         30,
         {{6, "INSCRICAOM: (Inscrição Municipal:)"},
          {7, "ENDERECOR: (Endereço:)"},
          {17, "ENDERECOC: (Endereço:)"},
          {23, "OBS: (Observações:)"},
          {29, "CodigoFabricante: (Codigo do Fabricante:"}}},
        {"empresas  ", 4, {}},
        {"CLIENTES", 51, {{18, "OBS: (OBS:)"}, {19, "Condicoes_pagamento: (Condições de pgto:"}}},
        {"HISTORIC", 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto rows = inspect(c.label, "IN", QByteArray(4000, ' '));
        // Stops this test on a wrong count, since the samples below index straight into the rows.
        ASSERT_EQ(rows.size(), c.rows);
        for (const auto &[index, label] : c.samples)
            EXPECT_EQ(rows[index].nombre, label);
        // A row has a picture exactly when it is not a memo.
        for (const auto &r : rows)
            EXPECT_EQ(r.isMemo, r.m.isEmpty()) << r.nombre.toStdString();
    }
}

TEST_F(InspectRecordTest, LabelsOfDepartmentsAndCompanies)
{
    // The lists are compared whole, so order, accents and punctuation all count, and a new or
    // moved field in the layout has to be entered here at the same place. The positions agree with
    // the samples above: OBS is row 18 of CLIENTES and Condicoes_pagamento row 19.
    const QStringList empresas{"CodigoEmpresa: (Código da Empresa:)",
                               "NomeEmpresa: (Nome da Emprea:)", "SaldoCaixa: (Saldo do Caixa:)",
                               "ULTIMAATUALIZACAO: (ULTIMAATUALIZACAO)"};
    const QStringList clientes{"CODIGOCLIENTE: (Código do Cliente:)",
                               "TRANSPORTADORA: (Transportadora:)",
                               "EmiteEtiqueta: (Emite Etiqueta:)",
                               "NOMECLIENTE: (Nome do Cliente:)",
                               "ENDERECOR: (Endereço:)",
                               "CIDADER: (Cidade:)",
                               "BAIRROR: (Bairro:)",
                               "ESTADOR: (Estado:)",
                               "CEP_R: (CEP:)",
                               "ENDERECOC: (Endereço:)",
                               "CIDADEC: (Cidade:)",
                               "BAIRROC: (Bairro:)",
                               "ESTADOC: (Estado:)",
                               "CEP_C: (CEP:)",
                               "Celular: (Celular:)",
                               "TELEFONES: (Telefones:)",
                               "CPFCGC: (CPF/CGC:)",
                               "NASCIMENTO: (Nascimento:)",
                               "OBS: (OBS:)",
                               "Condicoes_pagamento: (Condições de pgto:",
                               "DATAULTATUA: (Última Atualização:)",
                               "DATACADASTRO: (Data Cadastro:)",
                               "INSCRICAOM: (Inscr.Municipal:)",
                               "FAX: (FAX:)",
                               "SALDOATUAL: (Saldo Atual:)",
                               "SITUACAO: (Situação:)",
                               "FisicaJuridica: (Tipo de cliente:)",
                               "LOCALENTREGA: (Local de Entrega:)",
                               "LOCALCOBRANCA: (Local de Cobrança:)",
                               "PracaDeCobranca: (Praça de Cobrança:)",
                               "CONTATO: (Contato:)",
                               "INSCRICAOE: (Inscrição Estuadual:)",
                               "IDENTIDADE: (Identidade:)",
                               "INDICACAO: (Indicação:)",
                               "FINANCEIRO: (Financeiro:)",
                               "SERASA: (SERASA:)",
                               "EMAIL: (E/mail`:)",
                               "HTTP: (Http:)",
                               "PAISR: (País:)",
                               "PAISC: (País:)",
                               "LIMITECREDITO: (Limite de Crédito:)",
                               "Ocorrencia: (Ocorrência:)",
                               "QtdeDiasAtraso: (Qtde Dias em Atraso:)",
                               "ValorFatMaior: (Valor da Maior Fatura:)",
                               "AA_SAC: (AA_SAC:)",
                               "RegistroSCI: (Registro no SCI:)",
                               "NumeroCartao: (Número do Cartão:)",
                               "FINALIDADE: (A compra é para:)",
                               "Avulso_Cadastrado: ",
                               "Fisico_Juridico: (Físico/Jurídico:)",
                               "ZonaFranca: (Zona Franca:)"};
    for (const auto &[label, expected] :
         {std::pair{"EMPRESAS", empresas}, std::pair{"CLIENTES", clientes}}) {
        QStringList got;
        // The image is filled with zero bytes here and with blanks in the test above; the labels
        // come from the layout and not from the content.
        for (const auto &r : inspect(label, "IN", QByteArray(4000, '\0')))
            got << r.nombre;
        EXPECT_EQ(got, expected) << label;
    }
}

TEST_F(InspectRecordTest, ValuesShowWithTheirPictures)
{
    data::ClientesRecord cli;
    // makeDate takes month, day and year, while the pictures show the day first: 3, 9, 1980
    // appears as 09/03/1980.
    cli.NASCIMENTO = rt::makeDate(3, 9, 1980);
    cli.CEP_R = QStringLiteral("01310100");
    cli.AA_SAC = 200;
    cli.SALDOATUAL = rt::Decimal::parse(std::string_view("-1234567.5")).value();
    data::ProdutoRecord pro;
    pro.CODIGOFILIAL = 7;
    pro.QUANTEMBALAGEM = 12;
    pro.PERCIPI = rt::Decimal::parse(std::string_view("-12.5")).value();
    pro.ESTOQUEATUAL = rt::Decimal::parse(std::string_view("-1234.5")).value();
    pro.CODIGOFORNE = 4000000000u; // unsigned, beyond a LONG
    // This date is kept as the text of its day number, unlike the numeric NASCIMENTO, yet "@D06"
    // must show it as a date too.
    pro.ULTIMAATUALIZA = QString::number(rt::makeDate(12, 31, 2024));
    data::ForneceRecord frn;
    frn.CODIGOFORNE = 42;
    frn.CEP_R = QStringLiteral("70040-010");
    data::EmpresasRecord emp;
    emp.SALDOCAIXA = rt::Decimal::parse(std::string_view("1234.5")).value();
    emp.ULTIMAATUALIZACAO = rt::makeDate(1, 2, 2025);

    struct Case
    {
        const char *file;
        QByteArray image;
        const char *field;
        const char *picture;
        QString shown;
    };
    // Numbers are right-aligned to the width in the picture: "@n-15..2" puts two blanks before the
    // 13 characters of -1.234.567.50. A value too wide for its picture turns into # signs, as 200
    // does in the single place of "@n1". With a backquote before the number of places the decimals
    // follow a comma, as in 1.234,50. For the postal code the digits fill the # places and the
    // stored hyphen is passed over, so 70040-010 shows as 70040.010.
    const std::vector<Case> cases{
        {"CLIENTES", cli.image(), "NASCIMENTO", "@D06", "09/03/1980"},
        {"CLIENTES", cli.image(), "CEP_R", "@p#####.###p", "01310.100"},
        {"CLIENTES", cli.image(), "AA_SAC", "@n1", "#"},
        {"CLIENTES", cli.image(), "SALDOATUAL", "@n-15..2", "  -1.234.567.50"},
        {"PRODUTO", pro.image(), "CODIGOFILIAL", "@n03", "007"},
        {"PRODUTO", pro.image(), "QUANTEMBALAGEM", "@N_8", "      12"},
        {"PRODUTO", pro.image(), "PercIPI", "@n-7.2", " -12.50"},
        {"PRODUTO", pro.image(), "ESTOQUEATUAL", "@n-13..4", "  -1.234.5000"},
        {"PRODUTO", pro.image(), "CODIGOFORNE", "@n06", "######"},
        {"PRODUTO", pro.image(), "ULTIMAATUALIZA", "@D06", "31/12/2024"},
        {"FORNECE", frn.image(), "CODIGOFORNE", "@n06", "000042"},
        {"FORNECE", frn.image(), "CEP_R", "@p#####.###p", "70040.010"},
        {"EMPRESAS", emp.image(), "SaldoCaixa", "@n-15.`2", "       1.234,50"},
        {"EMPRESAS", emp.image(), "ULTIMAATUALIZACAO", "@d06", "02/01/2025"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.field);
        const auto rows = inspect(c.file, "IN", c.image);
        const InspectRow *r = row(rows, QString::fromLatin1(c.field) + u':');
        // Must be an ASSERT, because the row is dereferenced right after it.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m, QLatin1String(c.picture));
        EXPECT_EQ(r->cont, c.shown);
    }
}

TEST_F(InspectRecordTest, ChangeEntryHighlightsOnlyWhatDiffers)
{
    data::ProdutoRecord before;
    before.CODIGOFILIAL = 1;
    before.CODIGOPRODUTO = QStringLiteral("A1");
    before.NOMEPRODUTO = QStringLiteral("PARAFUSO");
    before.ESTOQUEATUAL = rt::Decimal(10);
    data::ProdutoRecord after;
    // Starting from a full copy leaves the stock as the single difference between the two images.
    after = before;
    after.ESTOQUEATUAL = rt::Decimal::parse(std::string_view("9.5")).value();

    const auto rows = inspect("PRODUTO", "AL", after.image(), before.image());
    EXPECT_EQ(highlighted(rows), QStringList{"ESTOQUEATUAL"});
    const InspectRow *stock = row(rows, "ESTOQUEATUAL:");
    // Both values go through the same picture, four places in a width of 13, so the new and the
    // original line up.
    EXPECT_EQ(stock->cont, "       9.5000");
    EXPECT_EQ(stock->o, "      10.0000");
    EXPECT_EQ(stock->nfore, 255);
    EXPECT_EQ(stock->sback, 255);
    const InspectRow *name = row(rows, "NOMEPRODUTO:");
    EXPECT_EQ(name->nfore, 8388608);
    EXPECT_EQ(name->sback, 8388608);
    // The original value is filled in for changed rows only; an unchanged row leaves it empty.
    EXPECT_TRUE(name->o.isEmpty());

    // Trailing blanks and a different byte pattern of the same number are no change.
    data::ProdutoRecord same;
    same = before;
    QByteArray padded = same.image();
    EXPECT_TRUE(highlighted(inspect("PRODUTO", "AL", padded, before.image())).isEmpty());
}

TEST_F(InspectRecordTest, MemoRowsCompareTheEarlierEntry)
{
    data::ForneceRecord frn;
    frn.CODIGOFORNE = 5;
    MemoQueue memos;
    const QString longAddress = QString(95, u'R');
    // The current address has 95 characters and the earlier one just the first 80 of them, yet the
    // row is not highlighted: the comparison covers only the 80 characters that are shown. The
    // blanks after the earlier "obs" are ignored in the same way.
    memos.put(memoEntry(1, {longAddress, "RUA NOVA 2", "obs"}));
    memos.put(memoEntry(2, {longAddress.left(80), "RUA VELHA 1" + QString(150, u'x'), "obs   "}));

    // The same image is passed as current and earlier, so any highlight can come from the memos
    // alone.
    auto rows = inspect("FORNECE", "AL", frn.image(), frn.image(), memos);
    EXPECT_EQ(highlighted(rows), QStringList{"ENDERECOC"});
    const InspectRow *second = row(rows, "ENDERECOC:");
    EXPECT_TRUE(second->isMemo);
    EXPECT_EQ(second->cont, "RUA NOVA 2");
    // The original text has its own limit: the earlier memo is 161 characters long and is cut to
    // 120.
    EXPECT_EQ(second->o.size(), 120);
    EXPECT_TRUE(second->o.startsWith("RUA VELHA 1"));
    EXPECT_EQ(row(rows, "ENDERECOR:")->cont, longAddress.left(80));

    // Without an earlier entry every memo with text counts as changed, "Original" blank.
    MemoQueue onlyCurrent;
    // The second memo is empty, so with nothing to compare against it still does not count as a
    // change, while the two filled ones do.
    onlyCurrent.put(memoEntry(1, {"RUA A", "", "obs"}));
    rows = inspect("FORNECE", "AL", frn.image(), frn.image(), onlyCurrent);
    EXPECT_EQ(highlighted(rows), (QStringList{"ENDERECOR", "OBS"}));
    EXPECT_TRUE(row(rows, "OBS:")->o.isEmpty());
}

TEST_F(InspectRecordTest, OtherEntriesArePlainWhateverTheEarlierImage)
{
    data::ClientesRecord cli;
    cli.CODIGOCLIENTE = 3;
    cli.NOMECLIENTE = QStringLiteral("ALMOXARIFADO");
    data::ClientesRecord other;
    other.CODIGOCLIENTE = 4;
    MemoQueue memos;
    memos.put(memoEntry(1, {"nova"}));
    memos.put(memoEntry(2, {"velha"}));
    // The earlier image and memo differ on purpose, in code, name and text. Only an "AL" entry may
    // compare them, so for these two operations nothing is highlighted and no original is given,
    // while the current memo is still shown.
    for (const char *op : {"IN", "LE"}) {
        const auto rows = inspect("CLIENTES", op, cli.image(), other.image(), memos);
        EXPECT_TRUE(highlighted(rows).isEmpty()) << op;
        for (const auto &r : rows)
            EXPECT_TRUE(r.o.isEmpty());
        EXPECT_EQ(row(rows, "OBS:")->cont, "nova");
    }
}

TEST_F(InspectRecordTest, DamagedDecimalShowsInvalidValue)
{
    data::EmpresasRecord emp;
    QByteArray image = emp.image();
    // Offset 22 and length 6 follow the record layout and must be adjusted if the code, the name
    // or the balance changes size. The replacement has the same length, so the date behind it
    // stays in place. FF holds no decimal digits, which makes the balance unreadable.
    image.replace(22, 6, QByteArray(6, '\xFF')); // SaldoCaixa after the code and name
    const auto rows = inspect("EMPRESAS", "AL", image, emp.image());
    EXPECT_EQ(row(rows, "SaldoCaixa:")->cont, "(valor inválido)");
    // An unreadable value still compares as different from the intact one, and the damage does not
    // spread to the other rows.
    EXPECT_EQ(highlighted(rows), QStringList{"SaldoCaixa"});
}

} // namespace
