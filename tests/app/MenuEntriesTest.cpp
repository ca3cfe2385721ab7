#include "ShellFixture.h"

#include "app/procedures/ProgramProcedures.h"
#include "shell/SingleInstance.h"
#include "shell/frame/Main.h"
#include "shell/frame/MainFrame.h"

#include "platform/win/Frame.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/FormPanel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <set>

namespace {

// The program's frame with every procedure it registers at its start, logged into by the
// administrator: what a menu item opens is the program's own window.
class MenuEntriesTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        shell::SingleInstance::setLockFile(pathOf(u"instancia.lock"_qs));
        ASSERT_NO_FATAL_FAILURE(placeDataFiles({}));
        static const bool registered = [] {
            app::registerProgramProcedures();
            return true;
        }();
        (void)registered;
    }
    void TearDown() override
    {
        h.waitFor([this] {
            if (*m_ended)
                return true;
            if (win::MessageBox *box = h.messageBox(0)) {
                for (int answer : {int(win::Button::Ok), int(win::Button::Yes), 1})
                    if (h.press(box, answer))
                        break;
            } else if (QWidget *cancel = h.find(u"?CANCELBUTTON"_qs, 0)) {
                h.click(cancel);
            } else if (win::Frame *frame = win::Frame::instance(); frame && frame->isOpen()) {
                frame->close();
            }
            return *m_ended;
        });
        shell::SingleInstance::release();
        ShellFixture::TearDown();
    }
    static QCoro::Task<> runMain(std::shared_ptr<bool> ended)
    {
        co_await shell::Main();
        *ended = true;
    }
    shell::MainFrame *openFrame()
    {
        loginFirstUser(); // the first password changed, as it must be before any use
        runMain(m_ended);
        auto *login = h.find<QLineEdit>(u"?GLO:LOGIN"_qs);
        if (!login)
            return nullptr;
        login->setFocus();
        h.type(login, u"PHJ"_qs);
        h.type(u"?GLO:PASSWORD"_qs, firstPassword);
        h.click(u"?OKBUTTON"_qs);
        auto *frame = h.find<shell::MainFrame>(u"Frame"_qs);
        if (frame)
            h.answer(win::Button::Ok); // no company profile yet
        if (frame && !h.waitFor([&] {
                if (!frame->isActiveWindow())
                    frame->activateWindow();
                return frame->isActiveWindow();
            }))
            return nullptr;
        return frame;
    }
    static QMenuBar *menuBar(shell::MainFrame *frame) { return frame->mainWindow()->menuBar(); }
    // The windows of the program, the frame aside.
    static std::set<win::Window *> windows()
    {
        std::set<win::Window *> found;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *window = qobject_cast<win::Window *>(w); window && window->isOpen() &&
                                                               window->isVisible() &&
                                                               !qobject_cast<win::Frame *>(window))
                found.insert(window);
        return found;
    }
    // The keyboard on `entry`, its text selected, as a clerk's click and Ctrl+A leave it.
    bool focusEntry(QLineEdit *entry)
    {
        return h.waitFor([&] {
            if (!entry->hasFocus()) {
                entry->activateWindow();
                h.click(entry);
            }
            return entry->hasFocus();
        }) && (QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier), true);
    }
    // Whatever a step opened over the window is closed again: boxes answered, lookups left.
    bool closeWhatOpened(const std::set<win::Window *> &before, bool *boxSeen = nullptr)
    {
        return h.waitFor([&] {
            if (win::MessageBox *box = h.messageBox(0)) {
                if (boxSeen)
                    *boxSeen = true;
                for (int answer :
                     {int(win::Button::Ok), int(win::Button::No), int(win::Button::Cancel), 2})
                    if (h.press(box, answer))
                        break;
                return false;
            }
            bool more = false;
            for (win::Window *w : windows())
                if (!before.contains(w)) {
                    w->close();
                    more = true;
                }
            return !more && h.messageBox(0) == nullptr;
        });
    }
    // The window left by its Cancel button (a form's question on what was typed answered
    // Sim), or closed.
    bool leave(QPointer<win::Window> window, const std::set<win::Window *> &before)
    {
        return h.waitFor(
            [&] {
                if (!window || !window->isOpen())
                    return true;
                if (win::MessageBox *box = h.messageBox(0)) {
                    for (int answer : {int(win::Button::Yes), int(win::Button::Ok), 1})
                        if (h.press(box, answer))
                            break;
                    return false;
                }
                for (win::Window *w : windows())
                    if (!before.contains(w) && w != window)
                        w->close();
                bool clicked = false;
                for (const QString &cancel : {u"?CancelButton"_qs, u"?Cancel"_qs})
                    if (auto *b = window->findChild<QAbstractButton *>(cancel);
                        !clicked && b && b->isVisible() && b->isEnabled())
                        clicked = h.click(b);
                if (!clicked)
                    window->close();
                return false;
            },
            20000);
    }
    static bool popupOpen() { return QApplication::activePopupWidget() != nullptr; }
    // Every pop-up closed by Esc, and the bar giving the keyboard back.
    bool closeMenus()
    {
        for (int i = 0; i < 4 && popupOpen(); ++i) {
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            h.waitFor([] { return true; }, 10);
        }
        if (!h.waitFor([] { return !popupOpen(); }))
            return false;
        if (auto *bar = qobject_cast<QMenuBar *>(QApplication::focusWidget()))
            QTest::keyClick(bar, Qt::Key_Escape);
        return h.delivered();
    }
    // The letters of the window's own buttons ("&Sim", "&Cancela"): they press the button.
    static QString ownLetters(QWidget *window)
    {
        QString letters;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            const QRegularExpressionMatch m = QRegularExpression(u"&([^&])"_qs).match(b->text());
            if (m.hasMatch() && b->isVisible())
                letters += m.captured(1).toUpper();
        }
        return letters;
    }
    static QList<QLineEdit *> typedEntries(QWidget *window)
    {
        QList<QLineEdit *> entries;
        for (QLineEdit *e : window->findChildren<QLineEdit *>())
            if (e->isVisible() && e->isEnabled() && !e->isReadOnly() &&
                (e->focusPolicy() & Qt::TabFocus) &&
                !qobject_cast<QComboBox *>(e->parentWidget()) &&
                !qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
                entries << e;
        return entries;
    }

    std::shared_ptr<bool> m_ended = std::make_shared<bool>(false);
};

// Fault seen by the clerk: "x" typed into "Filial, de:" of "Seleciona Código de Barras dos
// Produtos" (C, 3, 6), then Alt+D, Alt+A and a click on the menu bar: each opens its menu
// over the entry and the program goes on; Tab then refuses the "x" with its box and the
// keyboard back on the entry.
TEST_F(MenuEntriesTest, ARefusedValueThenAMenuLetterOrAClickOnTheBarLeavesTheProgramRunning)
{
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    QWindow *keys = frame->windowHandle();
    QTest::keyClick(keys, Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(h.waitFor([] { return popupOpen(); }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_3);
    ASSERT_TRUE(h.waitFor([] {
        QWidget *popup = QApplication::activePopupWidget();
        return popup && popup->objectName() == u"?ETIQUETAS"_qs;
    }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_6);
    auto *first = h.find<QLineEdit>(u"?Numero1"_qs);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return first->hasFocus(); }));
    ASSERT_TRUE(h.delivered());

    struct Step
    {
        const char *what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"Alt+D", [&] { QTest::keyClick(keys, Qt::Key_D, Qt::AltModifier); }},
        {"Alt+A", [&] { QTest::keyClick(keys, Qt::Key_A, Qt::AltModifier); }},
        {"a click on the menu bar",
         [&] {
             QMenuBar *bar = menuBar(frame);
             const QRect title = bar->actionGeometry(bar->actions().first());
             QTest::mouseClick(bar, Qt::LeftButton, {}, title.center());
         }},
    };
    for (const Step &step : steps) {
        ASSERT_TRUE(focusEntry(first)) << step.what;
        QTest::keyClicks(first, u"x"_qs);
        ASSERT_EQ(first->text(), u"x"_qs) << step.what;
        step.act();
        EXPECT_TRUE(h.waitFor([] { return popupOpen(); }, 5000)) << step.what;
        ASSERT_TRUE(h.delivered()) << step.what;
        EXPECT_EQ(h.messageBox(0), nullptr) << step.what; // nothing opened over the menu
        ASSERT_TRUE(closeMenus()) << step.what;
        ASSERT_TRUE(frame->isVisible()) << step.what;
        EXPECT_EQ(h.messageBox(0), nullptr) << step.what;
        // Back in the window, the "x" typed again is refused when Tab leaves the entry: its
        // box, and the keyboard back on the entry once it is answered.
        ASSERT_TRUE(focusEntry(first)) << step.what;
        QTest::keyClicks(first, u"x"_qs);
        QTest::keyClick(first, Qt::Key_Tab);
        ASSERT_TRUE(h.answer(win::Button::Ok)) << step.what;
        ASSERT_TRUE(h.delivered()) << step.what;
        EXPECT_TRUE(h.waitFor([&] { return first->hasFocus(); })) << step.what;
        EXPECT_EQ(h.messageBox(0), nullptr) << step.what;
    }
    EXPECT_TRUE(leave(win::Window::containing(first), {}));
}

// Every selection window and form the frame's menu opens: an entry that refuses " 1 2" or
// "x" when Tab leaves it (a box or the value shown again, the keyboard kept) is typed into
// again, then every menu letter the window does not claim for a button of its own and a
// click on the menu bar open their menus over it; the program goes on, and Tab still
// refuses the value.
// Not finished: the users' window (A, 0) is not left by the sweep yet.
TEST_F(MenuEntriesTest, DISABLED_EveryMenuWindowRefusesABadValueAndSurvivesTheMenuOverIt)
{
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    QWindow *keys = frame->windowHandle();
    QList<QAction *> items;
    for (QAction *a : frame->findChildren<QAction *>()) {
        const QString procedure = a->property("frameAction").toString();
        if (!procedure.isEmpty() && !procedure.startsWith(u'@') && !a->menu())
            items << a;
    }
    ASSERT_GT(items.size(), 30);
    QString menuLetters;
    for (QAction *title : menuBar(frame)->actions())
        if (const QRegularExpressionMatch m =
                QRegularExpression(u"&([^&])"_qs).match(title->text());
            m.hasMatch())
            menuLetters += m.captured(1).toUpper();
    ASSERT_EQ(menuLetters, u"ABCDEFGH"_qs);

    int windowsSwept = 0, entriesSeen = 0, entriesRefusing = 0;
    QStringList swept;
    for (QAction *item : items) {
        const QString name = item->objectName();
        const std::set<win::Window *> before = windows();
        if (!item->isEnabled())
            continue;
        item->trigger();
        win::Window *opened = nullptr;
        h.waitFor(
            [&] {
                if (win::MessageBox *box = h.messageBox(0)) {
                    h.press(box, win::Button::Ok);
                    return false;
                }
                for (win::Window *w : windows())
                    if (!before.contains(w) && !qobject_cast<win::MessageBox *>(w))
                        opened = w;
                return opened != nullptr;
            },
            3000);
        if (!opened) {
            ASSERT_TRUE(closeWhatOpened(before)) << qPrintable(name);
            continue;
        }
        ASSERT_TRUE(h.delivered());
        const bool selection = opened->findChild<QWidget *>(u"?OkButton"_qs) &&
                               opened->findChild<QWidget *>(u"?Panel1"_qs);
        const bool form = opened->findChild<win::FormPanel *>() != nullptr &&
                          opened->findChild<win::BrowsePanel *>() == nullptr;
        if (!selection && !form) {
            ASSERT_TRUE(closeWhatOpened(before)) << qPrintable(name);
            continue;
        }
        QPointer<win::Window> window = opened;
        std::set<win::Window *> withWindow = before;
        withWindow.insert(opened);
        QLineEdit *refusing = nullptr;
        QString badValue;
        for (QLineEdit *entry : typedEntries(window)) {
            ++entriesSeen;
            for (const QString &bad : {u" 1 2"_qs, u"x"_qs}) {
                ASSERT_TRUE(focusEntry(entry)) << qPrintable(name + u" "_qs + entry->objectName());
                QTest::keyClicks(entry, bad);
                QTest::keyClick(entry, Qt::Key_Tab);
                ASSERT_TRUE(h.delivered());
                bool box = false;
                const bool typedStays = entry->text() == bad;
                const bool kept = entry->hasFocus();
                ASSERT_TRUE(closeWhatOpened(withWindow, &box)) << qPrintable(name);
                ASSERT_TRUE(window) << qPrintable(name);
                if (box || (kept && !typedStays)) {
                    ++entriesRefusing;
                    if (!refusing) {
                        refusing = entry;
                        badValue = bad;
                    }
                    break;
                }
            }
        }
        if (refusing) {
            const QString own = ownLetters(window);
            const auto overTheEntry = [&](const QString &what, const std::function<void()> &act) {
                ASSERT_TRUE(focusEntry(refusing)) << qPrintable(name + u" "_qs + what);
                QTest::keyClicks(refusing, badValue);
                act();
                h.waitFor([] { return popupOpen(); }, 2000);
                ASSERT_TRUE(closeMenus()) << qPrintable(name + u" "_qs + what);
                ASSERT_TRUE(closeWhatOpened(withWindow)) << qPrintable(name + u" "_qs + what);
                ASSERT_TRUE(frame->isVisible());
                ASSERT_TRUE(window) << qPrintable(name + u" "_qs + what);
            };
            for (QChar letter : menuLetters) {
                if (own.contains(letter))
                    continue;
                overTheEntry(u"Alt+"_qs + letter, [&] {
                    QTest::keyClick(keys, Qt::Key(Qt::Key_A + (letter.unicode() - u'A')),
                                    Qt::AltModifier);
                });
                if (HasFatalFailure())
                    return;
            }
            overTheEntry(u"a click on the bar"_qs, [&] {
                QMenuBar *bar = menuBar(frame);
                QTest::mouseClick(bar, Qt::LeftButton, {},
                                  bar->actionGeometry(bar->actions().first()).center());
            });
            if (HasFatalFailure())
                return;
            // Still refused by Tab.
            ASSERT_TRUE(focusEntry(refusing));
            QTest::keyClicks(refusing, badValue);
            QTest::keyClick(refusing, Qt::Key_Tab);
            ASSERT_TRUE(h.delivered());
            bool box = false;
            const bool refused = refusing->hasFocus() && refusing->text() != badValue;
            ASSERT_TRUE(closeWhatOpened(withWindow, &box));
            EXPECT_TRUE(box || refused) << qPrintable(name);
            ++windowsSwept;
            swept << name;
        }
        ASSERT_TRUE(leave(window, before)) << qPrintable(name);
    }
    std::printf("swept %d windows, %d of %d entries refusing: %s\n", windowsSwept, entriesRefusing,
                entriesSeen, qPrintable(swept.join(u' ')));
    EXPECT_GT(windowsSwept, 10);
}

} // namespace
