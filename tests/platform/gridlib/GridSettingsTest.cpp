/*
 * Checks that a grid's settings survive being saved to GRIDLIB.INI and loaded back. Each test
 * builds defaults holding a report name and a title, loads against them from an empty temporary
 * folder, changes the result, saves it and loads again with the same defaults. The defaults count
 * at each load, because their name selects the captions and their title fills in when none was
 * kept. Captions belong to one grid, while a setting such as the copies is shared by the grids
 * that use the folder.
 */
#include "platform/gridlib/GridSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using gridlib::GridSettings;

namespace {

// Slot 9 holds the title, the caption that differs from grid to grid. It is read as UTF-8 because
// the titles carry accents; the report names are plain Latin-1.
GridSettings gridSettingsDefaults(const char *report, const char *title)
{
    GridSettings defaults;
    defaults.reportName = QString::fromLatin1(report);
    defaults.caption(9) = QString::fromUtf8(title);
    return defaults;
}

// The grids' names are cut to 24 characters and still keep their captions apart; each
// grid falls back to its own title until it keeps one.
TEST(GridSettings, EachGridKeepsItsCaptionsUnderItsCutName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const GridSettings departmentDefaults =
        gridSettingsDefaults("RankingSaidasDepartamentoCT", "Ranking de Saídas por Departamento");
    const GridSettings consumerDefaults =
        gridSettingsDefaults("RankingSaidasConsumidorCT", "Ranking de Saídas por Consumidor");

    // Nothing is saved in the folder yet, so this load answers from the defaults, with the name
    // already cut from 27 characters to 24.
    GridSettings department = GridSettings::load(folder.path(), departmentDefaults);
    EXPECT_EQ(department.reportName, QStringLiteral("RankingSaidasDepartament"));
    EXPECT_EQ(department.caption(9), QStringLiteral("Ranking de Saídas por Departamento"));
    department.caption(9) = QStringLiteral("Saídas do Almoxarifado");
    department.caption(8) = QStringLiteral("Soma");
    department.caption(14) = QStringLiteral("-");
    department.caption(15) = QStringLiteral("poucos");
    department.copies = 3;
    ASSERT_TRUE(department.save(folder.path()));

    // Only the department grid has been saved, so the captions here must be the consumer's title
    // and the built-in ones, not "Soma" or "poucos".
    const GridSettings consumer = GridSettings::load(folder.path(), consumerDefaults);
    EXPECT_EQ(consumer.caption(9), QStringLiteral("Ranking de Saídas por Consumidor"));
    EXPECT_EQ(consumer.caption(8), QStringLiteral("Total"));
    EXPECT_EQ(consumer.caption(4), QStringLiteral("Total"));
    EXPECT_EQ(consumer.caption(14), QString());
    EXPECT_EQ(consumer.copies, 3); // the rest of the settings are the library's, shared

    const GridSettings again = GridSettings::load(folder.path(), departmentDefaults);
    // Slots 4, 5 and 12 were not changed above; they show that saving leaves untouched captions as
    // they were.
    for (const int slot : {4, 5, 8, 9, 12, 14, 15}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(again.caption(slot), department.caption(slot));
    }

    QFile ini(folder.filePath(QStringLiteral("GRIDLIB.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    // The section carries the cut name. The consumer grid was loaded but not saved, and loading
    // alone must not write a section for it.
    EXPECT_TRUE(text.contains(QStringLiteral("[RankingSaidasDepartament]"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("[RankingSaidasConsumidorC]"))) << qPrintable(text);
}

// A caption the user cleared stays clear: the grid's default does not come back.
TEST(GridSettings, AClearedCaptionStaysClear)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const GridSettings defaults = gridSettingsDefaults("RankingComprasCT", "Ranking de Compras");
    GridSettings settings = GridSettings::load(folder.path(), defaults);
    // Slot 9 would fall back to the grid's title and slot 4 to "Total", so both fallbacks are
    // tried. A kept empty caption must be told apart from one that was not kept; slot 8, left
    // alone, still reads "Total".
    settings.caption(9).clear();
    settings.caption(4).clear();
    ASSERT_TRUE(settings.save(folder.path()));
    const GridSettings loaded = GridSettings::load(folder.path(), defaults);
    EXPECT_EQ(loaded.caption(9), QString());
    EXPECT_EQ(loaded.caption(4), QString());
    EXPECT_EQ(loaded.caption(8), QStringLiteral("Total"));
}

// Captions keep the blanks the user typed around them, as the texts beside them do.
TEST(GridSettings, CaptionsKeepTheirBlanks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const GridSettings defaults = gridSettingsDefaults("RankingComprasCT", "Ranking de Compras");
    GridSettings settings = GridSettings::load(folder.path(), defaults);
    settings.caption(9) = QStringLiteral("   Compras do Mês   ");
    settings.caption(12) = QStringLiteral(" un");
    // A caption of blanks alone is the hardest case: trimmed on the way, it would come back empty.
    settings.caption(14) = QStringLiteral("  ");
    settings.belowMinText = QStringLiteral(" poucos ");
    ASSERT_TRUE(settings.save(folder.path()));
    const GridSettings loaded = GridSettings::load(folder.path(), defaults);
    for (const int slot : {9, 12, 14}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(loaded.caption(slot), settings.caption(slot));
    }
    EXPECT_EQ(loaded.belowMinText, settings.belowMinText);
}

} // namespace
