/*
 * Saves pictures of the quick-access windows to a folder named in the environment, and is skipped
 * when none is given. It takes the stock room window and the menu first, closes them, then takes
 * the tree with one group open and the reminder beside it.
 */
#include "QuickFixture.h"

#include "shell/quick/MenuPrincipal.h"

#include <QDir>
#include <QTest>
#include <QTreeView>

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb shell_tests --gtest_filter=*Screenshot*
using QuickScreenshot = QuickFixture;

TEST_F(QuickScreenshot, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    addRoom(1, QStringLiteral("MATRIZ"));
    const auto save = [&dir](QWidget *window, const char *file) {
        EXPECT_TRUE(window->grab().save(QDir(dir).filePath(QString::fromLatin1(file))));
    };
    h.start(shell::runMenuPrincipal);
    QWidget *room = h.find(QStringLiteral("Filial_a_Trabalhar"));
    ASSERT_TRUE(room);
    h.settle(300);
    save(room, "Filial_a_Trabalhar.png");
    save(h.find(QStringLiteral("MenuPrincipal")), "MenuPrincipal.png");
    ASSERT_TRUE(h.closeAll());

    // The reminder is left on because it is one of the windows to save.
    QTreeView *tree = openTree(true);
    ASSERT_TRUE(tree);
    tree->setFocus();
    // Row 3 under the root is the fourth group, "D-Outras Rotinas"; Ctrl+Right then opens it.
    tree->setCurrentIndex(tree->model()->index(3, 0, tree->model()->index(0, 0)));
    QTest::keyClick(tree, Qt::Key_Right, Qt::ControlModifier);
    h.settle(300);
    save(tree->window(), "Acesso_rapido.png");
    save(h.find(QStringLiteral("Lembrete")), "Lembrete.png");
}
