/*
 * Checks how a window's place, size and state are written to its ini section and applied to a
 * newly made window. Maximize acts as the gate: unless it holds a known value, restoring changes
 * nothing. A normal window also stores its position, and its size if it can be resized; a
 * maximised or minimised one stores just its state and removes old coordinates. Most tests save
 * one window, or write the keys by hand, and restore into a fresh window at the designed 40, 30
 * and 320 by 200, so an untouched value is easy to tell from a restored one.
 */
#include "IniFolderTest.h"
#include "QtPrinters.h"
#include "ui/RestoreWindowPlacement.h"
#include "ui/SaveWindowPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

using namespace ui;

namespace {

const QString section = QStringLiteral("PesquisaUsuarios");

// Gives a window that is never shown, at the designed place and size. With false its size is
// fixed, which decides whether Width and Height are stored and used.
std::unique_ptr<QWidget> designedWindow(bool resizable = true)
{
    auto window = std::make_unique<QWidget>();
    window->move(40, 30);
    if (resizable)
        window->resize(320, 200);
    else
        window->setFixedSize(320, 200);
    return window;
}

} // namespace

class WindowPlacement : public IniFolderTest
{
};

// Each stored number differs from the designed one, so the reopened window can match only through
// the ini.
TEST_F(WindowPlacement, NormalWindowWritesStateThenPositionAndSize)
{
    auto window = designedWindow();
    window->move(110, 95);
    window->resize(400, 260);
    SaveWindowPlacement(galveroIni, section, window.get());
    EXPECT_EQ(galvero(section, "Maximize"), "No");
    EXPECT_EQ(galvero(section, "Minimize"), "No");
    EXPECT_EQ(galvero(section, "XPos"), "110");
    EXPECT_EQ(galvero(section, "YPos"), "95");
    EXPECT_EQ(galvero(section, "Width"), "400");
    EXPECT_EQ(galvero(section, "Height"), "260");

    auto reopened = designedWindow();
    RestoreWindowPlacement(galveroIni, section, reopened.get());
    EXPECT_EQ(reopened->pos(), QPoint(110, 95));
    EXPECT_EQ(reopened->size(), QSize(400, 260));
}

TEST_F(WindowPlacement, MaximisedWindowWritesYesAndDropsAnOldPosition)
{
    auto window = designedWindow();
    // Leaves coordinates in the section first. Without them, the check that they are missing after
    // the maximised save would pass even if nothing were removed.
    SaveWindowPlacement(galveroIni, section, window.get()); // an earlier, normal close
    window->setWindowState(Qt::WindowMaximized);
    SaveWindowPlacement(galveroIni, section, window.get());
    EXPECT_EQ(galvero(section, "Maximize"), "Yes");
    EXPECT_EQ(galvero(section, "Minimize"), "No");
    for (const char *key : {"XPos", "YPos", "Width", "Height"})
        EXPECT_EQ(galvero(section, key), "<missing>") << key;

    auto reopened = designedWindow();
    RestoreWindowPlacement(galveroIni, section, reopened.get());
    EXPECT_TRUE(reopened->windowState() & Qt::WindowMaximized);
    // Leaving the maximised state must bring up the designed position, since none was stored for
    // the window.
    reopened->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(reopened->pos(), QPoint(40, 30)); // designed position for when it is restored
}

TEST_F(WindowPlacement, MinimisedWindowReopensNotMinimisedAtItsDesignedPlace)
{
    auto window = designedWindow();
    // The position of a minimised window is not kept, so 500, 400 must not come back.
    window->move(500, 400);
    window->setWindowState(Qt::WindowMinimized);
    SaveWindowPlacement(galveroIni, section, window.get());
    EXPECT_EQ(galvero(section, "Minimize"), "Yes");
    EXPECT_EQ(galvero(section, "XPos"), "<missing>");

    auto reopened = designedWindow();
    // Minimised beforehand to show that restoring clears the state. A window must not reopen as an
    // icon, although Minimize says Yes.
    reopened->setWindowState(Qt::WindowMinimized);
    RestoreWindowPlacement(galveroIni, section, reopened.get());
    EXPECT_FALSE(reopened->windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(reopened->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(reopened->pos(), QPoint(40, 30));
}

// No size is stored here, just the state and position. The window starts maximised, so the stored
// No has to undo that before the position can count.
TEST_F(WindowPlacement, StoredNotMaximisedClearsAMaximisedWindow)
{
    putGalvero(section, "Maximize", "No");
    putGalvero(section, "XPos", "12");
    putGalvero(section, "YPos", "14");
    auto window = designedWindow();
    window->setWindowState(Qt::WindowMaximized);
    RestoreWindowPlacement(galveroIni, section, window.get());
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    // The stored position is the client area's: the frame is the window manager's.
    EXPECT_EQ(window->geometry().topLeft(), QPoint(12, 14));
}

TEST_F(WindowPlacement, FixedSizeWindowKeepsOnlyItsPosition)
{
    auto window = designedWindow(false);
    window->move(70, 80);
    SaveWindowPlacement(galveroIni, section, window.get());
    EXPECT_EQ(galvero(section, "XPos"), "70");
    EXPECT_EQ(galvero(section, "YPos"), "80");
    EXPECT_EQ(galvero(section, "Width"), "<missing>");
    EXPECT_EQ(galvero(section, "Height"), "<missing>");

    // A size written by hand, such as one from a time when the window could be resized, must be
    // ignored while the position is still used.
    putGalvero(section, "Width", "900");
    putGalvero(section, "Height", "700");
    auto reopened = designedWindow(false);
    RestoreWindowPlacement(galveroIni, section, reopened.get());
    EXPECT_EQ(reopened->pos(), QPoint(70, 80));
    EXPECT_EQ(reopened->size(), QSize(320, 200));
}

// Tries a missing key, the wrong letter case, an unknown word and an empty value. None of them
// counts as known, even though usable coordinates are stored beside them.
TEST_F(WindowPlacement, WithoutAKnownMaximizeValueTheWindowIsLeftAlone)
{
    for (const QString &state :
         {QStringLiteral("<none>"), QStringLiteral("yes"), QStringLiteral("Talvez"), QString()}) {
        SCOPED_TRACE(state.toStdString());
        rt::putIni(section, "Maximize",
                   state == "<none>" ? std::nullopt : std::optional<QString>(state), galveroIni);
        putGalvero(section, "XPos", "300");
        putGalvero(section, "YPos", "310");
        putGalvero(section, "Width", "500");
        putGalvero(section, "Height", "510");
        auto window = designedWindow();
        // A known Maximize value would clear this state, so finding it unchanged shows that
        // restoring stopped at the gate.
        window->setWindowState(Qt::WindowMinimized);
        RestoreWindowPlacement(galveroIni, section, window.get());
        EXPECT_EQ(window->pos(), QPoint(40, 30));
        EXPECT_EQ(window->size(), QSize(320, 200));
        EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
    }
}

// Each coordinate is judged on its own: the missing XPos leaves 40 and the unreadable Width leaves
// 320, while 222 and 333 are taken.
TEST_F(WindowPlacement, AMissingOrUnreadableKeyIsSkippedAlone)
{
    putGalvero(section, "Maximize", "No");
    putGalvero(section, "YPos", "222");
    putGalvero(section, "Width", "abc");
    putGalvero(section, "Height", "333");
    auto window = designedWindow();
    RestoreWindowPlacement(galveroIni, section, window.get());
    EXPECT_EQ(window->pos(), QPoint(40, 222));
    EXPECT_EQ(window->size(), QSize(320, 333));
}

// Both windows save to the same ini file. The second save must not overwrite the first, as the
// section name keeps them apart.
TEST_F(WindowPlacement, EachProcedureHasItsOwnSection)
{
    auto browse = designedWindow();
    browse->move(11, 12);
    auto form = designedWindow();
    form->move(21, 22);
    SaveWindowPlacement(galveroIni, "PesquisaUsuarios", browse.get());
    SaveWindowPlacement(galveroIni, "CadastraUsuarios", form.get());
    EXPECT_EQ(galvero("PesquisaUsuarios", "XPos"), "11");
    EXPECT_EQ(galvero("CadastraUsuarios", "XPos"), "21");
}

// The caller passes the inner widget, but inside an MDI area it is the surrounding sub-window that
// is moved, so its position is the one stored and restored.
TEST_F(WindowPlacement, MdiChildIsPlacedThroughItsSubWindow)
{
    QMdiArea area;
    area.resize(1000, 800);
    auto *child = new QWidget;
    child->resize(300, 200);
    QMdiSubWindow *sub = area.addSubWindow(child);
    sub->move(130, 140);
    SaveWindowPlacement(galveroIni, "CadastraUsuarios", child);
    EXPECT_EQ(galvero("CadastraUsuarios", "XPos"), "130");
    // Compared with the sub-window's own width and not with 300, because its frame adds to the
    // child's size.
    EXPECT_EQ(galvero("CadastraUsuarios", "Width"), QString::number(sub->width()));

    // Moved away first, otherwise the sub-window would already be at 130, 140 and the restore
    // would prove nothing.
    sub->move(5, 5);
    RestoreWindowPlacement(galveroIni, "CadastraUsuarios", child);
    EXPECT_EQ(sub->pos(), QPoint(130, 140));
}
