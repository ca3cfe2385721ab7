/*
 * Opens the consumer browse over four consumers and works it as a clerk would, through the sort
 * tabs, the locator entries, the letter strip, the filter button and the function keys. Most
 * effects reach the panel's model through the event loop, so a test acts, waits for the model or
 * the focus to change and then compares. The same four records give two orders, by name on the
 * first tab and by department and code on the second, and many expectations rest on that
 * difference. Rights and tags are set before the panel opens.
 */
#include "ConsumerFixture.h"

#include "data/files/HISTORIC.h"
#include "qbe/TagSetStore.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace {

// Compared with the background brush that the model returns for a row.
const QColor consumerStripe(255, 255, 0);

} // namespace

// Adds three consumers to the base data, giving SILVA (10, 1), MOURA (20, 3), COSTA (20, 5) and
// BRAGA (30, 2). By name the order is exactly the reverse, so a list sorted by the wrong key is
// noticed at once.
class ConsumerBrowseTest : public ConsumerFixture
{
protected:
    void SetUp() override
    {
        ConsumerFixture::SetUp();
        addTwoDepartmentsAndSilva();
        addConsumer(20, 3, QStringLiteral("MOURA"));
        addConsumer(20, 5, QStringLiteral("COSTA"));
        addConsumer(30, 2, QStringLiteral("BRAGA")); // its department is gone
    }
    static QString highlighted(win::BrowsePanel *panel)
    {
        // Column 3 holds the name, trimmed because the text may carry trailing blanks.
        return panel->model().textAt(panel->model().highlighted(), 3).trimmed();
    }
    static QTabBar *sortTabs(win::BrowsePanel *panel)
    {
        return panel->findChild<QTabBar *>(QStringLiteral("?CurrentTab"));
    }
};

TEST_F(ConsumerBrowseTest, RowsShowTheDepartmentNameBlankWhenItIsGoneAndOddRowsStriped)
{
    win::BrowsePanel *panel = openConsumers();
    ASSERT_TRUE(panel);
    sortTabs(panel)->setCurrentIndex(0);
    // The result of the wait is dropped on purpose: if it runs out, the comparison below fails and
    // shows the names actually listed.
    harness.waitFor([&] {
        return shownNames(panel) == QStringList{"BRAGA", "COSTA", "MOURA", "SILVA"};
    });
    ASSERT_EQ(shownNames(panel), (QStringList{"BRAGA", "COSTA", "MOURA", "SILVA"}));
    // Each row is joined as department, department name and code. "030//002" is BRAGA, with
    // nothing between the slashes because department 30 has no record.
    QStringList rows;
    for (int row = 0; row < panel->model().rowCount(); ++row)
        rows << panel->model().textAt(row, 0) + u'/' + panel->model().textAt(row, 1).trimmed() +
                    u'/' + panel->model().textAt(row, 2);
    EXPECT_EQ(rows, (QStringList{"030//002", "020/COMPRAS/005", "020/COMPRAS/003",
                                 "010/ALMOXARIFADO/001"}));
    for (int row = 0; row < panel->model().rowCount(); ++row) {
        if (row == panel->model().highlighted())
            continue; // the highlight keeps the selected colours
        const QVariant brush =
            panel->model().data(panel->model().index(row, 3), Qt::BackgroundRole);
        // A row without a brush counts as not yellow. Rows are numbered from 0 here, so the
        // striped ones are 0 and 2, the first and third on the screen.
        const bool yellow = brush.isValid() && brush.value<QBrush>().color() == consumerStripe;
        EXPECT_EQ(yellow, row % 2 == 0) << row;
    }
    // The job of the highlighted consumer beside the list.
    panel->list()->setCurrentIndex(panel->model().index(3, 0));
    // Row 3 is SILVA in name order. The job entry is filled after the highlight moves, so its text
    // is waited for and then compared.
    harness.waitFor([&] {
        return harness.findIn<QLineEdit>(panel, QStringLiteral("?HIS:CARGO"))->text().trimmed() ==
               u"SOLDADOR";
    });
    EXPECT_EQ(harness.findIn<QLineEdit>(panel, QStringLiteral("?HIS:CARGO"))->text().trimmed(),
              QStringLiteral("SOLDADOR"));
}

// Tab 2: a key typed on the list starts the department; the code, once accepted,
// locates; the department alone does not; a letter of the strip goes to the top.
TEST_F(ConsumerBrowseTest, DepartmentAndCodeEntriesLocateOnTabTwo)
{
    win::BrowsePanel *panel = openConsumers();
    ASSERT_TRUE(panel);
    sortTabs(panel)->setCurrentIndex(1);
    // The entries and the highlight are used after the model has changed its order, not just after
    // the tab has been clicked.
    ASSERT_TRUE(harness.waitFor([&] { return panel->model().tab() == 1; }));
    auto *department = harness.findIn<QLineEdit>(panel, QStringLiteral("?LOC:GRUPOHISTORICO"));
    auto *code = harness.findIn<QLineEdit>(panel, QStringLiteral("?LOC:CODIGOHISTORICO"));
    ASSERT_TRUE(department && code);
    panel->list()->setFocus();
    // Taken before any key is typed, to show later that the department alone leaves the highlight
    // where it was.
    const QString before = highlighted(panel);
    // Both digits are sent to the list, yet both must arrive in the department entry, which also
    // takes the focus.
    QTest::keyClicks(panel->list(), QStringLiteral("20"));
    EXPECT_TRUE(department->hasFocus());
    EXPECT_EQ(department->text(), QStringLiteral("20"));
    QTest::keyClick(department, Qt::Key_Tab);
    // The focus reaches the code after the department has been taken.
    ASSERT_TRUE(harness.waitFor([&] { return code->hasFocus(); }));
    EXPECT_EQ(highlighted(panel), before); // the department alone locates nothing
    code->setFocus();
    // No consumer has the code (20, 4), so the locator goes on to the next one in order, COSTA at
    // (20, 5); MOURA at (20, 3) lies before it.
    QTest::keyClicks(code, QStringLiteral("4"));
    QTest::keyClick(code, Qt::Key_Return);
    ASSERT_TRUE(harness.waitFor([&] { return highlighted(panel) == "COSTA"; })); // (20, 5)
    EXPECT_TRUE(panel->list()->hasFocus());

    // The strip counts from A, so M is index 12. This tab is not sorted by name, so the letter
    // leads to the first row, SILVA, and not to MOURA.
    panel->letters()->setCurrentIndex('M' - 'A');
    ASSERT_TRUE(harness.waitFor([&] { return highlighted(panel) == "SILVA"; })); // (10, 1)
}

TEST_F(ConsumerBrowseTest, FilterShowsOnlyTheConsumersTaggedForThisFile)
{
    auto &tags = qbe::TagSetStore::instance();
    // Tags are kept by set number and file name, with the record's pointer as the value. Both must
    // match for a row to pass the filter.
    tags.tag(1, QStringLiteral("HISTORIC"), consumerPointer(20, 3));
    tags.tag(1, QStringLiteral("HISTORIC"), consumerPointer(30, 2));
    // Another file's search tagged the pointer of SILVA.
    tags.tag(1, QStringLiteral("CLIENTES"), consumerPointer(10, 1));
    win::BrowsePanel *panel = openConsumers();
    ASSERT_TRUE(panel);
    QPushButton *filter = panel->filterButton();
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->text(), QStringLiteral("&Filtrados"));
    harness.click(filter);
    ASSERT_TRUE(harness.waitFor([&] { return panel->filtered(); }));
    EXPECT_EQ(filter->text(), QStringLiteral("&Todos"));
    EXPECT_EQ(shownNames(panel), (QStringList{"BRAGA", "MOURA"}));

    // Only the other file's tag left: the filtered list is empty.
    tags.clearSet(1, QStringLiteral("HISTORIC"));
    // Clearing the tags does not by itself change the rows on show; the panel has to read them
    // again.
    panel->refresh();
    ASSERT_TRUE(harness.waitFor([&] { return panel->model().rowCount() == 0; }));
    // With no row to act on, change, delete, select and copy carry the ~ mark, while insert stays
    // without it.
    EXPECT_EQ(panel->popupText(),
              QStringLiteral("F2 Inclui|~F4 Altera|~F6 Exclui|-|~F5 Este|~Copia|-|&Clique Aqui"));
    // The second click drops the filter, so all four consumers return although this file's tag set
    // is now empty.
    harness.click(filter);
    ASSERT_TRUE(harness.waitFor([&] { return panel->model().rowCount() == 4; }));
    EXPECT_EQ(filter->text(), QStringLiteral("&Filtrados"));
}

TEST_F(ConsumerBrowseTest, RightsGateEveryButtonAndTheMenuFollowsThem)
{
    struct ConsumerRightsCase
    {
        int rights;
        bool insert, change, remove, close, help;
    };
    // The two partial sums share out the five buttons: 19 enables insert and close, 45 enables the
    // other three. A button that followed a right from the opposite group would fail in both.
    const ConsumerRightsCase cases[] = {
        {allConsumerRights, true, true, true, true, true},
        {1 | 2 | 16, true, false, false, true, false},
        {1 | 4 | 8 | 32, false, true, true, false, true},
    };
    for (const ConsumerRightsCase &c : cases) {
        SCOPED_TRACE(c.rights);
        // Granted before the panel opens, and on each pass anew, so that the panel starts with the
        // rights of its own case.
        grantConsumers(c.rights);
        win::BrowsePanel *panel = openConsumers();
        ASSERT_TRUE(panel);
        const auto enabled = [&](const char *name) {
            return panel->findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled();
        };
        EXPECT_EQ(enabled("?Insert"), c.insert);
        EXPECT_EQ(enabled("?Change"), c.change);
        EXPECT_EQ(enabled("?Delete"), c.remove);
        EXPECT_EQ(enabled("?Close"), c.close);
        EXPECT_EQ(enabled("?Help"), c.help);
        QTest::keyClick(panel->list(), Qt::Key_F4);
        // A form that should open gets the full timeout. One that should not open gets a short
        // wait of 300, since its absence can be shown only by letting time pass.
        EXPECT_EQ(bool(consumerForm(c.change ? WindowHarness::timeout : 300)), c.change);
        // Asks without waiting whether a form is there and cancels it, so that the browse can be
        // closed.
        if (win::FormPanel *form = consumerForm(0)) {
            harness.click(form->findChild<QPushButton *>(QStringLiteral("?Cancel")));
            ASSERT_TRUE(consumerFormClosed());
        }
        panel->window()->close();
        // The procedure must have ended before the next pass opens it with other rights.
        ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaConsumidores")));
    }
}

TEST_F(ConsumerBrowseTest, LookupAnswersTheChosenConsumerAndSaidaAnswersTwo)
{
    win::BrowsePanel *panel = openConsumers(4);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->findChild<QPushButton *>(QStringLiteral("?Select"))->text(),
              QStringLiteral("F5 Este"));
    sortTabs(panel)->setCurrentIndex(0);
    ASSERT_TRUE(harness.waitFor([&] { return panel->model().tab() == 0; }));
    // Row 2 in name order, after BRAGA and COSTA, which is why the first tab is selected
    // beforehand.
    panel->list()->setCurrentIndex(panel->model().index(2, 0)); // MOURA
    // F5 answers with the highlighted row, so the highlight must have arrived before the key is
    // sent.
    ASSERT_TRUE(harness.waitFor([&] { return highlighted(panel) == "MOURA"; }));
    QTest::keyClick(panel->list(), Qt::Key_F5);
    ASSERT_TRUE(harness.waitFor([&] { return procedureAnswer != -1; }));
    EXPECT_EQ(procedureAnswer, 1);
    EXPECT_EQ(chosenConsumer, QStringLiteral("MOURA"));

    // Set back to -1, or the wait below would end at once on the 1 left by the first lookup.
    procedureAnswer = -1;
    panel = openConsumers(4);
    ASSERT_TRUE(panel);
    harness.click(panel->findChild<QPushButton *>(QStringLiteral("?Close")));
    ASSERT_TRUE(harness.waitFor([&] { return procedureAnswer != -1; }));
    EXPECT_EQ(procedureAnswer, 2);
}
