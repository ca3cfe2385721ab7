/*
 * Adds one record to each audited file and checks that the triggers leave a single entry which
 * inflates to the exact record image, with the memos in their slots. An ImageCase pairs an insert
 * function with the sizes and texts expected of it, and the one test body runs once per case.
 */
#include "AuditFixture.h"

#include <functional>

namespace {

using namespace data;

struct ImageCase
{
    const char *label;
    int recordSize;
    // Called from the test body, since the cases are built before SetUp has opened any file.
    std::function<files::DataFile &()> insert; // adds one record with values and memos
    std::vector<QByteArray> memoTexts;         // what the five memo slots hold, unpadded
    // Tells slots left empty from slots that hold a compressed blank memo.
    bool hasMemos;
};

// Lets a failure name the file; otherwise the test library would print the struct's bytes.
void PrintTo(const ImageCase &c, std::ostream *os)
{
    *os << c.label;
}

class AuditImagesTest : public AuditFixture, public ::testing::WithParamInterface<ImageCase>
{
};

TEST_P(AuditImagesTest, EntriesInflateToTheRecordAndItsMemos)
{
    const auto &c = GetParam();
    files::DataFile &file = c.insert();
    ASSERT_EQ(files::errorCode(), 0) << files::error().toStdString();
    const QByteArray image = file.record().image();

    const auto all = entries();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].file, QString::fromLatin1(c.label));
    const QByteArray stored = inflate(all[0].stored, 4000);
    EXPECT_EQ(stored.size(), c.recordSize);
    EXPECT_EQ(stored, image);
    EXPECT_LE(all[0].stored.size(), 4000);

    for (int slot = 0; slot < 5; ++slot) {
        if (!c.hasMemos) {
            EXPECT_TRUE(all[0].memos[slot].isEmpty()) << slot;
            continue;
        }
        // In a file with memos all five slots are filled. CLIENTES sets only one, and its other
        // four inflate to 8000 blanks.
        EXPECT_EQ(inflate(all[0].memos[slot]), c.memoTexts[slot].leftJustified(8000, ' '))
            << "memo " << slot + 1;
    }
}

files::DataFile &insertProduct()
{
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = 3;
    pro.CODIGOPRODUTO = "PAR-10";
    pro.NOMEPRODUTO = "Parafuso sextavado ç";
    // 1999 units at 2 decimals is 19.99.
    pro.PRECOVENDA = rt::Decimal::fromUnits(1999, 2);
    pro.ESTOQUEATUAL = rt::Decimal(-5);
    PRODUTO.add();
    return PRODUTO;
}

files::DataFile &insertSupplier()
{
    auto &forn = FORNECE.rec();
    forn.clear();
    forn.CODIGOFORNE = 35;
    forn.NOMEFORNE = "Fornecedor São João";
    forn.SALDOATUAL = rt::Decimal::fromUnits(12345, 2);
    forn.ENDERECOR = "Rua A, 100";
    forn.ENDERECOC = "Rua de Cobrança, 5";
    forn.OBS = "Entrega às terças";
    FORNECE.add();
    return FORNECE;
}

files::DataFile &insertCompany()
{
    auto &emp = EMPRESAS.rec();
    emp.clear();
    emp.CODIGOEMPRESA = 2;
    emp.NOMEEMPRESA = "Matriz";
    emp.ULTIMAATUALIZACAO = 80000;
    EMPRESAS.add();
    return EMPRESAS;
}

files::DataFile &insertDepartment()
{
    auto &cli = CLIENTES.rec();
    cli.clear();
    cli.CODIGOCLIENTE = 140;
    cli.NOMECLIENTE = "Manutenção";
    cli.OBS = "Turno da noite";
    CLIENTES.add();
    return CLIENTES;
}

// Accented letters are expected as single bytes, so ç is \xe7. The literal breaks after it because
// a hex escape takes in every hex digit that follows, and the next letter, a, is one.
INSTANTIATE_TEST_SUITE_P(
    Files, AuditImagesTest,
    ::testing::Values(
        ImageCase{"PRODUTO", 455, insertProduct, {}, false},
        ImageCase{"FORNECE",
                  470,
                  insertSupplier,
                  {"Rua A, 100",
                   "Rua de Cobran\xe7"
                   "a, 5",
                   "Entrega \xe0s ter\xe7"
                   "as",
                   "", ""},
                  true},
        ImageCase{"EMPRESAS", 32, insertCompany, {}, false},
        ImageCase{"CLIENTES", 1113, insertDepartment, {"Turno da noite", "", "", "", ""}, true}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
