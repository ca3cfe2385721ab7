#include "shell/CloseCommand.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A window loses its close box once it shows (a movement form decides it then). It keeps
// the keyboard: keys typed next leave its entries as Tab moves on, so each is checked.
// Hidden and shown again for the new flags, it lost the keyboard, and Tab then moved its
// focus without the entry ever being left.
TEST(CloseCommandTest, AShownWindowKeepsTheKeyboardAndItsEntriesAreLeftByTab)
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus(Qt::OtherFocusReason);
    int left = 0;
    QObject::connect(first, &QLineEdit::editingFinished, [&left] { ++left; });

    shell::removeCloseCommand(&window);

    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowHandle()->flags() & Qt::WindowCloseButtonHint);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    QTest::keyClick(window.windowHandle(), Qt::Key_5);
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(first->text(), u"5");
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(left, 1);
}

} // namespace
