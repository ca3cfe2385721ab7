#include "ConsumerFixture.h"

#include "data/files/HISTORIC.h"
#include "qbe/TagSetStore.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

int taggedConsumers()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    int tagged = 0;
    if (!data::HISTORIC.open())
        return -1;
    data::HISTORIC.setRecordOrder();
    while (data::HISTORIC.next())
        tagged += qbe::TagSetStore::instance().isTagged(1, QStringLiteral("HISTORIC"),
                                                        data::HISTORIC.pointer());
    data::HISTORIC.close();
    return tagged;
}

} // namespace

class ConsumerSearchTest : public ConsumerFixture
{
protected:
    void SetUp() override
    {
        ConsumerFixture::SetUp();
        addDepartment(10, QStringLiteral("ALMOXARIFADO"));
        addConsumer(10, 1, QStringLiteral("SILVA"));
        addConsumer(10, 2, QStringLiteral("SOUZA"));
        addConsumer(10, 3, QStringLiteral("SILVEIRA"));
        addConsumer(10, 4, QStringLiteral("ASSIS"));
    }
    // "&Procura", a name that begins with `name`, "&Inicia Pesquisa", then the action;
    // a picture of the criteria to `shot` before the search starts.
    win::FormPanel *searchName(win::BrowsePanel *browse, const QString &name,
                               const QString &shot = {})
    {
        harness.click(browse->findChild<QPushButton *>(QStringLiteral("?QBE")));
        win::FormPanel *form = consumerForm();
        if (!form)
            return nullptr;
        auto *edit = qobject_cast<QLineEdit *>(form->control(QStringLiteral("?HIS:NOMEHISTORICO")));
        edit->setFocus();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        harness.settle(30);
        if (!shot.isEmpty())
            form->window()->grab().save(shot);
        harness.click(harness.findIn<QPushButton>(form, QStringLiteral("?QbeWork")));
        return form;
    }
    bool chooseAction(const char *button)
    {
        QWidget *action = harness.find(QStringLiteral("QbeAction"));
        return action &&
               harness.click(harness.findIn<QPushButton>(action, QString::fromLatin1(button)));
    }
};

TEST_F(ConsumerSearchTest, SelectingTagsTheMatchesAndTheBrowseShowsOnlyThem)
{
    win::BrowsePanel *browse = openConsumers();
    ASSERT_TRUE(browse);
    ASSERT_EQ(browse->model().rowCount(), 4);
    win::FormPanel *form = searchName(browse, QStringLiteral("SIL"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("Entre Critério de Pesquisa"));
    EXPECT_FALSE(harness.find(QStringLiteral("?CLI:NOMECLIENTE"), 0));
    EXPECT_FALSE(harness.find(QStringLiteral("?LookupButton"), 0));
    EXPECT_EQ(harness.findIn<QPushButton>(form, QStringLiteral("?QbeWork"))->text(),
              QStringLiteral("&Inicia Pesquisa"));
    EXPECT_EQ(harness.findIn<QPushButton>(form, QStringLiteral("?QbeHelp"))->text(),
              QStringLiteral("&Tipo da Pesquisa"));
    ASSERT_TRUE(chooseAction("?Select"));
    ASSERT_TRUE(consumerFormClosed());
    ASSERT_TRUE(harness.waitFor([&] { return browse->filtered(); }));
    EXPECT_EQ(browse->filterButton()->text(), QStringLiteral("&Todos"));
    EXPECT_EQ(shownNames(browse), (QStringList{"SILVA", "SILVEIRA"}));
    EXPECT_EQ(taggedConsumers(), 2);
}

TEST_F(ConsumerSearchTest, CancelDuringTheTagRunKeepsTheTagsMadeAndStillFilters)
{
    for (int i = 0; i < 400; ++i)
        addConsumer(20, i + 1, QStringLiteral("SIMAO %1").arg(i, 3, 10, QChar(u'0')));
    win::BrowsePanel *browse = openConsumers();
    ASSERT_TRUE(browse);
    ASSERT_TRUE(searchName(browse, QStringLiteral("SIM")));
    ASSERT_TRUE(chooseAction("?Select"));
    QWidget *progress = harness.find(QStringLiteral("QbeProgress"));
    ASSERT_TRUE(progress);
    harness.click(harness.findIn<QPushButton>(progress, QStringLiteral("?Progress:Cancel")));
    ASSERT_TRUE(consumerFormClosed());
    ASSERT_TRUE(harness.waitFor([&] { return browse->filtered(); })); // answered 13
    const int tagged = taggedConsumers();
    EXPECT_GT(tagged, 0);
    EXPECT_LT(tagged, 400);
    EXPECT_EQ(browse->model().rowCount(), std::min(tagged, browse->model().pageRows()));
}

// "&Edita Este" opens the change form for a user with "Altera", else the view.
TEST_F(ConsumerSearchTest, EditThisOpensTheChangeFormOnlyWithTheChangeRight)
{
    struct EditThisCase
    {
        int rights;
        const char *title;
    };
    const EditThisCase cases[] = {{allConsumerRights, "Registro será Alterado"},
                                  {allConsumerRights & ~4, "Visualiza Registro"}};
    // The first search is kept as the last one; the second starts afresh.
    recorder.answers[QStringLiteral("Recuperar critério anterior")] = win::Button::No;
    for (const EditThisCase &c : cases) {
        SCOPED_TRACE(c.title);
        grantConsumers(c.rights);
        win::BrowsePanel *browse = openConsumers();
        ASSERT_TRUE(browse);
        win::FormPanel *search = searchName(browse, QStringLiteral("SOU"));
        ASSERT_TRUE(search);
        ASSERT_TRUE(chooseAction("?Edit"));
        auto *editThis = harness.findIn<QPushButton>(search, QStringLiteral("?QbeHelp"));
        ASSERT_TRUE(harness.waitFor([&] { return editThis->text() == "&Edita Este"; }));
        harness.click(editThis);
        ASSERT_TRUE(harness.waitFor([&] {
            win::FormPanel *form = consumerForm(0);
            return form && form != search && form->window()->windowTitle() == c.title;
        }));
        win::FormPanel *form = consumerForm(0);
        EXPECT_EQ(qobject_cast<QLineEdit *>(form->control(QStringLiteral("?HIS:NOMEHISTORICO")))
                      ->text()
                      .trimmed(),
                  QStringLiteral("SOUZA"));
        harness.click(form->findChild<QPushButton *>(QStringLiteral("?Cancel")));
        ASSERT_TRUE(consumerFormClosed());
        browse->window()->close();
        ASSERT_TRUE(harness.waitFor([&] { return !consumerList(0); }));
    }
}

TEST_F(ConsumerSearchTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("TREV_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "TREV_SCREENSHOTS not set";
    for (int i = 1; i <= 12; ++i)
        addConsumer(10, 10 + i, QStringLiteral("SILVANO %1").arg(i, 2, 10, QChar(u'0')));
    win::BrowsePanel *browse = openConsumers();
    ASSERT_TRUE(browse);
    win::FormPanel *search = searchName(browse, QStringLiteral("SIL"),
                                        folder + QStringLiteral("/consumidores-pesquisa.png"));
    ASSERT_TRUE(search);
    ASSERT_TRUE(chooseAction("?Select"));
    ASSERT_TRUE(harness.waitFor([&] { return browse->filtered(); }));
    harness.settle(200);
    ASSERT_TRUE(
        browse->window()->grab().save(folder + QStringLiteral("/consumidores-filtrados.png")));
    harness.click(browse->findChild<QPushButton *>(QStringLiteral("?Change")));
    win::FormPanel *form = consumerForm();
    ASSERT_TRUE(form);
    harness.settle(200);
    ASSERT_TRUE(form->window()->grab().save(folder + QStringLiteral("/consumidores-form.png")));
}
