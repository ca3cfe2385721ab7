#pragma once

#include "WindowHarness.h"

#include "platform/win/browse/BrowsePanel.h"

#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// The lookup `lookup` opened by the "..." `button`, its list moved by `keys` as the clerk
// presses them, its row taken by "Seleciona"; the lookup's picture saved to `shot` when
// given.
inline void pickInLookup(WindowHarness &h, const QString &button, const QString &lookup,
                         std::initializer_list<Qt::Key> keys, const QString &shot = {})
{
    ASSERT_TRUE(h.click(button));
    QWidget *window = nullptr;
    ASSERT_TRUE(h.waitFor([&] { return (window = h.find(lookup, 50)) != nullptr; }))
        << lookup.toStdString();
    auto *panel = window->findChild<win::BrowsePanel *>();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(h.waitFor([&] { return panel->model().tab() >= 0; }));
    for (Qt::Key key : keys)
        QTest::keyClick(panel->list(), key);
    ASSERT_TRUE(h.delivered());
    if (!shot.isEmpty())
        EXPECT_TRUE(window->window()->grab().save(shot));
    ASSERT_TRUE(h.click(QStringLiteral("?Select")));
    ASSERT_TRUE(h.waitFor([&] { return WindowHarness::gone(lookup); }));
}
