/*
 * Exercises the life of a procedure window through a minimal subclass: opening, keys, refreshes,
 * tips and closing. start() runs caller() as a coroutine, which passes a request through win::call
 * to runBare(), and that builds a BareWindow and awaits its run(). The window's hooks note what
 * they find in the fixture's Seen, which the tests read while the window is open and after it has
 * closed. Focus, refreshes and closing come about through the event loop, so the tests wait for a
 * state before they check it. A test that opens several windows resets Seen for each.
 */
#include "ShellFixture.h"
#include "Typist.h"

#include "data/files/GRUPO.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/help/HelpTips.h"
#include "platform/rt/Context.h"
#include "platform/rt/Ini.h"
#include "platform/win/DesktopPlacement.h"
#include "platform/win/EnterKey.h"
#include "platform/win/Frame.h"
#include "platform/win/Procedure.h"
#include "platform/win/TitleWidth.h"
#include "shell/AuditKeys.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/WindowProcedure.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// Named: win::call's coroutine is instantiated with these types, and GCC warns of a
// coroutine frame of a header that holds types of an anonymous namespace.
namespace window_procedure_test {

// What the bare procedure saw while it ran.
struct Seen
{
    // Starts at -1, so that a hook that never ran can be told from one that read 0.
    int request = -1;
    int solicitacao = -1, resposta = -1;
    QStringList queue;
    bool fileOpen = false;
    bool recordBound = false;
    // Starts true, against what is expected: only closing() finding the file closed can turn it
    // false.
    bool fileOpenAtClosing = true;
    QStringList queueAtClosing;
    int refreshes = 0;
    int okClicks = 0, otherClicks = 0;
    int answer = -1;
    bool ended = false;
    int closeAsked = 0;
    bool allowClose = true;
    QString firstText; // what the refresh shows in the first entry
};

// The smallest window that has a file, a control of each kind that Enter treats differently, and a
// record of its hooks. It holds Seen by reference, so Seen has to outlive the run.
class BareWindow : public shell::WindowProcedure
{
public:
    explicit BareWindow(Seen &seen) : WindowProcedure(u"BareWindow"_qs), m_seen(seen)
    {
        // Names the file that the run has to open and close; opened() and closing() look at
        // whether it did.
        addFile(data::GRUPO);
    }

protected:
    // The order in which controls are added is their tab order, and the Enter tests rely on it:
    // name, code, list, notes, Other, OK. A control put in between changes where Enter leads.
    void createControls(shell::ProcedureWindow &window) override
    {
        auto *layout = new QVBoxLayout(&window);
        // The object name is what the tests search by. Adding a widget to the layout also gives it
        // to the window, which then owns and deletes it.
        auto add = [&](QWidget *w, const QString &name) {
            w->setObjectName(name);
            layout->addWidget(w);
        };
        add(new QLineEdit, u"?GRU:NOMEGRUPO"_qs);
        auto *code = new QLineEdit;
        // Takes digits only, so that a letter typed here counts as rejected input.
        code->setValidator(new QIntValidator(0, 99999, code));
        add(code, u"?GRU:CODIGOGRUPO"_qs);
        auto *list = new QListWidget;
        list->addItems({u"um"_qs, u"dois"_qs});
        add(list, u"?List"_qs);
        add(new QPlainTextEdit, u"?Notes"_qs);
        auto *other = new QPushButton(u"Outro"_qs);
        add(other, u"?Other"_qs);
        auto *ok = new QPushButton(u"OK"_qs);
        // Being the default button, it is the one that Enter on the list presses.
        ok->setDefault(true);
        add(ok, u"?OK"_qs);
        window.on(other, &QPushButton::clicked, [this] { ++m_seen.otherClicks; });
        window.on(ok, &QPushButton::clicked, [this] {
            // Sets the answer but does not close: a test that wants the window gone has to call
            // close() itself.
            ++m_seen.okClicks;
            setResponse(1);
        });
    }
    void opened() override
    {
        // The globals are copied while the window is open, because the caller and the closing
        // change them later.
        rt::Context &c = rt::Context::current();
        m_seen.request = request();
        m_seen.solicitacao = c.solicitacao;
        m_seen.resposta = c.resposta;
        m_seen.queue = c.procedureQueue();
        m_seen.fileOpen = data::GRUPO.isOpen();
        m_seen.recordBound =
            files::expr::BoundNames::current().find(u"GRU:NOMEGRUPO"_qs).has_value();
    }
    void refreshControls() override
    {
        // Filled as a window shows what it holds, after the toolkit focused its first entry.
        if (!m_seen.firstText.isEmpty())
            window()->findChild<QLineEdit *>(u"?GRU:NOMEGRUPO"_qs)->setText(m_seen.firstText);
        // Counted after the text is set, so a test that has seen the count rise also finds the
        // entry filled.
        ++m_seen.refreshes;
    }
    // Counts the questions, and answers with whatever the test has put in allowClose at that
    // moment.
    QCoro::Task<bool> queryClose() override
    {
        ++m_seen.closeAsked;
        co_return m_seen.allowClose;
    }
    // Shows the order of the release: at this point the file should be closed and the queue entry
    // should still be there.
    void closing() override
    {
        m_seen.fileOpenAtClosing = data::GRUPO.isOpen();
        m_seen.queueAtClosing = rt::Context::current().procedureQueue();
    }

public:
    using WindowProcedure::setCloseCheck;
    using WindowProcedure::setEnterAlwaysTab;
    using WindowProcedure::setGuard;

private:
    Seen &m_seen;
};

// Settings that runBare() applies before the window runs. Passed by value, because a coroutine may
// go on after the caller's own object is gone.
struct Options
{
    QString guard;
    bool enterAlways = false;
    bool closeCheck = false;
};

QCoro::Task<> runBare(Seen *seen, Options options)
{
    // The procedure lives in the coroutine's frame, so it exists until run() has finished and is
    // destroyed on the way out.
    BareWindow procedure(*seen);
    if (!options.guard.isEmpty())
        procedure.setGuard(options.guard, u"Access|Inclui"_qs);
    procedure.setEnterAlwaysTab(options.enterAlways);
    procedure.setCloseCheck(options.closeCheck);
    co_await procedure.run();
}

// A caller that hands a request and reads the answer, leaving stale globals behind.
QCoro::Task<> caller(Seen *seen, Options options)
{
    // A leftover on purpose: the window has to find 0 here, and the answer has to be its own, so a
    // 9 in either place would show.
    rt::Context::current().resposta = 9;
    // The 3 is the request that the window reads back through request().
    seen->answer = co_await win::call(3, runBare, seen, options);
    seen->ended = true;
}

class WindowProcedureTest : public ShellFixture
{
protected:
    // Returns once the window is found, or null if it is not. The first refresh may come later, so
    // tests that depend on it wait for seen.refreshes.
    shell::ProcedureWindow *start(Options options = {})
    {
        h.start([this, options] { return caller(&seen, options); });
        return h.find<shell::ProcedureWindow>(u"BareWindow"_qs);
    }
    void pressEnterOn(const QString &control)
    {
        QWidget *w = h.find(control);
        ASSERT_NE(w, nullptr);
        // A control has the focus only in an active window, so the window is activated before the
        // focus is set and waited for.
        w->activateWindow();
        w->setFocus();
        ASSERT_TRUE(h.waitFor([&] { return w->hasFocus(); }));
        QTest::keyClick(w, Qt::Key_Return);
        ASSERT_TRUE(h.delivered()); // what the key queued has run
    }

    Seen seen;
};

TEST_F(WindowProcedureTest, OpensInOrderAndClosesReleasingEverything)
{
    // A saved place for the window to open at, not maximized, so that the position can be compared
    // with 37, 41.
    rt::putIni(u"BareWindow"_qs, u"Maximize"_qs, u"No"_qs, u"GALVERO.INI"_qs);
    rt::putIni(u"BareWindow"_qs, u"XPos"_qs, u"37"_qs, u"GALVERO.INI"_qs);
    rt::putIni(u"BareWindow"_qs, u"YPos"_qs, u"41"_qs, u"GALVERO.INI"_qs);
    shell::ProcedureWindow *window = start();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return seen.refreshes > 0; })); // the first refresh

    EXPECT_EQ(seen.request, 3);
    EXPECT_EQ(seen.solicitacao, 0);
    EXPECT_EQ(seen.resposta, 0);
    EXPECT_EQ(seen.queue, QStringList{u"BareWindow"_qs});
    EXPECT_TRUE(seen.fileOpen);
    EXPECT_TRUE(seen.recordBound);
    // A window of its own keeps its client area's place: the frame is the window manager's.
    EXPECT_EQ(window->geometry().topLeft(), QPoint(37, 41));
    EXPECT_TRUE(h.find(u"?GRU:NOMEGRUPO"_qs)->hasFocus()); // the first control

    // Moves the window without resizing it. The 52 read back from the INI below therefore shows
    // that closing saves the place anew.
    window->setGeometry(QRect(QPoint(52, 63), window->size()));
    ASSERT_TRUE(h.click(u"?OK"_qs));
    window->close();
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    // The answer that the OK click had set outlives the closing.
    EXPECT_EQ(seen.answer, 1);
    EXPECT_FALSE(seen.fileOpenAtClosing); // files first, then the closing hook
    EXPECT_EQ(seen.queueAtClosing, QStringList{u"BareWindow"_qs}); // the queue entry last
    EXPECT_EQ(rt::getIni(u"BareWindow"_qs, u"XPos"_qs, {}, u"GALVERO.INI"_qs), u"52"_qs);
    // No use of the file is left over, not just a closed one.
    EXPECT_EQ(data::GRUPO.useCount(), 0);
}

TEST_F(WindowProcedureTest, ClosedWithoutAnAnswerLeavesTwo)
{
    shell::ProcedureWindow *window = start();
    ASSERT_NE(window, nullptr);
    // setResponse() was never called, so the caller gets 2, which the refused window below leaves
    // too.
    window->close();
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    EXPECT_EQ(seen.answer, 2);
}

TEST_F(WindowProcedureTest, GuardedWindowWithoutTheRightDoesNotOpen)
{
    // Rights are bits in the order of the names given to setGuard(): bit 0 is Access, bit 1 is
    // Inclui. 0b10 thus grants the second without the first, and the window stays shut.
    shell::ShellGlobals::loginHandle = loginWithRights(u"BareWindow"_qs, 0b10);
    // Started directly, because start() would look for a window that is not to appear.
    h.start([this] { return caller(&seen, Options{u"BareWindow"_qs}); });
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->findChild<QLabel *>(u"Text"_qs)->text().contains(u"Acesso restrito"_qs));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    EXPECT_EQ(seen.answer, 2);
    EXPECT_EQ(seen.request, -1); // never opened
    EXPECT_EQ(h.find(u"BareWindow"_qs, 100), nullptr);
}

TEST_F(WindowProcedureTest, GuardedWindowWithTheRightOpens)
{
    // Bit 0 alone, the Access right, is enough to open the window.
    shell::ShellGlobals::loginHandle = loginWithRights(u"BareWindow"_qs, 0b1);
    ASSERT_NE(start(Options{u"BareWindow"_qs}), nullptr);
    EXPECT_EQ(seen.request, 3);
}

TEST_F(WindowProcedureTest, EnterActsByTheKindOfTheFocusedControl)
{
    // One press of Enter: where the focus is, which settings hold, and what should have come of
    // it. The notes text is compared in each row, so a line break that lands there by mistake is
    // noticed.
    struct Case
    {
        const char *control;
        int enterTab;
        bool always;
        const char *focusAfter; // nullptr: not checked
        int okClicks, otherClicks;
        const char *notes;
        bool listMovesOn = false;
    };
    // With EnterTab on, an entry passes the focus on, a button presses itself, a list presses the
    // default OK, and a multi-line text takes a line break. With it off, an entry keeps the focus
    // unless the window asks for Enter as Tab. The last row marks the list itself, which then
    // passes the focus on and leaves OK alone.
    const Case cases[] = {
        {"?GRU:NOMEGRUPO", 1, false, "?GRU:CODIGOGRUPO", 0, 0, ""},
        {"?Other", 1, false, nullptr, 0, 1, ""},
        {"?List", 1, false, nullptr, 1, 0, ""},
        {"?Notes", 1, false, "?Notes", 0, 0, "\n"},
        {"?GRU:NOMEGRUPO", 0, false, "?GRU:NOMEGRUPO", 0, 0, ""},  // not alerted
        {"?GRU:NOMEGRUPO", 0, true, "?GRU:CODIGOGRUPO", 0, 0, ""}, // a window that asks
        {"?List", 1, false, "?Notes", 0, 0, "", true}, // on to the next control, not a row
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.control) + " EnterTab=" + std::to_string(c.enterTab) +
                     (c.always ? " always" : ""));
        shell::ShellGlobals::enterTab = uint8_t(c.enterTab);
        // Click and refresh counts would otherwise carry over from the row before.
        seen = Seen{};
        shell::ProcedureWindow *window = start(Options{{}, c.always});
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(h.waitFor([&] { return seen.refreshes > 0; }));
        // The mark sits on the control, and each row has a new list, so it is set again after
        // opening.
        if (c.listMovesOn)
            win::setEnterMovesOn(h.find(u"?List"_qs));
        pressEnterOn(QString::fromLatin1(c.control));
        if (c.focusAfter) {
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focusAfter));
        }
        EXPECT_EQ(seen.okClicks, c.okClicks);
        EXPECT_EQ(seen.otherClicks, c.otherClicks);
        EXPECT_EQ(h.find<QPlainTextEdit>(u"?Notes"_qs)->toPlainText(),
                  QString::fromLatin1(c.notes));
        window->close();
        ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    }
}

TEST_F(WindowProcedureTest, RejectedInputSelectsTheEntryAgain)
{
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(h.waitFor([&] { return seen.refreshes > 0; }));
    auto *code = h.find<QLineEdit>(u"?GRU:CODIGOGRUPO"_qs);
    code->activateWindow();
    code->setFocus();
    ASSERT_TRUE(h.waitFor([&] { return code->hasFocus(); }));
    // The validator drops the x, leaving 12. The entry then selects its text, which happens later
    // and is waited for, so that the next key would replace the 12.
    QTest::keyClicks(code, u"12x"_qs);
    EXPECT_EQ(code->text(), u"12"_qs);
    EXPECT_TRUE(h.waitFor([&] { return code->selectedText() == u"12"_qs; }));
}

TEST_F(WindowProcedureTest, ResizeAndFocusGainRefresh)
{
    shell::ProcedureWindow *window = start();
    ASSERT_TRUE(h.waitFor([&] { return seen.refreshes > 0; }));
    ASSERT_TRUE(h.delivered()); // the opening's refreshes counted
    // Taken only after the opening has settled; otherwise one of its late refreshes could pass for
    // the resize's.
    int before = seen.refreshes;
    window->resize(window->width() + 40, window->height() + 30);
    ASSERT_TRUE(h.waitFor([&] { return seen.refreshes > before; })); // through event 1023

    // A second window takes the activation away first, since a window that is active already gains
    // nothing by being activated.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(h.waitFor([&] { return other.isActiveWindow(); }));
    // Counted anew, so that refreshes from the resize are not taken for the one that the focus
    // gain brings.
    before = seen.refreshes;
    window->activateWindow();
    ASSERT_TRUE(h.waitFor([&] { return seen.refreshes > before; }));
}

TEST_F(WindowProcedureTest, RightClickShowsTheControlsTip)
{
    // The section is the window's name, the key the control's, and '|' becomes a line break.
    // ?Other has no entry, so it has to show the fallback text.
    writeFile(u"trevolandime.tip"_qs, "[BareWindow]\n?OK=Grava o grupo|e fecha\n");
    ASSERT_NE(start(), nullptr);
    const struct
    {
        const char *control;
        const char *tip;
    } cases[] = {{"?OK", "Grava o grupo\ne fecha"}, {"?Other", "Sem Ajuda para este Tópico"}};
    for (const auto &c : cases) {
        QWidget *control = h.find(QString::fromLatin1(c.control));
        QTest::mouseClick(control, Qt::RightButton);
        ASSERT_TRUE(h.waitFor([] { return help::HelpTips::openTip() != nullptr; }));
        QWidget *tip = help::HelpTips::openTip();
        EXPECT_EQ(tip->findChild<QLabel *>(u"TipText"_qs)->text(), QString::fromUtf8(c.tip));
        EXPECT_EQ(tip->property("controlKind").toString(), u"BUTTON"_qs);
    }
    // The right clicks asked for tips only and pressed neither button.
    EXPECT_EQ(seen.okClicks + seen.otherClicks, 0);
}

// A control at the screen's bottom edge shows its tip above the edge: title bar and
// borders on the screen too, and the box wide enough for its title.
TEST_F(WindowProcedureTest, ATipNearTheScreensEdgeIsWhollyOnTheScreen)
{
    shell::ProcedureWindow *window = start();
    ASSERT_NE(window, nullptr);
    const QRect area = window->screen()->availableGeometry();
    // Both corners at the bottom, right then left. right() is the last column inside: on an area
    // 1920 wide from 0 it is 1919, so a window 400 wide goes to 1519 and ends at 1918.
    for (const QPoint corner :
         {QPoint(area.right() - window->width(), area.bottom() - window->height()),
          QPoint(area.left(), area.bottom() - window->height())}) {
        window->move(corner);
        ASSERT_TRUE(h.waitFor([&] { return window->pos() == corner; }));
        QTest::mouseClick(h.find(u"?Other"_qs), Qt::RightButton);
        ASSERT_TRUE(h.waitFor([] { return help::HelpTips::openTip() != nullptr; }));
        QWidget *tip = help::HelpTips::openTip();
        ASSERT_TRUE(h.waitFor([&] { return tip->isVisible(); }));
        // geometry() leaves out the title bar and borders, so the frame's margins are added before
        // testing that all of it fits.
        const QRect outer = tip->geometry().marginsAdded(win::DesktopPlacement::frameMargins(*tip));
        EXPECT_TRUE(area.contains(outer)) << qPrintable(
            u"%1,%2 %3x%4"_qs.arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height()));
        EXPECT_GE(tip->width(), win::titleWidth(*tip, tip->windowTitle()));
        // Closed and waited for, so that openTip() in the next round can only give the new tip.
        tip->close();
        ASSERT_TRUE(h.waitFor([] { return help::HelpTips::openTip() == nullptr; }));
    }
}

// A tip belongs to the window of its control: it goes when that window closes, also
// when the window is a child of the frame.
TEST_F(WindowProcedureTest, TheTipGoesWithTheWindowThatShowedIt)
{
    // With a frame open, the window becomes a child in it, which the check for a sub-window
    // confirms.
    win::Frame frame;
    frame.resize(900, 700);
    frame.open();
    shell::ProcedureWindow *window = start();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->subWindow(), nullptr);
    QTest::mouseClick(h.find(u"?Other"_qs), Qt::RightButton);
    ASSERT_TRUE(h.waitFor([] { return help::HelpTips::openTip() != nullptr; }));
    // The tip may be deleted together with the window. The guarded pointer then turns null, and
    // either gone or hidden is accepted.
    QPointer<QWidget> tip = help::HelpTips::openTip();
    window->close();
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    EXPECT_TRUE(h.waitFor([&] { return tip.isNull() || !tip->isVisible(); }));
    // The frame is a local, so its closing is completed before the test leaves it.
    frame.close();
    ASSERT_TRUE(h.waitFor([&] { return frame.isClosed(); }));
}

TEST_F(WindowProcedureTest, AuditKeysReachTheInstalledHandler)
{
    QStringList calls;
    // The handler is shared by all windows and refers to the local list, so it is taken out again
    // at the end of the test.
    shell::AuditKeys::setHandler([&](shell::WindowProcedure &p, int code) -> QCoro::Task<> {
        calls << p.name() + QString::number(code);
        co_return;
    });
    shell::ProcedureWindow *window = start();
    ASSERT_TRUE(h.waitFor([&] { return seen.refreshes > 0; }));
    window->activateWindow();
    QTest::keyClick(h.find(u"?GRU:NOMEGRUPO"_qs), Qt::Key_R,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(h.find(u"?GRU:NOMEGRUPO"_qs), Qt::Key_A,
                    Qt::ControlModifier | Qt::ShiftModifier);
    // The codes are the letter's character code plus 768: R is 82 and gives 850, A is 65 and gives
    // 833. Nothing is waited for, so the handler has to have run by the time the key click
    // returns.
    EXPECT_EQ(calls, (QStringList{u"BareWindow850"_qs, u"BareWindow833"_qs}));
    shell::AuditKeys::setHandler(nullptr);
}

TEST_F(WindowProcedureTest, CloseCheckCanKeepTheWindowOpen)
{
    seen.allowClose = false;
    // The third option turns on the close check, which makes closing ask queryClose() first.
    shell::ProcedureWindow *window = start(Options{{}, false, true});
    ASSERT_NE(window, nullptr);
    window->close();
    ASSERT_TRUE(h.waitFor([&] { return seen.closeAsked == 1; }));
    // Lets the refused close run to its end, so that a window closing in spite of the answer would
    // be found out.
    ASSERT_TRUE(h.delivered());
    EXPECT_TRUE(window->isOpen());
    seen.allowClose = true;
    window->close();
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    // One question for each close: the refused one and the granted one.
    EXPECT_EQ(seen.closeAsked, 2);
}

// A scanner's burst with Enter as Tab: every key after an Enter goes to the control that
// Enter moved on to, none is dropped, however fast they come.
TEST_F(WindowProcedureTest, KeysAfterAnEnterGoToTheNextControlAtAnyPace)
{
    shell::ShellGlobals::enterTab = 1;
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "all at once" : "at a scanner's pace");
        seen = Seen{};
        shell::ProcedureWindow *window = start();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(h.waitFor([&] { return seen.refreshes > 0; }));
        auto *name = h.find<QLineEdit>(u"?GRU:NOMEGRUPO"_qs);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(h.waitFor([&] { return name->hasFocus(); }));
        // Both ways send the same keys: AB, Enter, 12, Enter. They go to the window, not to a
        // control, so AB in the name, 12 in the code and the focus on the list show that each
        // Enter had moved on before the next key was handled.
        if (atOnce)
            typist::burst(window, u"AB\r12\r"_qs);
        else
            typist::type(window, u"AB\r12\r"_qs, typist::scannerPace);
        ASSERT_TRUE(h.delivered());
        EXPECT_EQ(name->text(), u"AB"_qs);
        EXPECT_EQ(h.find<QLineEdit>(u"?GRU:CODIGOGRUPO"_qs)->text(), u"12"_qs);
        EXPECT_EQ(QApplication::focusWidget(), h.find(u"?List"_qs));
        window->close();
        ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    }
}

// The first entry, filled as the window shows what it holds, has its whole text selected
// once the window is active: the first key replaces it.
TEST_F(WindowProcedureTest, TheFirstKeyReplacesTheFirstEntrysTextOnceTheWindowIsActive)
{
    // Set before the start, because the refresh reads it while the window opens.
    seen.firstText = u"001"_qs;
    shell::ProcedureWindow *window = start();
    ASSERT_NE(window, nullptr);
    auto *name = h.find<QLineEdit>(u"?GRU:NOMEGRUPO"_qs);
    ASSERT_TRUE(h.waitFor([&] { return name->text() == u"001"_qs && name->hasFocus(); }));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Work queued by the activation has to run before the key, or the text might not be selected
    // yet.
    ASSERT_TRUE(h.delivered());
    // With 001 selected, the 1 replaces it and leaves 1. Without the selection it would be added,
    // as in 0011.
    typist::type(window, u"1"_qs, typist::normalPace);
    EXPECT_EQ(name->text(), u"1"_qs);
    window->close();
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
}

} // namespace window_procedure_test
