/*
 * Drives the window that asks for the date of a cancellation and checks its title, the day it
 * offers, the dates it refuses and when today is put back into the entry. A test starts the
 * question as a coroutine on the harness, works the widgets by their names and waits for the done
 * flag before it reads the choice. Posting dates are added to the data files before the window is
 * asked for, since they decide which dates are accepted. Warnings land in the fixture's recorder,
 * which answers them with their default button, as no test here sets an answer.
 */
#include "CloseBox.h"
#include "DocumentsFixture.h"

#include "documents/CancellationDate.h"

#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWidget>

namespace {

// The expected text goes through a picture rather than a literal, so day numbers and entry texts
// can be compared: dayOf(10, 5, 2024) gives 10/05/2024.
QString shownDate(int32_t day)
{
    return rt::Picture::parse(u"@d06").format(day);
}

// The choice is stored before the flag is raised, so whoever sees done set can read the answer.
// Both pointers must stay valid until the question ends.
QCoro::Task<> askInto(documents::CancellationKind kind, documents::CancellationChoice *choice,
                      bool *done)
{
    *choice = co_await documents::askCancellationDate(kind);
    *done = true;
}

} // namespace

class CancellationDateTest : public DocumentsFixture
{
protected:
    // Only the flag is reset here: choice keeps the answer of the previous question until the new
    // one ends, so read it after done has turned true.
    rt::Context &ask(documents::CancellationKind kind = documents::CancellationKind::ExitItem)
    {
        done = false;
        return harness.start([this, kind]() { return askInto(kind, &choice, &done); });
    }
    QLineEdit *entry() { return harness.find<QLineEdit>(QStringLiteral("?DataMov")); }
    // Types a date over the entry and presses OK.
    void okWith(const QString &typed)
    {
        // A failed ASSERT in this helper returns from the helper alone, and the test that called
        // it goes on.
        QLineEdit *date = entry();
        ASSERT_TRUE(date);
        date->setText(typed);
        ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    }

    documents::CancellationChoice choice;
    bool done = false;
};

TEST_F(CancellationDateTest, EachWindowHasItsTitleAndShowsTodayWithNoCloseBox)
{
    struct CancellationTitleCase
    {
        documents::CancellationKind kind;
        const char *procedure;
        const char *title;
    };
    // Both item kinds share one title, so the procedure name is what tells a failing case apart.
    // The titles are read as UTF-8 because of the accent in SAÍDA; the procedure names are plain
    // ASCII.
    const CancellationTitleCase cases[] = {
        {documents::CancellationKind::Purchase, "CancelaCompra", "Cancelamento da COMPRA"},
        {documents::CancellationKind::PurchaseItem, "CancelaCompraItem", "Cancelamento do ITEM"},
        {documents::CancellationKind::Exit, "CancelaSaida", "Cancelamento da SAÍDA"},
        {documents::CancellationKind::ExitItem, "CancelaSaidaItem", "Cancelamento do ITEM"},
    };
    for (const CancellationTitleCase &c : cases) {
        ask(c.kind);
        QLineEdit *date = entry();
        ASSERT_TRUE(date) << c.procedure;
        EXPECT_EQ(documents::cancellationProcedure(c.kind), QString::fromLatin1(c.procedure));
        EXPECT_EQ(date->parentWidget()->parentWidget()->windowTitle(), QString::fromUtf8(c.title))
            << c.procedure;
        // Today is worked out again at every poll, not once before the wait.
        EXPECT_TRUE(harness.waitFor([&] { return date->text() == shownDate(rt::today()); }));
        // No close box is drawn, and a close is refused: only OK and Cancel leave.
        EXPECT_TRUE(harness.waitFor([&] { return !drawsCloseBox(date); })) << c.procedure;
        date->parentWidget()->parentWidget()->close();
        ASSERT_TRUE(harness.delivered()); // the close is asked about once it has returned
        EXPECT_FALSE(done) << c.procedure;
        // Cancel has to end this window before the next pass, or entry() could find the old entry
        // instead of the new one.
        ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
        ASSERT_TRUE(harness.waitFor([&] { return done; })) << c.procedure;
        EXPECT_FALSE(choice.confirmed);
    }
}

TEST_F(CancellationDateTest, ADateBeforeTheLastPostingIsRefusedAndTodayShownAgain)
{
    // The 2070 record is the greatest day but does not count as a posting: the limit is
    // 10/05/2024, as the warning's text below confirms.
    for (int32_t day : {dayOf(1, 3, 2024), dayOf(10, 5, 2024), dayOf(31, 12, 2070)})
        addPostingDate(day);
    struct CancellationDateCase
    {
        const char *typed;
        bool accepted;
    };
    // The limit is inclusive: with a last posting on 10/05/2024, the 9th is refused while the 10th
    // and the 11th pass. Day 0 lies before any posting, so the empty entry is refused like an
    // early date.
    const CancellationDateCase cases[] = {
        {"09/05/2024", false}, // the day before the last posting
        {"", false},           // an emptied entry is day 0
        {"10/05/2024", true},  // the last posting's own day
        {"11/05/2024", true},
    };
    for (const CancellationDateCase &c : cases) {
        // Without this, front() would return the warning of an earlier case, and the accepted
        // cases would find the list filled.
        recorder.messages.clear();
        ask();
        okWith(QString::fromLatin1(c.typed));
        if (c.accepted) {
            ASSERT_TRUE(harness.waitFor([&] { return done; })) << c.typed;
            EXPECT_TRUE(choice.confirmed);
            EXPECT_EQ(shownDate(choice.day), QString::fromLatin1(c.typed));
            EXPECT_TRUE(recorder.messages.isEmpty()) << c.typed;
            continue;
        }
        ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); })) << c.typed;
        const win::Message &m = recorder.messages.front();
        EXPECT_EQ(m.caption, QStringLiteral("Aviso"));
        EXPECT_EQ(m.text, QStringLiteral("Existe lançamento com data maior do que a data "
                                         "informada: 10/05/2024|Informe a data do "
                                         "cancelamento corretamente"));
        // A refusal leaves the question open with today in the entry, so done is still false and
        // Cancel is needed to end it.
        ASSERT_TRUE(harness.waitFor([&] { return entry()->text() == shownDate(rt::today()); }));
        EXPECT_FALSE(done) << c.typed;
        ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
        ASSERT_TRUE(harness.waitFor([&] { return done; }));
        EXPECT_FALSE(choice.confirmed) << "Cancel after the warning confirms nothing";
    }
}

TEST_F(CancellationDateTest, WithNoPostingBefore2070AnyDateIsAccepted)
{
    // With this as the sole record there is no limit at all, so even a day in 1990 is confirmed
    // without a warning.
    addPostingDate(dayOf(31, 12, 2070)); // not a posting date
    ask(documents::CancellationKind::Purchase);
    okWith(QStringLiteral("02/01/1990"));
    ASSERT_TRUE(harness.waitFor([&] { return done; }));
    EXPECT_TRUE(choice.confirmed);
    EXPECT_EQ(choice.day, dayOf(2, 1, 1990));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// A date typed over today's stays when a menu pops up over the entry and closes, or when
// the clerk goes to another window and back: only the clerk's moves onto the entry, the
// opening and the warning put today there again. OK takes the date typed.
TEST_F(CancellationDateTest, ATypedDateStaysWhenTheKeyboardComesBackFromAMenuOrAnotherWindow)
{
    ask(documents::CancellationKind::Purchase);
    QLineEdit *date = entry();
    ASSERT_TRUE(date);
    ASSERT_TRUE(QTest::qWaitForWindowActive(date->window()));
    ASSERT_TRUE(harness.waitFor([&] { return date->hasFocus(); }));
    ASSERT_TRUE(harness.waitFor([&] { return date->text() == shownDate(rt::today()); }));
    // Selecting the whole text first makes the typed keys replace today's date instead of adding
    // to it.
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, QStringLiteral("20/12/2026"));
    // The focus must be back before the text is compared: a reset to today on its return would
    // otherwise come too late to be seen.
    const auto kept = [&](const char *what) {
        ASSERT_TRUE(harness.waitFor([&] { return date->hasFocus(); })) << what;
        ASSERT_TRUE(harness.delivered()) << what;
        EXPECT_EQ(date->text(), QStringLiteral("20/12/2026")) << what;
    };
    QMenu menu;
    menu.addAction(QStringLiteral("&Copiar"));
    // popup() returns at once, unlike exec(), so the test itself can wait for the menu and send it
    // Escape.
    menu.popup(date->mapToGlobal(QPoint(0, date->height())));
    ASSERT_TRUE(harness.waitFor([&] { return QApplication::activePopupWidget() == &menu; }));
    QTest::keyClick(&menu, Qt::Key_Escape);
    kept("a menu");
    // A picture is saved when the variable names a folder; the outcome of the test does not depend
    // on it.
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty())
        date->window()->grab().save(dir + QStringLiteral("/cancellation-date-kept-after-menu.png"));
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    date->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(date->window()));
    kept("another window");
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return done; }));
    EXPECT_TRUE(choice.confirmed);
    EXPECT_EQ(choice.day, dayOf(20, 12, 2026));
}
