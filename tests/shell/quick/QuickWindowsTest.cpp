#include "CloseBox.h"
#include "QuickFixture.h"

#include "shell/ShellGlobals.h"
#include "shell/frame/FrameCommands.h"
#include "shell/frame/FrameRights.h"
#include "shell/quick/Lembrete.h"
#include "shell/quick/MenuPrincipal.h"
#include "shell/quick/QuickTreeModel.h"

#include "platform/win/Contexts.h"
#include "platform/win/Frame.h"
#include "platform/win/MessageBox.h"
#include "platform/win/NamedProcedures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTreeView>

using shell::ShellGlobals;

namespace {

int quickOpenCopies(const QString &name)
{
    // Searches all widgets, not just the top-level ones, since a window inside the frame is a
    // child of its MDI sub window. A hidden or no longer open window with the same name does not
    // count.
    int copies = 0;
    for (QWidget *widget : QApplication::allWidgets())
        if (widget->objectName() == name && widget->isVisible())
            if (auto *window = qobject_cast<win::Window *>(widget); window && window->isOpen())
                ++copies;
    return copies;
}

QModelIndex quickIndexOf(QTreeView *tree, const QString &display)
{
    // The cast relies on the view showing a QuickTreeModel directly; a proxy model in between
    // would break it. The flat row is turned into a nested index by the model, and an unknown text
    // gives an invalid index.
    auto *model = static_cast<shell::QuickTreeModel *>(tree->model());
    for (int row = 0; row < model->tree().size(); ++row)
        if (model->tree().row(row).display == display)
            return model->indexOf(row);
    return {};
}

QStringList quickShownGroups(QTreeView *tree)
{
    QStringList shown;
    // indexBelow() steps over the rows inside closed groups and gives an invalid index after the
    // last row, which ends the walk. An empty model gives an empty list.
    for (QModelIndex at = tree->model()->index(0, 0); at.isValid(); at = tree->indexBelow(at))
        shown << at.data().toString();
    return shown;
}

} // namespace

class QuickWindowsTest : public QuickFixture
{
protected:
    void SetUp() override
    {
        QuickFixture::SetUp();
        addRoom(1, QStringLiteral("MATRIZ"));
        // A procedure of the tree, standing in for the real one.
        win::NamedProcedures::add(QStringLiteral("ExclusaoEstoque"), [this]() -> QCoro::Task<> {
            // The context id is kept so that a test can tell a start on a new context from one on
            // the tree's own.
            startedOn << rt::Context::current().id();
            co_return;
        });
    }
    void TearDown() override
    {
        // The registered procedure captures this fixture, so it must be taken out before the
        // fixture is destroyed.
        win::NamedProcedures::remove(QStringLiteral("ExclusaoEstoque"));
        QuickFixture::TearDown();
    }
    void doubleClick(QTreeView *tree, const QModelIndex &index)
    {
        // Does any pending layout now, so that the rectangle read below matches the rows as they
        // stand after a group was opened.
        tree->doItemsLayout();
        tree->scrollTo(index);
        const QRect rect = tree->visualRect(index); // wider than the view: its left part
        const QPoint at(rect.left() + 20, rect.center().y());
        // Qt's item views take a double click on a row that was not pressed before as a plain
        // press, so the press and release have to come first.
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    QList<int> startedOn;
    const QStringList closedTree = {
        "Rotina Principal", "A-Cadastros", "B-Editar", "C-Relatórios/Listagens",
        "D-Outras Rotinas", "E-Window",    "F-Saída",  "G-Ajuda",
        "H-Segurança"};
};

TEST_F(QuickWindowsTest, OnlyTheFirstMenuOfTheRunAsksForTheWorkingRoom)
{
    // The menu brings up the stock room window by itself, so the room entry is found without a
    // click on the menu.
    h.start(shell::runMenuPrincipal);
    auto *room = h.find<QLineEdit>(QStringLiteral("?GLO:FilialAtual"));
    ASSERT_TRUE(room);
    EXPECT_EQ(room->text(), u"000");
    ASSERT_TRUE(h.find(QStringLiteral("?MenuDeAcesso")));
    EXPECT_FALSE(h.find(QStringLiteral("?MenuDeAcesso"))->isEnabled())
        << "the menu waits for the working stock room";
    ASSERT_TRUE(h.type(room, QStringLiteral("1")));
    ASSERT_TRUE(h.click(QStringLiteral("?OkButton")));
    ASSERT_TRUE(h.answer(win::Button::Yes));
    // The answer only starts the closing. The room is read once no open copy of the window is
    // left.
    ASSERT_TRUE(
        h.waitFor([] { return quickOpenCopies(QStringLiteral("Filial_a_Trabalhar")) == 0; }));
    EXPECT_EQ(ShellGlobals::filialAtual, 1);

    // The toolbar's button: no later copy asks again, even after the first has closed.
    ASSERT_TRUE(h.click(QStringLiteral("?CancelButton")));
    // Waits until the first copy has cleared its mark; while that is set, a new request would
    // bring the old copy forward instead of opening one.
    ASSERT_TRUE(h.waitFor([] { return ShellGlobals::threadMenuPrincipal == 0; }));
    ShellGlobals::menuPelaBarra = 1;
    h.start(shell::runMenuPrincipal);
    ASSERT_TRUE(h.find(QStringLiteral("?MenuDeAcesso")));
    ASSERT_TRUE(h.delivered()); // the window-opened event, where the first copy asks
    EXPECT_FALSE(h.find(QStringLiteral("?GLO:FilialAtual"), 0));
}

// "Vídeos aula" opens the address set in the program's settings; with none set it says
// which key to set and opens nothing: the program has no address of its own.
TEST_F(QuickWindowsTest, TheVideoLessonsOpenTheAddressOfTheSettingsOrSayWhichKeyToSet)
{
    QStringList opened;
    bool browser = true;
    // Takes the place of the real browser: it notes the address and reports success or failure as
    // `browser` says at the time of the call.
    shell::FrameCommands::setOpener([&](const QString &address) {
        opened << address;
        return browser;
    });
    // Opened as from the toolbar, so that the stock room window does not come up in front of the
    // menu.
    ShellGlobals::menuPelaBarra = 1;
    h.start(shell::runMenuPrincipal);
    ASSERT_TRUE(h.click(QStringLiteral("?YouTube")));
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().text,
              QStringLiteral("Nenhum endereço foi configurado para \"Vídeos aula\".|Informe-o na "
                             "chave \"Videos\" da seção [Comandos] do arquivo TREVOLANDIME.INI."));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    EXPECT_TRUE(opened.isEmpty());

    // Written while the menu is already open: the next click passes only if the settings are read
    // at the click and not when the window opens.
    writeFile(QStringLiteral("TREVOLANDIME.INI"),
              "[Comandos]\r\nVideos=https://videos.almoxarifado.com.br/aulas\r\n");
    ASSERT_TRUE(h.click(QStringLiteral("?YouTube")));
    ASSERT_TRUE(h.waitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://videos.almoxarifado.com.br/aulas")});
    EXPECT_FALSE(h.messageBox(0));

    // No program here opens addresses: said, with where that program is named.
    browser = false;
    ASSERT_TRUE(h.click(QStringLiteral("?YouTube")));
    box = h.messageBox();
    ASSERT_TRUE(box);
    const QString said = box->message().text;
    EXPECT_TRUE(said.startsWith(QStringLiteral(
        "O endereço https://videos.almoxarifado.com.br/aulas de \"Vídeos aula\" não foi aberto")))
        << qPrintable(said);
    EXPECT_TRUE(said.contains(QStringLiteral("BROWSER"))) << qPrintable(said);
    ASSERT_TRUE(h.answer(win::Button::Ok));
    // The opener refers to this test's local variables, so it must be replaced before they go out
    // of scope.
    shell::FrameCommands::setOpener({});
    h.closeAll();
}

TEST_F(QuickWindowsTest, ASecondRequestBringsTheOpenCopyForward)
{
    // With a frame open, the windows live in MDI sub windows that can be minimised and stacked,
    // which is what this test looks at.
    win::Frame frame;
    frame.open();
    ShellGlobals::menuPelaBarra = 1;
    h.start(shell::runMenuPrincipal);
    QWidget *menu = h.find(QStringLiteral("MenuPrincipal"));
    ASSERT_TRUE(menu);
    // Keeps the reminder from opening with the tree, so that the contexts counted below are not
    // joined by the reminder's.
    storeReminder(QStringLiteral("1"));
    ASSERT_TRUE(h.click(QStringLiteral("?MenuDeAcesso")));
    QWidget *tree = h.find(QStringLiteral("Acesso_rapido"));
    ASSERT_TRUE(tree);
    // Taken with the menu and the tree open. A repeated request runs on a context of its own for a
    // moment; the count coming back to this number shows that it ended without leaving a second
    // window.
    const int running = win::Contexts::running();

    auto *menuSub = static_cast<win::Window *>(menu)->subWindow();
    ASSERT_TRUE(menuSub);
    // Minimised so that bringing it forward has to restore it as well as raise it.
    menuSub->showMinimized();
    h.start(shell::runMenuPrincipal);
    ASSERT_TRUE(h.waitFor([&] { return win::Contexts::running() == running; }));
    EXPECT_EQ(quickOpenCopies(QStringLiteral("MenuPrincipal")), 1);
    const auto onTop = [&frame](QMdiSubWindow *sub) {
        // In stacking order the last sub window is the topmost one.
        return frame.mdiArea()->subWindowList(QMdiArea::StackingOrder).last() == sub;
    };
    EXPECT_TRUE(h.waitFor([&] { return onTop(menuSub) && !menuSub->isMinimized(); }));

    ASSERT_TRUE(h.click(h.findIn<QWidget>(menu, QStringLiteral("?MenuDeAcesso"))));
    ASSERT_TRUE(h.waitFor([&] { return win::Contexts::running() == running; }));
    EXPECT_EQ(quickOpenCopies(QStringLiteral("Acesso_rapido")), 1);
    EXPECT_TRUE(h.waitFor([&] { return onTop(static_cast<win::Window *>(tree)->subWindow()); }));

    // Once closed, the next request opens a copy again.
    ASSERT_TRUE(h.click(h.findIn<QWidget>(tree, QStringLiteral("?BMTClose:2"))));
    // The click only starts the closing; with the mark back at 0 the next request opens a new
    // copy.
    ASSERT_TRUE(h.waitFor([] { return ShellGlobals::threadAcessoRapido == 0; }));
    ASSERT_TRUE(h.click(h.findIn<QWidget>(menu, QStringLiteral("?MenuDeAcesso"))));
    EXPECT_TRUE(h.find(QStringLiteral("?RelTree")));
    // The frame is a local variable and goes before TearDown runs, so the windows in it are closed
    // here while it still exists.
    h.closeAll();
}

TEST_F(QuickWindowsTest, TheTreeOpensClosedAndItsKeysAndButtonsOpenAndCloseGroups)
{
    QTreeView *tree = openTree();
    ASSERT_TRUE(tree);
    auto *item = h.find<QLabel>(QStringLiteral("?MenuItem"));
    // The label follows the current row, so its text shows that the tree has been filled and the
    // root selected.
    ASSERT_TRUE(h.waitFor([&] { return item->text() == u"Rotina Principal"; }));
    EXPECT_EQ(quickShownGroups(tree), closedTree);
    EXPECT_EQ(tree->currentIndex(), quickIndexOf(tree, QStringLiteral("Rotina Principal")));

    ASSERT_TRUE(h.click(QStringLiteral("?BEXP")));
    EXPECT_EQ(quickShownGroups(tree).size(), 30);
    ASSERT_TRUE(h.click(QStringLiteral("?BCON")));
    EXPECT_EQ(quickShownGroups(tree), closedTree);

    tree->setFocus();
    // The keys act on the current row, which is why the group is made current before Ctrl+Right.
    tree->setCurrentIndex(quickIndexOf(tree, QStringLiteral("A-Cadastros")));
    EXPECT_EQ(item->text(), u"A-Cadastros");
    QTest::keyClick(tree, Qt::Key_Right, Qt::ControlModifier);
    const QStringList open = closedTree.mid(0, 2) +
                             QStringList{"0-Usuário", "1-Cadastros Básicos", "2-Móduto de Estoque",
                                         "3-EPI-Movimentação / Impressão"} +
                             closedTree.mid(2);
    EXPECT_EQ(quickShownGroups(tree), open);
    QTest::keyClick(tree, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(quickShownGroups(tree), closedTree);
}

// Ctrl+Right on "A-Cadastros" shows its four entries on the screen at once, Ctrl+Left
// closes it again: each press acts once and is drawn without the mouse moving, whether
// the key comes through the window system (a shortcut's way) or is handed on to the
// tree after keys that waited for their turn.
TEST_F(QuickWindowsTest, CtrlRightAndCtrlLeftAreDrawnAtOnceWhicheverWayTheKeyComes)
{
    QTreeView *tree = openTree();
    ASSERT_TRUE(tree);
    ASSERT_TRUE(h.waitFor([&] { return quickShownGroups(tree) == closedTree; }, 20000));
    tree->setFocus();
    tree->setCurrentIndex(quickIndexOf(tree, QStringLiteral("A-Cadastros")));
    // A key sent to the window goes to the widget with the focus, so the first of the two ways
    // below needs the tree to have it.
    ASSERT_TRUE(h.waitFor([&] { return tree->hasFocus(); }, 20000));
    // What the screen shows of the tree is what the tree draws now.
    const auto onScreen = [&] {
        QWidget *viewport = tree->viewport();
        const QPoint at = viewport->mapTo(viewport->window(), QPoint(0, 0));
        // Reads the pixels that are on the screen now, while the grab below has the widgets paint
        // themselves afresh. A view that changed its rows without repainting therefore makes the
        // two differ. Both are brought to one pixel format so that only the picture is compared.
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(viewport->window()->winId(), at.x(), at.y(),
                                              viewport->width(), viewport->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage drawn = viewport->window()
                                 ->grab(QRect(at, viewport->size()))
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        return shown == drawn;
    };
    // The two routes of a key: one enters at the native window and passes through Qt's shortcut
    // handling, the other hands press and release straight to the tree.
    const struct
    {
        const char *how;
        std::function<void(Qt::Key)> press;
    } ways[] = {{"through the window system",
                 [&](Qt::Key key) {
                     QTest::keyClick(tree->window()->windowHandle(), key, Qt::ControlModifier);
                 }},
                {"handed on to the tree", [&](Qt::Key key) {
                     QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
                     QApplication::sendEvent(tree, &press);
                     QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
                     QApplication::sendEvent(tree, &release);
                 }}};
    // Each round ends with the tree closed again, so a key that left something behind would upset
    // the next round.
    for (const auto &way : ways)
        for (int round = 1; round <= 5; ++round) {
            SCOPED_TRACE(way.how);
            SCOPED_TRACE(round);
            way.press(Qt::Key_Right);
            EXPECT_TRUE(h.waitFor(
                [&] {
                    // Nine closed rows and the four entries of "A-Cadastros" make 13. The drawing
                    // is checked in the same wait, because rows that are right in the model may
                    // not be painted yet.
                    return quickShownGroups(tree).size() == closedTree.size() + 4 && onScreen();
                },
                20000))
                << "Ctrl+Right: " << quickShownGroups(tree).size() << " rows";
            if (round == 1 && &way == &ways[0])
                if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty())
                    QGuiApplication::primaryScreen()->grabWindow(0).save(
                        QDir(dir).filePath(u"Acesso_rapido-ctrl-right.png"_qs));
            way.press(Qt::Key_Left);
            EXPECT_TRUE(h.waitFor(
                [&] { return quickShownGroups(tree) == closedTree && onScreen(); }, 20000))
                << "Ctrl+Left: " << quickShownGroups(tree).size() << " rows";
        }
}

// The right button selects the row under it and offers "E&xpand All" and "Co&ntract All".
TEST_F(QuickWindowsTest, TheRightButtonMenuSelectsTheRowAndOpensOrClosesEveryGroup)
{
    QTreeView *tree = openTree();
    ASSERT_TRUE(tree);
    ASSERT_TRUE(h.waitFor([&] { return quickShownGroups(tree) == closedTree; }));
    struct PopupCase
    {
        const char *choice;
        // The number of rows expected after the choice; 0 does not mean an empty tree but that it
        // must equal the closed one.
        int shown;
    };
    for (const PopupCase c : {PopupCase{"E&xpand All", 30}, PopupCase{"Co&ntract All", 0}}) {
        SCOPED_TRACE(c.choice);
        const QModelIndex row = quickIndexOf(tree, QStringLiteral("A-Cadastros"));
        const QPoint at = tree->visualRect(row).center();
        // Raises the view's signal directly, at a point over "A-Cadastros". In the first round the
        // root is still the current row, so the check below shows that the request moved the
        // selection.
        emit tree->customContextMenuRequested(at);
        QMenu *menu = nullptr;
        ASSERT_TRUE(h.waitFor([&] {
            // Reset on each try, so that a pointer from an earlier look is never kept. The popup
            // is a top-level widget and has to be visible to count.
            menu = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == u"?RelTreePopup" && w->isVisible())
                    menu = qobject_cast<QMenu *>(w);
            return menu != nullptr;
        }));
        EXPECT_EQ(tree->currentIndex(), row);
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << action->text();
        EXPECT_EQ(texts, (QStringList{"E&xpand All", "Co&ntract All"}));
        for (QAction *action : menu->actions())
            if (action->text() == QString::fromLatin1(c.choice))
                action->trigger();
        // Triggering an action from code does not close the popup, and one left open could be
        // taken for the next round's.
        menu->close();
        if (c.shown)
            EXPECT_TRUE(h.waitFor([&] { return quickShownGroups(tree).size() == c.shown; }));
        else
            EXPECT_TRUE(h.waitFor([&] { return quickShownGroups(tree) == closedTree; }));
    }
}

TEST_F(QuickWindowsTest, ADoubleClickStartsAProcedureOnANewContextAndAGroupNothing)
{
    QTreeView *tree = openTree();
    ASSERT_TRUE(tree);
    // The id of the context the tree's window runs on, to compare with the one the procedure is
    // started on.
    const int own =
        static_cast<win::Window *>(h.find(QStringLiteral("Acesso_rapido")))->context().id();
    tree->setFocus();
    tree->setCurrentIndex(quickIndexOf(tree, QStringLiteral("D-Outras Rotinas")));
    // Opens the group, since an entry inside a closed group has no place on the view for the mouse
    // to hit.
    QTest::keyClick(tree, Qt::Key_Right, Qt::ControlModifier);

    doubleClick(tree, quickIndexOf(tree, QStringLiteral("X-Estilos de Menu")));
    doubleClick(tree, quickIndexOf(tree, QStringLiteral("B-Editar")));
    // Lets the waiting events run first; without this the list would be empty merely because
    // nothing had been handled yet.
    ASSERT_TRUE(h.delivered());
    EXPECT_TRUE(startedOn.isEmpty());

    // The earlier double clicks must have left this group open, or the next one would have no row
    // to land on. It is checked again afterwards, as a start must not change the tree.
    ASSERT_TRUE(tree->isExpanded(quickIndexOf(tree, QStringLiteral("D-Outras Rotinas"))));
    doubleClick(tree, quickIndexOf(tree, QStringLiteral("1-Exclusão de Estoque")));
    ASSERT_TRUE(h.waitFor([&] { return startedOn.size() == 1; }));
    EXPECT_NE(startedOn.front(), own);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_TRUE(tree->isExpanded(quickIndexOf(tree, QStringLiteral("D-Outras Rotinas"))));
}

TEST_F(QuickWindowsTest, EntriesTheMenuRightsDoNotAllowAreGreyedAndStartNothing)
{
    // Replaces the login made in SetUp before the tree opens. The word has all bits but bit 10
    // set, which is -1025 as a signed number.
    loginWithMenuRights(static_cast<int32_t>(~(1u << 10))); // no "Outras Rotinas"
    QTreeView *tree = openTree();
    ASSERT_TRUE(tree);
    ASSERT_TRUE(h.click(QStringLiteral("?BEXP")));
    // Expanding all still shows the rows of the barred group, so the entry can be found and
    // double-clicked although it is greyed.
    const QModelIndex barred = quickIndexOf(tree, QStringLiteral("1-Exclusão de Estoque"));
    EXPECT_FALSE(barred.flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(quickIndexOf(tree, QStringLiteral("D-Outras Rotinas")).flags() &
                 Qt::ItemIsEnabled);
    // The "H-Segurança" group hangs on another bit, so its entries stay enabled.
    EXPECT_TRUE(quickIndexOf(tree, QStringLiteral("5-Auditoria")).flags() & Qt::ItemIsEnabled);
    doubleClick(tree, barred);
    ASSERT_TRUE(h.delivered());
    EXPECT_TRUE(startedOn.isEmpty());
}

// How the box stands when the window closes, and the text that must then be in the settings file.
struct ReminderCase
{
    bool ticked;
    const char *stored;
};

TEST_F(QuickWindowsTest, TheReminderStoresItsBoxAtEveryClose)
{
    const ReminderCase cases[] = {{true, "1"}, {false, "0"}};
    for (const ReminderCase &c : cases) {
        // For the ticked case the global starts at 0, the box shows unticked, the click ticks it
        // and "1" must be stored. Starting from the wanted state would prove nothing about the
        // click.
        ShellGlobals::lembrete = c.ticked ? 0 : 1; // the box starts the other way
        h.start(shell::runLembrete);
        auto *box = h.find<QCheckBox>(QStringLiteral("?GLO:lembrete"));
        ASSERT_TRUE(box);
        // Waits for the box to show the global's value, so that the click turns it from a known
        // state.
        ASSERT_TRUE(h.waitFor([&] { return box->isChecked() == !c.ticked; }));
        box->click();
        EXPECT_TRUE(h.waitFor([&] { return !drawsCloseBox(box); }));
        // Only "Saída" leaves.
        box->window()->close();
        ASSERT_TRUE(h.delivered()); // the close is asked about once it has returned
        ASSERT_TRUE(h.find(QStringLiteral("?Saida"), 0)) << c.stored;
        ASSERT_TRUE(h.click(QStringLiteral("?Saida")));
        // Written by the closing steps, once the window has gone.
        h.waitFor([&] { return storedReminder() == QString::fromLatin1(c.stored); });
        EXPECT_EQ(storedReminder(), QString::fromLatin1(c.stored));
        // The next round looks up its controls by name, so this window must be gone before another
        // one opens.
        ASSERT_TRUE(h.waitFor([] { return quickOpenCopies(QStringLiteral("Lembrete")) == 0; }));
    }
}

TEST_F(QuickWindowsTest, TheTreeBringsTheReminderUnlessItWasSwitchedOff)
{
    // A stored "1" is the switched-off state, the same value that the ticked box writes.
    storeReminder(QStringLiteral("1"));
    ASSERT_TRUE(openTree(true));
    ASSERT_TRUE(h.delivered()); // the reminder starts as the tree opens
    EXPECT_FALSE(h.find(QStringLiteral("?Saida"), 0));
    // The open tree has to go first: a second request would only bring it forward, and the start
    // of a new tree is what brings the reminder.
    ASSERT_TRUE(h.closeAll());

    storeReminder(QString());
    ASSERT_TRUE(openTree(true));
    EXPECT_TRUE(h.find(QStringLiteral("?Saida")));
}
