#pragma once

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>

// What a control says of itself: its tip, and the status bar's text while it has the
// keyboard ("": none).
struct ControlTexts
{
    const char *control;
    const char *tip;
    const char *status;
};

// Each control, found by name under `window`, carries exactly its texts.
inline void expectControlTexts(const QWidget *window, std::initializer_list<ControlTexts> cases)
{
    for (const ControlTexts &c : cases) {
        const auto *control = window->findChild<QWidget *>(QString::fromLatin1(c.control));
        ASSERT_TRUE(control) << c.control;
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(c.tip)) << c.control;
        EXPECT_EQ(control->statusTip(), QString::fromUtf8(c.status)) << c.control;
    }
}
