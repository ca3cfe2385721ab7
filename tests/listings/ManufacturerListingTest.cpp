/*
 * Runs the manufacturer listings over a few chosen records and compares the pages with kept texts.
 * The summary tests set the static range and switch directly, or leave them as SetUp did, since
 * print() opens no selection window. The last test goes through the window itself, with a counting
 * procedure in place of the lookup, to see when a typed name is looked up and what is stored.
 */
#include "ListingsFixture.h"

#include "listings/ManufacturerListings.h"

#include "shell/ProgramGlobals.h"

#include "data/files/FABRICAN.h"
#include "platform/rt/Context.h"
#include "platform/win/NamedProcedures.h"

#include <QLineEdit>
#include <QTest>

namespace {

// More than 200 characters with accented letters, so that the remarks have to wrap over several
// lines.
const char *const longRemarks =
    "Fornece ferramentas manuais e elétricas para a manutenção predial; atende pedidos "
    "urgentes em até dois dias úteis; exige pedido mínimo de dez peças e frete pago pelo "
    "comprador nas regiões Norte e Nordeste do país.";

// Adds a common set of makers to the shared fixture for the tests that need a range to cut.
class ManufacturerListingTest : public ListingsFixture
{
protected:
    // The names sit around the bounds the tests use: "Metal leve" is in mixed case, "P" equals an
    // upper bound exactly and "PAULO" sorts just after it. ZETA has neither phone nor contact.
    void addFew()
    {
        addManufacturer({1, "ACME FERRAMENTAS", "(11) 4000-1000", "JOANA"});
        addManufacturer({2, "Metal leve", "(11) 4000-2000", "PEDRO", "81535"});
        addManufacturer({3, "MOTORES SA", "(47) 3300-3000", "CARLA"});
        addManufacturer({4, "P", "", "RUI"});
        addManufacturer({5, "PAULO", "(63) 3215-5000", "PAULO"});
        addManufacturer({6, "ZETA", "", ""});
    }
};

TEST_F(ManufacturerListingTest, TheSummaryTakesTheSharedRangeAndTheCodeAndNameSwitch)
{
    addFew();
    // The manufacturer summary reads the supplier bounds. From M to P, ACME falls before the
    // range, while PAULO and ZETA fall after it.
    shell::SelectionRanges::NomeFornecedor1 = QStringLiteral("M");
    shell::SelectionRanges::NomeFornecedor2 = QStringLiteral("P");
    shell::SelectionRanges::SoCodigoNome = 1;
    ASSERT_TRUE(print(listings::ListagemFabricante));
    EXPECT_PAGE_TEXT("fabricantes-resumida-so-codigo");
}

TEST_F(ManufacturerListingTest, TheSummaryAtProgramStartListsEveryoneWithPhonesAndContacts)
{
    addFew();
    ASSERT_TRUE(print(listings::ListagemFabricante));
    EXPECT_PAGE_TEXT("fabricantes-resumida");
}

TEST_F(ManufacturerListingTest, TheCompleteListingWrapsTheRemarksInTheirBoxAndShowsTextDates)
{
    addManufacturer({9, "ACME FERRAMENTAS", "(11) 4000-1000", "JOANA", "81535", longRemarks});
    // All optional fields are empty, which shows the page for a maker without details.
    addManufacturer({10, "BETA", "", "", "", ""});
    {
        // Maker has no members for address, tax numbers or e-mail, so the record is changed in
        // place. The block ends this context before the listing starts.
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(data::FABRICAN.open());
        // Record order makes next() read the first record, maker 9 added above.
        data::FABRICAN.setRecordOrder();
        ASSERT_TRUE(data::FABRICAN.next());
        auto &fab = data::FABRICAN.rec();
        fab.ENDERECOR = QStringLiteral("AV. DAS INDÚSTRIAS, 1500 - GALPÃO 3");
        fab.BAIRROR = QStringLiteral("DISTRITO IND.");
        fab.ESTADOR = QStringLiteral("SP");
        fab.CEP_R = QStringLiteral("13000123");
        fab.CPFCGC = QStringLiteral("12.345.678/0001-90");
        fab.INSCRICAOE = QStringLiteral("123456789012");
        fab.EMAIL = QStringLiteral("vendas@acme.com.br");
        ASSERT_TRUE(data::FABRICAN.put());
        data::FABRICAN.close();
    }
    ASSERT_TRUE(print(listings::ListagemFabricanteCompleta));
    EXPECT_PAGE_TEXT("fabricantes-completa");
}

TEST_F(ManufacturerListingTest, ANameOfAnyCaseIsFoundAndAnUnknownOneOpensTheLookup)
{
    addFew();
    int lookups = 0;
    // The lambda holds a reference to the local counter, so the name has to be removed before the
    // test returns.
    win::NamedProcedures::add(QStringLiteral("PesquisaFabricantes"), [&]() -> QCoro::Task<> {
        ++lookups;
        rt::Context::current().resposta = 2;
        co_return;
    });
    QWidget *window = openSelection(listings::LimitaFabricanteCompleta,
                                    QStringLiteral("LimitaFabricanteCompleta"));
    ASSERT_TRUE(window);
    // openSelection() does not activate the window, and the focus changes below need it active.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const auto type = [&](const char *entry, const char *text) {
        auto *edit = harness.find<QLineEdit>(QString::fromLatin1(entry));
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Tab);
    };
    // Matches "Metal leve" despite the case, so no lookup opens, yet the bound keeps the letters
    // as typed.
    type("?NomeFornecedor1", "metal LEVE");
    EXPECT_EQ(lookups, 0);
    EXPECT_EQ(shell::SelectionRanges::NomeFornecedor1, QStringLiteral("metal LEVE"));
    // No maker is called N, so the lookup opens; its answer 2 chooses nothing.
    type("?NomeFornecedor2", "N");
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(shell::SelectionRanges::NomeFornecedor2, QStringLiteral("N")); // kept as a bound
    // The lower bound in small letters passes nothing: every stored name is upper-cased.
    ASSERT_TRUE(harness.click(QStringLiteral("?OkButton")));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(lookups, 1); // OK looks nothing up
    // Nothing passed the range, so the printer callback never ran and the count is still 0.
    EXPECT_EQ(printedPages(), 0);
    win::NamedProcedures::remove(QStringLiteral("PesquisaFabricantes"));
}

} // namespace
