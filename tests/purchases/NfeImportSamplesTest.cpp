/*
 * Imports one invoice per table row into an empty data folder and checks each record it should
 * leave: one supplier, one purchase, its items in order, and one product per item. The rows hold
 * the expected values as text, which dec() and the string conversions turn into comparable values.
 * Some rows name a real invoice from the shared samples; others carry a function that writes one,
 * so they run without the samples. The files are read in turn through their shared record buffers.
 */
#include "NfeFixture.h"
#include "NfeSamples.h"
#include "NfeText.h"

#include "data/files/COMPRAS.h"
#include "data/files/FORNECE.h"
#include "data/files/MOVENTRA.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/DayDate.h"

#include <QStringList>

using namespace data;

namespace {

// One invoice, real or written, imported into an empty folder.
struct Sample
{
    // The sample's file name, or the name under which a written invoice is saved in the test's
    // folder.
    const char *file;
    const char *taxNumber;
    const char *supplier;
    const char *address;
    unsigned number;
    const char *series;
    int year, month, day;
    // Separated by single blanks, as the test joins the codes it reads in the same way. Codes
    // within a row must differ, because the number of products is expected to equal the number of
    // items.
    const char *codes; // the items, in order
    const char *total;
    // one product to look at: code, stock, cost price
    const char *code;
    // Plain decimal text, compared by value, like the cost and the total.
    const char *stock;
    const char *cost;
    // An invoice the test writes; none: the real invoice `file` of the samples.
    QByteArray (*written)() = nullptr;
};

// A new row goes at the end if the test names are to stay, since they come from the position in
// this table. The two nfe_layout4 files must give the same records.
const Sample samples[] = {
    {"26180875335849000115550010000016871192213331-nfe.xml", "75335849000115",
     "Teste Produtos Médicos Ltda - ME", "Avenida Manoel 1", 1687, "1", 2018, 8, 16,
     "880945 880930 880200", "5780.00", "880200", "4", "200.00"},
    {"35180834128745000152550010000476051695511860-nfe.xml", "34128745000152", "Alimentos Ltda.",
     "Rua Eisleben 2", 47605, "1", 2018, 8, 15, "1095 1096 1097 1123", "513.60", "1123", "4",
     "12.84"},
    {"35180834128745000152550010000476861118934859-nfe.xml", "34128745000152", "Alimentos Ltda.",
     "Rua Fonseca 2", 47686, "1", 2018, 8, 17,
     "2094 1018 1038 1095 1096 1021 1097 1093 1115 1014 1124 1128 1123 1125 1015 1175 1111 1056 "
     "1017 1074 1138 1102 1028 1043 1098 1016 1099 1250 1042 1213 1105 1197 1265 1120 1108 1078 "
     "1149 1031 1143 1144 1146",
     "3115.23", "1250", "3", "8.63"},
    {"41170706117473000150550010000463202612756525-procNFe.xml", "06117473000150",
     "UNIMAKE SOLUCOES CORPORATIVAS LTDA", "RUA ANTONIO FELIPE 01500", 46320, "1", 2017, 7, 12,
     "01042", "84.90", "01042", "1", "84.90"},
    {"42211275277525000178550030000276771368212013-procNFe.xml", "75277525000178", "Fornos Ltda.",
     "Rua Bahia 3465", 27677, "3", 2021, 12, 15, "JC10013A09 0900600047 AJ2130001 AJ2240001",
     "18794.12", "AJ2130001", "2", "170.48"},
    {"NFe35200159594315000157550010000000012062777161.xml", "59594315000157",
     "TESTE - Simples Nacional", "Rua Paulo Dias 586", 1, "1", 2020, 1, 1, "E-COM11", "14.00",
     "E-COM11", "1", "14.00"},
    {"nfe_layout4_bare.xml", "06929383000163", "UMA RAZAO SOCIAL DE TESTE QUALQUER",
     "Rua dos Testes 1020", 26, "1", 2018, 9, 25, "11007", "500.00", "11007", "10", "50.00"},
    {"nfe_layout4_com_prot.xml", "06929383000163", "UMA RAZAO SOCIAL DE TESTE QUALQUER",
     "Rua dos Testes 1020", 26, "1", 2018, 9, 25, "11007", "500.00", "11007", "10", "50.00"},
    {"nota.xml", "11222333000181", "FORNECEDOR TESTE LTDA", "RUA DAS FLORES 100", 123, "1", 2024, 3,
     15, "A1 B2", "21.38", "B2", "3", "2.13", [] { return nfeText().toUtf8(); }},
    {"tres.xml", "06117473000150", "FORNECEDOR TESTE LTDA", "RUA DAS FLORES 100", 46320, "1", 2024,
     3, 15, "46320-1 46320-2 46320-3", "9.00", "46320-2", "2", "1.50",
     [] { return nfeInvoice(46320, QStringLiteral("06117473000150"), 3); }},
};

class NfeImportSamplesTest : public NfeFixture, public ::testing::WithParamInterface<Sample>
{
};

TEST_P(NfeImportSamplesTest, OneFileGivesItsSupplierPurchaseItemsAndStock)
{
    const Sample &s = GetParam();
    // Only rows without a writing function need the sample files, so only those are skipped when
    // the files are not there.
    if (!s.written)
        SKIP_WITHOUT_NFE_SAMPLES();
    const QString name = QString::fromUtf8(s.file);
    const auto result = import(s.written ? write(name, s.written()) : sample(name));
    ASSERT_TRUE(result.imported()) << result.message.toStdString();

    auto &forn = FORNECE.rec();
    // The folder starts empty, so the import must have added this supplier itself, and gives it
    // the first code, 1.
    ASSERT_EQ(FORNECE.records(), 1);
    FORNECE.setRecordOrder();
    ASSERT_TRUE(FORNECE.next());
    EXPECT_EQ(forn.CODIGOFORNE, 1u);
    EXPECT_EQ(forn.CPFCGC.clipped(), QString::fromUtf8(s.taxNumber));
    EXPECT_EQ(forn.NOMEFORNE.clipped(), QString::fromUtf8(s.supplier));
    EXPECT_EQ(forn.ENDERECOR.text(), QString::fromUtf8(s.address));
    // Fields the invoice does not fill must be blank, not hold something left over in the record
    // buffer.
    EXPECT_EQ(forn.EMAIL.clipped(), u"");

    auto &com = COMPRAS.rec();
    ASSERT_EQ(COMPRAS.records(), 1);
    COMPRAS.setRecordOrder();
    ASSERT_TRUE(COMPRAS.next());
    EXPECT_EQ(com.CODIGOFILIAL, 1);
    EXPECT_EQ(com.FORNECE, 1u);
    EXPECT_EQ(com.NUMERONOTAF, s.number);
    EXPECT_EQ(com.SERIE.clipped(), QString::fromUtf8(s.series));
    // The table lists year, month and day, but makeDate() wants the month first. The movement
    // takes the emission date, not the day of the import.
    EXPECT_EQ(com.DATAEMISSAO, rt::makeDate(s.month, s.day, s.year));
    EXPECT_EQ(com.DATAMOVIMENTO, rt::makeDate(s.month, s.day, s.year));
    EXPECT_EQ(com.VALORTOTALNF.value(), dec(s.total));
    // The invoice total goes to VALORTOTALNF alone; this similarly named field stays zero.
    EXPECT_TRUE(com.VALORNOTAFISCAL.value().isZero());
    EXPECT_EQ(com.HISTORICO.text(), u"NF-e de compra importada de arquivo XML");
    EXPECT_EQ(com.CADASTRO.clipped(), u"");

    QStringList codes;
    auto &move = MOVENTRA.rec();
    MOVENTRA.setRecordOrder();
    while (MOVENTRA.next()) {
        codes << move.CODIGOPRODUTO.clipped();
        EXPECT_EQ(move.NUMERONOTAF, s.number);
        EXPECT_EQ(move.FORNECEDOR, 1u);
        // The purchase is still loaded in its own buffer while the items are read, so the two
        // dates can be compared. The explicit conversion gives the check a plain number.
        EXPECT_EQ(move.DATAEMISSAO, com.DATAEMISSAO.operator int32_t());
        // The item does not carry the resulting stock; that is checked on the product below.
        EXPECT_TRUE(move.ESTOQUEATUAL.value().isZero());
    }
    EXPECT_EQ(codes.join(u' '), QString::fromUtf8(s.codes));

    auto &pro = PRODUTO.rec();
    pro.clear();
    // The key needs the room as well as the code, and room 1 is the one import() uses when none is
    // given.
    pro.CODIGOFILIAL = 1;
    pro.CODIGOPRODUTO = QString::fromUtf8(s.code);
    ASSERT_TRUE(PRODUTO.get(pro.CHAVE_01));
    EXPECT_EQ(pro.ESTOQUEATUAL.value(), dec(s.stock));
    EXPECT_EQ(pro.PRECOCUSTO.value(), dec(s.cost));
    // One product for each item: 3 codes in the first row, so 3 products.
    EXPECT_EQ(PRODUTO.records(), codes.size());
}

// Test names may hold only letters, digits and underscores, which rules out the file names. The
// row's index is used instead, from "file0" on.
INSTANTIATE_TEST_SUITE_P(Samples, NfeImportSamplesTest, ::testing::ValuesIn(samples),
                         [](const auto &info) { return "file" + std::to_string(info.index); });

} // namespace
