#pragma once

#include "WindowHarness.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// A filled date entry clicked, Home pressed (the caret placed, nothing selected) and a whole
// date typed before the one it shows: nothing typed is cut, and Tab refuses the text that
// reads as no one date with the entry's value shown again and the keyboard kept there.
inline void expectHomeAndADateRefusedWhole(WindowHarness &h, QLineEdit *entry, const QString &typed)
{
    ASSERT_TRUE(entry);
    entry->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(entry->window()));
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(entry->width() / 2, entry->height() / 2));
    ASSERT_TRUE(h.waitFor([&] { return entry->hasFocus(); }));
    const QString shown = entry->text();
    ASSERT_FALSE(shown.trimmed().isEmpty());
    QTest::keyClick(entry, Qt::Key_Home);
    QTest::keyClicks(entry, typed);
    EXPECT_EQ(entry->text(), typed + shown);
    QTest::keyClick(entry, Qt::Key_Tab);
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(entry->text(), shown);
    EXPECT_TRUE(entry->hasFocus());
}
