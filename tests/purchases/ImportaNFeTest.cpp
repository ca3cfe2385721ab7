/*
 * Drives the one-file NF-e import window through its controls and checks what reaches the data
 * files, the message boxes and the entries. The fixture keeps the ini files and the remembered
 * entries in the test's own folder, and fill() enters the stock room and the path for the tests
 * that press OK. The window runs as a coroutine on the event loop, so results are awaited with
 * ended(), messageBox() or waitFor() before they are read. Where an import must be refused, dump()
 * taken before the click is compared with dump() afterwards.
 */
#include "NfeFixture.h"
#include "NfeText.h"
#include "StockRecords.h"
#include "Typist.h"
#include "WindowHarness.h"

#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/PRODUTO.h"
#include "platform/autoentry/AutoEntry.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Ini.h"
#include "platform/win/NamedProcedures.h"
#include "purchases/ImportaNFe.h"
#include "stock/RebuildLock.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

class ImportaNFeTest : public NfeFixture
{
protected:
    // The base fixture goes first because folder() and pathOf() rest on what it prepares; the ini
    // folders and AutoEntry are program-wide and are pointed there before a window starts.
    void SetUp() override
    {
        NfeFixture::SetUp();
        rt::IniLocations::setUserFolder(folder());
        rt::IniLocations::setWorkingFolder(folder());
        autoentry::AutoEntry::initialise(pathOf(QStringLiteral("AutoEntry.dat")));
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion can leave its window running, so windows are
        // closed while the clock, the lookup and the data files are still in place.
        h.closeAll();
        // The clock is static: without this reset the fixed time of the rebuild test would carry
        // over into later tests.
        stock::RebuildLock::setClock({});
        // The lookup registered by the Tab-order test holds a reference to a local variable of
        // that test, so it must not stay registered after it.
        win::NamedProcedures::remove(QStringLiteral("PesquisaTrevolandimes"));
        NfeFixture::TearDown();
    }

    // The ASSERT macros return from fill() alone: after a failure here the calling test still goes
    // on to its next line.
    void fill(const QString &stockRoom, const QString &path)
    {
        auto *code = h.find<QLineEdit>(QStringLiteral("?Numero1"));
        ASSERT_TRUE(code);
        // The entry opens showing "0000"; it is emptied so that the typed code stands alone.
        code->clear();
        ASSERT_TRUE(h.type(code, stockRoom));
        ASSERT_TRUE(h.type(QStringLiteral("?LOC:Arquivo_XML_Lote"), path));
    }

    // Joins the texts of the box's labels with nothing between them, so callers look for a phrase
    // with contains() rather than compare the whole.
    static QString boxText(QWidget *box)
    {
        QString text;
        for (auto *label : box->findChildren<QLabel *>())
            text += label->text();
        return text;
    }

    // The OK button stands for the window: once it can't be found, the window counts as closed.
    bool windowOpen() { return h.find(QStringLiteral("?OK"), 0) != nullptr; }

    WindowHarness h;
};

TEST_F(ImportaNFeTest, StockRoomFileAndOkStoreThePurchase)
{
    // The returned context identifies this run; ended() below waits for that one to finish before
    // the files are counted.
    rt::Context &context = h.start(purchases::runImportaNFe);
    auto *code = h.find<QLineEdit>(QStringLiteral("?Numero1"));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->text(), u"0000");
    EXPECT_FALSE(h.find(QStringLiteral("?STRING1"), 0)); // hidden until the import starts
    fill(QStringLiteral("1"), write(QStringLiteral("nota.xml"), nfeText().toUtf8()));
    // A picture is saved only when TREV_SHOTS names a folder; the checks don't depend on it.
    if (const QString shots = qEnvironmentVariable("TREV_SHOTS"); !shots.isEmpty())
        code->window()->grab().save(shots + QStringLiteral("/ImportaNFe.png"));
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    ASSERT_TRUE(h.ended(context));
    EXPECT_EQ(data::COMPRAS.records(), 1);
    EXPECT_EQ(data::MOVENTRA.records(), 2);
    EXPECT_EQ(rows(QStringLiteral("Audit")), 3); // the supplier and 2 products, by the triggers
}

TEST_F(ImportaNFeTest, AStockRoomNotRegisteredIsAskedForAgainAndNothingIsStored)
{
    h.start(purchases::runImportaNFe);
    fill(QStringLiteral("7"), write(QStringLiteral("nota.xml"), nfeText().toUtf8()));
    // Taken after the entries are filled and the file is written, so that a difference can only
    // come from pressing OK.
    const QString before = dump();
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    auto *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(boxText(box).contains(u"Informe um Trevolandime cadastrado para a importação."));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    EXPECT_TRUE(windowOpen());
    // Focus comes back to the code through the event loop after the box closes, hence the wait.
    EXPECT_TRUE(h.waitFor([&] { return h.find(QStringLiteral("?Numero1"))->hasFocus(); }));
    EXPECT_EQ(dump(), before);
}

// An invoice of 21 items, each of a product opened in the room after the invoice's date:
// the outcome names every item in a list that scrolls.
TEST_F(ImportaNFeTest, EveryItemDatedBeforeAnOpeningIsListed)
{
    const int32_t opened = rt::makeDate(3, 20, 2024);
    const rt::Decimal five(5), one(1);
    // The codes run from 9-1 to 9-21 to match the items of invoice number 9 built below; an item
    // with another code would not meet its opening.
    for (int i = 1; i <= 21; ++i) {
        const QString code = QStringLiteral("9-%1").arg(i);
        auto &pro = data::PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = code;
        pro.QUANTEMBALAGEM = 1;
        pro.ESTOQUEATUAL = five;
        data::FileUse::take(data::PRODUTO);
        ASSERT_TRUE(data::PRODUTO.add()) << qPrintable(files::error());
        data::FileUse::release(data::PRODUTO);
        // Product, opening and position agree on a stock of five in room 1, the latter two on the
        // same date.
        writeOpening({1, code, opened, five, one, one});
        writePosition({1, code, opened, five, one, one});
    }
    rt::Context &context = h.start(purchases::runImportaNFe);
    fill(QStringLiteral("1"),
         write(QStringLiteral("nota.xml"), nfeInvoice(9, QStringLiteral("11222333000181"), 21)));
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    auto *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(boxText(box).contains(purchases::beforeOpeningHeading()));
    auto *list = box->findChild<QListWidget *>(QStringLiteral("List"));
    ASSERT_TRUE(list);
    // The count is asserted first because item(2) is used further down and would be null in a
    // shorter list.
    ASSERT_EQ(list->count(), 21);
    // arg() replaces both %1 marks, so row 0 must begin "Item 1 (produto 9-1)" and row 20 "Item 21
    // (produto 9-21)".
    for (int i = 0; i < list->count(); ++i)
        EXPECT_TRUE(list->item(i)->text().startsWith(
            QStringLiteral("Item %1 (produto 9-%1): Este produto tem abertura").arg(i + 1)))
            << qPrintable(list->item(i)->text());
    if (const QString shots = qEnvironmentVariable("TREV_SHOTS"); !shots.isEmpty())
        box->grab().save(shots + QStringLiteral("/ImportaNFeAntesDaAbertura.png"));
    // A row clicked, then Return: Ok is pressed, the highlight stays where it was.
    const QRect third = list->visualItemRect(list->item(2));
    // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not to
    // the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    ASSERT_TRUE(h.waitFor([&] { return list->hasFocus() && list->currentRow() == 2; }));
    // The key is sent to the list, which has the focus, not to the button; that the run ends shows
    // that Return still reached Ok.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->currentRow(), 2);
    ASSERT_TRUE(h.ended(context));
    // The list is a notice and not a refusal: all 21 items are stored although each predates its
    // opening.
    EXPECT_EQ(data::MOVENTRA.records(), 21);
}

// A series of refused files, each tried from the menu's window: each refusal is reported
// and ends its window, so none is left open beside the next.
TEST_F(ImportaNFeTest, EachRefusedFileIsReportedAndEndsItsWindow)
{
    // The sample invoice with its tpNF changed from 1 to 5, which the import refuses.
    const QString path = write(QStringLiteral("ruim.xml"),
                               nfeWith(QStringLiteral("<tpNF>1"), QStringLiteral("<tpNF>5")));
    const QString before = dump();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        rt::Context &context = h.start(purchases::runImportaNFe);
        fill(QStringLiteral("1"), path);
        ASSERT_TRUE(h.click(QStringLiteral("?OK")));
        auto *box = h.messageBox();
        ASSERT_TRUE(box);
        EXPECT_TRUE(boxText(box).contains(QStringLiteral("ruim.xml")));
        EXPECT_TRUE(boxText(box).contains(QStringLiteral("Nada foi importado.")));
        ASSERT_TRUE(h.answer(win::Button::Ok));
        // Unlike an unregistered stock room, which leaves the window open for another try, a
        // refused file ends the run.
        ASSERT_TRUE(h.ended(context));
        EXPECT_FALSE(windowOpen());
    }
    EXPECT_EQ(dump(), before);
}

TEST_F(ImportaNFeTest, AnImportIntoARoomAnotherStationRebuildsIsRefusedWithNothingWritten)
{
    stock::RebuildLock::setClock([] { return int64_t(5000); }); // the run stays live
    stock::RebuildLock run;
    // Room 1 is held under another station's name, so the import into the same room finds it busy.
    ASSERT_TRUE(run.acquire(1, QStringLiteral("OUTRA#9")));
    h.start(purchases::runImportaNFe);
    fill(QStringLiteral("1"), write(QStringLiteral("nota.xml"), nfeText().toUtf8()));
    const QString before = dump();
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    auto *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(boxText(box).contains(stock::RebuildLock::busyMessage()));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    EXPECT_TRUE(windowOpen());
    EXPECT_EQ(dump(), before);

    // Once the run has ended the same file goes in.
    run.release();
    // The window kept its entries after the refusal, so OK is pressed again without filling them
    // in.
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    ASSERT_TRUE(h.waitFor([&] { return !windowOpen(); }));
    EXPECT_EQ(data::COMPRAS.records(), 1);
    EXPECT_EQ(data::MOVENTRA.records(), 2);
}

TEST_F(ImportaNFeTest, TheLookupIsCalledByNameWhenOneIsRegistered)
{
    h.start(purchases::runImportaNFe);
    ASSERT_TRUE(h.click(QStringLiteral("?CallLookup"))); // nothing registered: nothing happens
    h.settle(); // kept: the lookup is registered below only once this click has had its turn
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("?Numero1"))->text(), u"0000");

    // The lookup answers through shared state: it leaves the chosen room in the FILIAIS record and
    // sets resposta to 1. The get() by key loads the rest of the record, from which the window
    // shows the name.
    win::NamedProcedures::add(QStringLiteral("PesquisaTrevolandimes"), []() -> QCoro::Task<> {
        auto &fil = data::FILIAIS.rec();
        fil.CODIGOFILIAL = 1;
        data::FILIAIS.get(fil.CHAVE_01);
        rt::Context::current().resposta = 1;
        co_return;
    });
    ASSERT_TRUE(h.click(QStringLiteral("?CallLookup")));
    EXPECT_TRUE(h.waitFor([&] {
        return h.find<QLabel>(QStringLiteral("?LOC:TREVOLANDIME"))->text() == u"DEPOSITO CENTRAL";
    }));
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("?Numero1"))->text(), u"0001");

    // A code not registered, left with Tab, opens the lookup too.
    auto *code = h.find<QLineEdit>(QStringLiteral("?Numero1"));
    // The code must have the focus first, since it is the move to the file entry that sets off the
    // check. The 7 is then replaced by the lookup's room, 0001.
    code->setFocus();
    code->clear();
    ASSERT_TRUE(h.type(code, QStringLiteral("7")));
    h.find(QStringLiteral("?LOC:Arquivo_XML_Lote"))->setFocus();
    EXPECT_TRUE(h.waitFor([&] { return code->text() == u"0001"; }));
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("?LOC:TREVOLANDIME"))->text(), u"DEPOSITO CENTRAL");
}

// The stock room's "..." takes no Tab stop: what is typed after the code and Tab lands in
// the file entry; a room chosen with the button sends typing on there too, a cancelled
// lookup back to the code.
TEST_F(ImportaNFeTest, KeysAfterTheStockRoomGoToTheFileEntry)
{
    // Captured by reference, so the test can switch the registered lookup from choosing to
    // cancelling. A cancelled lookup leaves resposta untouched.
    bool choose = true;
    win::NamedProcedures::add(QStringLiteral("PesquisaTrevolandimes"),
                              [&choose]() -> QCoro::Task<> {
                                  if (choose) {
                                      data::FILIAIS.rec().CODIGOFILIAL = 1;
                                      data::FILIAIS.get(data::FILIAIS.rec().CHAVE_01);
                                      rt::Context::current().resposta = 1;
                                  }
                                  co_return;
                              });
    h.start(purchases::runImportaNFe);
    auto *code = h.find<QLineEdit>(QStringLiteral("?Numero1"));
    auto *file = h.find<QLineEdit>(QStringLiteral("?LOC:Arquivo_XML_Lote"));
    auto *button = h.find<QPushButton>(QStringLiteral("?CallLookup"));
    ASSERT_TRUE(code && file && button);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    QWidget *window = code->window();
    const auto focusOn = [&](QWidget *control) {
        // Asks the window for its focus widget instead of calling hasFocus(), which would also
        // need the window to be the active one.
        return h.waitFor([&] { return window->focusWidget() == control; });
    };
    code->setFocus();
    code->selectAll();
    ASSERT_TRUE(focusOn(code));
    // Code, Tab and file name go in as one run of keys, so the name must land in the file entry
    // even though leaving the code starts its check.
    typist::type(window, QStringLiteral("1\tnota.xml"), typist::scannerPace);
    EXPECT_TRUE(h.waitFor([&] { return code->text() == u"0001"; }));
    EXPECT_EQ(file->text(), u"nota.xml");
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("?LOC:TREVOLANDIME"))->text(), u"DEPOSITO CENTRAL");

    code->setFocus();
    ASSERT_TRUE(focusOn(code));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(focusOn(file));
    EXPECT_TRUE(h.waitFor([&] { return code->text() == u"0001"; }));

    // Focus is on the file entry at this point, so finding it on the code afterwards shows that
    // the cancelled lookup moved it.
    choose = false;
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(focusOn(code));
}

} // namespace

namespace {

TEST_F(ImportaNFeTest, TheFileDialogFillsTheFileEntry)
{
    const QString path = write(QStringLiteral("nota.xml"), nfeText().toUtf8());
    // Browsing in a file dialog can change the process's current folder; the last line checks that
    // it is the same as before.
    const QString current = QDir::currentPath();
    h.start(purchases::runImportaNFe);
    ASSERT_TRUE(h.click(QStringLiteral("?LookupFile")));
    QFileDialog *dialog = nullptr;
    ASSERT_TRUE(h.waitFor([&] {
        // The dialog is opened by the window's own coroutine, so it is looked for among the
        // visible top-level widgets until it appears.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                dialog = d;
        return dialog != nullptr;
    }));
    EXPECT_EQ(dialog->windowTitle(), u"Selecione o Arquivo");
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Todos (*.XML)")});
    dialog->setDirectory(folder());
    dialog->selectFile(path);
    // accept() is protected in QFileDialog but public in QDialog; the call through the base is
    // virtual and still runs the file dialog's own version.
    static_cast<QDialog *>(dialog)->accept();
    EXPECT_TRUE(h.waitFor([&] {
        return h.find<QLineEdit>(QStringLiteral("?LOC:Arquivo_XML_Lote"))->text() ==
               QDir::toNativeSeparators(path);
    }));
    EXPECT_EQ(QDir::currentPath(), current);
}

} // namespace
