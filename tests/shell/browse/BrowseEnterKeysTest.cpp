#include "DemoFixture.h"
#include "DemoPair.h"

#include "platform/win/MessageBox.h"
#include "shell/ShellGlobals.h"
#include "shell/browse/StandardBrowse.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

namespace {

// The demo browse as a movement browse declares it: Enter as Tab moves on from its list.
const win::BrowseDeclaration &movingManufacturers()
{
    static const win::BrowseDeclaration d = [] {
        win::BrowseDeclaration d = demo::manufacturers();
        d.procedure = QStringLiteral("PesquisaDemoMovimentos");
        d.enterMovesOn = true;
        return d;
    }();
    return d;
}

enum class Outcome
{
    Form,     // the insert form opened
    Confirm,  // the delete's confirmation is asked
    Selected, // the highlighted record chosen, the browse closed with 1
    NextControl,
    Nothing,
};

struct EnterKeyCase
{
    bool moving; // the movement browses' pattern
    int enterTab;
    Qt::Key key;
    Outcome outcome;
};

class BrowseEnterKeysTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        addManufacturers(3);
    }
    void TearDown() override
    {
        shell::ShellGlobals::enterTab = 0;
        DemoFixture::TearDown();
    }
    // A lookup (request 4: Select is the default button) of either pattern.
    win::BrowsePanel *openLookup(bool moving)
    {
        answer = WindowHarness::unanswered;
        browseContext = &harness.start([this, moving]() -> QCoro::Task<> {
            rt::Context::current().solicitacao = 4;
            if (moving)
                co_await shell::runBrowse(movingManufacturers());
            else
                co_await demo::PesquisaDemoFabricantes();
            answer = rt::Context::current().resposta;
        });
        win::BrowsePanel *panel =
            browsePanel(moving ? movingManufacturers().procedure : demo::manufacturers().procedure);
        if (panel && !harness.waitFor([&] {
                return panel->model().rowCount() == 3 && panel->list()->hasFocus();
            }))
            return nullptr;
        return panel;
    }
    int answer = WindowHarness::unanswered;
};

} // namespace

// With Enter as Tab, Insert and Delete do nothing on a browse's list; Enter there presses
// the default button in the plain browses and moves on in the movement browses.
TEST_F(BrowseEnterKeysTest, InsertDeleteAndEnterOnTheListFollowTheOptionAndThePattern)
{
    const EnterKeyCase cases[] = {
        {false, 0, Qt::Key_Insert, Outcome::Form},
        {false, 0, Qt::Key_Delete, Outcome::Confirm},
        {false, 0, Qt::Key_Return, Outcome::Selected},
        {false, 1, Qt::Key_Insert, Outcome::Nothing},
        {false, 1, Qt::Key_Delete, Outcome::Nothing},
        {false, 1, Qt::Key_Return, Outcome::Selected},
        {true, 0, Qt::Key_Insert, Outcome::Form},
        {true, 0, Qt::Key_Delete, Outcome::Confirm},
        {true, 0, Qt::Key_Return, Outcome::Selected},
        {true, 1, Qt::Key_Insert, Outcome::Nothing},
        {true, 1, Qt::Key_Delete, Outcome::Nothing},
        {true, 1, Qt::Key_Return, Outcome::NextControl},
    };
    for (const EnterKeyCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.moving ? "movement" : "plain") << " browse, EnterTab=" << c.enterTab
                     << ", key " << QTest::toString(QKeySequence(c.key)));
        shell::ShellGlobals::enterTab = uint8_t(c.enterTab);
        win::BrowsePanel *browse = openLookup(c.moving);
        ASSERT_NE(browse, nullptr);
        QTableView *list = browse->list();
        QTest::keyClick(list, c.key);
        switch (c.outcome) {
        case Outcome::Form:
            ASSERT_NE(formPanel(), nullptr);
            EXPECT_EQ(formPanel()->request(), 1);
            ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
            ASSERT_TRUE(formClosed());
            break;
        case Outcome::Confirm:
            ASSERT_NE(harness.messageBox(*browseContext), nullptr);
            ASSERT_TRUE(harness.answer(*browseContext, win::Button::Cancel));
            ASSERT_TRUE(harness.ended(formName));
            break;
        case Outcome::Selected:
            ASSERT_TRUE(harness.ended(*browseContext));
            EXPECT_EQ(answer, 1);
            continue;
        case Outcome::NextControl:
            // The browse stays open, its focus on a control after the list.
            EXPECT_TRUE(harness.waitFor([&] {
                QWidget *focus = browse->window()->focusWidget();
                return focus && focus != list;
            }));
            ASSERT_TRUE(harness.delivered());
            EXPECT_EQ(answer, WindowHarness::unanswered);
            break;
        case Outcome::Nothing:
            ASSERT_TRUE(harness.delivered());
            EXPECT_EQ(harness.find(formName, 0), nullptr);
            EXPECT_EQ(harness.messageBox(*browseContext, 0), nullptr);
            EXPECT_TRUE(list->hasFocus());
            break;
        }
        EXPECT_EQ(manufacturers().size(), 3); // nothing deleted
        ASSERT_TRUE(
            harness.click(browse->window()->findChild<QWidget *>(QStringLiteral("?Close"))));
        ASSERT_TRUE(harness.ended(*browseContext));
        EXPECT_EQ(answer, 2);
    }
}
