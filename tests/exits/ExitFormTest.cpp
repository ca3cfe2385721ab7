/*
 * Drives the exit entry form through its controls and compares what it shows with what it leaves
 * in the data files. A test opens the form with openExit, types department and consumer, then
 * turns to the items tab, the step that stores the header and settles its number. Items are added
 * through their own form, and OK or F12 finishes or cancels the exit. Windows react
 * asynchronously, so actions are followed by waits before results are read. Where an exit must
 * already be on file, addExit writes it beforehand. A second fixture covers profile options, the
 * memo and the inspection key.
 */
#include "ExitsFixture.h"

#include "documents/MovementForm.h"
#include "exits/ExitGlobals.h"

#include "shell/AuditKeys.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/WindowProcedure.h"

#include "data/files/LASTLANC.h"
#include "data/files/MOVVENDA.h"
#include "data/files/USUARIO.h"
#include "data/files/VENDAS.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/win/Message.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Both names are keys for finding open windows: form() and harness.ended() take them, so they must
// match the names the windows run under.
const QString exitProcedure = QStringLiteral("CadastraVendas");
const QString exitItemProcedure = QStringLiteral("CadastraVendasItens");

// Adds to the shared fixture the steps and readings these tests repeat: getting a header stored,
// reading a total's label and looking through the posting dates.
class ExitFormTest : public ExitsFixture
{
protected:
    void SetUp() override
    {
        ExitsFixture::SetUp();
        // Messages are answered by caption. This standing Yes lets a form be left after edits
        // without a test having to answer the question itself.
        recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
    }
    // A new exit to department 10, consumer 1, with its header stored (items tab).
    win::FormPanel *storedHeader(rt::Context &context)
    {
        // Returns null if the form does not open or neither outcome arrives in time. A returned
        // form does not mean the header was stored: a refusal returns it too, on tab 0 with a
        // message recorded. Callers expecting success must check the rows, and messages left from
        // earlier steps should be cleared first, because a leftover one can pass for a refusal.
        win::FormPanel *exit = form(exitProcedure, &context);
        if (!exit)
            return nullptr;
        retype(exit, QStringLiteral("?VEN:CODIGOCLIENTE"), QStringLiteral("10"));
        retype(exit, QStringLiteral("?VEN:CODIGOVENDED"), QStringLiteral("1"));
        // Turning to the items tab is what asks the form to store the header; there is no separate
        // save step.
        exit->sheet()->setCurrentIndex(1);
        documents::MovementForm *movement = movementOf(exit);
        // Stored, or refused: told, and back on the first tab.
        if (!movement || !harness.waitFor([&] {
                // The tab index alone would not do for success, since it can already be 1 while
                // the storing is still under way; headerIsStored() has to agree.
                return (exit->sheet()->currentIndex() == 1 && movement->headerIsStored()) ||
                       (exit->sheet()->currentIndex() == 0 && !recorder.messages.isEmpty());
            }))
            return nullptr;
        return exit;
    }
    QString total(win::FormPanel *exit, const char *name)
    {
        auto *label = exit->host().findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text().trimmed() : QStringLiteral("<none>");
    }
    // True when at least one LASTLANC row carries today's date, wherever it stands in the file;
    // with no rows the answer is false.
    static bool lastPostingIsToday()
    {
        // The read runs in a context of its own, made current by the scope, to keep it apart from
        // the context of the form under test.
        rt::Context reader;
        rt::ContextScope scope(reader);
        data::LASTLANC.open();
        data::LASTLANC.setRecordOrder();
        bool found = false;
        while (data::LASTLANC.next())
            found = found || data::LASTLANC.rec().ULTIMAATUALIZACAO == rt::today();
        data::LASTLANC.close();
        return found;
    }
};

// Follows one exit through its whole life: header, two items, OK, cancellation, and a last look at
// the cancelled document. The stock is compared after posting and again after cancelling.
TEST_F(ExitFormTest, ANewExitWithTwoItemsIsPostedAndItsCancellationGivesTheStockBack)
{
    rt::Context &context = openExit(1);
    win::FormPanel *exit = form(exitProcedure, &context);
    ASSERT_TRUE(exit);
    EXPECT_EQ(shownText(exit, QStringLiteral("?VEN:NUMERONOTAF")), QStringLiteral("1"));
    EXPECT_EQ(shownText(exit, QStringLiteral("?FIL:NOMEFILIAL")), QStringLiteral("CENTRAL"));
    ASSERT_EQ(storedHeader(context), exit);
    // A row reads number/department/consumer/series/total/cancelled. The header is on file before
    // it has items, hence the total of 0.00 and the empty last part.
    EXPECT_EQ(exitRows(), QStringList{QStringLiteral("1/10/1/PD/0.00/")})
        << messageTexts().join(u'\n').toStdString();
    // The stock room's counter moves when the header is stored, not when the exit is finished with
    // OK.
    EXPECT_EQ(roomLastNumber(), QStringLiteral("1"));
    EXPECT_EQ(shownText(exit, QStringLiteral("?CLI:NOMECLIENTE")), QStringLiteral("MANUTENCAO"));
    EXPECT_EQ(shownText(exit, QStringLiteral("?HIS:NOMEHISTORICO")), QStringLiteral("JOAO"));

    // For a product packed in twelves the two decimals count loose units, so 0.06 is 6 units and
    // not six hundredths of a box.
    ASSERT_NO_FATAL_FAILURE(addItemThroughForm(exit, QStringLiteral("P1"), QStringLiteral("0.06")));
    ASSERT_NO_FATAL_FAILURE(addItemThroughForm(exit, QStringLiteral("P2"), QStringLiteral("2")));
    EXPECT_EQ(total(exit, "?TOTALITENS"), QStringLiteral("2"));
    // The amounts use the typed figure as a plain decimal: 0.06 x 12.50 is 0.75 for P1 and 2 x
    // 4.00 is 8.00 for P2, together 8.75.
    EXPECT_EQ(total(exit, "?TOTALVENDAS"), QStringLiteral("8.75"));
    EXPECT_EQ(total(exit, "?GLO:TOTALQUANTIDADE"), QStringLiteral("8.00")); // 6 units + 2
    ASSERT_TRUE(press(exit, QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return exitAnswer == 1; }));

    EXPECT_EQ(exitRows(), QStringList{QStringLiteral("1/10/1/PD/8.75/")});
    // An item row reads number/product/quantity/amount/stock left/cancelled. P1 starts at 30.00;
    // taking 6 units from 30 boxes of 12 leaves 29 boxes and 6 units, written 29.06. P2 goes from
    // 10.00 to 8.00.
    EXPECT_EQ(itemRows(), (QStringList{QStringLiteral("1/P1/0.06/0.75/29.06/"),
                                       QStringLiteral("1/P2/2.00/8.00/8.00/")}));
    EXPECT_EQ(productStock(QStringLiteral("P1")), QStringLiteral("29.06"));
    EXPECT_EQ(productStock(QStringLiteral("P2")), QStringLiteral("8.00"));
    EXPECT_TRUE(lastPostingIsToday());

    // Cancelled: F12 with today's date, then OK.
    rt::Context &again = openExit(2, 1);
    exit = form(exitProcedure, &again);
    ASSERT_TRUE(exit);
    ASSERT_TRUE(key(exit, Qt::Key_F12));
    ASSERT_NO_FATAL_FAILURE(confirmCancellation(exit));
    // The cancellation window only prepares the cancellation here; OK on the exit form follows it
    // before the rows are compared. The form is looked up again once that window has been dealt
    // with.
    ASSERT_TRUE(press(form(exitProcedure, &again), QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return exitAnswer == 1; }));
    EXPECT_EQ(exitRows(), QStringList{QStringLiteral("1/10/1/PD/8.75/C")});
    // Cancelling marks the rows and keeps their figures: 29.06 and 8.00 remain the stock as it
    // stood after posting, while the products themselves return to 30.00 and 10.00.
    EXPECT_EQ(itemRows(), (QStringList{QStringLiteral("1/P1/0.06/0.75/29.06/C"),
                                       QStringLiteral("1/P2/2.00/8.00/8.00/C")}));
    EXPECT_EQ(productStock(QStringLiteral("P1")), QStringLiteral("30.00"));
    EXPECT_EQ(productStock(QStringLiteral("P2")), QStringLiteral("10.00"));

    // A cancelled exit shows it and can only be closed.
    rt::Context &shown = openExit(2, 1);
    exit = form(exitProcedure, &shown);
    ASSERT_TRUE(exit);
    EXPECT_EQ(shownText(exit, QStringLiteral("?MOSTRACANCELADA")), QStringLiteral("Cancelada"));
    EXPECT_FALSE(exit->control(QStringLiteral("?VEN:CODIGOVENDED"))->isEnabled());
    ASSERT_TRUE(press(exit, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(shown));
    EXPECT_EQ(exitRows(), QStringList{QStringLiteral("1/10/1/PD/8.75/C")});
}

// The number on a new form is provisional until its header is stored. Both forms are opened before
// either is stored, so they start from the same last number and the second one has to move on.
TEST_F(ExitFormTest, TwoStationsCreatingExitsOfOneStockRoomGetDifferentNumbers)
{
    rt::Context &first = openExit(1);
    ASSERT_TRUE(form(exitProcedure, &first));
    rt::Context &second = openExit(1);
    win::FormPanel *b = form(exitProcedure, &second);
    ASSERT_TRUE(b);
    // The first form is fetched again by its context, which is what tells two windows of the same
    // procedure apart.
    win::FormPanel *a = form(exitProcedure, &first);
    // Both show the number the stock room's last one would give.
    EXPECT_EQ(shownText(a, QStringLiteral("?VEN:NUMERONOTAF")), QStringLiteral("1"));
    EXPECT_EQ(shownText(b, QStringLiteral("?VEN:NUMERONOTAF")), QStringLiteral("1"));
    ASSERT_EQ(storedHeader(first), a);
    ASSERT_EQ(storedHeader(second), b);
    EXPECT_EQ(shownText(a, QStringLiteral("?VEN:NUMERONOTAF")), QStringLiteral("1"));
    // The first header stored keeps 1; the second finds 1 taken, gets 2 and shows the new number
    // on its open form.
    EXPECT_EQ(shownText(b, QStringLiteral("?VEN:NUMERONOTAF")), QStringLiteral("2"));
    EXPECT_EQ(roomLastNumber(), QStringLiteral("2"));
    // The items go in the opposite order to the headers. An item filed under the wrong exit, or
    // under the number first shown, would then appear in the rows below.
    ASSERT_NO_FATAL_FAILURE(addItemThroughForm(b, QStringLiteral("P2"), QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(addItemThroughForm(a, QStringLiteral("P1"), QStringLiteral("1")));
    EXPECT_EQ(itemRows(), (QStringList{QStringLiteral("2/P2/1.00/4.00/9.00/"),
                                       QStringLiteral("1/P1/1.00/12.50/29.00/")}));
    EXPECT_EQ(exitRows(),
              (QStringList{QStringLiteral("1/10/1/PD/12.50/"), QStringLiteral("2/10/1/PD/4.00/")}));
}

TEST_F(ExitFormTest, KeysAndButtonsObeyTheRights)
{
    const quint32 number = addExit(rt::today(), {QStringLiteral("P2=1")});
    // One key press under one set of rights. When both flags are false the key must open neither
    // window.
    struct RightsCase
    {
        const char *what;
        int word;
        int key;
        bool itemForm;     // the key opens the item form
        bool cancellation; // the key opens the cancellation window
    };
    const int all = exitAllRights;
    // Bits of the rights word, as the cases use them: 1 cancels, 4 includes, 5 alters, 6 excludes.
    // A refused case clears one bit and leaves the others set, so the refusal can come from that
    // right alone.
    const RightsCase cases[] = {
        {"F2 with Inclui", all, Qt::Key_F2, true, false},
        {"F2 without Inclui", all & ~(1 << 4), Qt::Key_F2, false, false},
        {"F4 with Altera", all, Qt::Key_F4, true, false},
        {"F4 without Altera", all & ~(1 << 5), Qt::Key_F4, false, false},
        {"F6 without Exclui", all & ~(1 << 6), Qt::Key_F6, false, false},
        {"F12 with Cancela", all, Qt::Key_F12, false, true},
        {"F12 without Cancela", all & ~(1 << 1), Qt::Key_F12, false, false},
    };
    for (const RightsCase &c : cases) {
        // The login comes before the form is opened, so the form starts under the rights of this
        // case.
        loginWithExitRights(c.word);
        rt::Context &context = openExit(2, number);
        win::FormPanel *exit = form(exitProcedure, &context);
        ASSERT_TRUE(exit) << c.what;
        // The items tab opens whatever the rights.
        exit->sheet()->setCurrentIndex(1);
        harness.waitFor([&] { return exit->sheet()->currentIndex() == 1; });
        EXPECT_EQ(exit->sheet()->currentIndex(), 1) << c.what;
        ASSERT_TRUE(key(exit, c.key)) << c.what;
        if (c.itemForm)
            ASSERT_TRUE(form(exitItemProcedure)) << c.what;
        else if (c.cancellation)
            ASSERT_TRUE(harness.find(QStringLiteral("?DataMov"))) << c.what;
        else
            ASSERT_TRUE(harness.delivered()) << c.what; // what the key set going has had its turn
        // Both windows are looked for in every case, so a key that opens the wrong one fails as
        // well as a key that opens nothing. The waits above have already given the expected window
        // time to appear.
        win::FormPanel *item = form(exitItemProcedure, nullptr, 0);
        EXPECT_EQ(item != nullptr, c.itemForm) << c.what;
        QWidget *date = harness.find(QStringLiteral("?DataMov"), 0);
        EXPECT_EQ(date != nullptr, c.cancellation) << c.what;
        // Windows left open would be found by the lookups of the next case.
        ASSERT_TRUE(harness.closeAll()) << c.what;
    }
    // Without bit 3 the OK button is disabled though the form itself stays enabled; without bit 6
    // the items' delete button is hidden rather than greyed.
    loginWithExitRights(exitAllRights & ~(1 << 3) & ~(1 << 6));
    rt::Context &context = openExit(2, number);
    win::FormPanel *exit = form(exitProcedure, &context);
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->okButton()->isEnabled());
    EXPECT_TRUE(exit->isEnabled());
    EXPECT_FALSE(exit->host().findChild<QPushButton *>(QStringLiteral("?Delete:2"))->isVisible());
    // The total of 1.00 and the empty cancelled mark show that F6 without its right removed
    // nothing, and that closing the cancellation window unconfirmed cancelled nothing.
    EXPECT_EQ(exitRows(), QStringList{QStringLiteral("1/10/1/PD/1.00/")});
}

TEST_F(ExitFormTest, AStoredHeadersDepartmentIsLockedAndAConsumerOfAnotherIsRefused)
{
    rt::Context &context = openExit(1);
    win::FormPanel *exit = storedHeader(context);
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->control(QStringLiteral("?VEN:CODIGOCLIENTE"))->isEnabled());
    exit->sheet()->setCurrentIndex(0);
    chosenConsumer = {20, 5};
    retype(exit, QStringLiteral("?VEN:CODIGOVENDED"), QStringLiteral("99"));
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_TRUE(recorder.messages.front().text.startsWith(
        QStringLiteral("Este consumidor é de outro departamento.")));
    // The refusal must leave the form usable: an item still goes in, and the stored header keeps
    // department 10 and consumer 1.
    ASSERT_NO_FATAL_FAILURE(addItemThroughForm(exit, QStringLiteral("P2"), QStringLiteral("1")));
    EXPECT_EQ(exitRows(), QStringList{QStringLiteral("1/10/1/PD/4.00/")});
    EXPECT_EQ(itemRows(), QStringList{QStringLiteral("1/P2/1.00/4.00/9.00/")});
}

// The counterpart of the locked department: while the header is not yet stored, the department
// follows the consumer chosen after a typed code, and both names are refreshed with it.
TEST_F(ExitFormTest, ATypedConsumerOfAnotherDepartmentBringsItAlongBeforeTheHeaderIsStored)
{
    rt::Context &context = openExit(1);
    win::FormPanel *exit = form(exitProcedure, &context);
    ASSERT_TRUE(exit);
    retype(exit, QStringLiteral("?VEN:CODIGOCLIENTE"), QStringLiteral("10"));
    chosenConsumer = {20, 5};
    retype(exit, QStringLiteral("?VEN:CODIGOVENDED"), QStringLiteral("99"));
    EXPECT_EQ(consumerLookupDepartments, QList<int>{10}); // opened at the exit's department
    EXPECT_EQ(shownText(exit, QStringLiteral("?VEN:CODIGOCLIENTE")), QStringLiteral("20"));
    EXPECT_EQ(shownText(exit, QStringLiteral("?CLI:NOMECLIENTE")), QStringLiteral("ALMOXARIFADO"));
    EXPECT_EQ(shownText(exit, QStringLiteral("?HIS:NOMEHISTORICO")), QStringLiteral("MARIA"));
    // The "..." button changes only the consumer.
    chosenConsumer = {10, 1};
    ASSERT_TRUE(press(exit, QStringLiteral("?LookupButton:4")));
    harness.waitFor([&] { return shownText(exit, QStringLiteral("?VEN:CODIGOCLIENTE")) == u"20"; });
    EXPECT_EQ(shownText(exit, QStringLiteral("?VEN:CODIGOCLIENTE")), QStringLiteral("20"));
    EXPECT_EQ(shownText(exit, QStringLiteral("?VEN:CODIGOVENDED")), QStringLiteral("1"));
}

// Covers both ends of the permitted dates. The header must be refused, the form must return to its
// first tab and no row may be written.
TEST_F(ExitFormTest, ANewExitOutsideThePostingDatesIsNotStored)
{
    struct DateCase
    {
        const char *what;
        int postingDate; // days from today
        int latest;      // the latest posting, days from today (0: none)
        const char *message;
    };
    // In the second case the exit is dated two days ago while a posting of yesterday exists, so it
    // falls before the latest one. That posting date is not removed inside the loop, so a case
    // added after it would meet it too.
    const DateCase cases[] = {
        {"after today", 1, 0,
         "Aviso: Você está tentando fazer um lançamento com data maior que a data de hoje.|Isso "
         "não é possível,"},
        {"before the latest posting", -2, -1, "Aviso: Existe lançamento com data maior do que"},
    };
    for (const DateCase &c : cases) {
        // Set before the form opens, because a new exit takes its date from here.
        shell::ShellGlobals::dataLancamento = rt::today() + c.postingDate;
        if (c.latest)
            addPostingDate(rt::today() + c.latest);
        // The first message is the one compared below, and storedHeader reads a recorded message
        // as a refusal, so each case has to start with none.
        recorder.messages.clear();
        rt::Context &context = openExit(1);
        win::FormPanel *exit = storedHeader(context);
        ASSERT_TRUE(exit) << c.what;
        ASSERT_FALSE(recorder.messages.isEmpty()) << c.what;
        EXPECT_TRUE(messageTexts().front().startsWith(QString::fromUtf8(c.message)))
            << c.what << ": " << messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(exit->sheet()->currentIndex(), 0) << c.what;
        EXPECT_EQ(exitRows(), QStringList{}) << c.what;
        ASSERT_TRUE(harness.closeAll());
    }
}

TEST_F(ExitFormTest, AnExitDatedBeforeTheLatestPostingOnlyShowsItsItemsAndCanBeCancelled)
{
    // Three days ago against a latest posting of yesterday: the exit is too old to be changed, yet
    // it may still be cancelled.
    const quint32 number = addExit(rt::today() - 3, {QStringLiteral("P2=1")});
    addPostingDate(rt::today() - 1);
    rt::Context &context = openExit(2, number);
    win::FormPanel *exit = form(exitProcedure, &context);
    ASSERT_TRUE(exit);
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_TRUE(recorder.messages.front().text.startsWith(
        QStringLiteral("Existe lançamento com data maior do que a data informada: ")));
    exit->sheet()->setCurrentIndex(1);
    ASSERT_TRUE(harness.waitFor([&] { return exit->sheet()->currentWidget()->isVisible(); }));
    EXPECT_EQ(exit->sheet()->currentIndex(), 1);
    EXPECT_FALSE(exit->host().findChild<QPushButton *>(QStringLiteral("?Insert:2"))->isVisible());
    // F2 adds nothing; F4 only shows the item.
    ASSERT_TRUE(key(exit, Qt::Key_F2));
    ASSERT_TRUE(harness.delivered());
    EXPECT_FALSE(form(exitItemProcedure, nullptr, 0));
    ASSERT_TRUE(key(exit, Qt::Key_F4));
    win::FormPanel *item = form(exitItemProcedure);
    ASSERT_TRUE(item);
    // Request 6 opens the item for viewing, where F4 on a changeable exit would open it for
    // alteration.
    EXPECT_EQ(item->request(), 6);
    ASSERT_TRUE(press(item, QStringLiteral("?Cancel")));
    ASSERT_TRUE(harness.ended(exitItemProcedure));
    // Cancelled as a whole on today's date.
    exit = form(exitProcedure, &context);
    ASSERT_TRUE(key(exit, Qt::Key_F12));
    ASSERT_NO_FATAL_FAILURE(confirmCancellation(exit));
    ASSERT_TRUE(press(form(exitProcedure, &context), QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return exitAnswer == 1; }));
    EXPECT_EQ(exitRows(), QStringList{QStringLiteral("1/10/1/PD/1.00/C")});
    // addExit files the rows without taking the unit from the stock, so P2 still stands at 10.00
    // and giving back 1 makes 11.00.
    EXPECT_EQ(productStock(QStringLiteral("P2")), QStringLiteral("11.00"));
}

// Back from its own item form the exit form stays on the items; the focus coming from
// another window shows its first tab.
TEST_F(ExitFormTest, TheFirstTabComesBackOnlyWithTheFocusFromAnotherWindow)
{
    const quint32 number = addExit(rt::today(), {QStringLiteral("P2=1")});
    rt::Context &context = openExit(2, number);
    win::FormPanel *exit = form(exitProcedure, &context);
    ASSERT_TRUE(exit);
    exit->window()->activateWindow();
    // The behaviour depends on which window the focus comes from, so each activation must have
    // really happened before the next step.
    ASSERT_TRUE(QTest::qWaitForWindowActive(exit->window()));
    exit->sheet()->setCurrentIndex(1);
    ASSERT_TRUE(harness.waitFor([&] { return exit->sheet()->currentIndex() == 1; }));
    ASSERT_TRUE(press(exit, QStringLiteral("?Insert:2")));
    win::FormPanel *item = form(exitItemProcedure);
    ASSERT_TRUE(item);
    ASSERT_TRUE(QTest::qWaitForWindowActive(item->window()));
    ASSERT_TRUE(press(item, QStringLiteral("?Cancel")));
    ASSERT_TRUE(harness.ended(exitItemProcedure));
    ASSERT_TRUE(QTest::qWaitForWindowActive(exit->window()));
    EXPECT_EQ(exit->sheet()->currentIndex(), 1);

    // A plain window outside the form's own procedures, with an entry to hold the focus, plays the
    // other window. It owns the entry and goes away at the end of the test.
    QWidget other;
    auto *entry = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    entry->setFocus();
    exit->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(exit->window()));
    EXPECT_TRUE(harness.waitFor([&] { return exit->sheet()->currentIndex() == 0; }));
}

TEST_F(ExitFormTest, AnExitTakesAtMostFifteenItemsNotCancelled)
{
    QStringList items;
    for (int i = 0; i < 15; ++i)
        items << QStringLiteral("P2=1");
    // The fifteen items are written straight to the files, so the limit is met by a single press
    // of the insert button.
    const quint32 number = addExit(rt::today(), items);
    rt::Context &context = openExit(2, number);
    win::FormPanel *exit = form(exitProcedure, &context);
    ASSERT_TRUE(exit);
    exit->sheet()->setCurrentIndex(1);
    ASSERT_TRUE(harness.waitFor([&] { return exit->sheet()->currentIndex() == 1; }));
    ASSERT_TRUE(press(exit, QStringLiteral("?Insert:2")));
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("Aviso: O Pedido não pode ter mais do que 15 itens.|Se "
                                         "for o caso comece um novo Pedido e continue os "
                                         "lançamentos.")});
    // The message alone is not enough: the item form must not open behind it.
    EXPECT_FALSE(form(exitItemProcedure, nullptr, 300));
}

// The items' key ignores the series' case: an item filed under "pd" is one of exit
// "PD", in the list and in the totals.
TEST_F(ExitFormTest, ItemsWhoseSeriesDiffersOnlyInCaseAreTheExits)
{
    // Each text reads product=quantity=price; without a price, as in other tests, an item of
    // quantity 1 amounts to 1.00.
    const quint32 number =
        addExit(rt::today(), {QStringLiteral("P2=1=4"), QStringLiteral("P1=0.02=1.50")});
    {
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(data::MOVVENDA.open());
        auto &movv = data::MOVVENDA.rec();
        data::MOVVENDA.setRecordOrder();
        while (data::MOVVENDA.next())
            if (movv.CODIGOPRODUTO.clipped() == u"P1")
                break;
        // The loop also ends when the file runs out, so this stops the test before some other
        // record is rewritten.
        ASSERT_EQ(movv.CODIGOPRODUTO.clipped(), u"P1");
        movv.SERIE = QStringLiteral("pd");
        ASSERT_TRUE(data::MOVVENDA.put());
        data::MOVVENDA.close();
    }
    rt::Context &context = openExit(2, number);
    win::FormPanel *exit = form(exitProcedure, &context);
    ASSERT_TRUE(exit);
    exit->sheet()->setCurrentIndex(1);
    auto *list = exit->window()->findChild<QTableView *>();
    ASSERT_TRUE(list);
    // The list fills after the tab is shown. Reading it at once could miss an item that is merely
    // late.
    ASSERT_TRUE(harness.waitFor([&] { return list->model()->rowCount() >= 2; }));
    QStringList products;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        products << list->model()->index(row, 0).data().toString().trimmed();
    // Sorted because the test is about which items belong to the exit, not their order in the
    // list.
    products.sort();
    EXPECT_EQ(products, (QStringList{u"P1"_qs, u"P2"_qs}));
    EXPECT_EQ(total(exit, "?TOTALITENS"), QStringLiteral("2"));
    // 1 x 4.00 plus 0.02 x 1.50 is 4.00 + 0.03, so the item filed under "pd" is counted.
    EXPECT_EQ(total(exit, "?TOTALVENDAS"), QStringLiteral("4.03"));
    EXPECT_EQ(total(exit, "?GLO:TOTALQUANTIDADE"), QStringLiteral("3.00")); // 1 + 2 units
}

// "Qtde:" adds items of one package size in that package's notation; items of
// different sizes have none in common, so it counts single units.
TEST_F(ExitFormTest, QuantityTotalKeepsOnePackageNotationAndCountsUnitsAcrossSizes)
{
    rt::Context &context = openExit(1);
    win::FormPanel *exit = storedHeader(context);
    ASSERT_TRUE(exit);
    ASSERT_NO_FATAL_FAILURE(addItemThroughForm(exit, QStringLiteral("P2"), QStringLiteral("1.50")));
    ASSERT_NO_FATAL_FAILURE(addItemThroughForm(exit, QStringLiteral("P2"), QStringLiteral("3")));
    EXPECT_EQ(total(exit, "?GLO:TOTALQUANTIDADE"), QStringLiteral("4.50"));
    // 0,05 of a box of 12 is 5 units: 1,50 + 3,00 + 5.
    ASSERT_NO_FATAL_FAILURE(addItemThroughForm(exit, QStringLiteral("P1"), QStringLiteral("0.05")));
    EXPECT_EQ(total(exit, "?GLO:TOTALQUANTIDADE"), QStringLiteral("9.50"));
    ASSERT_TRUE(press(exit, QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return exitAnswer == 1; }));

    // Boxes of 12 alone: 6 + 8 units are one box and 2 units.
    const quint32 number =
        addExit(rt::today(), {QStringLiteral("P1=0.06=1"), QStringLiteral("P1=0.08=1")});
    rt::Context &boxes = openExit(2, number);
    exit = form(exitProcedure, &boxes);
    ASSERT_TRUE(exit);
    // 14 units make one box of 12 and 2 units, written 1.02; a plain decimal sum would give 0.14.
    // The total is there on opening, without a visit to the items tab.
    EXPECT_EQ(total(exit, "?GLO:TOTALQUANTIDADE"), QStringLiteral("1.02"));
}

} // namespace

namespace {

// Checks what the form takes from the user profiles and how it stores the memo, and which control
// answers the inspection key.
class ExitProfileTest : public ExitsFixture
{
protected:
    static void addProfile(uint8_t preview, uint8_t twoCopies)
    {
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(data::USUARIO.open());
        // The record buffer is emptied first, so that a second profile carries nothing over from
        // the one before.
        data::USUARIO.rec().clear();
        data::USUARIO.rec().PREVISAOORCAMENTO = preview;
        data::USUARIO.rec().IMPRIMEDUASVIAS = twoCopies;
        ASSERT_TRUE(data::USUARIO.add());
        data::USUARIO.close();
    }
    static QString storedMemo()
    {
        rt::Context reader;
        rt::ContextScope scope(reader);
        data::VENDAS.open();
        data::VENDAS.setRecordOrder();
        const QString memo =
            data::VENDAS.next() ? data::VENDAS.rec().HISTORICO.text() : QStringLiteral("<none>");
        data::VENDAS.close();
        return memo;
    }
};

TEST_F(ExitProfileTest, TheLastProfilesOrderOptionsAreTakenAndTheMemoIsStoredWithTheHeader)
{
    // The two profiles disagree on both options, so the values 1 and 1 can only come from the last
    // one.
    addProfile(0, 0);
    addProfile(1, 1);
    // These globals outlive a single form, so they are set to the opposite values first; otherwise
    // a 1 already there would pass for one read from the profile.
    exits::previsaoOrcamento = 0;
    exits::imprimeDuasVias = 0;
    rt::Context &context = openExit(1);
    win::FormPanel *exit = form(exitProcedure, &context);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exits::previsaoOrcamento.load(), 1);
    EXPECT_EQ(exits::imprimeDuasVias.load(), 1);
    retype(exit, QStringLiteral("?VEN:CODIGOCLIENTE"), QStringLiteral("10"));
    retype(exit, QStringLiteral("?VEN:CODIGOVENDED"), QStringLiteral("1"));
    auto *memo = qobject_cast<QPlainTextEdit *>(exit->control(QStringLiteral("?VEN:HISTORICO")));
    ASSERT_TRUE(memo);
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("Entregue na obra"));
    // Leaving the field with Tab completes the entry as a user would, and the wait makes sure the
    // focus has gone before the header is stored.
    QTest::keyClick(memo, Qt::Key_Tab);
    ASSERT_TRUE(harness.waitFor([&] { return !memo->hasFocus(); }));
    exit->sheet()->setCurrentIndex(1);
    ASSERT_TRUE(harness.waitFor([&] { return !exitRows().isEmpty(); }));
    EXPECT_EQ(storedMemo(), QStringLiteral("Entregue na obra"));
}

TEST_F(ExitProfileTest, CtrlShiftAInspectsTheProductsStockOnly)
{
    QStringList inspected;
    // Replaces the inspection itself with a note of the focused control's name and the code
    // received. The handler holds a reference to the local list, so it is taken out before the
    // list goes away.
    shell::AuditKeys::setHandler([&inspected](shell::WindowProcedure &procedure,
                                              int code) -> QCoro::Task<> {
        QWidget *focus = procedure.window()->focusWidget();
        inspected << QStringLiteral("%1 %2").arg(focus ? focus->objectName() : QString()).arg(code);
        co_return;
    });
    const quint32 number = addExit(rt::today());
    openItem(1, number);
    win::FormPanel *item = form(exitItemProcedure);
    ASSERT_TRUE(item);
    retype(item, QStringLiteral("?MOVV:CODIGOPRODUTO"), QStringLiteral("P1"));
    for (const char *control : {"?MOVV:QUANTIDADE", "?PRO:ESTOQUEATUAL"}) {
        QWidget *widget = item->control(QString::fromLatin1(control));
        widget->window()->activateWindow();
        widget->setFocus();
        // The handler reports whichever control has the focus, so the key is sent only once the
        // intended one really holds it.
        ASSERT_TRUE(harness.waitFor([&] { return widget->hasFocus(); })) << control;
        ASSERT_TRUE(harness.ctrlShiftKey(widget, Qt::Key_A)) << control;
    }
    // Only the second key inspects: once its answer is in, the first one's would be too.
    ASSERT_TRUE(harness.waitFor([&] { return !inspected.isEmpty(); }));
    ASSERT_TRUE(harness.delivered());
    shell::AuditKeys::setHandler(nullptr);
    EXPECT_EQ(inspected, QStringList{QStringLiteral("?PRO:ESTOQUEATUAL 833")});
}

} // namespace
