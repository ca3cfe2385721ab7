/*
 * Checks keyboard and button behaviour that the department and consumer windows share or differ
 * in, with two departments and one consumer as data. The browses are opened with request 4 as
 * lookups, which answer their caller through procedureAnswer, or with 0 as from the menu.
 */
#include "ConsumerFixture.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

namespace {

class LookupAndFormButtonsTest : public ConsumerFixture
{
protected:
    void SetUp() override
    {
        ConsumerFixture::SetUp();
        addTwoDepartmentsAndSilva();
    }
};

// Esc in the department and consumer lookups answers 2, as "&Saída" does there; opened
// from the menu, the browses stay.
TEST_F(LookupAndFormButtonsTest, EscClosesTheDepartmentAndConsumerLookupsWithTwo)
{
    // Each row pairs a window's registered name, used to tell when it has ended, with the fixture
    // call that opens it.
    const struct
    {
        const char *window;
        std::function<win::BrowsePanel *(int)> open;
    } browses[] = {
        {"PesquisaDepartamentos", [this](int request) { return openBrowse(request); }},
        {"PesquisaConsumidores", [this](int request) { return openConsumers(request); }},
    };
    for (const auto &b : browses) {
        SCOPED_TRACE(b.window);
        // Here -1 means no answer yet; without the reset, the 2 from the previous window would
        // satisfy the wait below.
        procedureAnswer = -1;
        win::BrowsePanel *panel = b.open(4);
        ASSERT_TRUE(panel);
        QTest::keyClick(panel->list(), Qt::Key_Escape);
        ASSERT_TRUE(harness.ended(QString::fromLatin1(b.window)));
        ASSERT_TRUE(harness.waitFor([&] { return procedureAnswer != -1; }));
        EXPECT_EQ(procedureAnswer, 2);

        procedureAnswer = -1;
        panel = b.open(0);
        ASSERT_TRUE(panel);
        QTest::keyClick(panel->list(), Qt::Key_Escape);
        // Nothing is expected to happen, so there is no change to wait for; the key press is let
        // through before the checks.
        ASSERT_TRUE(harness.delivered());
        EXPECT_EQ(procedureAnswer, -1);
        EXPECT_TRUE(panel->isVisible());
        // The menu browse is still open at this point and must go before the next window is tried.
        ASSERT_TRUE(harness.closeAll());
    }
}

// The department form's buttons carry the pattern's tips; the consumer form's none.
TEST_F(LookupAndFormButtonsTest, TheDepartmentFormHasButtonTipsAndTheConsumerFormNone)
{
    callForm(2, 10);
    win::FormPanel *department = formPanel();
    ASSERT_TRUE(department);
    const struct
    {
        const char *button, *tip;
    } tips[] = {{"?OK", "Grava e Fecha a Tela"},
                {"?Cancel", "Cancela Esta Operação"},
                {"?Help", "Ajuda desta Tela"}};
    for (const auto &t : tips)
        EXPECT_EQ(department->findChild<QPushButton *>(QString::fromLatin1(t.button))->toolTip(),
                  QString::fromUtf8(t.tip));
    // The department form is cancelled and has ended before F4 asks for the consumer form.
    ASSERT_TRUE(harness.click(department->findChild<QPushButton *>(QStringLiteral("?Cancel"))));
    ASSERT_TRUE(formEnded());

    win::FormPanel *consumer = formByKey(Qt::Key_F4);
    ASSERT_TRUE(consumer);
    // The table is reused only for its button names; an absent tip reads as an empty string.
    for (const auto &t : tips)
        EXPECT_TRUE(
            consumer->findChild<QPushButton *>(QString::fromLatin1(t.button))->toolTip().isEmpty())
            << t.button;
}

} // namespace
