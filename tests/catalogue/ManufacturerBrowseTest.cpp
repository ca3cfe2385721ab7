/*
 * Exercises the manufacturer browse: stepping by letter in name order, the thumb and the code
 * entry in code order, and the search form. Each test adds its manufacturers before opening the
 * panel, then compares the highlighted or listed rows. List movements may complete after the event
 * that caused them, so several checks wait for the expected row first.
 */
#include "CatalogueFixture.h"

#include "catalogue/PesquisaFabricantes.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace {

const QString manufacturerBrowseName = QStringLiteral("PesquisaFabricantes");

class ManufacturerBrowseTest : public CatalogueFixture
{
protected:
    win::BrowsePanel *open(int request = 0)
    {
        return openBrowse(catalogue::PesquisaFabricantes, manufacturerBrowseName, request);
    }
};

TEST_F(ManufacturerBrowseTest, ALetterStepsThroughTheNamesOfBothCasesAndWraps)
{
    // Sorted without regard to case, mabe comes before MARTINS; a plain character order would put
    // the capitals first. All share code 1, so the names alone tell them apart.
    for (const char *name : {"Acme", "mabe", "MARTINS", "Metalúrgica", "Nortec", "zeta"})
        addManufacturer(1, QString::fromUtf8(name));
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    // Three names begin with m, so the fourth keystroke returns to the first of them.
    const char *expected[] = {"mabe", "MARTINS", "Metalúrgica", "mabe", "MARTINS"};
    for (const char *name : expected) {
        typeOnList(panel, QStringLiteral("m"));
        EXPECT_EQ(highlighted(panel), QString::fromUtf8(name));
    }
    typeOnList(panel, QStringLiteral("Z"));
    EXPECT_EQ(highlighted(panel), QStringLiteral("zeta"));
    // The detail panel follows the highlighted manufacturer.
    auto *city = harness.find<QLineEdit>(QStringLiteral("?FAB:CIDADER"));
    ASSERT_TRUE(city);
    EXPECT_EQ(city->text().trimmed(), QStringLiteral("CIDADE zeta"));
}

TEST_F(ManufacturerBrowseTest, TheCodeOrderListsEqualCodesTogetherAndItsThumbStepsOverCodes)
{
    // Codes 10 to 1000: step p is 10 * p.
    for (quint32 code : {1000u, 10u, 500u, 20u, 990u, 500u})
        addManufacturer(code, QStringLiteral("FAB %1").arg(code));
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    selectOrder(panel, 1);
    EXPECT_EQ(shown(panel, 0).join(u','),
              QStringLiteral("000010,000020,000500,000500,000990,001000"));
    // A position between two codes goes to the next higher one: 51 stands for 510 and lands on
    // 990, 3 stands for 30 and lands on 500. The positions go up and down, so each drag has to
    // move the highlight.
    const std::pair<int, const char *> drags[] = {{50, "000500"}, {51, "000990"},  {2, "000020"},
                                                  {3, "000500"},  {100, "001000"}, {1, "000010"}};
    for (const auto &[position, code] : drags) {
        QScrollBar *bar = panel->thumb();
        // Pressing, moving and releasing the slider reproduces a drag with the mouse; setting the
        // value alone would leave out the release.
        bar->setSliderDown(true);
        bar->setSliderPosition(position);
        bar->setSliderDown(false);
        harness.waitFor([&] { return highlighted(panel, 0) == QLatin1String(code); });
        EXPECT_EQ(highlighted(panel, 0), QString::fromLatin1(code)) << position;
    }
}

TEST_F(ManufacturerBrowseTest, TheCodeEntryLocatesOnANonZeroCodeAndALetterGoesToTheTop)
{
    for (quint32 code : {5u, 40u, 41u, 300u})
        addManufacturer(code, QStringLiteral("FAB %1").arg(code));
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    selectOrder(panel, 1);
    // 41 has the neighbour 40 directly before it and 300 after it, so stopping one row off would
    // show.
    typeOnList(panel, QStringLiteral("41"));
    QLineEdit *entry = panel->locatorEntry();
    ASSERT_TRUE(entry);
    QTest::keyClick(entry, Qt::Key_Return);
    harness.waitFor([&] { return highlighted(panel, 0) == u"000041"; });
    EXPECT_EQ(highlighted(panel, 0), QStringLiteral("000041"));
    typeOnList(panel, QStringLiteral("0"));
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(highlighted(panel, 0), QStringLiteral("000041")); // 0 does not move the list
    // The tab index counts from A, which makes K number 10. No code begins with a letter, so the
    // list goes to its first row, 000005, and the entry keeps the letter.
    panel->letters()->setCurrentIndex('K' - 'A');
    harness.waitFor([&] { return highlighted(panel, 0) == u"000005" && entry->text() == u"K"; });
    EXPECT_EQ(highlighted(panel, 0), QStringLiteral("000005"));
    EXPECT_EQ(entry->text(), QStringLiteral("K"));
}

TEST_F(ManufacturerBrowseTest, TheSearchButtonOpensTheFormForCriteriaAndTheListComesBack)
{
    addManufacturer(4, QStringLiteral("ACME"));
    addManufacturer(8, QStringLiteral("BETA"));
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(harness.click(QStringLiteral("?QBE")));
    QWidget *search = harness.find(QStringLiteral("CadastraFabricantes"));
    ASSERT_TRUE(search);
    EXPECT_EQ(search->windowTitle(), QStringLiteral("Entre Critério de Pesquisa"));
    EXPECT_TRUE(panel->busy());
    ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
    // The panel is busy while the search form is open, so the list is read only after that has
    // ended. Cancelling must leave both manufacturers listed and no filter set.
    ASSERT_TRUE(harness.waitFor([&] { return !panel->busy(); }));
    EXPECT_EQ(shown(panel, 1).join(u','), QStringLiteral("ACME,BETA"));
    EXPECT_FALSE(panel->filtered());
}

} // namespace
