/*
 * Checks the whole round trip of saved criteria with the program's own windows: keeping the last
 * search, saving into named sets, loading them back, and changing or deleting the sets. Tests
 * either open the consumer form through startSearch or call the save and load coroutines directly
 * through start. They answer the windows that appear, wait for answer or done to be filled, and
 * only then read the files. A false in done means that nothing was saved or loaded, whether by
 * choice or by failure.
 */
#include "SavedCriteriaFixture.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Procedure.h"
#include "qbe/QbeFormProcedure.h"
#include "qbe/TagSetStore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace qbe;

namespace {

// The form needs a place to keep its window position; no test here reads it.
int criteriaFormX = 0, criteriaFormY = 0;

// The consumer form with the program's own criteria windows (no fakes given).
QCoro::Task<> CadastraDemoConsumidoresCriterios()
{
    const QbeFormSetup setup = demoQbeSetup(nullptr, &criteriaFormX, &criteriaFormY);
    co_await runQbeForm(setup);
}

class SavedCriteriaFlowTest : public SavedCriteriaTest
{
protected:
    void SetUp() override
    {
        SavedCriteriaTest::SetUp();
        TagSetStore::instance().clearSet(1, "HISTORIC");
    }
    void startSearch()
    {
        // Emptied first, so a wait for has_value cannot be met by the answer of an earlier search.
        answer.reset();
        h.start([this]() -> QCoro::Task<> {
            answer = co_await win::call(8, CadastraDemoConsumidoresCriterios);
        });
    }
    // Saves or loads on a context of its own, as a form's window does.
    void start(QBEClass &q, bool saving, bool prompt)
    {
        done.reset();
        engine = &q;
        saveMode = saving;
        promptMode = prompt;
        h.start([this]() -> QCoro::Task<> {
            // A request other than 0 is put in place, so that a test can see whether the windows
            // left one behind.
            rt::Context::current().solicitacao = 9;
            if (saveMode)
                done = co_await windows.saveCriteria(*engine, promptMode);
            else
                done = co_await windows.loadCriteria(*engine, promptMode);
            // Read inside the same task, where the context the windows ran in is still current.
            solicitacaoAfter = rt::Context::current().solicitacao;
        });
    }
    void save(QBEClass &q, bool prompt) { start(q, true, prompt); }
    void load(QBEClass &q, bool prompt) { start(q, false, prompt); }
    // Gives one line per criterion, as name, type and first value. The range 3 to 7 on the group
    // reads "GrupoHistorico 7 3", where 7 is the type; the upper bound is not shown. An ignore
    // criterion has no value and ends in a blank.
    static QStringList criteriaOf(QBEClass &q)
    {
        QStringList all;
        for (const QbeField &f : q.fields())
            for (const QbeCriterion &c : f.criteria)
                all << QStringLiteral("%1 %2 %3").arg(f.name).arg(c.type).arg(c.value);
        return all;
    }
    QTreeWidget *setList() { return h.find<QTreeWidget>("?SetList"); }

    std::optional<int> answer;
    std::optional<bool> done;
    QBEClass *engine = nullptr;
    bool saveMode = false, promptMode = false;
    int solicitacaoAfter = -1;
};

TEST_F(SavedCriteriaFlowTest, TheLastSearchIsOfferedAgainAtTheNextOpening)
{
    addConsumer(1, 1, "SILVA");
    addConsumer(1, 2, "SOUZA");
    // The first opening adds the form's last-search set and asks nothing.
    startSearch();
    auto *name = h.find<QLineEdit>("?HIS:NOMEHISTORICO");
    ASSERT_TRUE(name);
    EXPECT_FALSE(h.messageBox(200));
    // Set number -1 marks the last search of a form. It exists from the first opening, before any
    // criterion has been entered.
    const std::vector<StoredSet> first = {{1, 0, "CadastraDemoConsumidores", -1, rt::today(), ""}};
    EXPECT_EQ(storedSets(), first);
    name->setFocus();
    QTest::keyClicks(name, "sil");
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(h.click("?QbeWork"));
    ASSERT_TRUE(h.click("?Select")); // "&Seleciona" of "Começa Procura"
    ASSERT_TRUE(h.waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, 13);
    EXPECT_TRUE(TagSetStore::instance().isTagged(1, "HISTORIC", 1));
    // The search wrote its criterion as a row of the existing set and added no second set.
    EXPECT_EQ(storedSets(), first);
    ASSERT_EQ(storedRows(1).size(), 1u);

    struct RecoverCase
    {
        int answer;
        const char *name;
    };
    // No comes first on purpose: if declining threw the old criterion away, the Yes that follows
    // would have nothing to bring back.
    for (const RecoverCase c :
         {RecoverCase{win::Button::No, ""}, RecoverCase{win::Button::Yes, "sil"}}) {
        SCOPED_TRACE(c.name);
        startSearch();
        EXPECT_EQ(answerMessage(c.answer),
                  QStringLiteral("Recuperar critério anterior / Deseja recuperar o critério de "
                                 "pesquisa da sua última procura?"));
        name = h.find<QLineEdit>("?HIS:NOMEHISTORICO");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text(), QString::fromLatin1(c.name));
        name->window()->close(); // answer 2: the last search stays as it was
        ASSERT_TRUE(h.waitFor([&] { return answer.has_value(); }));
        ASSERT_EQ(storedRows(1).size(), 1u);
    }
    EXPECT_EQ(storedSets().size(), 1u);
}

TEST_F(SavedCriteriaFlowTest, SavingIntoASetWithRowsReplacesAppendsOrStops)
{
    struct RewriteCase
    {
        int answer;
        bool saved;
        int rows;
    };
    // The engine holds three criteria and the set one row: Yes replaces it and leaves 3, No
    // appends and leaves 1 + 3 = 4, Cancel keeps the 1.
    const RewriteCase cases[] = {
        {win::Button::Yes, true, 3}, {win::Button::No, true, 4}, {win::Button::Cancel, false, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case starts from empty files, because the one before has changed the rows of set 5.
        emptySavedCriteria();
        putSet(5, 0, "CadastraHistoricos", 1, 0, "Nomes");
        putRows(5, {{"HISTORIC", "Cargo", 1, "ANTES", ""}});
        QBEClass q;
        consumerCriteria(q);
        save(q, true);
        auto *list = setList();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->topLevelItem(0)->text(1), "Nomes");
        // The button is looked up within the list's own window, as other windows use the name
        // ?Select too.
        ASSERT_TRUE(h.click(h.findIn<QPushButton>(list->window(), "?Select")));
        EXPECT_EQ(answerMessage(c.answer),
                  QStringLiteral("Regravrar? / Deseja descartar o critério que você já gravou?"));
        ASSERT_TRUE(h.waitFor([&] { return done.has_value(); }));
        EXPECT_EQ(*done, c.saved);
        EXPECT_EQ(storedRows(5).size(), size_t(c.rows));
        EXPECT_EQ(solicitacaoAfter, 0); // the set window leaves no request behind
    }
}

TEST_F(SavedCriteriaFlowTest, NothingToSaveIsSaidAndNothingWritten)
{
    QBEClass q;
    consumerQbe(q);
    q.findField("HISTORIC", "Cargo");
    // An ignore criterion on its own does not count as something to save, so the question about
    // the set is never reached.
    q.addCriterion(IgnoreField, QString(), QString());
    save(q, true);
    EXPECT_EQ(answerMessage(win::Button::Ok),
              QStringLiteral("Não há nada a Gravar! / Você deve informar algum critério antes "
                             "que possa salvar."));
    ASSERT_TRUE(h.waitFor([&] { return done.has_value(); }));
    EXPECT_FALSE(*done);
    EXPECT_TRUE(storedSets().empty());
}

TEST_F(SavedCriteriaFlowTest, InsertInSaveModeSavesIntoTheNewSetAtOnce)
{
    // Only the first of these may be listed: the second belongs to another form and the third is a
    // last search.
    putSet(1, 0, "CadastraHistoricos", 2, 0, "Antigo");
    putSet(2, 0, "CadastraOutro", 7, 0, "De outro form");
    putSet(3, 0, "CadastraHistoricos", -1);
    QBEClass q;
    consumerCriteria(q);
    save(q, true);
    auto *list = setList();
    ASSERT_TRUE(list);
    // Neither the last search nor another form's set is listed.
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Antigo");
    EXPECT_EQ(list->topLevelItem(0)->text(0), rt::toQDate(rt::today()).toString("dd/MM/yyyy"));
    EXPECT_EQ(list->window()->windowTitle(),
              QStringLiteral("Selecione Conjunto de Critérios para Pesquisa"));
    EXPECT_EQ(h.findIn<QPushButton>(list->window(), "?Select")->text(), "&Grava");
    if (const QByteArray shot = qgetenv("QBE_SCREENSHOT"); !shot.isEmpty())
        list->window()->grab().save(QString::fromLocal8Bit(shot) + QStringLiteral(".sets.png"));
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(list->window(), "?Insert")));
    auto *description = h.find<QLineEdit>("?QS_:Description");
    ASSERT_TRUE(description);
    EXPECT_EQ(description->maxLength(), 250);
    h.type(description, "Novos");
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(description->window(), "?OK")));
    ASSERT_TRUE(h.waitFor([&] { return done.has_value(); }));
    EXPECT_TRUE(*done);
    const auto sets = storedSets();
    ASSERT_EQ(sets.size(), 4u);
    // The new record gets 4, one above the highest number in the file. Its set number is 3,
    // counted within this form: one above 2, untouched by the 7 of the other form or by the -1.
    const StoredSet added{4, 0, "CadastraHistoricos", 3, rt::today(), "Novos"};
    EXPECT_EQ(sets.back(), added);
    EXPECT_EQ(storedRows(4).size(), 3u);
}

TEST_F(SavedCriteriaFlowTest, LoadingAddsOrReplacesAndPassesOverUnknownFields)
{
    putSet(1, 0, "CadastraHistoricos", 1, 0, "Salvo");
    // Only the first row can be taken over. The others name an unknown field, another file, and an
    // ignore type that restricts nothing.
    putRows(1, {{"HISTORIC", "Cargo", Contains, "GERENTE", ""},
                {"HISTORIC", "Salario", MoreThan, "100", ""}, // not a field of this form
                {"OUTRO", "Cargo", Equals, "X", ""},
                {"HISTORIC", "Cargo", IgnoreField, "", ""}});
    struct DiscardCase
    {
        int answer;
        bool loaded;
        QStringList criteria;
    };
    // Yes leaves just the loaded criterion and No adds it to those entered, losing the ignore
    // entry on the name. Cancel leaves the engine exactly as it was, ignore entry included. The
    // lines come in the order that fields() gives, which is not the order of registration.
    const DiscardCase cases[] = {
        {win::Button::Yes, true, {"Cargo 11 GERENTE"}},
        {win::Button::No, true, {"Cargo 11 GERENTE", "GrupoHistorico 7 3", "NomeHistorico 9 SIL"}},
        {win::Button::Cancel,
         false,
         {"GrupoHistorico 7 3", "NomeHistorico 9 SIL", "NomeHistorico 0 "}},
    };
    bool first = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        QBEClass q;
        consumerCriteria(q);
        load(q, true);
        auto *list = setList();
        ASSERT_TRUE(list);
        EXPECT_FALSE(h.findIn<QPushButton>(list->window(), "?Insert")->isEnabled());
        EXPECT_EQ(h.findIn<QPushButton>(list->window(), "?Select")->text(), "&Carrega");
        // Only the first case uses the double click, with a full click before it as a real mouse
        // would send.
        if (first) { // a double click chooses as the button does
            const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else
            ASSERT_TRUE(h.click(h.findIn<QPushButton>(list->window(), "?Select")));
        first = false;
        EXPECT_EQ(answerMessage(c.answer),
                  QStringLiteral("Descarta critério existente? / Deseja descartar o critério que "
                                 "você já informou?"));
        ASSERT_TRUE(h.waitFor([&] { return done.has_value(); }));
        EXPECT_EQ(*done, c.loaded);
        QStringList got = criteriaOf(q);
        EXPECT_EQ(got, c.criteria);
    }
}

TEST_F(SavedCriteriaFlowTest, TheSetWindowChangesAndDeletesSets)
{
    // Fixed dates one day apart make the order of the list certain: 80001 is the newer and comes
    // first.
    putSet(1, 0, "CadastraHistoricos", 1, 80000, "Primeiro");
    putSet(2, 0, "CadastraHistoricos", 2, 80001, "Segundo");
    putRows(1, {{"HISTORIC", "Cargo", 1, "A", ""}});
    putRows(2, {{"HISTORIC", "Cargo", 1, "B", ""}});
    QBEClass q;
    consumerCriteria(q);
    load(q, true);
    auto *list = setList();
    ASSERT_TRUE(list);
    QWidget *window = list->window();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Segundo"); // newest first
    // "&Altera" rewrites the description; the list shows it next time.
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, "?Change")));
    auto *description = h.find<QLineEdit>("?QS_:Description");
    ASSERT_TRUE(description);
    EXPECT_EQ(description->text(), "Segundo");
    description->clear();
    h.type(description, "Segundo revisto");
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(description->window(), "?OK")));
    // The set window waits while the description form is open; only when it has stopped waiting
    // can it take the next click.
    ASSERT_TRUE(h.waitFor([&] { return !static_cast<win::Window *>(window)->isWaiting(); }));
    // "&Exclui": Cancel keeps the set, OK deletes it and its rows.
    list->setCurrentItem(list->topLevelItem(1));
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, "?Delete")));
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().caption, QStringLiteral("Confirma Exclusão"));
    // Deleting must be chosen deliberately: plain Enter keeps the set.
    EXPECT_EQ(box->message().defaultAnswer(), win::Button::Cancel);
    ASSERT_TRUE(h.answer(win::Button::Cancel));
    ASSERT_TRUE(h.waitFor([&] { return !static_cast<win::Window *>(window)->isWaiting(); }));
    EXPECT_EQ(list->topLevelItemCount(), 2);
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, "?Delete")));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return list->topLevelItemCount() == 1; }));
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Segundo"); // as it was listed
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, "?Close")));
    ASSERT_TRUE(h.waitFor([&] { return done.has_value(); }));
    // Closing the list without choosing a set counts as nothing loaded, although sets were changed
    // and deleted meanwhile.
    EXPECT_FALSE(*done);
    const auto sets = storedSets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.front().description, "Segundo revisto");
    // Set 2 keeps its row and set 1 has lost its own, so the deletion went by set number.
    EXPECT_EQ(storedRows(2).size(), 1u);
    EXPECT_TRUE(storedRows(1).empty());
    // Deleting the last row leaves choose, change and delete disabled.
    load(q, true);
    list = setList();
    ASSERT_TRUE(list);
    window = list->window();
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Segundo revisto");
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, "?Delete")));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return list->topLevelItemCount() == 0; }));
    for (const char *name : {"?Select", "?Change", "?Delete"})
        EXPECT_FALSE(h.findIn<QPushButton>(window, name)->isEnabled()) << name;
    window->close();
    ASSERT_TRUE(h.waitFor([&] { return done.has_value(); }));
    EXPECT_TRUE(storedSets().empty());
    // Counted over the whole file, so a row without a set would be noticed.
    EXPECT_EQ(allRows(), 0);
}

TEST_F(SavedCriteriaFlowTest, FailuresAreShownAndChangeNothing)
{
    // The leading " / " is the separator that answerMessage puts after the caption, so these boxes
    // are expected to have none. The error text is the one RefusedInsertHooks sets.
    const QString notSaved = QStringLiteral(
        " / Não foi possível gravar os critérios de pesquisa.|Erro #90 - Disco cheio");
    // A refused row: the last search keeps its rows.
    putSet(1, 0, "CadastraHistoricos", -1);
    putRows(1, {{"HISTORIC", "Cargo", 1, "ANTES", ""}});
    // Only the rows are refused here; the set record itself already exists.
    data::QBECRIT_.setHooks<RefusedInsertHooks>();
    QBEClass q;
    consumerCriteria(q);
    save(q, false);
    EXPECT_EQ(answerMessage(win::Button::Ok), notSaved);
    ASSERT_TRUE(h.waitFor([&] { return done.has_value(); }));
    EXPECT_FALSE(*done);
    data::QBECRIT_.setHooks(nullptr);
    ASSERT_EQ(storedRows(1).size(), 1u);
    // The old row is still there, so a save that fails halfway does not cost the user the previous
    // search.
    EXPECT_EQ(storedRows(1).front().value, "ANTES");

    // A set that cannot be added: neither the load nor the save of the last search
    // nor "&Inclui" writes anything, and the set window stays.
    emptySavedCriteria();
    data::QBESET_.setHooks<RefusedInsertHooks>();
    // Loading the last search writes too: with no set on file it has to add one, and that is what
    // is refused.
    load(q, false);
    EXPECT_EQ(answerMessage(win::Button::Ok), notSaved);
    ASSERT_TRUE(h.waitFor([&] { return done.has_value(); }));
    EXPECT_FALSE(*done);
    EXPECT_FALSE(criteriaOf(q).isEmpty()); // nothing cleared
    save(q, false);
    EXPECT_EQ(answerMessage(win::Button::Ok), notSaved);
    ASSERT_TRUE(h.waitFor([&] { return done.has_value(); }));
    EXPECT_FALSE(*done);
    save(q, true);
    auto *list = setList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(list->window(), "?Insert")));
    auto *description = h.find<QLineEdit>("?QS_:Description");
    ASSERT_TRUE(description);
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(description->window(), "?OK")));
    EXPECT_EQ(answerMessage(win::Button::Ok), notSaved);
    // After the failure the list must be visible and taking input again before it can be closed.
    ASSERT_TRUE(h.waitFor([&] {
        return list->isVisible() && !static_cast<win::Window *>(list->window())->isWaiting();
    }));
    list->window()->close();
    ASSERT_TRUE(h.waitFor([&] { return done.has_value(); }));
    EXPECT_FALSE(*done);
    // The hook comes off before putSet below, which inserts into this same file.
    data::QBESET_.setHooks(nullptr);
    EXPECT_TRUE(storedSets().empty());
    EXPECT_EQ(allRows(), 0);

    // A file another window holds locked.
    putSet(1, 0, "CadastraHistoricos", -1);
    // Locked only after the set has been stored, since the test's own insert would be held up as
    // well.
    lockFiles();
    save(q, false);
    const QString locked = answerMessage(win::Button::Ok);
    // Only the beginning is compared, because the part in parentheses carries details of the
    // error.
    EXPECT_TRUE(
        locked.startsWith(QStringLiteral("Erro no conjunto da Transação / Erro iniciando o "
                                         "conjunto da Transação!  Transação cancelada.||(")))
        << locked.toStdString();
    ASSERT_TRUE(h.waitFor([&] { return done.has_value(); }));
    EXPECT_FALSE(*done);
    unlock();
    // The stored set had no rows, so a count of 0 shows that the refused save wrote none.
    EXPECT_EQ(allRows(), 0);
}

} // namespace
