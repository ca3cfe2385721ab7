#include "Typist.h"
#include "WindowHarness.h"

#include "platform/win/KeyStream.h"
#include "platform/win/ProcedureScope.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QMenu *addMenu(QMenuBar *bar, const QString &title, const QString &name)
{
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(name);
    menu->addAction(QStringLiteral("&1-Item"));
    return menu;
}

QPointer<QMdiArea> &frameArea()
{
    static QPointer<QMdiArea> area;
    return area;
}

// A frame with its menu bar ("&A-Cadastros", "&B-Editar", "&C-Relatórios"), on a context
// of its own as the program's frame is.
QCoro::Task<> frameWindow()
{
    win::ProcedureScope scope(QStringLiteral("Moldura"));
    win::Window frame;
    frame.setObjectName(QStringLiteral("Moldura"));
    auto *layout = new QVBoxLayout(&frame);
    auto *bar = new QMenuBar(&frame);
    layout->setMenuBar(bar);
    addMenu(bar, QStringLiteral("&A-Cadastros"), QStringLiteral("MolduraA"));
    addMenu(bar, QStringLiteral("&B-Editar"), QStringLiteral("MolduraB"));
    addMenu(bar, QStringLiteral("&C-Relatórios"), QStringLiteral("MolduraC"));
    frameArea() = new QMdiArea(&frame);
    layout->addWidget(frameArea());
    frame.resize(700, 500);
    frame.open();
    co_await frame.closed();
}

// A child of the frame with letters of its own: its menu bar's "&A-Curva ABC", "&Nome:"
// before an entry, and "&Cancela", whose shortcut is Escape.
QCoro::Task<> childWindow()
{
    win::ProcedureScope scope(QStringLiteral("Janela"));
    win::Window child;
    child.setObjectName(QStringLiteral("Janela"));
    auto *layout = new QVBoxLayout(&child);
    auto *own = new QMenuBar(&child);
    layout->setMenuBar(own);
    addMenu(own, QStringLiteral("&A-Curva ABC"), QStringLiteral("JanelaA"));
    auto *code = new QLineEdit(&child);
    code->setObjectName(QStringLiteral("?Codigo"));
    auto *label = new QLabel(QStringLiteral("&Nome:"), &child);
    auto *name = new QLineEdit(&child);
    name->setObjectName(QStringLiteral("?Nome"));
    label->setBuddy(name);
    auto *cancel = new QPushButton(QStringLiteral("&Cancela"), &child);
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QWidget *w : {static_cast<QWidget *>(code), static_cast<QWidget *>(label),
                       static_cast<QWidget *>(name), static_cast<QWidget *>(cancel)})
        layout->addWidget(w);
    child.on(cancel, &QPushButton::clicked, [&child] { child.close(); });
    child.open(frameArea());
    code->setFocus();
    co_await child.closed();
}

// The child goes before the frame that holds it, also when a step fails.
struct ChildFirst
{
    WindowHarness &h;
    ~ChildFirst()
    {
        h.waitFor(
            [] {
                for (QWidget *w : QApplication::allWidgets())
                    if (auto *child = qobject_cast<win::Window *>(w);
                        child && child->objectName() == u"Janela"_qs)
                        child->close();
                return WindowHarness::gone(u"Janela"_qs);
            },
            10000);
    }
};

// The frame and its child open, the keyboard on the child's code entry; null if not.
QLineEdit *frameWithChild(WindowHarness &h)
{
    h.start(frameWindow);
    if (!h.find(u"Moldura"_qs))
        return nullptr;
    h.start(childWindow);
    auto *code = h.find<QLineEdit>(QStringLiteral("?Codigo"));
    if (!code || !QTest::qWaitForWindowActive(code->window()))
        return nullptr;
    const bool focused = h.waitFor([&] {
        if (!code->hasFocus())
            h.click(code);
        return code->hasFocus();
    });
    return focused ? code : nullptr;
}

// Counts the keys let go that reached a control: the stream has handed them on.
class ReleasesSeen : public QObject
{
public:
    ReleasesSeen() { qApp->installEventFilter(this); }
    ~ReleasesSeen() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && watched->isWidgetType())
            ++count;
        return false;
    }
};

QString popupName()
{
    QWidget *popup = QApplication::activePopupWidget();
    return popup ? popup->objectName() : QString();
}

// Each Alt letter typed at the frame's window as the window system sends it, the keyboard
// on the child's entry: the child's own letters first, then the frame's titles, and a
// letter nobody uses types nothing.
TEST(WindowLettersTest, TheWindowsOwnLettersWinThenTheFramesTitlesAndNoLetterIsTyped)
{
    WindowHarness h;
    ChildFirst childFirst{h};
    QLineEdit *code = frameWithChild(h);
    ASSERT_NE(code, nullptr);
    QWidget *frame = code->window();
    QWindow *keys = frame->windowHandle();
    QTest::keyClick(keys, Qt::Key_7);
    ASSERT_TRUE(h.waitFor([&] { return code->text() == u"7"_qs; }));

    struct Row
    {
        Qt::Key letter;
        const char *popup;   // the menu it opens
        const char *focused; // else the control it gives the keyboard to
    };
    const Row rows[] = {
        {Qt::Key_A, "JanelaA", nullptr},  // the window's own menu over the frame's title
        {Qt::Key_B, "MolduraB", nullptr}, // a title the window does not use
        {Qt::Key_N, nullptr, "?Nome"},    // a label's buddy
        {Qt::Key_Q, nullptr, nullptr},    // nobody's: nothing, and no "q" in the entry
    };
    // Typed at the window, and sent to the focused control (the toolkit then tries its
    // shortcuts first): the same rule either way. A key sent to a control stays there, so
    // the letter nobody uses is typed at the window only.
    for (const bool toControl : {false, true})
        for (const Row &row : rows) {
            if (toControl && !row.popup && !row.focused)
                continue;
            const std::string what =
                std::string("Alt+") + char(row.letter) + (toControl ? " to the control" : "");
            auto *entry = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(entry, nullptr) << what;
            const QString before = entry->text();
            if (toControl)
                QTest::keyClick(entry, row.letter, Qt::AltModifier);
            else
                QTest::keyClick(keys, row.letter, Qt::AltModifier);
            if (row.popup) {
                EXPECT_TRUE(
                    h.waitFor([&] { return popupName() == QString::fromLatin1(row.popup); }, 5000))
                    << what << " opened \"" << popupName().toStdString() << '"';
                if (QWidget *popup = QApplication::activePopupWidget())
                    QTest::keyClick(popup, Qt::Key_Escape);
                ASSERT_TRUE(h.waitFor([] { return !QApplication::activePopupWidget(); })) << what;
                // Esc leaves the menu bar lit, holding the keyboard; a second one gives it back.
                if (auto *bar = qobject_cast<QMenuBar *>(QApplication::focusWidget()))
                    QTest::keyClick(bar, Qt::Key_Escape);
                ASSERT_TRUE(h.waitFor([&] { return entry->hasFocus(); })) << what;
            } else if (row.focused) {
                EXPECT_TRUE(h.waitFor([&] {
                    return QApplication::focusWidget() &&
                           QApplication::focusWidget()->objectName() ==
                               QString::fromLatin1(row.focused);
                })) << what;
            } else {
                // The key typed after it has arrived: the letter has been dealt with.
                QTest::keyClick(keys, Qt::Key_X);
                ASSERT_TRUE(h.waitFor([&] { return entry->text() != before; })) << what;
                EXPECT_EQ(entry->text(), before + u'x') << what;
                EXPECT_EQ(popupName(), QString()) << what;
            }
            EXPECT_EQ(entry->text().contains(QChar(row.letter).toLower()), false) << what;
        }
    // The child's "&Cancela", whose shortcut is Escape, over the frame's "&C-Relatórios".
    ReleasesSeen released;
    QTest::keyClick(keys, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(h.waitFor([] { return WindowHarness::gone(u"Janela"_qs); }));
    EXPECT_EQ(popupName(), QString());
    // The C and the Alt let go, held while the child closed, have reached the frame: no
    // key of this test is left for the windows of the next.
    EXPECT_TRUE(h.waitFor([&] { return released.count >= 2; }));
}

// A window of its own, outside the frame, with a menu bar ("&C-Outra").
QCoro::Task<> otherWindow()
{
    win::ProcedureScope scope(QStringLiteral("Outra"));
    win::Window other;
    other.setObjectName(QStringLiteral("Outra"));
    auto *layout = new QVBoxLayout(&other);
    auto *bar = new QMenuBar(&other);
    bar->setObjectName(QStringLiteral("OutraBarra"));
    layout->setMenuBar(bar);
    addMenu(bar, QStringLiteral("&C-Outra"), QStringLiteral("OutraC"));
    layout->addWidget(new QLineEdit(&other));
    other.resize(300, 200);
    other.open();
    co_await other.closed();
}

// The keyboard has moved on from the frame without a click (another window came to the
// front and its menu bar holds the keyboard), and an Alt letter still reaches the frame's
// window, as the window system sends a key to the window it was typed in: the letter goes
// to the window that has the keyboard, never as a letter into the entry of the frame's
// child beneath.
TEST(WindowLettersTest, AnAltLetterGoesWhereTheKeyboardIsNeverIntoAnEntryBeneath)
{
    WindowHarness h;
    struct ChildFirst
    {
        ~ChildFirst()
        {
            for (const QString &name : {u"Janela"_qs, u"Outra"_qs})
                for (QWidget *w : QApplication::allWidgets())
                    if (auto *window = qobject_cast<win::Window *>(w);
                        window && window->objectName() == name)
                        window->close();
        }
    } childFirst;
    h.start(frameWindow);
    ASSERT_NE(h.find(u"Moldura"_qs), nullptr);
    h.start(childWindow);
    auto *code = h.find<QLineEdit>(QStringLiteral("?Codigo"));
    ASSERT_NE(code, nullptr);
    code->setText(QStringLiteral("001"));
    QWidget *frame = code->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    ASSERT_TRUE(h.waitFor([&] { return frame->focusWidget() == code; }));

    h.start(otherWindow);
    auto *bar = h.find<QMenuBar>(QStringLiteral("OutraBarra"));
    ASSERT_NE(bar, nullptr);
    bar->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(bar->window()));
    bar->setFocus(Qt::MenuBarFocusReason);
    ASSERT_TRUE(h.waitFor([&] { return QApplication::focusWidget() == bar; }));
    ASSERT_EQ(frame->focusWidget(), code);

    // A letter of the window with the keyboard, and one nobody there uses (the toolkit
    // matches no shortcut of it: the key itself reaches the frame's window).
    const struct
    {
        Qt::Key letter;
        const char *popup;
    } rows[] = {{Qt::Key_C, "OutraC"}, {Qt::Key_S, ""}};
    for (const auto &row : rows) {
        const std::string what = std::string("Alt+") + char(row.letter);
        QTest::keyClick(frame->windowHandle(), row.letter, Qt::AltModifier);
        h.waitFor([] { return win::KeyStream::counts().held == 0; });
        h.delivered();
        EXPECT_EQ(popupName(), QString::fromLatin1(row.popup)) << what;
        if (QWidget *popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        h.waitFor([] { return !QApplication::activePopupWidget(); });
        EXPECT_EQ(code->text(), u"001"_qs) << what;
        bar->setFocus(Qt::MenuBarFocusReason);
        ASSERT_TRUE(h.waitFor([&] { return QApplication::focusWidget() == bar; })) << what;
    }
}

// "Alt+B Esc Esc" and a key typed all at once in the child's entry: the frame's menu opens,
// the first Esc closes it, the second leaves the menu bar, and the key after them goes
// back into the entry the menu was opened over.
TEST(WindowLettersTest, AMenuOpenedByItsLetterAndClosedByTwoEscsGivesTheKeyboardBack)
{
    WindowHarness h;
    ChildFirst childFirst{h};
    QLineEdit *code = frameWithChild(h);
    ASSERT_NE(code, nullptr);
    QWidget *frame = code->window();
    // As a window system may: the menu takes the keyboard from the frame's window as it
    // shows, and the window has not had it back when the first Esc closes the menu.
    struct KeyboardToTheMenu : QObject
    {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && watched->objectName() == u"MolduraB"_qs)
                QApplication::setActiveWindow(nullptr);
            return false;
        }
    } keyboardToTheMenu;
    QMenu *menu = frame->findChild<QMenu *>(u"MolduraB"_qs);
    ASSERT_NE(menu, nullptr);
    menu->installEventFilter(&keyboardToTheMenu);
    typist::burst(frame->windowHandle(), QList<typist::Stroke>{{Qt::Key_B, Qt::AltModifier},
                                                               {Qt::Key_Escape},
                                                               {Qt::Key_Escape},
                                                               {Qt::Key_X, {}, u"x"_qs}});
    EXPECT_TRUE(h.waitFor([&] { return code->text() == u"x"_qs; }, 5000))
        << "\"" << code->text().toStdString() << "\" in the entry";
    h.delivered();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(frame->focusWidget(), code);
}

} // namespace
