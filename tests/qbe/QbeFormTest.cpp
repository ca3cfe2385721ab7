/*
 * Drives the search form through its real controls and checks what it answers, which record it
 * stops on and which criteria it holds. Each test scripts FakeQbeWindows, opens the form with
 * startSearch or QbeBrowse::procura, types and clicks through the window harness, and waits for a
 * visible result before checking it. The form procedure takes no arguments, so it reaches the fake
 * and the saved window position through globals that SetUp fills. In these tests the form answers
 * 2 when closed without a search, 11 when a record is chosen for editing and 13 when a tag walk is
 * cancelled.
 */
#include "QbeFixture.h"

#include "WindowHarness.h"
#include "platform/win/EntryRefusal.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Procedure.h"
#include "qbe/QbeBrowse.h"
#include "qbe/QbeCriteriaWindows.h"
#include "qbe/QbeFormProcedure.h"
#include "qbe/QbeIcons.h"
#include "qbe/QbeTypes.h"
#include "qbe/TagSetStore.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace qbe;

namespace {

// The criteria windows, answered by the test.
class FakeQbeWindows : public QbeCriteriaWindows
{
public:
    QCoro::Task<int> askAction(QBEClass &, bool, bool tagsPresent) override
    {
        actionAsked = true;
        sawTags = tagsPresent;
        co_return action;
    }
    QCoro::Task<int> askMatchType(QBEClass &q) override
    {
        // The field asked about is noted before anything else, because findField below moves the
        // engine's current field.
        matchTypeFields << q.field().name;
        // With nothing scripted the answer is -1, which leaves the criteria as they are; the icon
        // test relies on this when it expects the name still to read "sou".
        if (matchTypeLoads.empty())
            co_return -1;
        // A criteria set loaded from the window: other fields may have changed.
        q.clearAllCriteria();
        for (const auto &[name, value] : matchTypeLoads) {
            q.findField("HISTORIC", name);
            q.addCriterion(BeginsWith, value, QString());
        }
        co_return -2;
    }
    QCoro::Task<bool> askValue(QBEClass &) override { co_return false; }
    QCoro::Task<bool> loadCriteria(QBEClass &q, bool) override
    {
        // An empty preset answers false, as if no earlier search had been recovered. Otherwise
        // each pair becomes a BeginsWith criterion on its field before the form shows.
        for (const auto &[name, value] : preset) {
            q.findField("HISTORIC", name);
            q.addCriterion(BeginsWith, value, QString());
        }
        co_return !preset.empty();
    }
    QCoro::Task<bool> saveCriteria(QBEClass &q, bool) override
    {
        ++saves;
        // The filter text is taken at the moment of saving, so a test can check the criteria even
        // after the form has closed and its engine is gone.
        savedFilter = q.buildFilter().shown;
        co_return true;
    }

    int action = 0;
    bool actionAsked = false;
    bool sawTags = false;
    QStringList matchTypeFields;
    std::vector<std::pair<QString, QString>> preset;
    std::vector<std::pair<QString, QString>> matchTypeLoads; // answered with -2
    int saves = 0;
    QString savedFilter;
};

// Set only between SetUp and TearDown. It is global because win::call takes the procedure itself,
// with no room for a parameter.
FakeQbeWindows *qbeWindows = nullptr;
int qbeSavedX = 0, qbeSavedY = 0;

QCoro::Task<> CadastraDemoConsumidores()
{
    // The setup lives in the coroutine's frame, so it lasts as long as the form awaited below.
    const QbeFormSetup setup = demoQbeSetup(qbeWindows, &qbeSavedX, &qbeSavedY);
    co_await runQbeForm(setup);
}

class QbeFormTest : public QbeFileTest
{
protected:
    void SetUp() override
    {
        QbeFileTest::SetUp();
        qbeWindows = &fake;
        qbeSavedX = qbeSavedY = 0;
        // The tag store is not part of the fixture, so tags left by an earlier test are dropped
        // here; the tag walk test counts them.
        TagSetStore::instance().clearSet(1, "HISTORIC");
    }
    void TearDown() override
    {
        // Open forms still use the fake and the consumer file, so they are closed before either is
        // taken away.
        h.closeAll();
        qbeWindows = nullptr;
        QbeFileTest::TearDown();
    }
    // The browse's "&Procura": the form with request 8, its answer kept.
    void startSearch()
    {
        h.start([this]() -> QCoro::Task<> {
            answer = co_await win::call(8, CadastraDemoConsumidores);
            // Read right after the answer, with no suspension in between: a test that has seen the
            // answer change can rely on foundCode too.
            foundCode = int(QBE_HISTORIC.rec().CODIGOHISTORICO);
        });
    }
    // Finds the icon by position: a tool button with the same parent and the same top edge as the
    // entry. The result is the button's qbeIcon property, such as "IG" for an ignored field, or
    // "none" when no icon stands in that row.
    QString iconOf(const char *control)
    {
        auto *edit = h.find<QLineEdit>(QString::fromLatin1(control));
        for (auto *b : edit->parentWidget()->findChildren<QToolButton *>())
            if (b->objectName().startsWith(u"?QbeIcon") &&
                b->geometry().top() == edit->geometry().top())
                return b->property("qbeIcon").toString();
        return QStringLiteral("none");
    }
    // Types into a control as a user does, replacing its text, and accepts it with Enter.
    bool enter(const char *control, const QString &text)
    {
        auto *edit = h.find<QLineEdit>(QString::fromLatin1(control));
        if (!edit)
            return false;
        edit->setFocus();
        // Selecting everything makes the first typed key replace the old text instead of adding to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        return true;
    }
    void rightClick(QWidget *w) { QTest::mousePress(w, Qt::RightButton, {}, w->rect().center()); }

    WindowHarness h;
    FakeQbeWindows fake;
    int answer = -1;
    int foundCode = 0;
};

TEST_F(QbeFormTest, TypingIconButtonAndRightClickMakeCriteria)
{
    startSearch();
    auto *name = h.find<QLineEdit>("?HIS:NOMEHISTORICO");
    EXPECT_EQ(name->window()->windowTitle(), QStringLiteral("Entre Critério de Pesquisa"));
    EXPECT_FALSE(h.find<QWidget>("?HIS:CODIGOHISTORICO", 200)); // hidden in the search
    EXPECT_FALSE(h.find<QWidget>("?OK", 200));                  // replaced by the search button
    ASSERT_TRUE(h.find<QWidget>("?QbeWork"));
    EXPECT_EQ(iconOf("?HIS:NOMEHISTORICO"), "IG");

    // Neither entry was given a match type, so the icons show the defaults: "sil" in the text
    // field becomes BW and "3" in the number field becomes EQ.
    ASSERT_TRUE(enter("?HIS:NOMEHISTORICO", "sil"));
    ASSERT_TRUE(enter("?HIS:GRUPOHISTORICO", "3"));
    EXPECT_EQ(iconOf("?HIS:NOMEHISTORICO"), "BW");
    EXPECT_EQ(iconOf("?HIS:GRUPOHISTORICO"), "EQ");
    // Typing again replaces the value, type kept.
    ASSERT_TRUE(enter("?HIS:NOMEHISTORICO", "sou"));

    // A right click on a control of a tab not shown opens nothing; on a shown one it does.
    // (The click lands where the hidden control would be: a shown control there may answer.)
    // The shown control's answer comes after anything the hidden one could have opened.
    fake.matchTypeFields.clear();
    // CARGO is on the second tab. The window's findChild is used because it finds children whether
    // they are visible or not, while the harness lookup above came back empty for a hidden
    // control.
    rightClick(name->window()->findChild<QWidget *>("?HIS:CARGO"));
    rightClick(h.find<QWidget>("?HIS:ADMISSAO"));
    ASSERT_TRUE(
        h.waitFor([&] { return fake.matchTypeFields.contains(QStringLiteral("Admissao")); }));
    EXPECT_FALSE(fake.matchTypeFields.contains(QStringLiteral("Cargo")));
    EXPECT_EQ(fake.matchTypeFields.last(), "Admissao");
    // Cut down to one entry, so that the wait for a size of 2 below can be met only by a further
    // request, the one from the icon button.
    fake.matchTypeFields = {fake.matchTypeFields.last()};
    // The icon button opens the match types of its own control.
    QToolButton *icon = nullptr;
    for (auto *b : name->parentWidget()->findChildren<QToolButton *>())
        if (b->geometry().top() == name->geometry().top())
            icon = b;
    ASSERT_TRUE(icon);
    // The 3 is the number demoQbeFields gives NomeHistorico, so the expected name is ?QbeIcon1008.
    EXPECT_EQ(icon->objectName(), QStringLiteral("?QbeIcon%1").arg(3 + 5 + 1000));
    // A marker one can see and hit: full size, beside its field, not under it.
    EXPECT_GE(icon->iconSize().width(), 16);
    EXPECT_GE(icon->width(), 16);
    EXPECT_GE(icon->x(), 0);
    EXPECT_FALSE(icon->geometry().intersects(name->geometry()));
    // Counts the pixels that are more than half opaque. A 16 by 16 image has 256 of them, and at
    // least 30 must be inked for the marker to be visible.
    const QImage ignored = qbe::QbeIcons::icon(qbe::IgnoreField).pixmap(16, 16).toImage();
    int ink = 0;
    for (int y = 0; y < ignored.height(); ++y)
        for (int x = 0; x < ignored.width(); ++x)
            ink += qAlpha(ignored.pixel(x, y)) > 128;
    EXPECT_GE(ink, 30) << "the ignore marker is a speck";
    ASSERT_TRUE(h.click(icon));
    ASSERT_TRUE(h.waitFor([&] { return fake.matchTypeFields.size() == 2; }));
    EXPECT_EQ(fake.matchTypeFields.last(), "NomeHistorico");
    EXPECT_EQ(name->text(), "sou");
    // A picture is saved only when the environment variable names a file; an ordinary run skips
    // this.
    if (const QByteArray shot = qgetenv("QBE_SCREENSHOT"); !shot.isEmpty())
        name->window()->grab().save(QString::fromLocal8Bit(shot));

    // Closed without a search: answer 2, the last search is not written.
    name->window()->close();
    ASSERT_TRUE(h.waitFor([&] { return answer == 2; }));
    EXPECT_EQ(fake.saves, 0);
}

// The match-type window answers -2 when it loaded a criteria set: every control shows

// A criterion still in its entry counts when the search starts, by the search button's
// letter as by a click; a text the entry's picture cannot read is refused there (a beep,
// the entry blank again, the keyboard kept) and the search does not start.
TEST_F(QbeFormTest, TheSearchTakesTheCriterionStillInItsEntry)
{
    addConsumer(20, 1, "SILVA");
    fake.action = 1;
    int beeps = 0;
    // Counting refusals through the hook lets the test tell a refused entry from one that was
    // never examined.
    win::setRefusalBeepHook([&] { ++beeps; });
    // The entry's picture is @n5, so "20" reads as a number and "2x" does not. Each text is tried
    // with both ways of starting the search, which gives four cases.
    const struct
    {
        const char *name;
        const char *typed;
        bool byLetter;
        bool searches;
    } cases[] = {
        {"20, Alt+I", "20", true, true},
        {"20, a click", "20", false, true},
        {"2x, Alt+I", "2x", true, false},
        {"2x, a click", "2x", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answer = -1;
        beeps = 0;
        fake.actionAsked = false;
        startSearch();
        auto *department = h.find<QLineEdit>("?HIS:GRUPOHISTORICO");
        ASSERT_TRUE(department);
        // The window must be active before the keys are sent, as the shortcut and the focus check
        // below both depend on it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(department->window()));
        ASSERT_TRUE(h.click(department));
        QTest::keyClicks(department, QString::fromLatin1(c.typed));
        if (c.byLetter)
            QTest::keyClick(department->window()->windowHandle(), Qt::Key_I, Qt::AltModifier);
        else
            ASSERT_TRUE(h.click("?QbeWork"));
        auto *help = h.find<QPushButton>("?QbeHelp");
        if (c.searches) {
            // The wait also ends on a message box, so a search that finds nothing fails at the
            // check below instead of running out the time.
            ASSERT_TRUE(h.waitFor([&] {
                return help->text() == u"&Edita Este" ||
                       qobject_cast<win::MessageBox *>(QApplication::activeWindow());
            }));
            EXPECT_EQ(help->text(), u"&Edita Este");
            EXPECT_EQ(h.find<QLineEdit>("?HIS:NOMEHISTORICO")->text(), "SILVA");
        } else {
            // The beep is the only positive sign of a refusal. Once it has sounded and pending
            // events are delivered, the checks that nothing else happened mean something.
            ASSERT_TRUE(h.waitFor([&] { return beeps == 1; }));
            ASSERT_TRUE(h.delivered());
            EXPECT_TRUE(department->hasFocus());
            EXPECT_EQ(department->text().trimmed(), QString());
            EXPECT_FALSE(fake.actionAsked);
            EXPECT_FALSE(h.messageBox(200));
        }
        // The form is closed in every case, so the next one starts from blank criteria; the
        // consumer record stays.
        ASSERT_TRUE(h.closeAll());
    }
    win::setRefusalBeepHook({});
}

// the loaded criteria again, the others come back blank.
TEST_F(QbeFormTest, ALoadedCriteriaSetShowsInEveryControl)
{
    startSearch();
    ASSERT_TRUE(enter("?HIS:GRUPOHISTORICO", "3"));
    auto *name = h.find<QLineEdit>("?HIS:NOMEHISTORICO");
    ASSERT_TRUE(name);
    // The set names two fields and not the department. The fake clears all criteria and adds these
    // two, so the "3" typed above must disappear while name and admission both show BW.
    fake.matchTypeLoads = {{QStringLiteral("NomeHistorico"), QStringLiteral("sou")},
                           {QStringLiteral("Admissao"), QStringLiteral("0")}};
    QToolButton *icon = nullptr;
    for (auto *b : name->parentWidget()->findChildren<QToolButton *>())
        if (b->geometry().top() == name->geometry().top())
            icon = b;
    ASSERT_TRUE(icon);
    ASSERT_TRUE(h.click(icon));
    // The name was blank before the click, so its text turning into "sou" shows that the form has
    // reread the criteria.
    ASSERT_TRUE(h.waitFor([&] { return name->text() == u"sou"; })) << qPrintable(name->text());
    EXPECT_EQ(iconOf("?HIS:NOMEHISTORICO"), "BW");
    EXPECT_EQ(iconOf("?HIS:ADMISSAO"), "BW");
    EXPECT_EQ(h.find<QLineEdit>("?HIS:GRUPOHISTORICO")->text().trimmed(), QString());
    EXPECT_EQ(iconOf("?HIS:GRUPOHISTORICO"), "IG");
    name->window()->close();
    ASSERT_TRUE(h.waitFor([&] { return answer == 2; }));
}

TEST_F(QbeFormTest, CriteriaButtonWithoutAFieldExplains)
{
    startSearch();
    ASSERT_TRUE(h.click("?QbeHelp"));
    auto *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Selecione o campo primeiro"));
    ASSERT_TRUE(h.answer(1));
    // Without any criterion the form explains itself before asking what to do, so askAction is not
    // reached.
    ASSERT_TRUE(h.click("?QbeWork")); // no criterion yet
    box = h.messageBox();
    ASSERT_TRUE(box);
    ASSERT_TRUE(h.answer(1));
    EXPECT_FALSE(fake.actionAsked);
}

TEST_F(QbeFormTest, EditWalkAnswers11OnTheRecordAndKeepsThePosition)
{
    addConsumer(1, 1, "SILVA");
    addConsumer(1, 2, "SILVEIRA");
    addConsumer(1, 3, "SOUZA");
    // Action 1 walks the matches one by one for editing. "sil" matches SILVA and SILVEIRA but not
    // SOUZA, so one step forward reaches the record with code 2.
    fake.action = 1;
    fake.preset = {{"NomeHistorico", "sil"}}; // the last search, offered again
    startSearch();
    auto *name = h.find<QLineEdit>("?HIS:NOMEHISTORICO");
    EXPECT_EQ(name->text(), "sil");
    ASSERT_TRUE(h.click("?QbeWork"));
    ASSERT_TRUE(
        h.waitFor([&] { return h.find<QPushButton>("?QbeHelp")->text() == "&Edita Este"; }));
    EXPECT_EQ(name->text(), "SILVA");
    EXPECT_TRUE(name->isReadOnly());
    ASSERT_TRUE(h.click("?QbeWork")); // "&Próximo"
    ASSERT_TRUE(h.waitFor([&] { return name->text() == "SILVEIRA"; }));
    QWidget *window = name->window();
    window->move(40, 30);
    // Read back after the move, because the window system may place the window somewhere other
    // than asked.
    const QPoint at = window->pos();
    ASSERT_TRUE(h.click("?QbeHelp")); // "&Edita Este"
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 11);
    EXPECT_EQ(foundCode, 2);
    EXPECT_EQ(QPoint(qbeSavedX, qbeSavedY), at);
    EXPECT_EQ(fake.saves, 1); // the search is kept as the last one
    EXPECT_EQ(fake.savedFilter, "MATCH(HIS:NomeHistorico,'sil*',17)");
}

TEST_F(QbeFormTest, ProcuraReopensTheFormForAChangeAtTheSearchPosition)
{
    addConsumer(1, 1, "SILVA");
    fake.action = 1;
    std::optional<QbeBrowse::Reaction> reaction;
    h.start([&]() -> QCoro::Task<> {
        // procura makes both calls itself: first the form as a search, then, on an edit answer,
        // the form again for a change.
        reaction = co_await QbeBrowse::procura(CadastraDemoConsumidores);
    });
    ASSERT_TRUE(enter("?HIS:NOMEHISTORICO", "sil"));
    ASSERT_TRUE(h.click("?QbeWork"));
    ASSERT_TRUE(
        h.waitFor([&] { return h.find<QPushButton>("?QbeHelp")->text() == "&Edita Este"; }));
    QWidget *search = h.find<QWidget>("?HIS:NOMEHISTORICO")->window();
    search->move(60, 50);
    const QPoint at = search->pos();
    ASSERT_TRUE(h.click("?QbeHelp"));
    // The change form opens on the record found, where the search window stood.
    ASSERT_TRUE(h.waitFor([&] {
        // The OK button is replaced in search mode, so its appearance shows that the change form
        // is the one now open.
        auto *ok = h.find<QPushButton>("?OK", 100);
        return ok && ok->isVisible();
    }));
    auto *name = h.find<QLineEdit>("?HIS:NOMEHISTORICO");
    EXPECT_EQ(name->text().trimmed(), "SILVA");
    EXPECT_EQ(name->window()->pos(), at);
    // The position has been used up by now: it is back at 0, 0 and will not move a later form.
    EXPECT_EQ(QPoint(qbeSavedX, qbeSavedY), QPoint(0, 0));
    ASSERT_TRUE(h.click("?Cancel"));
    ASSERT_TRUE(h.waitFor([&] { return reaction.has_value(); }));
    // Cancelling the change still asks the browse to refresh.
    EXPECT_EQ(*reaction, QbeBrowse::Refresh);
}

TEST_F(QbeFormTest, EditWalkPastTheLastRecordReturnsToCriteria)
{
    addConsumer(1, 1, "SILVA");
    fake.action = 1;
    startSearch();
    // Only one record matches, so a single "&Próximo" already goes past the end.
    ASSERT_TRUE(enter("?HIS:NOMEHISTORICO", "silva"));
    ASSERT_TRUE(h.click("?QbeWork"));
    ASSERT_TRUE(h.waitFor([&] { return h.find<QPushButton>("?QbeWork")->text() == "&Próximo"; }));
    ASSERT_TRUE(h.click("?QbeWork"));
    auto *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->findChild<QLabel *>() != nullptr);
    ASSERT_TRUE(h.answer(1));
    auto *name = h.find<QLineEdit>("?HIS:NOMEHISTORICO");
    // Lower case tells the typed criterion from the record's "SILVA", and the entry must be
    // editable again as well.
    ASSERT_TRUE(h.waitFor([&] { return name->text() == "silva" && !name->isReadOnly(); }));
    EXPECT_EQ(answer, -1); // still entering criteria
}

TEST_F(QbeFormTest, CancelInATagWalkKeepsTheTagsAndAnswers13)
{
    {
        // One transaction around all the inserts. There are 3000 so that the walk is still running
        // when the test presses Cancel; with a handful it could finish first.
        files::Transaction tx({&QBE_HISTORIC}, 1);
        for (int i = 1; i <= 3000; ++i)
            addConsumer(2, i, QStringLiteral("SILVA %1").arg(i));
        ASSERT_TRUE(tx.commit());
    }
    // Action 2 tags every match instead of walking through them for editing.
    fake.action = 2;
    startSearch();
    ASSERT_TRUE(enter("?HIS:NOMEHISTORICO", "silva"));
    ASSERT_TRUE(h.click("?QbeWork"));
    auto *cancel = h.find<QPushButton>("?Progress:Cancel");
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(h.find<QLabel>("?Progress:UserString")->text().endsWith(" Localizados"));
    if (const QByteArray shot = qgetenv("QBE_SCREENSHOT"); !shot.isEmpty())
        cancel->window()->grab().save(QString::fromLocal8Bit(shot + ".progress.png"));
    ASSERT_TRUE(h.click(cancel));
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 13);
    int tagged = 0;
    // In a newly created file the records take positions 1 to 3000. Some but not all must be
    // tagged: the walk stopped early and kept what it had tagged.
    for (qint64 p = 1; p <= 3000; ++p)
        tagged += TagSetStore::instance().isTagged(1, "HISTORIC", p) ? 1 : 0;
    EXPECT_GT(tagged, 0);
    EXPECT_LT(tagged, 3000);
}

} // namespace
