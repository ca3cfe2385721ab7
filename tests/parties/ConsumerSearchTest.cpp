/*
 * Drives the search that starts at the browse's ?QBE button: the consumer form opens as a criteria
 * entry, a typed name starts the search, and the QbeAction window then selects, untags or edits
 * what was found. Selecting puts tags in qbe::TagSetStore under set 1 of HISTORIC, and the browse
 * filters on them, so the tests compare the rows shown with the tags in the store. The last search
 * outlives its window, and a later one may ask to recover it; tests that search again therefore
 * set the answer beforehand. Rounds end the form first and the browse after it.
 */
#include "ConsumerFixture.h"
#include "LayoutCheck.h"

#include "data/files/HISTORIC.h"
#include "platform/rt/Ini.h"
#include "qbe/TagSetStore.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

int taggedConsumers()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    int tagged = 0;
    // -1 keeps a file that did not open apart from one without tags, which gives 0.
    if (!data::HISTORIC.open())
        return -1;
    data::HISTORIC.setRecordOrder();
    // The count goes by the records and not by the store: each record's pointer is looked up in
    // the set, so a tag without a record adds nothing.
    while (data::HISTORIC.next())
        tagged += qbe::TagSetStore::instance().isTagged(1, QStringLiteral("HISTORIC"),
                                                        data::HISTORIC.pointer());
    data::HISTORIC.close();
    return tagged;
}

QStringList taggedNames()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList names;
    if (!data::HISTORIC.open())
        return {QStringLiteral("<not open>")};
    data::HISTORIC.setRecordOrder();
    while (data::HISTORIC.next())
        if (qbe::TagSetStore::instance().isTagged(1, QStringLiteral("HISTORIC"),
                                                  data::HISTORIC.pointer()))
            names << data::HISTORIC.rec().NOMEHISTORICO.clipped();
    data::HISTORIC.close();
    // Sorted by name, so expected lists need not follow record order: SOUZA was added before
    // SILVEIRA but is listed after it.
    names.sort();
    return names;
}

} // namespace

// The four names are chosen by how they begin: SIL and SILV each find SILVA and SILVEIRA, SOU
// finds only SOUZA, and ASS only ASSIS. The counts and lists in the tests rest on this, so a new
// name here can change them.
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
        // The criteria entry is the consumer form in another mode and has the same window name,
        // which is why consumerForm finds it. A search, change or view form can be told apart only
        // by pointer or title.
        harness.click(browse->findChild<QPushButton *>(QStringLiteral("?QBE")));
        win::FormPanel *form = consumerForm();
        if (!form)
            return nullptr;
        auto *edit = qobject_cast<QLineEdit *>(form->control(QStringLiteral("?HIS:NOMEHISTORICO")));
        edit->setFocus();
        QTest::keyClicks(edit, name);
        // Return completes the entry. The search button may still be disabled at that moment, and
        // a click on a disabled button does nothing, hence the wait.
        QTest::keyClick(edit, Qt::Key_Return);
        auto *work = harness.findIn<QPushButton>(form, QStringLiteral("?QbeWork"));
        harness.waitFor([&] { return work && work->isEnabled(); });
        if (!shot.isEmpty())
            form->window()->grab().save(shot);
        harness.click(work);
        return form;
    }
    bool chooseAction(const char *button)
    {
        // False when the window does not come as well as when the button cannot be clicked, so one
        // ASSERT in the test covers both.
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
    // The form is already on screen, so a look without waiting is enough: the department's name
    // and lookup button are left out of the criteria entry.
    EXPECT_FALSE(harness.find(QStringLiteral("?CLI:NOMECLIENTE"), 0));
    EXPECT_FALSE(harness.find(QStringLiteral("?LookupButton"), 0));
    EXPECT_EQ(harness.findIn<QPushButton>(form, QStringLiteral("?QbeWork"))->text(),
              QStringLiteral("&Inicia Pesquisa"));
    EXPECT_EQ(harness.findIn<QPushButton>(form, QStringLiteral("?QbeHelp"))->text(),
              QStringLiteral("&Tipo da Pesquisa"));
    ASSERT_TRUE(chooseAction("?Select"));
    ASSERT_TRUE(consumerFormClosed());
    // The filter is set only after the search form has ended and the browse has its answer, so
    // rows read before this could still be all four.
    ASSERT_TRUE(harness.waitFor([&] { return browse->filtered(); }));
    EXPECT_EQ(browse->filterButton()->text(), QStringLiteral("&Todos"));
    EXPECT_EQ(shownNames(browse), (QStringList{"SILVA", "SILVEIRA"}));
    // Agrees with the two rows shown, so the filter hides no tagged consumer.
    EXPECT_EQ(taggedConsumers(), 2);
}

TEST_F(ConsumerSearchTest, CancelDuringTheTagRunKeepsTheTagsMadeAndStillFilters)
{
    // Enough matches that the run is still going when Cancel is clicked. They are SIMAO 000 to
    // SIMAO 399 with codes 1 to 400; addConsumer writes to the file directly, so department 20
    // need not be set up for them.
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
    // Both bounds are strict: 0 would mean that the tags were undone or never started, 400 that
    // the cancel came too late to test anything.
    EXPECT_GT(tagged, 0);
    EXPECT_LT(tagged, 400);
    // The model holds no more than a page of rows. With 57 tags and a page of 20 rows it has 20;
    // with 12 tags it has 12.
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
    // 0b111111 & ~0b100 is 0b111011: the bit for Altera goes and the other rights stay, so a
    // different title can come only from that one right.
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
        // The ?QbeHelp button serves twice: it reads "&Tipo da Pesquisa" during the entry and
        // "&Edita Este" once a record has been found. A click before the text changes would ask
        // for the wrong thing.
        ASSERT_TRUE(harness.waitFor([&] { return editThis->text() == "&Edita Este"; }));
        harness.click(editThis);
        // The new form has the search form's window name, so the wait asks for a different panel
        // and for the title of this case before it goes on.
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
        // The next round changes the rights and opens a browse of its own, so this one has to end
        // first.
        browse->window()->close();
        ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaConsumidores")));
    }
}

// The close routine runs in every mode: a form closed with OK leaves an empty last
// search, a cancelled one keeps it.
// The search window keeps its placement only when it closes through "&Edita Este".
TEST_F(ConsumerSearchTest, TheSearchWindowSavesItsPlacementOnlyThroughEditThis)
{
    recorder.answers[QStringLiteral("Recuperar critério anterior")] = win::Button::No;
    // The default is an empty string, so an empty result means that no placement has been saved
    // for this window.
    const auto placed = [] {
        return rt::getIni(QStringLiteral("CadastraConsumidores"), QStringLiteral("XPos"), QString(),
                          QStringLiteral("GALVERO.INI"));
    };
    struct PlacementCase
    {
        bool editThis;
    };
    // The order matters: once the second case has saved a placement, the first could no longer
    // find the entry empty.
    for (const PlacementCase c : {PlacementCase{false}, PlacementCase{true}}) {
        SCOPED_TRACE(c.editThis);
        win::BrowsePanel *browse = openConsumers();
        ASSERT_TRUE(browse);
        if (!c.editThis) {
            harness.click(browse->findChild<QPushButton *>(QStringLiteral("?QBE")));
            win::FormPanel *search = consumerForm();
            ASSERT_TRUE(search);
            // Closed by its window without starting a search, which must leave no XPos behind.
            search->window()->close();
            ASSERT_TRUE(consumerFormClosed());
            EXPECT_TRUE(placed().isEmpty());
        } else {
            win::FormPanel *search = searchName(browse, QStringLiteral("SOU"));
            ASSERT_TRUE(search);
            ASSERT_TRUE(chooseAction("?Edit"));
            auto *editThis = harness.findIn<QPushButton>(search, QStringLiteral("?QbeHelp"));
            ASSERT_TRUE(harness.waitFor([&] { return editThis->text() == "&Edita Este"; }));
            harness.click(editThis);
            ASSERT_TRUE(harness.waitFor([&] {
                win::FormPanel *form = consumerForm(0);
                return form && form != search;
            }));
            // The change form has the same window name, so after it closed one could not tell
            // which of the two had written the entry.
            EXPECT_FALSE(placed().isEmpty()); // before the change form closes
            harness.click(consumerForm(0)->findChild<QPushButton *>(QStringLiteral("?Cancel")));
            ASSERT_TRUE(consumerFormClosed());
        }
        browse->window()->close();
        ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaConsumidores")));
    }
}

// Tagging over earlier tags asks whether to clear them first: No adds to them, Yes
// starts afresh; "&Desmarca" takes the records found out.
TEST_F(ConsumerSearchTest, TagPathsAddToClearOrTakeOutTheEarlierTags)
{
    qbe::TagSetStore::instance().clearSet(1, QStringLiteral("HISTORIC"));
    recorder.answers[QStringLiteral("Recuperar critério anterior")] = win::Button::No;
    struct TagStep
    {
        const char *name;
        const char *action;
        int clearFirst; // the answer to "Limpa Primeiro as Seleções Anteriores?"
        // The whole tag set after the step, in name order, not only what this step added.
        QStringList tagged;
        // Whether the question must come up in this step; `clearFirst` has no effect when it does
        // not.
        bool asked;
    };
    // The steps build on each other. SIL tags two with nothing there to clear, so nothing is
    // asked. SOU asks, gets No and makes three. SILV takes two out without a question and leaves
    // SOUZA. ASS asks, gets Yes, drops SOUZA and leaves ASSIS alone.
    const TagStep steps[] = {
        {"SIL", "?Select", win::Button::No, {"SILVA", "SILVEIRA"}, false},
        {"SOU", "?Select", win::Button::No, {"SILVA", "SILVEIRA", "SOUZA"}, true},
        {"SILV", "?Untag", win::Button::No, {"SOUZA"}, false},
        {"ASS", "?Select", win::Button::Yes, {"ASSIS"}, true},
    };
    win::BrowsePanel *browse = openConsumers();
    ASSERT_TRUE(browse);
    for (const TagStep &c : steps) {
        SCOPED_TRACE(c.name);
        const QString question = QStringLiteral("Limpa Primeiro as Seleções Anteriores?");
        // The recorder keeps the messages of all the steps so far, so only the difference between
        // two counts tells whether this step asked.
        const auto asked = [&] {
            qsizetype n = 0;
            for (const win::Message &m : recorder.messages)
                n += m.text == question;
            return n;
        };
        const qsizetype before = asked();
        // Set anew for each step, because the same question gets a No in one step and a Yes in
        // another.
        recorder.answers[QString()] = c.clearFirst;
        ASSERT_TRUE(searchName(browse, QString::fromLatin1(c.name)));
        ASSERT_TRUE(chooseAction(c.action));
        ASSERT_TRUE(consumerFormClosed());
        // The tags themselves are polled: from the second step on the browse may already be
        // filtered, so filtered() would prove nothing.
        ASSERT_TRUE(harness.waitFor([&] { return taggedNames() == c.tagged; }))
            << qPrintable(taggedNames().join(u','));
        EXPECT_EQ(asked() - before, c.asked ? 1 : 0);
    }
    recorder.answers.remove(QString());
}

TEST_F(ConsumerSearchTest, AConfirmedFormEmptiesTheLastSearchACancelledOneKeepsIt)
{
    const QString recover = QStringLiteral("Recuperar critério anterior");
    recorder.answers[recover] = win::Button::No;
    struct LastSearchCase
    {
        const char *button;
        bool askedAgain;
    };
    // After OK the next search starts without the question; after Cancel the earlier criteria are
    // still there and the question comes once.
    const LastSearchCase cases[] = {{"?OK", false}, {"?Cancel", true}};
    recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
    // Raised before use, so the rounds type codes 8 and 9, clear of the 1 to 4 from SetUp. A
    // repeated code would be refused as a duplicate and the form would stay open.
    int code = 7;
    for (const LastSearchCase &c : cases) {
        SCOPED_TRACE(c.button);
        win::BrowsePanel *browse = openConsumers();
        ASSERT_TRUE(browse);
        ASSERT_TRUE(searchName(browse, QStringLiteral("SIL")));
        // Each round makes a search of its own, so there is a last search for the form below to
        // empty or keep.
        ASSERT_TRUE(chooseAction("?Select"));
        ASSERT_TRUE(consumerFormClosed());
        ASSERT_TRUE(harness.waitFor([&] { return browse->filtered(); }));

        harness.click(browse->findChild<QPushButton *>(QStringLiteral("?Insert")));
        win::FormPanel *form = consumerForm();
        ASSERT_TRUE(form);
        retypeConsumer(QStringLiteral("?HIS:GRUPOHISTORICO"), QStringLiteral("10"));
        retypeConsumer(QStringLiteral("?HIS:CODIGOHISTORICO"), QString::number(++code));
        retypeConsumer(QStringLiteral("?HIS:NOMEHISTORICO"), QStringLiteral("COSTA"));
        harness.click(form->findChild<QPushButton *>(QString::fromLatin1(c.button)));
        ASSERT_TRUE(consumerFormClosed());

        // Counted just before ?QBE, so a question asked by this round's first search is left out.
        const qsizetype before = recorder.captions().count(recover);
        harness.click(browse->findChild<QPushButton *>(QStringLiteral("?QBE")));
        win::FormPanel *search = consumerForm();
        ASSERT_TRUE(search);
        EXPECT_EQ(recorder.captions().count(recover) - before, c.askedAgain ? 1 : 0);
        search->window()->close();
        ASSERT_TRUE(consumerFormClosed());
        browse->window()->close();
        ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaConsumidores")));
    }
    // Code 8 belongs to the round ended with OK, which shows that the form really stored its
    // record before the last search was found empty.
    EXPECT_TRUE(consumers().contains(QStringLiteral("10/8/COSTA")));
}

// What the clerk must be able to read on the criteria entry and on the photo tab: the
// search buttons' texts whole, each criterion entry inside the tab's frame with its
// prompt beside it, and the photo path inside its tab.
TEST_F(ConsumerSearchTest, TheCriteriaAndThePhotoTabAreLaidOutWhole)
{
    win::BrowsePanel *browse = openConsumers();
    ASSERT_TRUE(browse);
    harness.click(browse->findChild<QPushButton *>(QStringLiteral("?QBE")));
    win::FormPanel *search = consumerForm();
    ASSERT_TRUE(search);
    QPushButton *kind = harness.findIn<QPushButton>(search, QStringLiteral("?QbeHelp"));
    QPushButton *start = harness.findIn<QPushButton>(search, QStringLiteral("?QbeWork"));
    ASSERT_TRUE(kind && start);
    // The buttons get their search texts in this mode, and whether a text fits can be judged only
    // once it is the final one.
    ASSERT_TRUE(harness.waitFor([&] { return start->text() == u"&Inicia Pesquisa"; }));
    // Builds the list afresh at each call, so it can be polled while the layout settles. The
    // layout checks give an empty string when all is well, and only the other results are kept.
    const auto criteriaFaults = [&] {
        QStringList faults;
        const auto check = [&faults](const QString &fault) {
            if (!fault.isEmpty())
                faults << fault;
        };
        check(layoutcheck::textWhole(kind));
        check(layoutcheck::textWhole(start));
        // Only visible controls on the page in front are measured; those hidden in this mode or
        // lying on another tab have no place in this page to check.
        QWidget *page = search->sheet()->currentWidget();
        for (int i = 0; i < search->controlCount(); ++i) {
            QWidget *control = search->controlAt(i);
            if (!control->isVisibleTo(search) || !page->isAncestorOf(control))
                continue;
            check(layoutcheck::inside(control, page));
            check(layoutcheck::labelled(control));
        }
        return faults;
    };
    // Read once the layout has had its turn: a fault that stays is a fault.
    harness.waitFor([&] { return criteriaFaults().isEmpty(); });
    EXPECT_TRUE(criteriaFaults().isEmpty()) << criteriaFaults().join(u'\n').toStdString();
    harness.click(harness.findIn<QPushButton>(search, QStringLiteral("?Cancel")));
    ASSERT_TRUE(consumerFormClosed());

    // The photo tab is checked on the insert form, which is a new window: the criteria entry was
    // cancelled above.
    QTest::keyClick(browse->list(), Qt::Key_F2);
    win::FormPanel *form = consumerForm();
    ASSERT_TRUE(form);
    form->sheet()->setCurrentIndex(1);
    QWidget *photoPage = form->sheet()->widget(1);
    const auto photoFaults = [&] {
        QStringList faults;
        for (const char *name : {"?HIS:IMAGEMDIR", "?LookupFile", "?Image1"}) {
            QWidget *control = form->findChild<QWidget *>(QString::fromLatin1(name));
            // A control that is not there is reported by name, and the loop goes on to the next,
            // so one run tells about all three.
            if (!control) {
                faults << QString::fromLatin1(name) + QStringLiteral(" missing");
                continue;
            }
            for (const QString &fault :
                 {layoutcheck::inside(control, photoPage), layoutcheck::boxAround(control)})
                if (!fault.isEmpty())
                    faults << fault;
        }
        return faults;
    };
    // Waits for the tab change and the layout together; the two checks after it then show which of
    // them failed.
    harness.waitFor(
        [&] { return form->sheet()->currentWidget() == photoPage && photoFaults().isEmpty(); });
    EXPECT_EQ(form->sheet()->currentWidget(), photoPage);
    EXPECT_TRUE(photoFaults().isEmpty()) << photoFaults().join(u'\n').toStdString();
    harness.click(form->findChild<QPushButton *>(QStringLiteral("?Cancel")));
    ASSERT_TRUE(consumerFormClosed());
}

TEST_F(ConsumerSearchTest, Screenshots)
{
    // The pictures are for people to look at, so the test runs only when a folder is given and is
    // otherwise reported as skipped, not passed.
    const QString folder = qEnvironmentVariable("TREV_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "TREV_SCREENSHOTS not set";
    // SILVANO 01 to SILVANO 12 get codes 11 to 22. With SILVA and SILVEIRA that makes 14 matches
    // for SIL, enough rows for a filtered list worth a picture.
    for (int i = 1; i <= 12; ++i)
        addConsumer(10, 10 + i, QStringLiteral("SILVANO %1").arg(i, 2, 10, QChar(u'0')));
    win::BrowsePanel *browse = openConsumers();
    ASSERT_TRUE(browse);
    win::FormPanel *search = searchName(browse, QStringLiteral("SIL"),
                                        folder + QStringLiteral("/consumidores-pesquisa.png"));
    ASSERT_TRUE(search);
    ASSERT_TRUE(chooseAction("?Select"));
    ASSERT_TRUE(harness.waitFor([&] { return browse->filtered(); }));
    // The filter being on does not mean that the window has been painted, so the picture waits a
    // little.
    harness.settle(200);
    ASSERT_TRUE(
        browse->window()->grab().save(folder + QStringLiteral("/consumidores-filtrados.png")));
    harness.click(browse->findChild<QPushButton *>(QStringLiteral("?Change")));
    win::FormPanel *form = consumerForm();
    ASSERT_TRUE(form);
    harness.settle(200);
    ASSERT_TRUE(form->window()->grab().save(folder + QStringLiteral("/consumidores-form.png")));
    // The same form is taken twice, first as it opens and then with the photo tab in front.
    form->sheet()->setCurrentIndex(1);
    harness.settle(200);
    ASSERT_TRUE(form->window()->grab().save(folder + QStringLiteral("/consumidores-foto.png")));
}
