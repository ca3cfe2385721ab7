#include "platform/gridlib/GridLibrary.h"

#include "WindowHarness.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Settings that cannot be kept (the settings file's place is taken by a folder, as a
// locked or full disk would refuse it) still serve the run, and the user is told.
TEST(GridSettingsSave, UnwritableSettingsFileWarnsAndTheRunKeepsTheChoices)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("GRIDLIB.INI")));
    WindowHarness h;
    gridlib::setSettingsDialog([](gridlib::GridSettings &chosen) -> QCoro::Task<bool> {
        chosen.copies = 3;
        co_return true;
    });
    gridlib::GridSettings settings;
    settings.reportName = QStringLiteral("RankingComprasCT");
    auto asked = std::make_shared<std::optional<bool>>();
    win::Contexts::start([&settings, folder = folder.path(), asked]() -> QCoro::Task<> {
        *asked = co_await gridlib::Ask_RptSettings(settings, folder);
    });
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(
        h.findIn<QLabel>(box, QStringLiteral("Text"))
            ->text()
            .startsWith(QStringLiteral("Não foi possível gravar as configurações da grade")));
    EXPECT_TRUE(h.press(box, 1));
    ASSERT_TRUE(h.waitFor([&] { return asked->has_value(); }));
    EXPECT_TRUE(**asked);
    EXPECT_EQ(settings.copies, 3);
    gridlib::setSettingsDialog({});
}

} // namespace
