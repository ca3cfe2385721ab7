/*
 * Follows the name ranges from the selection windows into the supplier, manufacturer and
 * representative listings. A test types bounds into a window, which stores them in static globals,
 * and a later listing or window is then expected to work from the same values. The fixture
 * replaces both lookup procedures with one that counts its calls, so a test can tell whether a
 * typed name was found. Page texts are compared with kept files, or searched where only a few
 * words matter.
 */
#include "ListingsFixture.h"

#include "listings/ManufacturerListings.h"
#include "listings/RepresentativeListings.h"
#include "listings/SupplierListings.h"

#include "shell/ProgramGlobals.h"

#include "data/files/FORNECE.h"
#include "data/files/REPRESEN.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"
#include "platform/win/NamedProcedures.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace {

// Several sentences with accented letters, to make the observation run over more than one line.
const char *const representativeRemarks =
    "Atende a região Norte desde 2009. Visita mensal às obras de Palmas e Araguaína; "
    "prefere contato por telefone pela manhã. Comissão negociada por contrato anual, "
    "revisada em março. Não aceita pedidos por e-mail.";

// Adds the counted lookups to the listings fixture; both lookup names share one counter.
class PartyListingTest : public ListingsFixture
{
protected:
    // The lambdas capture this, so TearDown has to remove them before the fixture is destroyed.
    void SetUp() override
    {
        ListingsFixture::SetUp();
        for (const char *name : {"PesquisaFornecedor", "PesquisaRepresentantes"})
            win::NamedProcedures::add(QString::fromLatin1(name), [this]() -> QCoro::Task<> {
                ++lookups;
                rt::Context::current().resposta = 2; // closed without a choice
                co_return;
            });
    }
    void TearDown() override
    {
        win::NamedProcedures::remove(QStringLiteral("PesquisaFornecedor"));
        win::NamedProcedures::remove(QStringLiteral("PesquisaRepresentantes"));
        ListingsFixture::TearDown();
    }
    // Starts at 0 in every test, because the framework builds a new fixture object for each.
    int lookups = 0;
};

TEST_F(PartyListingTest, TheSupplierWindowsRangeAndSwitchServeTheManufacturerAndCompleteListings)
{
    // P equals the upper bound typed below and PAULO sorts just after it, so the pair shows that
    // the bound is inclusive and is not a prefix match.
    addManufacturer({1, "ACME FERRAMENTAS", "(11) 4000-1000", "JOANA"});
    addManufacturer({2, "MOTORES SA", "(47) 3300-3000", "CARLA"});
    addManufacturer({3, "P", "", "RUI"});
    addManufacturer({4, "PAULO", "(63) 3215-5000", "PAULO"});
    // Of the three, only MADEIREIRA NORTE lies between M and P: BETA comes before, and "Pregos e
    // Cia" sorts after a bare P.
    addSupplier(10, "MADEIREIRA NORTE");
    addSupplier(11, "BETA");
    addSupplier(12, "Pregos e Cia");
    ASSERT_TRUE(open(listings::LimitaFornecedor, "LimitaFornecedor"));
    type("?NomeFornecedor1", "M"); // no supplier has it: the lookup opens and is closed
    type("?NomeFornecedor2", "P");
    // One lookup for each bound, as no supplier is named exactly M or P.
    EXPECT_EQ(lookups, 2);
    auto *onlyCodeAndName = harness.find<QCheckBox>(QStringLiteral("?GLO:SoCodigoNome"));
    ASSERT_TRUE(onlyCodeAndName);
    // SetUp left the switch at 0, so a single click turns it on.
    harness.click(onlyCodeAndName);
    EXPECT_EQ(shell::SelectionRanges::SoCodigoNome, 1);
    ASSERT_TRUE(pressOk());
    EXPECT_PAGE_TEXT("fornecedores-resumida-so-codigo");

    // No window is opened here; the bounds and the switch are those the supplier window left
    // behind.
    ASSERT_TRUE(print(listings::ListagemFabricante));
    const QString manufacturers = printedText().join(u'\n');
    EXPECT_TRUE(manufacturers.contains(QStringLiteral("MOTORES SA")));
    // A bare P could match other words on the page, so the label is part of the search, with
    // either blanks or dashes around the name.
    EXPECT_TRUE(manufacturers.contains(QRegularExpression(QStringLiteral("Nome: +P "))) ||
                manufacturers.contains(QStringLiteral("Nome:-P-")));
    EXPECT_FALSE(manufacturers.contains(QStringLiteral("PAULO")));
    // CARLA is the contact of MOTORES SA, which is printed, so her absence comes from the switch
    // and not from the range.
    EXPECT_FALSE(manufacturers.contains(QStringLiteral("CARLA"))); // no contacts
    EXPECT_FALSE(manufacturers.contains(QStringLiteral("Tel:")));

    ASSERT_TRUE(print(listings::ListagemFornecedorCompleta)); // the switch plays no part
    EXPECT_PAGE_TEXT("fornecedores-completa");
}

// Runs on the starting range, from empty to forty Z. "ZZZ" sorts below that bound because it is
// shorter, while "zinco e cia" starts with a small z, which has a higher character code than Z and
// must still be printed.
TEST_F(PartyListingTest, TheCompleteSupplierListingAtProgramStartPrintsEverySupplier)
{
    addSupplier(1, "zinco e cia");
    addSupplier(2, "ALFA");
    addSupplier(3, "ZZZ");
    ASSERT_TRUE(print(listings::ListagemFornecedorCompleta));
    const QString text = printedText().join(u'\n');
    for (const char *name : {"zinco e cia", "ALFA", "ZZZ"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(name))) << name;
    // print() goes straight to the listing, so no entry is left and nothing is looked up.
    EXPECT_EQ(lookups, 0);
}

TEST_F(PartyListingTest, RepresentativeBoundsAreSharedByTheTwoWindows)
{
    addRepresentative(1, "ANTONIO");
    addRepresentative(2, "BRUNO");
    ASSERT_TRUE(open(listings::LimitaRepresentante, "LimitaRepresentante"));
    type("?NomeRepresentante1", "ANTONIO"); // stored as typed: no lookup
    type("?NomeRepresentante2", "bruno");   // the name key is case-sensitive
    EXPECT_EQ(lookups, 1);
    // Cancel ends the window but does not take the typed bounds back; the next window is expected
    // to show them.
    ASSERT_TRUE(harness.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));

    // Opened only after the first window's answer arrived, since opening sets answer back to -1.
    ASSERT_TRUE(open(listings::LimitaRepresentanteCompleta, "LimitaRepresentanteCompleta"));
    EXPECT_EQ(entryText("?NomeRepresentante1"), QStringLiteral("ANTONIO"));
    EXPECT_EQ(entryText("?NomeRepresentante2"), QStringLiteral("bruno"));
    type("?NomeRepresentante2", "BRUNO");
    ASSERT_TRUE(harness.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));

    // Back in the first window, to see that a bound changed in the second one arrives here too.
    ASSERT_TRUE(open(listings::LimitaRepresentante, "LimitaRepresentante"));
    EXPECT_EQ(entryText("?NomeRepresentante2"), QStringLiteral("BRUNO"));
    // The range now runs from ANTONIO to BRUNO, with both representatives lying exactly on its
    // bounds.
    ASSERT_TRUE(pressOk());
    EXPECT_PAGE_TEXT("representantes-resumida");
}

TEST_F(PartyListingTest, ALongObservationKeepsEveryLineOfItsTextInTheTextOutput)
{
    addRepresentative(7, "CARLOS", representativeRemarks);
    // DANIEL has empty remarks, so the page also shows a record without an observation after the
    // long one.
    addRepresentative(8, "DANIEL");
    ASSERT_TRUE(print(listings::ListagemRepresentanteCompleta));
    EXPECT_PAGE_TEXT("representantes-completa");
}

} // namespace
