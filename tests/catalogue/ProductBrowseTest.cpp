/*
 * Tests the product browse against three products in stock room 1 and one in room 2: its orders
 * and filters, the colouring, the picture, copying with Duplica, the code locator, rights, and a
 * delete during another station's rebuild. The browse takes its room from the global filialAtual,
 * which the set-up fills before a panel is opened and the tear-down clears. Tests that act on a
 * particular product begin with openAtP2(), then compare the files through storedRoomProducts().
 * Some save screenshots, when TREV_SCREENSHOT_DIR names a folder.
 */
#include "AnotherStationsRebuild.h"
#include "CatalogueFixture.h"
#include "LayoutCheck.h"

#include "catalogue/PesquisaProdutos.h"

#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"

#include "data/files/FILIAIS.h"
#include "data/files/PRODUTO.h"
#include "data/triggers/FileTriggers.h"
#include "platform/rt/Context.h"
#include "platform/win/MessageBox.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTest>

using data::PRODUTO;

namespace {

const QString productBrowseName = QStringLiteral("PesquisaProdutos");

// The stock is given as decimal text and parsed when the record is written. The last two members
// have defaults, so most rows can leave out stock and picture.
struct BrowsedProduct
{
    quint32 room;
    const char *code, *name;
    quint32 ca;
    const char *status;
    const char *stock = "0";
    const char *image = "";
};

// Adds the two rooms first, then the products, under a context of its own that ends on return. A
// failed ASSERT leaves this function only.
void addBrowsedProducts(std::initializer_list<BrowsedProduct> products)
{
    addTwoRooms();
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(PRODUTO.open());
    for (const BrowsedProduct &p : products) {
        auto &pro = PRODUTO.rec();
        // One buffer serves all the products; clearing it keeps values of the previous product out
        // of the next.
        pro.clear();
        pro.CODIGOFILIAL = p.room;
        pro.CODIGOPRODUTO = QString::fromLatin1(p.code);
        pro.NOMEPRODUTO = QString::fromLatin1(p.name);
        pro.CA = p.ca;
        pro.SITUACAO = QString::fromLatin1(p.status);
        pro.ESTOQUEATUAL = rt::Decimal::parse(QString::fromLatin1(p.stock)).value();
        pro.IMAGEMDIR = QString::fromLatin1(p.image);
        ASSERT_TRUE(PRODUTO.add());
    }
    PRODUTO.close();
}

// "name/stock" of each product of a stock room, in code order.
QStringList storedRoomProducts(quint32 room)
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    // The function returns a list and so cannot use ASSERT; this row makes the caller's comparison
    // fail instead.
    if (!PRODUTO.open())
        return {QStringLiteral("<not open>")};
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = room;
    // Starts at the room with a blank code, ahead of its products, and reads upwards in key order.
    // The loop ends at the first record of another room or at the end of the file. next()
    // overwrites the same buffer, so the comparison uses the argument. A row looks like
    // P2/LUVA/7.5000, the stock with four decimals.
    PRODUTO.set(pro.CHAVE_01);
    while (PRODUTO.next() && pro.CODIGOFILIAL.value() == room)
        rows << pro.CODIGOPRODUTO.clipped() + u'/' + pro.NOMEPRODUTO.clipped() + u'/' +
                    pro.ESTOQUEATUAL.value().toString();
    PRODUTO.close();
    return rows;
}

} // namespace

class ProductBrowseTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // The picture of P3, in the current folder.
        QPixmap boot(60, 40);
        boot.fill(Qt::darkYellow);
        ASSERT_TRUE(boot.save(pathOf("bota.png")));
        shell::bindProgramGlobals(); // the filters name GLO:FilialAtual
        shell::ShellGlobals::filialAtual = 1;
        // Each row has its purpose: P1 has no CA, P2 is deactivated and the only one with stock,
        // P3 is the only one with a picture, and Q1 must stay out of lists for room 1. Expected
        // lists throughout the tests depend on these values.
        addBrowsedProducts({
            {1, "P1", "MASCARA", 0, "ATIVO"},
            {1, "P2", "LUVA", 1234, "DESATIVO", "7.50"},
            {1, "P3", "BOTA", 555, "ATIVO", "0", "bota.png"},
            {2, "Q1", "CAPACETE", 900, "ATIVO"},
        });
    }
    void TearDown() override
    {
        // The room number is a global that outlives the test, so it is set back to 0 for whatever
        // runs next in the same process, after the fixture has finished its own tear-down.
        CatalogueFixture::TearDown();
        shell::ShellGlobals::filialAtual = 0;
    }
    win::BrowsePanel *open(int request = 0)
    {
        return openBrowse(catalogue::PesquisaProdutos, productBrowseName, request);
    }
    // The browse in code order, the deactivated P2 (stock 7.50) highlighted.
    win::BrowsePanel *openAtP2()
    {
        win::BrowsePanel *panel = open();
        if (!panel)
            return nullptr;
        selectOrder(panel, 1);
        // Home followed by one step down reaches the second row in code order. If that is not P2
        // the result is null, which stops the caller before it copies or deletes another product.
        panel->scroll(Qt::Key_Home);
        panel->scroll(Qt::Key_Down);
        return highlighted(panel, 0) == u"P2" ? panel : nullptr;
    }
    // The background of column 0, the code. A cell without a background gives an invalid colour,
    // which compares unequal to red.
    static QColor codeBackground(win::BrowsePanel *panel, int row)
    {
        auto *list = panel->findChild<QTableView *>();
        const QVariant v = list->model()->index(row, 0).data(Qt::BackgroundRole);
        return v.isValid() ? v.value<QBrush>().color() : QColor();
    }
};

TEST_F(ProductBrowseTest, OrdersListTheWorkingRoomAndTheCaTabOnlyCaAboveZero)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    // Name order: the deactivated product is listed too; stock room 2 is not.
    EXPECT_EQ(shown(panel, 2), (QStringList{"BOTA", "LUVA", "MASCARA"}));
    selectOrder(panel, 1);
    EXPECT_EQ(shown(panel, 0), (QStringList{"P1", "P2", "P3"}));
    selectOrder(panel, 2);
    // The order is numeric, 555 before 1234, and P1 drops out because its CA is 0.
    EXPECT_EQ(shown(panel, 0), (QStringList{"P3", "P2"})); // by CA, P1 has none
}

// A heading cut short ("Ponto Crít…") leaves the clerk guessing what the column holds.
TEST_F(ProductBrowseTest, EveryColumnHeadingIsShownWhole)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    auto *list = panel->findChild<QTableView *>();
    ASSERT_TRUE(list);
    // The helper returns a description of what it finds, so an empty text is the passing result.
    const QString fault = layoutcheck::headingsWhole(list->horizontalHeader());
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
}

// A CA stored with six digits (the entries take five) shows whole, never as "#####":
// a cut one names another certificate. Five digits keep their zero-filled picture.
TEST_F(ProductBrowseTest, ASixDigitCaShowsWholeInItsColumn)
{
    {
        // The block ends the writer's context before the browse is opened on the new record.
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(PRODUTO.open());
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = QStringLiteral("P4");
        pro.NOMEPRODUTO = QStringLiteral("OCULOS AMPLA VISAO");
        pro.CA = 101007;
        pro.SITUACAO = QStringLiteral("ATIVO");
        ASSERT_TRUE(PRODUTO.add());
        PRODUTO.close();
    }
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    selectOrder(panel, 2); // by CA
    EXPECT_EQ(shown(panel, 0), (QStringList{"P3", "P2", "P4"}));
    // The shorter numbers are filled to five digits, 555 becoming 00555, while 101007 keeps all
    // six. It also sorts last, by value.
    EXPECT_EQ(shown(panel, 1), (QStringList{"00555", "01234", "101007"}));
    // On the screen too: the column holds the six digits without eliding them.
    auto *list = panel->findChild<QTableView *>();
    ASSERT_TRUE(list);
    // Qt's standard item painting insets the text by the focus frame margin plus one pixel on each
    // side. The column therefore has to hold the text's width and twice this margin, or the number
    // would be elided.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int row = 0; row < 3; ++row) {
        const QString text = list->model()->index(row, 1).data().toString().trimmed();
        EXPECT_LE(list->fontMetrics().horizontalAdvance(text) + 2 * margin, list->columnWidth(1))
            << text.toStdString();
    }
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        harness.settle(300);
        EXPECT_TRUE(panel->window()->grab().save(dir + QStringLiteral("/ProductBrowse-CA.png")));
    }
}

TEST_F(ProductBrowseTest, DeactivatedProductHasARedCodeCellOnly)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    selectOrder(panel, 1);
    // The rows are addressed by number below, so the order has to be certain first: row 1 is the
    // deactivated P2.
    ASSERT_EQ(shown(panel, 0), (QStringList{"P1", "P2", "P3"}));
    EXPECT_EQ(codeBackground(panel, 1), QColor(255, 0, 0)); // whatever its stripe
    EXPECT_NE(codeBackground(panel, 0), QColor(255, 0, 0));
    EXPECT_NE(codeBackground(panel, 2), QColor(255, 0, 0));
    auto *list = panel->findChild<QTableView *>();
    // Column 2 of the same row is the name; the red must not spread to it.
    EXPECT_NE(list->model()->index(1, 2).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 0, 0));
}

TEST_F(ProductBrowseTest, ChangeOfTheWorkingRoomShowsAtTheNextRefresh)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    ASSERT_EQ(shown(panel, 2).size(), 3);
    // Changing the global alone is not expected to alter the list. The open panel has to pick up
    // the new room when it is refreshed, without being opened again.
    shell::ShellGlobals::filialAtual = 2; // as another window does
    panel->refresh();
    harness.waitFor([&] { return shown(panel, 2) == QStringList{"CAPACETE"}; });
    EXPECT_EQ(shown(panel, 2), QStringList{"CAPACETE"});
}

TEST_F(ProductBrowseTest, PictureFollowsTheHighlightedProduct)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    auto *picture = panel->window()->findChild<QLabel *>(QStringLiteral("?IMAGE1"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->isVisible());
    // BOTA is the one product with a picture, and name order puts it first. LUVA has none, so the
    // step down must empty the label rather than leave the boot showing.
    ASSERT_EQ(highlighted(panel, 2), QStringLiteral("BOTA")); // first by name
    EXPECT_FALSE(picture->pixmap().isNull());
    panel->scroll(Qt::Key_Down);
    harness.waitFor([&] { return highlighted(panel, 2) == u"LUVA"; });
    ASSERT_EQ(highlighted(panel, 2), QStringLiteral("LUVA"));
    EXPECT_TRUE(picture->pixmap().isNull());
}

TEST_F(ProductBrowseTest, DuplicaRefusesTheSameCodeAndSavesACopyUnderANewOne)
{
    win::BrowsePanel *panel = openAtP2();
    ASSERT_TRUE(panel);
    auto *duplica = panel->findChild<QPushButton *>(QStringLiteral("?Duplica"));
    ASSERT_TRUE(duplica);
    EXPECT_EQ(duplica->text(), QStringLiteral("&Duplica"));
    EXPECT_EQ(duplica->toolTip(), QStringLiteral("Copia o item iluminado"));
    harness.click(duplica);
    win::FormPanel *f = formPanel(QStringLiteral("CadastraProdutos"));
    ASSERT_TRUE(f);
    f->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    // The code has not been changed yet, so the copy still carries the room and code of P2 and is
    // refused as a duplicate. The form stays open, and the same form is given the new code below.
    harness.click(f->findChild<QPushButton *>(QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor(
        [&] { return recorder.captions().contains(QStringLiteral("Erro de Chave Duplicada")); }));
    EXPECT_TRUE(
        recorder.messages.last().text.endsWith(QStringLiteral("Filial + Código do produto")));
    retype(f, QStringLiteral("?PRO:CODIGOPRODUTO"), QStringLiteral("P4"));
    harness.click(f->findChild<QPushButton *>(QStringLiteral("?OK")));
    ASSERT_TRUE(harness.ended(QStringLiteral("CadastraProdutos")));
    // The copy keeps its source's name and stock.
    EXPECT_EQ(storedRoomProducts(1), (QStringList{"P1/MASCARA/0.0000", "P2/LUVA/7.5000",
                                                  "P3/BOTA/0.0000", "P4/LUVA/7.5000"}));
}

TEST_F(ProductBrowseTest, DuplicaFromThePopupStartsTheFormOnACopy)
{
    win::BrowsePanel *panel = openAtP2();
    ASSERT_TRUE(panel);
    pressMenuItem(panel, QStringLiteral("Duplica"));
    win::FormPanel *f = formPanel(QStringLiteral("CadastraProdutos"));
    ASSERT_TRUE(f);
    // The title is the one for an insert, yet the name is already filled in from P2.
    EXPECT_EQ(f->window()->windowTitle(), QStringLiteral("Registro será incluido"));
    EXPECT_EQ(
        qobject_cast<QLineEdit *>(f->control(QStringLiteral("?PRO:NOMEPRODUTO")))->text().trimmed(),
        QStringLiteral("LUVA"));
    f->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    retype(f, QStringLiteral("?PRO:CODIGOPRODUTO"), QStringLiteral("P9"));
    harness.click(f->findChild<QPushButton *>(QStringLiteral("?OK")));
    ASSERT_TRUE(harness.ended(QStringLiteral("CadastraProdutos")));
    // P9 sorts after the other codes, so the copy is the last row in code order.
    EXPECT_EQ(storedRoomProducts(1).last(), QStringLiteral("P9/LUVA/7.5000"));
    // The list locates at the new product.
    harness.waitFor([&] { return highlighted(panel, 0) == u"P9"; });
    EXPECT_EQ(highlighted(panel, 0), QStringLiteral("P9"));
}

struct CodeLocatorCase
{
    const char *typed, *highlighted;
};

TEST_F(ProductBrowseTest, CodeTypedOnTheListLocatesAtThatCodeOrTheNext)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    selectOrder(panel, 1);
    // P25 lies between P2 and P3 and finds the next code, P3. P0 comes before all of them and
    // finds P1.
    const CodeLocatorCase cases[] = {{"P2", "P2"}, {"P1", "P1"}, {"P25", "P3"}, {"P0", "P1"}};
    for (const CodeLocatorCase &c : cases) {
        // Each round starts from the last row, P3, so finding P1 or P2 needs a real move. For P25
        // the highlight ends where it began; there the emptied entry shows that the search was
        // carried out.
        panel->scroll(Qt::Key_End);
        // The first key moves to the entry, the others are typed there.
        const QString typed = QString::fromLatin1(c.typed);
        typeOnList(panel, typed.left(1));
        QLineEdit *entry = panel->locatorEntry();
        ASSERT_TRUE(entry && entry->hasFocus());
        QTest::keyClicks(entry, typed.mid(1));
        EXPECT_EQ(entry->text(), typed);
        QTest::keyClick(entry, Qt::Key_Return);
        harness.waitFor([&] {
            return highlighted(panel, 0) == QLatin1String(c.highlighted) && entry->text().isEmpty();
        });
        EXPECT_EQ(highlighted(panel, 0), QString::fromLatin1(c.highlighted)) << c.typed;
        EXPECT_TRUE(entry->text().isEmpty());
    }
}

// A rights word and, for each button, whether it is expected to be enabled under it.
struct ProductRightsCase
{
    int word;
    bool select, insert, change, remove, duplica;
};

TEST_F(ProductBrowseTest, RightsDisableTheirButtonsAndThePopupLeadsWithDuplica)
{
    // The first word has six bits set. The second keeps only the lowest and 0x20, the third all
    // except 0x20; between them they show that 0x20 governs Duplica by itself, apart from the four
    // other buttons.
    const ProductRightsCase cases[] = {
        {0x3f, true, true, true, true, true},
        {0x01 | 0x20, false, false, false, false, true},
        {0x1f, true, true, true, true, false},
    };
    for (const ProductRightsCase &c : cases) {
        loginWith(productBrowseName, c.word);
        // Opened with request 4, as a lookup, because the Select button is among those checked.
        win::BrowsePanel *panel = open(4);
        ASSERT_TRUE(panel);
        const auto enabled = [&](const char *name) {
            return panel->findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled();
        };
        EXPECT_EQ(enabled("?Select"), c.select) << c.word;
        EXPECT_EQ(enabled("?Insert"), c.insert) << c.word;
        EXPECT_EQ(enabled("?Change"), c.change) << c.word;
        EXPECT_EQ(enabled("?Delete"), c.remove) << c.word;
        EXPECT_EQ(enabled("?Duplica"), c.duplica) << c.word;
        if (c.word == 0x3f) {
            EXPECT_EQ(panel->popupText(),
                      QStringLiteral("Duplica|F2 Inclui|F4 Altera|F6 Exclui|-|F5 Este|-|"
                                     "&Clique Aqui"));
        }
        // The browse is closed before the next round logs in with another word and opens it again.
        harness.click(panel->findChild<QPushButton *>(QStringLiteral("?Close")));
        ASSERT_TRUE(harness.ended(productBrowseName));
    }
}

TEST_F(ProductBrowseTest, EmptyRoomDimsThePopupItemsOfARecord)
{
    // Room 3 has no products. In the popup text a leading ~ marks a dimmed item: those that need a
    // record carry it, while inserting stays available.
    shell::ShellGlobals::filialAtual = 3;
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->findChild<QPushButton *>(QStringLiteral("?Duplica"))->isEnabled());
    EXPECT_EQ(panel->popupText(), QStringLiteral("~Duplica|F2 Inclui|~F4 Altera|~F6 Exclui|-|"
                                                 "~F5 Este|-|&Clique Aqui"));
}

// Another station rebuilding the room: the delete is refused with the lock's message and
// the product stays; the retry the browse offers, once the run has ended, deletes it.
// Under Xvfb with TREV_SCREENSHOT_DIR the refusal is saved as the user sees it.
TEST_F(ProductBrowseTest, DeleteWaitsForAnotherStationsRebuildOfTheProductsRoom)
{
    // The files' triggers as the program installs them at start-up.
    data::installFileTriggers();
    // Removes the triggers however the test is left, including the early return of a failed
    // ASSERT, so they do not act on later tests.
    const auto installed = qScopeGuard([] { data::removeFileTriggers(); });
    // Stands for another station at work on room 1, the room of P2. The test is pointless unless
    // the lock is really held, hence the check that follows.
    AnotherStationsRebuild run(1);
    ASSERT_TRUE(run.held());
    const QStringList before = storedRoomProducts(1);
    // Without the hook the recorder no longer answers, so each box has to be answered through the
    // harness in the order it appears.
    win::setMessageHook(nullptr); // the boxes themselves, answered with the mouse
    win::BrowsePanel *panel = openAtP2();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(harness.click(panel->findChild<QPushButton *>(QStringLiteral("?Delete"))));
    ASSERT_TRUE(harness.answer(win::Button::Ok)); // "Confirmação de Exclusão"
    win::MessageBox *refusal = harness.messageBox();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message().text, stock::RebuildLock::busyMessage());
    harness.settle(200);
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty())
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
            dir + QStringLiteral("/ProductDeleteDuringRebuild.png")));
    ASSERT_TRUE(harness.answer(win::Button::Ok));
    // Then the browse's own offer to try again.
    ASSERT_TRUE(harness.waitFor([&] {
        // The next box is recognised by its text differing from the lock's message, as the box
        // just answered might still be found for a moment.
        win::MessageBox *box = harness.messageBox(0);
        return box && box->message().text != stock::RebuildLock::busyMessage();
    }));
    // Read while the offer to retry is still open: all three products are there, and the highlight
    // has not moved from P2.
    EXPECT_EQ(storedRoomProducts(1), before);
    EXPECT_EQ(highlighted(panel, 0), QStringLiteral("P2"));

    // The run has to end before Yes is pressed; otherwise the second attempt would meet the same
    // lock.
    run.end();
    ASSERT_TRUE(harness.answer(win::Button::Yes));
    // The delete may finish after the box has closed, so the file is polled until two products are
    // left. P1 and P3 must be those two.
    ASSERT_TRUE(harness.waitFor([] { return storedRoomProducts(1).size() == 2; }));
    EXPECT_EQ(storedRoomProducts(1),
              (QStringList{QStringLiteral("P1/MASCARA/0.0000"), QStringLiteral("P3/BOTA/0.0000")}));
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb catalogue_tests
// --gtest_filter=*ProductBrowseScreenshot*
TEST_F(ProductBrowseTest, ProductBrowseScreenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    // GTEST_SKIP returns from the test, so an ordinary run reports it as skipped and opens no
    // browse.
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    harness.settle(300);
    EXPECT_TRUE(panel->window()->grab().save(dir + QStringLiteral("/ProductBrowse.png")));
}
