/*
 * Tests the product lookup browse: which rows it lists, how a CA is shown, which rights allow
 * choosing, and how tags and the search narrow the list. SetUp stores six products and keeps the
 * file position of each by name, because tags refer to positions and not to codes. A test logs in
 * with the rights it wants, opens the browse and compares its cells. The tag store and the shell
 * globals are shared by all tests, so TearDown clears them.
 */
#include "CatalogueFixture.h"

#include "exits/LookupProdutos.h"

#include "data/files/PRODUTO.h"
#include "platform/rt/Context.h"
#include "qbe/TagSetStore.h"
#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"

#include <QDir>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace {

using data::PRODUTO;

// Rights are granted and the browse is opened under this one name, so the rights given are the
// ones the browse asks for.
const QString productLookupName = QStringLiteral("LookupProdutos");

// Stock room 1 (the working one) and 2; products with and without a CA.
class LookupProdutosTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        shell::bindProgramGlobals();
        shell::ShellGlobals::filialAtual = 1;
        struct LookupProduct
        {
            int room;
            const char *code, *name;
            int ca;
            const char *status;
        };
        // Of these six, four are listed: BOTA DE COURO has CA 0 and CAPACETE lies in room 2. They
        // are stored out of alphabetical order, so a sorted list shows that the browse does the
        // sorting.
        const LookupProduct products[] = {
            {1, "01", "MASCARA PFF2", 777, "ATIVO"},
            {1, "02", "BOTA DE COURO", 0, "ATIVO"}, // no CA: never listed
            {1, "03", "LUVA NITRILICA", 555, "DESATIVO"},
            {1, "04", "ALICATE ISOLADO", 1234, "ATIVO"},
            {1, "05", "OCULOS", 888, "ATIVO"},
            {2, "01", "CAPACETE", 999, "ATIVO"}, // another stock room
        };
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(PRODUTO.open());
        for (const LookupProduct &p : products) {
            PRODUTO.rec().clear();
            PRODUTO.rec().CODIGOFILIAL = p.room;
            PRODUTO.rec().CODIGOPRODUTO = QString::fromLatin1(p.code);
            PRODUTO.rec().NOMEPRODUTO = QString::fromLatin1(p.name);
            PRODUTO.rec().CA = p.ca;
            PRODUTO.rec().SITUACAO = QString::fromLatin1(p.status);
            ASSERT_TRUE(PRODUTO.add());
            // The position is that of the record just added, so it has to be taken before the next
            // add.
            positions[QString::fromLatin1(p.name)] = PRODUTO.pointer();
        }
        PRODUTO.close();
    }
    void TearDown() override
    {
        // Clears both files that tests tag. The next test stores the same products again, and a
        // tag left over could then match one of them.
        qbe::TagSetStore::instance().clearSet(1, u"PRODUTO"_qs);
        qbe::TagSetStore::instance().clearSet(1, u"HISTORIC"_qs);
        shell::ShellGlobals::filialAtual = 0;
        CatalogueFixture::TearDown();
    }
    // Rights: "Access|Seleciona|Inclui|Altera|Exclui".
    void loginWithLookupRights(int word)
    {
        // Bits count from the lowest, in the order above: 0b11101 has the second one off and so
        // lacks Seleciona.
        const int32_t admin = loginFirstUser();
        ASSERT_TRUE(security().setRights(admin, user, productLookupName, word));
        security().logout(admin);
        shell::ShellGlobals::loginHandle = security().login(u"ANA"_qs, u"segredo"_qs);
    }
    // Request 4 opens the browse for choosing a product; 0 opens it for browsing only.
    win::BrowsePanel *open(int request = 4)
    {
        return openBrowse(exits::LookupProdutos, productLookupName, request);
    }

    QMap<QString, qint64> positions;
};

TEST_F(LookupProdutosTest, ListsTheWorkingStockRoomsProductsWithACaWhateverTheirStatus)
{
    loginWithLookupRights(0b11111);
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(recorder.captions().isEmpty()) << recorder.captions().join(u',').toStdString();
    EXPECT_EQ(shown(panel, 1), (QStringList{u"ALICATE ISOLADO"_qs, u"LUVA NITRILICA"_qs,
                                            u"MASCARA PFF2"_qs, u"OCULOS"_qs}));
    // The CA is padded with zeros to five digits, so 555 shows as "00555". The rows are in the
    // same order as the names above.
    EXPECT_EQ(shown(panel, 0), (QStringList{u"01234"_qs, u"00555"_qs, u"00777"_qs, u"00888"_qs}));
    // Letter tabs A to Z: "M" goes to the first name from M on.
    auto *letters = harness.find<QTabBar>(u"?LocatorSheet"_qs);
    ASSERT_TRUE(letters);
    EXPECT_EQ(letters->count(), 26);
    // Tabs count from 0 at "A", so 12 is "M".
    letters->setCurrentIndex(12);
    ASSERT_TRUE(harness.waitFor([&] { return highlighted(panel) == u"MASCARA PFF2"_qs; }));
    EXPECT_TRUE(harness.find<QLabel>(u"?IMAGE1"_qs));
    // A picture is saved only when the variable names a folder; the checks do not depend on it.
    if (const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !shots.isEmpty()) {
        harness.settle(200);
        panel->window()->grab().save(QDir(shots).filePath(u"LookupProdutos.png"_qs));
    }
}

// A CA stored with six digits shows whole, never as "#####": a cut one names another
// certificate.
TEST_F(LookupProdutosTest, ASixDigitCaShowsWhole)
{
    {
        // The inner block ends this context and closes the file before the login and the browse
        // begin.
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(PRODUTO.open());
        PRODUTO.rec().clear();
        PRODUTO.rec().CODIGOFILIAL = 1;
        PRODUTO.rec().CODIGOPRODUTO = u"06"_qs;
        PRODUTO.rec().NOMEPRODUTO = u"PROTETOR AURICULAR"_qs;
        PRODUTO.rec().CA = 101007;
        PRODUTO.rec().SITUACAO = u"ATIVO"_qs;
        ASSERT_TRUE(PRODUTO.add());
        PRODUTO.close();
    }
    loginWithLookupRights(0b11111);
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(shown(panel, 0).contains(u"101007"_qs)) << shown(panel, 0).join(u',').toStdString();
    QTableView *list = panel->list();
    // Compares the drawn width, with 6 pixels to spare, since the cell's text alone would not show
    // that it is cut off on screen.
    EXPECT_LE(list->fontMetrics().horizontalAdvance(u"101007"_qs) + 6, list->columnWidth(0));
    if (const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !shots.isEmpty()) {
        harness.settle(200);
        panel->window()->grab().save(QDir(shots).filePath(u"LookupProdutos-CA-101007.png"_qs));
    }
}

TEST_F(LookupProdutosTest, SelectNeedsItsRightAndLeavesTheProductForTheCaller)
{
    struct SelectRightCase
    {
        int rights;
        bool chooses;
    };
    const SelectRightCase cases[] = {{0b11111, true}, {0b11101, false}};
    for (const SelectRightCase &c : cases) {
        SCOPED_TRACE(c.rights);
        loginWithLookupRights(c.rights);
        win::BrowsePanel *panel = open();
        ASSERT_TRUE(panel);
        auto *select = harness.find<QPushButton>(u"?Select"_qs);
        ASSERT_TRUE(select);
        EXPECT_EQ(select->text(), u"&Este"_qs);
        EXPECT_EQ(select->isEnabled(), c.chooses);
        // The key is sent in both cases, so the right is checked for F5 as well as for the button.
        QTest::keyClick(static_cast<QWidget *>(panel->list()), Qt::Key_F5);
        // An answer other than -1 means the browse has ended. Without the right this wait is
        // expected to run out, so it is kept to 300 instead of the full timeout.
        EXPECT_EQ(harness.waitFor([&] { return procedureAnswer != -1; },
                                  c.chooses ? WindowHarness::timeout : 300),
                  c.chooses);
        if (c.chooses) {
            EXPECT_EQ(procedureAnswer, 1);
        }
        // Without the right the browse is still open here; it has to go before the next one is
        // opened.
        harness.closeAll();
    }
}

TEST_F(LookupProdutosTest, TheFilteredViewListsOnlyProductsTaggedForProducts)
{
    loginWithLookupRights(0b11111);
    auto &tags = qbe::TagSetStore::instance();
    tags.tag(1, u"PRODUTO"_qs, positions[u"OCULOS"_qs]);
    // The same position tagged for another file is not a product's tag.
    tags.tag(1, u"HISTORIC"_qs, positions[u"LUVA NITRILICA"_qs]);
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    auto *toggle = harness.find<QPushButton>(u"?OptFilterButton"_qs);
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->text(), u"&Filtrados"_qs);
    ASSERT_TRUE(harness.click(toggle));
    ASSERT_TRUE(harness.waitFor([&] { return shown(panel, 1) == QStringList{u"OCULOS"_qs}; }));
    EXPECT_EQ(toggle->text(), u"&Todos"_qs);
    ASSERT_TRUE(harness.click(toggle));
    ASSERT_TRUE(harness.waitFor([&] { return shown(panel, 1).size() == 4; }));
}

// The search through the product form: answer 13 (it tagged what it found) turns the
// tagged view on; answer 11 opens the product found for a change first.
TEST_F(LookupProdutosTest, ASearchThatTaggedProductsShowsTheTaggedView)
{
    loginWithLookupRights(0b11111);
    // Being static, these can be used by the lambda without a capture. They also outlive the test,
    // so both are set anew before use.
    static std::vector<int> requests;
    static qint64 found = 0;
    requests.clear();
    found = positions[u"LUVA NITRILICA"_qs];
    exits::setProductForm([]() -> QCoro::Task<> {
        rt::Context &context = rt::Context::current();
        requests.push_back(context.solicitacao);
        if (context.solicitacao == 8) {
            qbe::TagSetStore::instance().tag(1, u"PRODUTO"_qs, found);
            // The first call is a search and answers 11, so the lookup opens the form again with
            // request 2. That call answers 13, which gives the requests 8 and 2 checked below. A
            // second search would answer 13 at once.
            context.resposta = requests.size() == 1 ? 11 : 13;
        } else {
            context.resposta = 13; // the change form hands the search's answer back
        }
        co_return;
    });
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(harness.click(u"?QBE"_qs));
    ASSERT_TRUE(
        harness.waitFor([&] { return shown(panel, 1) == QStringList{u"LUVA NITRILICA"_qs}; }));
    EXPECT_EQ(requests, (std::vector<int>{8, 2}));
    EXPECT_EQ(harness.find<QPushButton>(u"?OptFilterButton"_qs)->text(), u"&Todos"_qs);
    // The form is set for the whole program, so it is taken out again for the tests that follow.
    exits::setProductForm(nullptr);
}

TEST_F(LookupProdutosTest, TheCriticalPointIsBoldAndTheMenuOffersSelectOnlyWhenChoosing)
{
    loginWithLookupRights(0b11111);
    const auto &columns = exits::productLookupBrowse().columns;
    ASSERT_EQ(columns.size(), 6u);
    // Checks both ways: column 4 has to be bold and the other five must not be.
    for (size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(columns[i].bold, i == 4) << i;
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    // The declaration was checked above; this asks the model for the font, to show that the
    // setting reaches the list.
    const QFont font = panel->list()->model()->index(0, 4).data(Qt::FontRole).value<QFont>();
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(panel->popupText(), u"F2 Inclui|F4 Altera|F6 Exclui|-|F5 Este|-|&Clique Aqui"_qs);
    harness.closeAll();
    win::BrowsePanel *browsing = open(0);
    ASSERT_TRUE(browsing);
    // The same menu with request 0: the "~" before "F5 Este" marks the entry as not available.
    EXPECT_EQ(browsing->popupText(), u"F2 Inclui|F4 Altera|F6 Exclui|-|~F5 Este|-|&Clique Aqui"_qs);
}

} // namespace
