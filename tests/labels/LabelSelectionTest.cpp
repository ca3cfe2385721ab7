#include "ControlTexts.h"
#include "ShellFixture.h"
#include "WarningRecorder.h"

#include "labels/LabelSelections.h"

#include "catalogue/CatalogueProcedures.h"

#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"

#include "data/files/FABRICAN.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "data/files/REPRESEN.h"
#include "data/files/VENDAS.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"
#include "platform/win/EntryRefusal.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"
#include "shell/browse/BrowseServicesSetup.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using shell::SelectionRanges;

// The label windows over a data folder with a supplier and a manufacturer, the
// lookups replaced by stand-ins that count their calls and choose nothing.
class LabelSelectionTest : public ShellFixture
{
protected:
    // The order matters: the files must exist before a window reads them, the user must exist
    // before grant() can give rights to its number, and the starting values come last.
    void SetUp() override
    {
        ShellFixture::SetUp();
        {
            // The file work runs under a context of its own, which ends with this block; the files
            // are closed before that, and the windows are opened later outside it.
            rt::Context setup;
            rt::ContextScope scope(setup);
            for (files::DataFile *file : {static_cast<files::DataFile *>(&data::FORNECE),
                                          static_cast<files::DataFile *>(&data::FABRICAN),
                                          static_cast<files::DataFile *>(&data::REPRESEN),
                                          static_cast<files::DataFile *>(&data::FILIAIS),
                                          static_cast<files::DataFile *>(&data::PRODUTO),
                                          // made when missing on the way to the product list
                                          static_cast<files::DataFile *>(&data::VENDAS)}) {
                // The name places the file in the test folder, so it has to be set before
                // create().
                file->setName(pathOf(file->label()));
                ASSERT_TRUE(file->create()) << qPrintable(file->label());
            }
            for (files::DataFile *file : {static_cast<files::DataFile *>(&data::FORNECE),
                                          static_cast<files::DataFile *>(&data::FABRICAN)}) {
                file->close();
                ASSERT_TRUE(file->open()) << qPrintable(files::error());
            }
            data::FORNECE.rec().clear();
            // The one supplier and the one manufacturer carry the same name in capitals, so a
            // difference between the two windows comes from how they compare names, not from the
            // data.
            data::FORNECE.rec().CODIGOFORNE = 1;
            data::FORNECE.rec().NOMEFORNE = "ACME";
            ASSERT_TRUE(data::FORNECE.add()) << qPrintable(files::error());
            data::FABRICAN.rec().clear();
            data::FABRICAN.rec().CODFABRICANTE = 1;
            data::FABRICAN.rec().NOMEFABRICANTE = "ACME";
            ASSERT_TRUE(data::FABRICAN.add());
            for (files::DataFile *file : {static_cast<files::DataFile *>(&data::FORNECE),
                                          static_cast<files::DataFile *>(&data::FABRICAN),
                                          static_cast<files::DataFile *>(&data::REPRESEN),
                                          static_cast<files::DataFile *>(&data::FILIAIS),
                                          static_cast<files::DataFile *>(&data::PRODUTO),
                                          static_cast<files::DataFile *>(&data::VENDAS)})
                file->close();
        }
        user = addUserWithPassword(QStringLiteral("ANA"), QStringLiteral("segredo"));
        grant(0b11);
        for (const char *name : {"PesquisaFornecedor", "PesquisaFabricantes"})
            win::NamedProcedures::add(QString::fromLatin1(name), [this, name]() -> QCoro::Task<> {
                lookups << QString::fromLatin1(name);
                rt::Context::current().resposta = 2;
                co_return;
            });
        // Zero for both, so that a 1 seen later must have been put there by the window.
        SelectionRanges::Etiqueta = 0;
        SelectionRanges::Copias = 0;
        SelectionRanges::Cliente1.clear();
        // Together with the empty lower bound this spans the names used here; a test that types
        // only one bound leaves the other at its widest.
        SelectionRanges::Cliente2 = QString(40, u'Z');
    }
    void TearDown() override
    {
        // Windows go first, while the procedures they may call by name are still registered.
        EXPECT_TRUE(h.closeAll());
        win::NamedProcedures::remove(QStringLiteral("PesquisaFornecedor"));
        win::NamedProcedures::remove(QStringLiteral("PesquisaFabricantes"));
        shell::ShellGlobals::loginHandle = 0;
        ShellFixture::TearDown();
    }
    // The rights word of the user on the five guarded windows, logged in again.
    void grant(int32_t word)
    {
        // Rights are written under the first user's login, which is then given up; the tested user
        // logs in only afterwards. The product list test keeps the same order when it adds a
        // right.
        const int32_t admin = loginFirstUser();
        // SelecionaEtiquetasProdutosBarras is not in this list, so grant(0) does not touch it; the
        // bar code test rests on that.
        for (const char *name : {"SelecionaEtiquetasFornecedores", "SelecionaEtiquetasFabricantes",
                                 "SelecionaEtiquetasRepresentantes", "SelecionaEtiquetasProdutos",
                                 "SelecionaEtiquetasRemetente"})
            ASSERT_TRUE(security().setRights(admin, user, QString::fromLatin1(name), word));
        security().logout(admin);
        shell::ShellGlobals::loginHandle =
            security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
    }
    // Starts the window and returns it once it is active and has the keyboard, or null when it
    // does not appear within wait. The procedure goes on after the return, which is why window is
    // captured by value; when it ends, answer takes the resposta it left. Callers that expect no
    // window pass a short wait.
    QWidget *open(win::Procedure window, const char *procedure, int wait = WindowHarness::timeout)
    {
        answer = -1;
        h.start([this, window]() -> QCoro::Task<> {
            co_await window();
            answer = rt::Context::current().resposta;
        });
        QWidget *w = h.find(QString::fromLatin1(procedure), wait);
        if (w) {
            w->activateWindow();
            // Qt reports a focus widget only while one of its windows is active, so the wait for
            // the focus below would fail without this one.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            // Typing starts once an entry of the window has the focus.
            EXPECT_TRUE(h.waitFor([w] {
                QWidget *focus = QApplication::focusWidget();
                return focus && w->isAncestorOf(focus);
            }));
        }
        return w;
    }
    // Replaces the whole content of an entry and leaves it with Tab. Leaving is the point: that is
    // when the window takes the value, checks it and may call a lookup, so results can be read
    // after the call.
    void type(const char *entry, const char *text)
    {
        auto *edit = h.find<QLineEdit>(QString::fromLatin1(entry));
        ASSERT_TRUE(edit) << entry;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    QString text(const char *entry)
    {
        auto *edit = h.find<QLineEdit>(QString::fromLatin1(entry), 0);
        // A missing entry gives a text that no entry is expected to hold, so a comparison or a
        // polling wait fails with something readable instead of using a null pointer.
        return edit ? edit->text() : QStringLiteral("<none>");
    }

    int16_t user = 0;
    // -1 while the opened window is still running, afterwards the resposta it ended with; 2 is
    // what a window refused for lack of rights leaves.
    int answer = -1;
    // Names of the lookups called, in order; an empty list means the typed name was found in the
    // file.
    QStringList lookups;
    WarningRecorder recorder;
};

// One window to test: its procedure, the name it is found by, and the entry that has the focus
// when it opens.
struct StartLabelCase
{
    win::Procedure window;
    const char *procedure;
    const char *first;
};

TEST_F(LabelSelectionTest, GoingBackToTheFirstEntryStartsAtTheFirstLabelAgain)
{
    const StartLabelCase cases[] = {
        {labels::SelecionaEtiquetasFabricantes, "SelecionaEtiquetasFabricantes", "?Cliente1"},
        {labels::SelecionaEtiquetasProdutosBarras, "SelecionaEtiquetasProdutosBarras", "?Numero1"},
        {labels::SelecionaEtiquetasRemetente, "SelecionaEtiquetasRemetente", "?GLO:Copias"},
    };
    for (const StartLabelCase &c : cases) {
        SCOPED_TRACE(c.procedure);
        QWidget *window = open(c.window, c.procedure);
        ASSERT_TRUE(window);
        EXPECT_EQ(SelectionRanges::Etiqueta, 1); // the first entry has the focus
        // In the sender window the copies are the first entry. They are moved to 3 so that the
        // return to 1 checked below is a real change.
        if (QString::fromLatin1(c.first) == u"?GLO:Copias")
            type("?GLO:Copias", "3");
        type("?GLO:Etiqueta", "5");
        EXPECT_EQ(SelectionRanges::Etiqueta, 5);
        // Comes back to the entry as Shift+Tab would. Entering it must undo the 5 in both places:
        // the shared value goes to 1 and the label entry shows 001.
        h.find<QLineEdit>(QString::fromLatin1(c.first))->setFocus(Qt::BacktabFocusReason);
        // The result of the wait is not checked, because the two expectations after it report the
        // value actually found.
        h.waitFor(
            [&] { return SelectionRanges::Etiqueta == 1 && text("?GLO:Etiqueta") == u"001"; });
        EXPECT_EQ(SelectionRanges::Etiqueta, 1);
        EXPECT_EQ(text("?GLO:Etiqueta"), QStringLiteral("001"));
        if (QString::fromLatin1(c.first) == u"?GLO:Copias") {
            EXPECT_EQ(SelectionRanges::Copias, 1);
        }
        ASSERT_TRUE(h.click(QStringLiteral("?CancelButton")));
        // The window must have ended before the next round, since open() sets the shared answer
        // back to -1.
        ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    }
}

TEST_F(LabelSelectionTest, ASupplierNameMatchesOnlyAsStoredAManufacturerInAnyCase)
{
    ASSERT_TRUE(open(labels::SelecionaEtiquetasFornecedores, "SelecionaEtiquetasFornecedores"));
    type("?Cliente1", "ACME");
    EXPECT_TRUE(lookups.isEmpty());
    // The stored name is "ACME": the same letters in small ones do not match a supplier, so the
    // lookup is called. It chooses nothing, and the typed text stays.
    type("?Cliente1", "acme");
    EXPECT_EQ(lookups, QStringList{QStringLiteral("PesquisaFornecedor")});
    EXPECT_EQ(SelectionRanges::Cliente1, QStringLiteral("acme")); // kept as a bound
    ASSERT_TRUE(h.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));

    // The supplier half has left one name in the list, which would hide whether the manufacturer
    // window calls a lookup.
    lookups.clear();
    ASSERT_TRUE(open(labels::SelecionaEtiquetasFabricantes, "SelecionaEtiquetasFabricantes"));
    // Found in spite of the mixed case, and kept as typed: the bound is not replaced by the stored
    // spelling.
    type("?Cliente2", "aCmE");
    EXPECT_TRUE(lookups.isEmpty());
    EXPECT_EQ(SelectionRanges::Cliente2, QStringLiteral("aCmE"));
}

TEST_F(LabelSelectionTest, TheProductWindowForgetsThePrinterFontsAndTheBarCodeWindowKeepsThem)
{
    const QString fonts = folder() + QStringLiteral("/PRTFONTS.INI");
    // Written anew before each window, because opening the product window deletes the file.
    const auto writeFonts = [&] {
        QFile file(fonts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Fast DM Fonts]\nZebra=Arial\n");
    };
    writeFonts();
    ASSERT_TRUE(open(labels::SelecionaEtiquetasProdutos, "SelecionaEtiquetasProdutos"));
    // Checked before any button is clicked: opening the window is enough to delete the file.
    EXPECT_FALSE(QFile::exists(fonts));
    ASSERT_TRUE(h.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));

    writeFonts();
    ASSERT_TRUE(open(labels::SelecionaEtiquetasProdutosBarras, "SelecionaEtiquetasProdutosBarras"));
    EXPECT_TRUE(QFile::exists(fonts));
    EXPECT_EQ(h.find<QPushButton>(QStringLiteral("?OkButton"))->text(), QStringLiteral("OK"));
}

TEST_F(LabelSelectionTest, TheBarCodeWindowOpensForAUserWithoutTheOtherRights)
{
    grant(0);
    EXPECT_FALSE(open(labels::SelecionaEtiquetasProdutos, "SelecionaEtiquetasProdutos", 500));
    // The refused procedure still runs to its end, so its answer is awaited even though no window
    // was found.
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 2);
    ASSERT_TRUE(open(labels::SelecionaEtiquetasProdutosBarras, "SelecionaEtiquetasProdutosBarras"));
}

// The status bar's texts of the product and sender windows.
TEST_F(LabelSelectionTest, TheRangeAndCopyEntriesCarryTheirStatusTexts)
{
    QWidget *products = open(labels::SelecionaEtiquetasProdutos, "SelecionaEtiquetasProdutos");
    ASSERT_TRUE(products);
    expectControlTexts(products, {{"?Numero1", "Limite menor", "Limite menor"},
                                  {"?Numero2", "Limite superior", "Limite superior"}});
    ASSERT_TRUE(h.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    QWidget *sender = open(labels::SelecionaEtiquetasRemetente, "SelecionaEtiquetasRemetente");
    ASSERT_TRUE(sender);
    expectControlTexts(sender, {{"?GLO:Copias", "", "Informe o número de cópias a emitir"}});
}

// Refused the one way when the entry is left: a beep, no box, the copies shown again as
// they were, the keyboard kept there; nothing is printed.
TEST_F(LabelSelectionTest, ThreeHundredCopiesAreRefusedAndNothingIsPrinted)
{
    int beeps = 0;
    win::setRefusalBeepHook([&beeps] { ++beeps; });
    ASSERT_TRUE(open(labels::SelecionaEtiquetasRemetente, "SelecionaEtiquetasRemetente"));
    auto *copies = h.find<QLineEdit>(QStringLiteral("?GLO:Copias"));
    ASSERT_TRUE(copies);
    ASSERT_TRUE(h.waitFor([&] { return copies->hasFocus(); }));
    // Read only once the entry has the focus, since entering it sets the copies back to 1; read
    // earlier, the text could be the one from before.
    const QString shown = copies->text();
    QTest::keyClick(copies, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(copies, QStringLiteral("300"));
    QTest::keyClick(copies, Qt::Key_Tab);
    // The beep and the returned focus together mark the end of the refusal; waiting for one alone
    // could look at the entry halfway through.
    ASSERT_TRUE(h.waitFor([&] { return beeps == 1 && copies->hasFocus(); }));
    ASSERT_TRUE(h.delivered());
    EXPECT_TRUE(recorder.messages.isEmpty());
    // Still -1, so the window has not ended; the copies hold the 1 set on entering, which means
    // 300 never reached the shared value.
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(SelectionRanges::Copias, 1);
    EXPECT_EQ(copies->text(), shown);
    win::setRefusalBeepHook({});
}

// The real product list answers the product entries: a code missing from the stock room
// read last opens it on the working stock room, and the choice comes back to the entry.
TEST_F(LabelSelectionTest, AProductMissingFromTheLastRoomIsChosenInTheProductList)
{
    {
        rt::Context setup;
        rt::ContextScope scope(setup);
        ASSERT_TRUE(data::FILIAIS.open());
        for (int room = 1; room <= 3; ++room) {
            data::FILIAIS.rec().clear();
            data::FILIAIS.rec().CODIGOFILIAL = room;
            data::FILIAIS.rec().NOMEFILIAL = QStringLiteral("SALA %1").arg(room);
            ASSERT_TRUE(data::FILIAIS.add());
        }
        data::FILIAIS.close();
        ASSERT_TRUE(data::PRODUTO.open());
        // P1 exists only in stock room 1 and P3 only in 3, while room 2 has no product. With the
        // range 1 to 3 typed below, room 3 is read last, so P3 is found and P1 is not.
        const std::pair<int, const char *> products[] = {{1, "P1"}, {3, "P3"}};
        for (const auto &[room, code] : products) {
            data::PRODUTO.rec().clear();
            data::PRODUTO.rec().CODIGOFILIAL = room;
            data::PRODUTO.rec().CODIGOPRODUTO = code;
            data::PRODUTO.rec().NOMEPRODUTO = QStringLiteral("PRODUTO %1").arg(QLatin1String(code));
            data::PRODUTO.rec().SITUACAO = "ATIVO";
            ASSERT_TRUE(data::PRODUTO.add()) << qPrintable(files::error());
        }
        data::PRODUTO.close();
    }
    shell::bindProgramGlobals(); // the product list's filter names GLO:FilialAtual
    shell::installBrowseServices();
    // The working stock room is the one that holds P1, so the list can offer it although the range
    // ends at room 3.
    shell::ShellGlobals::filialAtual = 1;
    const int32_t admin = loginFirstUser();
    // grant() does not cover the product list, so the user gets a right for it here and logs in
    // again.
    ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("PesquisaProdutos"), 0b11));
    security().logout(admin);
    shell::ShellGlobals::loginHandle =
        security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
    catalogue::registerProcedures();

    ASSERT_TRUE(open(labels::SelecionaEtiquetasProdutos, "SelecionaEtiquetasProdutos"));
    type("?Numero1", "1");
    type("?Numero2", "3");
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("?LOC:FILIAL_2"))->text(), QStringLiteral("SALA 3"));
    // Found in stock room 3, the last one read: no list.
    type("?Produto2", "P3");
    // A short wait is enough to show that no list opens; the default one would only make the test
    // slower.
    EXPECT_FALSE(h.find(QStringLiteral("PesquisaProdutos"), 200));
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("?LOC:PRODUTO_2"))->text(),
              QStringLiteral("PRODUTO P3"));
    // P1 is only in stock room 1: the list of the working stock room opens to choose.
    auto *entry = h.find<QLineEdit>(QStringLiteral("?Produto1"));
    entry->setFocus();
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("P1"));
    QTest::keyClick(entry, Qt::Key_Tab);
    QWidget *list = h.find(QStringLiteral("PesquisaProdutos"));
    ASSERT_TRUE(list);
    auto *panel = list->findChild<win::BrowsePanel *>();
    ASSERT_TRUE(panel);
    // One row proves the filter: there are two products, but only P1 belongs to stock room 1.
    ASSERT_TRUE(h.waitFor([&] { return panel->model().rowCount() == 1; }));
    EXPECT_EQ(panel->model().textAt(0, 0).trimmed(), QStringLiteral("P1"));
    ASSERT_TRUE(h.click(QStringLiteral("?Select")));
    // The choice reaches the entry only after the list has closed and the waiting window goes on,
    // hence the wait; the product's name beside it is awaited separately.
    ASSERT_TRUE(h.waitFor([&] { return text("?Produto1") == QStringLiteral("P1"); }));
    EXPECT_EQ(SelectionRanges::Produto1, QStringLiteral("P1"));
    auto *name = h.find<QLabel>(QStringLiteral("?LOC:PRODUTO_1"));
    EXPECT_TRUE(h.waitFor([&] { return name->text() == QStringLiteral("PRODUTO P1"); }))
        << qPrintable(name->text());
    // The windows are closed while the stock room and the browse services they work with are still
    // in place; both are put back afterwards for the next test.
    EXPECT_TRUE(h.closeAll());
    shell::ShellGlobals::filialAtual = 0;
    win::BrowseServices::restoreDefaults();
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb labels_tests
// --gtest_filter=*SelectionScreenshot*
TEST_F(LabelSelectionTest, SelectionScreenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    // Without a folder the test is skipped, so an ordinary run writes no pictures.
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    SelectionRanges::Numero1 = 1;
    SelectionRanges::Numero2 = 3;
    QWidget *window = open(labels::SelecionaEtiquetasProdutos, "SelecionaEtiquetasProdutos");
    ASSERT_TRUE(window);
    h.settle(300);
    EXPECT_TRUE(window->grab().save(dir + QStringLiteral("/SelecionaEtiquetasProdutos.png")));
}

TEST_F(LabelSelectionTest, TheFirstEntryShowsItsValueAfterALookupReturns)
{
    win::NamedProcedures::add(QStringLiteral("PesquisaFabricantes"), [this]() -> QCoro::Task<> {
        lookups << QStringLiteral("PesquisaFabricantes");
        data::FABRICAN.rec().NOMEFABRICANTE = "ACME";
        rt::Context::current().resposta = 1;
        co_return;
    });
    QWidget *window = open(labels::SelecionaEtiquetasFabricantes, "SelecionaEtiquetasFabricantes");
    ASSERT_TRUE(window);
    type("?Cliente1", "ACME");
    type("?Cliente2", "NADA"); // not found: the lookup chooses ACME
    ASSERT_EQ(lookups, QStringList{QStringLiteral("PesquisaFabricantes")});
    auto *first = h.find<QLineEdit>(QStringLiteral("?Cliente1"));
    h.waitFor([&] { return first->text() == u"ACME"_qs && first->displayText() == u"ACME"_qs; });
    EXPECT_EQ(first->text(), u"ACME"_qs);
    // text() is the content and displayText() what is drawn; both are compared, so an entry that
    // holds its value but does not show it fails here.
    EXPECT_EQ(first->displayText(), u"ACME"_qs);
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(dir + QStringLiteral("/AfterLookup.png"));
}

} // namespace

namespace {

// "Nº de Cópias" is set back to 1 each time it is entered, after the entry has selected
// what it showed: the 001 shown then is what the first key replaces, as the window opens
// and when the clerk comes back to it.
TEST_F(LabelSelectionTest, TheFirstKeyReplacesTheCopiesSetBackAsTheEntryIsEntered)
{
    // Any value but 1 would do: the 001 awaited below then proves that the window has set the
    // copies back.
    SelectionRanges::Copias = 5;
    QWidget *window = open(labels::SelecionaEtiquetasRemetente, "SelecionaEtiquetasRemetente");
    ASSERT_TRUE(window);
    auto *copies = h.find<QLineEdit>(QStringLiteral("?GLO:Copias"));
    ASSERT_TRUE(copies);
    ASSERT_TRUE(h.waitFor([&] { return copies->hasFocus() && copies->text() == u"001"_qs; }));
    ASSERT_TRUE(h.delivered()); // the window's opening refresh done
    // The key goes to the native window, and Qt passes it to whatever has the focus. type() would
    // not do here, as it selects the content itself and so hides whether the entry was left
    // selected.
    QTest::keyClick(window->window()->windowHandle(), Qt::Key_7);
    // If 001 were no longer selected, the 7 would be added to it or refused instead of standing
    // alone.
    EXPECT_EQ(copies->text(), u"7"_qs);
    QTest::keyClick(window->window()->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(SelectionRanges::Copias, 7);
    // Going back with Shift+Tab enters the entry a second time: the 7 just taken is set back to 1,
    // and the next key must again replace all of 001.
    QTest::keyClick(window->window()->windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(h.waitFor([&] { return copies->hasFocus() && copies->text() == u"001"_qs; }));
    ASSERT_TRUE(h.delivered());
    QTest::keyClick(window->window()->windowHandle(), Qt::Key_4);
    EXPECT_EQ(copies->text(), u"4"_qs);
    ASSERT_TRUE(h.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
}

} // namespace
