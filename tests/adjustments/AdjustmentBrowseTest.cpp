/*
 * Opens the adjustment list window over five stored adjustments and checks its order, its jump to
 * a typed digit, its refused delete and its picture. SetUp seeds the file before a test calls
 * open(), which hands back the panel only once its list has settled. The other helpers work on
 * that panel: rows() and highlightedRow() read its model as text, and type() sends keys to its
 * list. Expected rows therefore depend on the seeded adjustments, and a change to one of them
 * shifts the expectations of several tests.
 */
#include "AdjustmentsFixture.h"

#include "adjustments/AcertoBalanco.h"

#include "platform/rt/DayDate.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// The name the harness finds the browse window by.
const QString adjustmentBrowseName = QStringLiteral("AcertoBalanco");

} // namespace

class AdjustmentBrowseTest : public AdjustmentsFixture
{
protected:
    void SetUp() override
    {
        AdjustmentsFixture::SetUp();
        const int32_t day = rt::today();
        // The one product on file, which AdjustmentScreenshot types into the form; the adjustments
        // below use other codes, since the list needs no product behind them.
        addProduct({1, "P1", d("12"), d("12"), d("0"), d("1.00")});
        // Stored out of order: the list sorts them by room, code (either case), date.
        addAdjustment(1, 3, "B1", day, "E", "1");
        addAdjustment(2, 1, "b2", day, "E", "2");
        addAdjustment(3, 1, "A1", day, "S", "3");
        // B2 is a day older than the b2 above, so it is listed ahead of it: 4.00 comes before 2.00
        // among the rows of room 1.
        addAdjustment(4, 1, "B2", day - 1, "E", "4");
        addAdjustment(5, 4, "A1", day, "E", "5");
    }
    // Returns null when the window, its panel or its first rows do not arrive, so a test asserts
    // the result before using it.
    win::BrowsePanel *open()
    {
        harness.start([]() -> QCoro::Task<> { co_await adjustments::AcertoBalanco(); });
        QWidget *window = harness.find(adjustmentBrowseName);
        auto *panel = window ? window->findChild<win::BrowsePanel *>() : nullptr;
        // The panel can be found before its list has a tab, and tab() is negative until then.
        if (panel)
            harness.waitFor([&] { return panel->model().tab() >= 0; });
        return panel && harness.delivered() ? panel : nullptr;
    }
    // One "room/code/quantity" text for a row, in list order. Column 2 is left out, because the
    // day changes with the date of the run.
    static QStringList rows(win::BrowsePanel *panel)
    {
        QStringList list;
        for (int row = 0; row < panel->model().rowCount(); ++row)
            list << panel->model().textAt(row, 0).trimmed() + u'/' +
                        panel->model().textAt(row, 1).trimmed() + u'/' +
                        panel->model().textAt(row, 3).trimmed();
        return list;
    }
    // Room and code are enough to tell the five seeded rows apart, as B2 and b2 differ in case.
    static QString highlightedRow(win::BrowsePanel *panel)
    {
        const int row = panel->model().highlighted();
        return panel->model().textAt(row, 0).trimmed() + u'/' +
               panel->model().textAt(row, 1).trimmed();
    }
    void type(win::BrowsePanel *panel, const char *key)
    {
        panel->list()->setFocus();
        QTest::keyClicks(panel->list(), QString::fromLatin1(key));
        // A key that leaves the row where it was is read once its events have passed.
        harness.delivered();
    }
};

TEST_F(AdjustmentBrowseTest, ListsEveryRoomByRoomCodeAndDate)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->window()->windowTitle(), QStringLiteral("Pesquisa ACERTO DE BALANÇO"));
    EXPECT_EQ(rows(panel), (QStringList{"001/A1/3.00", "001/B2/4.00", "001/b2/2.00", "003/B1/1.00",
                                        "004/A1/5.00"}));
    EXPECT_FALSE(panel->findChild<QPushButton *>(QStringLiteral("?Select"))->isVisible());
    EXPECT_EQ(panel->popupText(), QStringLiteral("F2 Inclui|F4 Altera|F6 Exclui|-|&Clique Aqui"));
}

TEST_F(AdjustmentBrowseTest, TypedDigitGoesToThatRoomOrTheNext)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    struct RoomKeyCase
    {
        const char *key, *highlighted;
    };
    // The keys build on one another, since the panel is not reopened between cases: "2" is pressed
    // on 003/B1 and must stay there, and the second "1" moves on only because the first stopped at
    // 001/A1.
    const RoomKeyCase cases[] = {
        {"3", "003/B1"},                  // its first adjustment
        {"2", "003/B1"},                  // none in room 2: the next room
        {"1", "001/A1"}, {"1", "001/B2"}, // again: the next row of room 1
        {"x", "001/A1"},                  // not a digit: the first row
    };
    for (const RoomKeyCase &c : cases) {
        type(panel, c.key);
        EXPECT_TRUE(harness.waitFor([&] {
            return highlightedRow(panel) == QString::fromLatin1(c.highlighted);
        })) << c.key
            << " " << qPrintable(highlightedRow(panel));
    }
}

TEST_F(AdjustmentBrowseTest, DeleteEndsInTheRefusalAndTheRowStays)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    // Goes to the last row, 004/A1, so that the delete has a highlighted record to act on.
    panel->scroll(Qt::Key_End);
    harness.click(panel->findChild<QPushButton *>(QStringLiteral("?Delete")));
    ASSERT_TRUE(harness.waitFor(
        [&] { return recorder.captions().contains(QStringLiteral("Requisição Inválida")); }));
    // Lets the events after the refusal pass, so that a row removed late would still be noticed in
    // the list or in the file.
    ASSERT_TRUE(harness.delivered());
    EXPECT_EQ(rows(panel).size(), 5);
    EXPECT_EQ(adjustments().size(), 5);
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb adjustments_tests
// --gtest_filter=*AdjustmentScreenshot*
TEST_F(AdjustmentBrowseTest, AdjustmentScreenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    // Skips rather than fails, so that an ordinary run needs no picture folder.
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    harness.settle(300);
    EXPECT_TRUE(panel->window()->grab().save(dir + QStringLiteral("/AdjustmentBrowse.png")));
    harness.click(panel->findChild<QPushButton *>(QStringLiteral("?Insert")));
    ASSERT_TRUE(form());
    harness.settle(300); // the form is up before it takes what is typed
    retype(QStringLiteral("?ACE:CODIGOPRODUTO"), QStringLiteral("P1"));
    retype(QStringLiteral("?ACE:QUANTIDADE"), QStringLiteral("2"));
    harness.settle(300);
    // The form over the browse, as the frame shows them.
    const QPixmap browse = panel->window()->grab();
    const QPixmap over = form()->window()->grab();
    // The form is drawn 40 pixels in from the left and the top, so the picture must hold its size
    // plus 40: a browse 700 wide under a form 680 wide gives 720.
    QPixmap both(std::max(browse.width(), over.width() + 40),
                 std::max(browse.height(), over.height() + 40));
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, browse);
    painter.drawPixmap(40, 40, over);
    // The painter has to let go of the pixmap before it is saved.
    painter.end();
    EXPECT_TRUE(both.save(dir + QStringLiteral("/AdjustmentForm.png")));
}
