/*
 * Drives the supplier product lookup through its real window. Each test puts a supplier in a
 * context's COMPRAS buffer, starts the lookup as a coroutine and checks the rows, the controls or
 * the answer it leaves. openFromPurchase hands back the panel while the coroutine is still
 * suspended; procedureAnswer and chosen are written only once the lookup closes. Rows are added
 * and moved on contexts of their own, so the lookup learns of a change by refreshing, as it would
 * from another station.
 */
#include "CatalogueFixture.h"

#include "catalogue/PesquisaProdutosForne.h"

#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"

#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Context.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using data::PRODUTO;

namespace {

const QString supplierBrowseName = QStringLiteral("PesquisaProdutosForne");

// One PRODUTO row as the tests need it. The same supplier number may occur in several rooms, and 0
// means the product has no supplier.
struct SuppliedProduct
{
    quint32 room;
    const char *code, *name;
    quint32 supplier;
};

void addSuppliedProducts(std::initializer_list<SuppliedProduct> products)
{
    addTwoRooms();
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(PRODUTO.open());
    for (const SuppliedProduct &p : products) {
        auto &pro = PRODUTO.rec();
        // The buffer is reused for each product, so it is cleared to keep fields of the previous
        // one from being stored again.
        pro.clear();
        pro.CODIGOFILIAL = p.room;
        pro.CODIGOPRODUTO = QString::fromLatin1(p.code);
        pro.NOMEPRODUTO = QString::fromLatin1(p.name);
        pro.CODIGOFORNE = p.supplier;
        // All rows share one SITUACAO, so differences between lists come from room and supplier
        // alone.
        pro.SITUACAO = "ATIVO";
        ASSERT_TRUE(PRODUTO.add());
    }
    PRODUTO.close();
}

// Another station moves a product to another supplier.
void moveToSupplier(quint32 room, const char *code, quint32 supplier)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(PRODUTO.open());
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = room;
    pro.CODIGOPRODUTO = QString::fromLatin1(code);
    // Room and code are enough to fetch by CHAVE_01. The get loads the whole record, so the put
    // changes the supplier and writes the other fields back as they were.
    ASSERT_TRUE(PRODUTO.get(pro.CHAVE_01));
    pro.CODIGOFORNE = supplier;
    ASSERT_TRUE(PRODUTO.put());
    PRODUTO.close();
}

} // namespace

class SupplierProductBrowseTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        shell::bindProgramGlobals();
        // Room 1 is the current one; the lookup lists its products and not those of room 2.
        shell::ShellGlobals::filialAtual = 1;
        // In room 1, supplier 7 has two products whose name order (BOTA, LUVA) is the reverse of
        // their code order (P2 LUVA, P3 BOTA), so a list shows which order is in force. Q1 has the
        // same supplier in another room, P1 another supplier and P4 none.
        addSuppliedProducts({
            {1, "P1", "MASCARA", 8},
            {1, "P2", "LUVA", 7},
            {1, "P3", "BOTA", 7},
            {1, "P4", "AVENTAL", 0},
            {2, "Q1", "CAPACETE", 7},
        });
    }
    void TearDown() override
    {
        CatalogueFixture::TearDown();
        // This global outlives the fixture, so the room is taken back for the tests that follow.
        shell::ShellGlobals::filialAtual = 0;
    }

    // The purchase-item form's stand-in: its purchase of `supplier` in the context's
    // COMPRAS buffer, an item's product code in PRODUTO's, then the lookup.
    win::BrowsePanel *openFromPurchase(quint32 supplier, const char *itemCode = "")
    {
        // The tests wait for procedureAnswer to leave -1, so it is reset before each start. All
        // lookups started by one test share it.
        procedureAnswer = -1;
        chosen.clear();
        const QString code = QString::fromLatin1(itemCode);
        // The supplier and code are captured by value because the coroutine goes on after this
        // function has returned and its locals are gone.
        harness.start([this, supplier, code]() -> QCoro::Task<> {
            data::COMPRAS.rec().clear();
            data::COMPRAS.rec().FORNECE = supplier;
            PRODUTO.rec().clear();
            PRODUTO.rec().CODIGOFILIAL = 1u;
            PRODUTO.rec().CODIGOPRODUTO = code;
            rt::Context::current().solicitacao = 4;
            // Suspends here for as long as the window is open. The lines below then read the
            // answer and the product the lookup left in the context's PRODUTO buffer.
            co_await catalogue::PesquisaProdutosForne();
            procedureAnswer = rt::Context::current().resposta;
            chosen = PRODUTO.rec().CODIGOPRODUTO.clipped();
        });
        win::BrowsePanel *panel = browsePanel(supplierBrowseName);
        if (panel)
            harness.waitFor([&] { return panel->model().tab() >= 0; });
        // Lets the window come to rest before the caller reads rows. A null panel is returned as
        // it is, so callers assert on it first.
        harness.settle();
        return panel;
    }
    // The visible panels of this lookup, in no order a test may rely on.
    static std::vector<win::BrowsePanel *> openPanels()
    {
        std::vector<win::BrowsePanel *> panels;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *p = qobject_cast<win::BrowsePanel *>(w);
                p && p->isVisible() && p->declaration().procedure == supplierBrowseName)
                panels.push_back(p);
        return panels;
    }
    // A control that is not found counts as disabled.
    bool enabled(win::BrowsePanel *panel, const char *name)
    {
        auto *w = panel->findChild<QWidget *>(QString::fromLatin1(name));
        return w && w->isEnabled();
    }

    QString chosen;
};

TEST_F(SupplierProductBrowseTest, ListsOnlyThePurchaseSuppliersProductsAndSelectsOne)
{
    win::BrowsePanel *panel = openFromPurchase(7);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->window()->windowTitle(), QStringLiteral("Seleciona PRODUTOS"));
    // The lookup opens in name order.
    EXPECT_EQ(shown(panel, 1), (QStringList{"BOTA", "LUVA"})); // room 2 and supplier 8 left out
    selectOrder(panel, 1);
    EXPECT_EQ(shown(panel, 0), (QStringList{"P2", "P3"}));
    // The highlighted product's codes show, and cannot be typed into.
    auto *room = panel->detailControl(0);
    auto *supplier = qobject_cast<QLineEdit *>(panel->detailControl(1));
    ASSERT_TRUE(supplier);
    // The code is shown zero-filled to six digits, so 7 reads 000007.
    EXPECT_EQ(supplier->text().trimmed(), QStringLiteral("000007"));
    EXPECT_TRUE(qobject_cast<QLineEdit *>(room)->isReadOnly() && supplier->isReadOnly());

    // Moves off the first row, P2, so that the answer below shows Select taking the highlighted
    // product and not just the first.
    panel->scroll(Qt::Key_End);
    ASSERT_EQ(highlighted(panel, 0), QStringLiteral("P3"));
    harness.click(panel->findChild<QPushButton *>(QStringLiteral("?Select")));
    ASSERT_TRUE(harness.waitFor([&] { return procedureAnswer != -1; }));
    EXPECT_EQ(procedureAnswer, 1);
    EXPECT_EQ(chosen, QStringLiteral("P3"));
}

// Supplier 0 filters like any other value: it gives P4 alone, not the products of every supplier.
TEST_F(SupplierProductBrowseTest, SupplierZeroListsTheProductsWithoutOne)
{
    win::BrowsePanel *panel = openFromPurchase(0);
    ASSERT_TRUE(panel);
    EXPECT_EQ(shown(panel, 1), QStringList{"AVENTAL"});
}

TEST_F(SupplierProductBrowseTest, ProductMovedToAnotherSupplierLeavesAtTheNextRefresh)
{
    win::BrowsePanel *panel = openFromPurchase(7);
    ASSERT_TRUE(panel);
    ASSERT_EQ(shown(panel, 1), (QStringList{"BOTA", "LUVA"}));
    moveToSupplier(1, "P2", 8);
    panel->refresh();
    // Should the wait run out, the check after it reports the rows that are really shown.
    harness.waitFor([&] { return shown(panel, 1) == QStringList{"BOTA"}; });
    EXPECT_EQ(shown(panel, 1), QStringList{"BOTA"});
    // The other direction: P1 joins supplier 7, and a refresh brings it in at its place by name.
    moveToSupplier(1, "P1", 7);
    panel->refresh();
    harness.waitFor([&] { return shown(panel, 1) == QStringList{"BOTA", "MASCARA"}; });
    EXPECT_EQ(shown(panel, 1), (QStringList{"BOTA", "MASCARA"}));
}

TEST_F(SupplierProductBrowseTest, TwoPurchaseWindowsEachListTheirOwnSupplier)
{
    ASSERT_TRUE(openFromPurchase(7));
    ASSERT_TRUE(harness.waitFor([] { return openPanels().size() == 1; }));
    win::BrowsePanel *first = openPanels().front();
    // Both windows go by the same procedure name, so the returned panel could be either. The
    // second is picked out below as the one that is not the first.
    openFromPurchase(8);
    ASSERT_TRUE(harness.waitFor([] { return openPanels().size() == 2; }));
    win::BrowsePanel *second =
        openPanels().front() == first ? openPanels().back() : openPanels().front();
    harness.waitFor([&] { return second->model().tab() >= 0; });
    harness.settle();
    // Each refresh reads its own context's purchase, whichever window refreshed last.
    first->refresh();
    // No wait comes between the refreshes, and the first window refreshes on both sides of the
    // second. A supplier shared between the windows would give one of them the other's rows.
    second->refresh();
    first->refresh();
    harness.waitFor([&] {
        return shown(first, 1) == QStringList{"BOTA", "LUVA"} &&
               shown(second, 1) == QStringList{"MASCARA"};
    });
    EXPECT_EQ(shown(first, 1), (QStringList{"BOTA", "LUVA"}));
    EXPECT_EQ(shown(second, 1), QStringList{"MASCARA"});
}

TEST_F(SupplierProductBrowseTest, LettersAndTheEntryLocateOnTheNameWithinTheSupplier)
{
    win::BrowsePanel *panel = openFromPurchase(7);
    ASSERT_TRUE(panel);
    ASSERT_EQ(highlighted(panel, 1), QStringLiteral("BOTA"));
    auto *letters = panel->letters();
    ASSERT_TRUE(letters);
    // Tabs count from A at 0, so L is tab 11.
    letters->setCurrentIndex(int('L' - 'A'));
    harness.waitFor([&] { return highlighted(panel, 1) == u"LUVA"; });
    EXPECT_EQ(highlighted(panel, 1), QStringLiteral("LUVA"));
    EXPECT_EQ(shown(panel, 1), (QStringList{"BOTA", "LUVA"})); // still supplier 7

    // A name past every product of the supplier shows its last page.
    QLineEdit *entry = panel->locatorEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->objectName(), QStringLiteral("?PRO:NOMEPRODUTO"));
    harness.type(entry, QStringLiteral("ZZZ"));
    QTest::keyClick(entry, Qt::Key_Return);
    // The entry empties once the search is over: the list is read from there.
    harness.waitFor([&] { return entry->text().isEmpty(); });
    // LUVA was already highlighted by the letter, so a wait on the highlight would have ended
    // before the search did.
    EXPECT_EQ(highlighted(panel, 1), QStringLiteral("LUVA"));
    EXPECT_TRUE(entry->text().isEmpty());

    selectOrder(panel, 1);
    // The locator entry belongs to the sort order, so it is fetched again after the order changes.
    entry = panel->locatorEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->objectName(), QStringLiteral("?PRO:CODIGOPRODUTO"));
    // Typed in lower case, it still finds P3.
    harness.type(entry, QStringLiteral("p3"));
    QTest::keyClick(entry, Qt::Key_Return);
    harness.waitFor([&] { return highlighted(panel, 0) == u"P3"; });
    EXPECT_EQ(highlighted(panel, 0), QStringLiteral("P3"));
}

TEST_F(SupplierProductBrowseTest, EmptyListKeepsTheEntryAndDimsWhatNeedsARecord)
{
    // No product has supplier 9.
    win::BrowsePanel *panel = openFromPurchase(9);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(shown(panel, 1).isEmpty());
    EXPECT_TRUE(panel->locatorEntry() && panel->locatorEntry()->isEnabled());
    EXPECT_FALSE(enabled(panel, "?Duplica"));
    EXPECT_FALSE(enabled(panel, "?Change"));
    EXPECT_FALSE(enabled(panel, "?Delete"));
    // The ~ stands before the entries that need a record, in step with the dimmed buttons; F2
    // Inclui has none, as a product can be added to an empty list.
    EXPECT_EQ(panel->popupText(), QStringLiteral("~Duplica|F2 Inclui|~F4 Altera|~F6 Exclui|-|"
                                                 "~F5 Este|-|&Clique Aqui"));
}

TEST_F(SupplierProductBrowseTest, WithoutSelectRightTheLookupOnlyCloses)
{
    // 0x3f & ~0x2 is 0x3d: the select bit is off and the other five stay on, which is why ?Duplica
    // is still enabled below.
    loginWith(supplierBrowseName, 0x3f & ~0x2);
    win::BrowsePanel *panel = openFromPurchase(7);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(enabled(panel, "?Select"));
    EXPECT_TRUE(enabled(panel, "?Duplica"));
    harness.click(panel->findChild<QPushButton *>(QStringLiteral("?Close")));
    ASSERT_TRUE(harness.waitFor([&] { return procedureAnswer != -1; }));
    // Closing answers 2, where selecting answers 1.
    EXPECT_EQ(procedureAnswer, 2);
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb catalogue_tests
// --gtest_filter=*SupplierProductBrowseScreenshot*
TEST_F(SupplierProductBrowseTest, SupplierProductBrowseScreenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    win::BrowsePanel *panel = openFromPurchase(7);
    ASSERT_TRUE(panel);
    harness.settle(300);
    // Saving does not create folders, so the given one must exist.
    EXPECT_TRUE(panel->window()->grab().save(dir + QStringLiteral("/SupplierProductBrowse.png")));
}
