/*
 * Drives the department form as a clerk would: a test opens it through callForm or from the
 * browse, types with retype, presses OK and compares the stored rows and audit entries with what
 * it expects. The recorder answers message boxes by caption, so answers and the onMessage hook
 * must be set before the step that raises the message. In callForm, request 1 inserts, 2 changes
 * and 3 deletes. formAnswer receives the called form's result, which is 1 once the work is stored.
 */
#include "DepartmentFixture.h"
#include "OtherStationLock.h"

#include "parties/CadastraDepartamentos.h"

#include "data/files/CLIENTES.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sqlite3.h>

using data::CLIENTES;

namespace {

// Both captions serve as keys of recorder.answers and are compared with recorded captions, so they
// must match the message text exactly.
const QString updateError = QStringLiteral("Erro de Atualização de Registro");
const QString deleteConfirmation = QStringLiteral("Confirmação de Exclusão");

} // namespace

class DepartmentFormTest : public DepartmentFixture
{
protected:
    // The base runs first because it prepares the data folder that the departments go into.
    // Department 20 gets no city, hence the empty field in "20/COMPRAS/SP//ATIVO".
    void SetUp() override
    {
        DepartmentFixture::SetUp();
        addDepartment(10, QStringLiteral("ALMOXARIFADO"), QStringLiteral("PR"),
                      QStringLiteral("CURITIBA"));
        addDepartment(20, QStringLiteral("COMPRAS"), QStringLiteral("SP"));
    }
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test runs
    // on.
    void pressOk()
    {
        win::FormPanel *form = formPanel();
        ASSERT_TRUE(form);
        harness.click(form->findChild<QPushButton *>(QStringLiteral("?OK")));
    }
    QStringList texts() const
    {
        QStringList all;
        for (const auto &m : recorder.messages)
            all << m.text;
        return all;
    }
};

TEST_F(DepartmentFormTest, ChangingOnlyTheStateIsWrittenWithOneChangeEntry)
{
    // Entries already present are counted first, so that mid(before) below leaves only what the
    // form wrote.
    const int before = int(auditEntries().size());
    callForm(2, 10);
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    auto *state = qobject_cast<QComboBox *>(form->control(QStringLiteral("?CLI:ESTADOR")));
    ASSERT_TRUE(state);
    QStringList offered;
    for (int i = 0; i < state->count(); ++i)
        offered << state->itemText(i);
    // A blank state stays blank until one is chosen.
    EXPECT_EQ(offered, QStringList{QString()} + win::brazilianStates());
    // With the blank row in front, these 27 states make 28 rows in the list.
    EXPECT_EQ(win::brazilianStates().size(), 27);
    EXPECT_EQ(win::brazilianStates().first(), QStringLiteral("AC"));
    EXPECT_EQ(win::brazilianStates().last(), QStringLiteral("TO"));
    state->setFocus();
    // Setting the index from code does not make Qt emit activated, which stands for a choice by
    // the user, so the signal is emitted by hand.
    state->setCurrentIndex(state->findText(QStringLiteral("SC")));
    emit state->activated(state->currentIndex());
    pressOk();
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    EXPECT_EQ(departments(), (QStringList{QStringLiteral("10/ALMOXARIFADO/SC/CURITIBA/ATIVO"),
                                          QStringLiteral("20/COMPRAS/SP//ATIVO")}));
    const QStringList entries = auditEntries().mid(before);
    // Comparing the whole list proves both the content and the count: one AL entry, with code 10
    // padded to six digits in the search key.
    EXPECT_EQ(entries, QStringList{QStringLiteral("AL/ 000010")});
}

TEST_F(DepartmentFormTest, DeleteUnderAnotherWriteLockWarnsAndYesRetriesWithoutAskingAgain)
{
    sqlite3 *db = nullptr;
    // A second connection to the same database file plays the other station. BEGIN IMMEDIATE takes
    // SQLite's write lock at once without changing a row, so the form can still read the
    // department but not delete it.
    ASSERT_EQ(sqlite3_open(pathOf("trevolandime.db3").toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    recorder.answers[deleteConfirmation] = win::Button::Ok;
    recorder.answers[updateError] = win::Button::Yes;
    // The lock is dropped while the warning is being reported, so the retry that Yes starts can
    // write. Were it still held, the warning would come again and the count of 1 below would fail.
    recorder.onMessage = [&](const win::Message &m) {
        if (m.caption == updateError)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); // the other station is done
    };
    // A delete needs no press of OK in the form: the confirmation comes by itself, which is why
    // both answers are set before this call.
    callForm(3, 10);
    ASSERT_TRUE(formEnded());
    sqlite3_close(db);
    EXPECT_EQ(formAnswer, 1);
    EXPECT_EQ(recorder.captions().count(deleteConfirmation), 1);
    EXPECT_EQ(recorder.captions().count(updateError), 1);
    EXPECT_EQ(departments(), QStringList{QStringLiteral("20/COMPRAS/SP//ATIVO")});
}

// Another station writing in the data folder past the lock wait: OK says why nothing was
// stored, the form keeps what was typed, and OK once the station is done stores it.
TEST_F(DepartmentFormTest, OkUnderAnotherStationsLockSaysSoWritesNothingAndKeepsTheForm)
{
    const QStringList before = departments();
    const qsizetype entries = auditEntries().size();
    callForm(1, 0);
    ASSERT_TRUE(formPanel());
    retype(QStringLiteral("?CLI:CODIGOCLIENTE"), QStringLiteral("30"));
    retype(QStringLiteral("?CLI:NOMECLIENTE"), QStringLiteral("OFICINA"));
    {
        // The block limits the life of the lock: it is held for the first OK and gone before the
        // second one below.
        OtherStationLock other(folder());
        ASSERT_TRUE(other.held());
        pressOk();
        ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
        EXPECT_EQ(recorder.captions(), QStringList{QStringLiteral("Erro de Inclusão de Registro")});
        EXPECT_TRUE(recorder.messages[0].text.contains(
            QStringLiteral("Arquivo CLIENTES travado por outro programa")))
            << recorder.messages[0].text.toStdString();
        EXPECT_EQ(departments(), before);
    }
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    EXPECT_EQ(qobject_cast<QLineEdit *>(form->control(QStringLiteral("?CLI:NOMECLIENTE")))
                  ->text()
                  .trimmed(),
              QStringLiteral("OFICINA"));
    // Nothing is retyped before this second OK, so the stored row comes from what the form kept.
    // The single extra audit entry shows that the refused attempt left none.
    pressOk();
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    EXPECT_EQ(departments().size(), before.size() + 1);
    EXPECT_EQ(auditEntries().size(), entries + 1);

    // A change: the transaction warning names the file, then warning 16 offers to try again.
    recorder.messages.clear();
    // The insert left 1 here; without the reset its answer could pass for that of the change.
    formAnswer = WindowHarness::unanswered;
    callForm(2, 20);
    ASSERT_TRUE(formPanel());
    retype(QStringLiteral("?CLI:NOMECLIENTE"), QStringLiteral("COMPRAS E VENDAS"));
    // Held by pointer so that the message hook can release the lock while the form is still
    // waiting for its answer.
    auto other = std::make_unique<OtherStationLock>(folder());
    ASSERT_TRUE(other->held());
    QStringList storedWhenAsked;
    recorder.answers[updateError] = win::Button::Yes;
    recorder.onMessage = [&](const win::Message &m) {
        // The transaction warning comes first and must leave the lock in place; only the update
        // warning ends it.
        if (m.caption != updateError)
            return;
        // Read before the lock goes, this shows that the old name was still stored when the user
        // was asked.
        storedWhenAsked = departments();
        other.reset(); // the other station is done
    };
    pressOk();
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    ASSERT_EQ(recorder.captions(),
              (QStringList{QStringLiteral("Erro de Composição de Transação"), updateError}));
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("CLIENTES")))
        << recorder.messages[0].text.toStdString();
    EXPECT_TRUE(storedWhenAsked.contains(QStringLiteral("20/COMPRAS/SP//ATIVO")));
    EXPECT_TRUE(departments().contains(QStringLiteral("20/COMPRAS E VENDAS/SP//ATIVO")));
}

TEST_F(DepartmentFormTest, TwoFormsOnTwoContextsShareOneHistoryRecord)
{
    callForm(1, 0);
    ASSERT_TRUE(formPanel());
    retype(QStringLiteral("?CLI:CODIGOCLIENTE"), QStringLiteral("30"));
    retype(QStringLiteral("?CLI:NOMECLIENTE"), QStringLiteral("OFICINA"));
    retype(QStringLiteral("?CLI:CIDADER"), QStringLiteral("LONDRINA"));
    pressOk();
    ASSERT_TRUE(formEnded());
    ASSERT_EQ(formAnswer, 1);

    // Department 20 has no city, so LONDRINA can only reach this form from the record entered in
    // the first one, by Ctrl and apostrophe.
    callForm(2, 20);
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    QWidget *city = form->control(QStringLiteral("?CLI:CIDADER"));
    form->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    city->setFocus();
    QTest::keyClick(city, Qt::Key_Apostrophe, Qt::ControlModifier);
    // The result of the wait is not checked here; the comparison after it reports the text
    // actually found if the time runs out.
    harness.waitFor(
        [&] { return qobject_cast<QLineEdit *>(city)->text().trimmed() == u"LONDRINA"; });
    EXPECT_EQ(qobject_cast<QLineEdit *>(city)->text().trimmed(), QStringLiteral("LONDRINA"));
}

TEST_F(DepartmentFormTest, CopyWithoutTheInsertRightDoesNothing)
{
    // The rights bits run from the lowest: open, Inclui, Altera, Exclui. 0b1101 clears only the
    // second.
    loginWith(0b1101); // no "Inclui"
    win::BrowsePanel *panel = openBrowse();
    ASSERT_TRUE(panel);
    auto *copy = harness.find<QPushButton>(QStringLiteral("?Copy"));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isEnabled());
    harness.click(copy);
    // No form is expected, so a short wait is given; the default timeout would have to run out in
    // full.
    EXPECT_FALSE(formPanel(300));
    EXPECT_TRUE(panel->popupText().contains(QStringLiteral("|Copia|")));
}

TEST_F(DepartmentFormTest, CopyPrimesANewDepartmentFromTheHighlightedOne)
{
    win::BrowsePanel *panel = openBrowse();
    ASSERT_TRUE(panel);
    ASSERT_EQ(highlightedName(panel), QStringLiteral("ALMOXARIFADO"));
    ASSERT_TRUE(harness.click(QStringLiteral("?Copy")));
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("Registo será incluido"));
    const auto text = [&](const char *name) {
        return qobject_cast<QLineEdit *>(form->control(QString::fromLatin1(name)))
            ->text()
            .trimmed();
    };
    // The code and the name, which must be unique, start empty, while the city is carried over.
    // The state is carried too, as the stored "31/ALMOXARIFADO 2/PR/CURITIBA/ATIVO" shows.
    EXPECT_EQ(text("?CLI:CODIGOCLIENTE"), QStringLiteral("000"));
    EXPECT_EQ(text("?CLI:NOMECLIENTE"), QString());
    EXPECT_EQ(text("?CLI:CIDADER"), QStringLiteral("CURITIBA"));
    retype(QStringLiteral("?CLI:CODIGOCLIENTE"), QStringLiteral("31"));
    retype(QStringLiteral("?CLI:NOMECLIENTE"), QStringLiteral("ALMOXARIFADO 2"));
    pressOk();
    // The browse opened this form, not callForm, so there is no formAnswer to wait for.
    ASSERT_TRUE(formClosed());
    EXPECT_TRUE(departments().contains(QStringLiteral("31/ALMOXARIFADO 2/PR/CURITIBA/ATIVO")));
    ASSERT_TRUE(harness.waitFor([&] { return highlightedName(panel) == u"ALMOXARIFADO 2"; }));
}

// An insert that must be refused, with the key description its message must end with.
struct DuplicateCase
{
    const char *code;
    const char *name;
    const char *key;
};

TEST_F(DepartmentFormTest, DuplicateKeysAreNamedCodeFirst)
{
    // The first row repeats only a code and the second only a name, in another letter case. In the
    // third, 20 belongs to COMPRAS and the name to department 10, so both clash and the code must
    // be the one reported.
    const DuplicateCase cases[] = {{"10", "NOVO", "Código do cliente"},
                                   {"40", "compras", "Nome do cliente"},
                                   {"20", "almoxarifado", "Código do cliente"}};
    for (const DuplicateCase &c : cases) {
        recorder.messages.clear();
        callForm(1, 0);
        ASSERT_TRUE(formPanel());
        retype(QStringLiteral("?CLI:CODIGOCLIENTE"), QString::fromLatin1(c.code));
        retype(QStringLiteral("?CLI:NOMECLIENTE"), QString::fromLatin1(c.name));
        pressOk();
        ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
        EXPECT_TRUE(recorder.messages.last().text.endsWith(QString::fromUtf8(c.key)))
            << qPrintable(recorder.messages.last().text);
        win::FormPanel *form = formPanel(0);
        ASSERT_TRUE(form);
        // The focus goes to the code even when only the name is the duplicate.
        EXPECT_EQ(form->window()->focusWidget(),
                  form->control(QStringLiteral("?CLI:CODIGOCLIENTE")));
        harness.closeAll();
    }
    EXPECT_EQ(departments().size(), 2);
}

struct ReservedCodeCase
{
    const char *label;
    int request;
    quint32 department;
    const char *typed; // the code typed
    int button;        // 0: OK, else a toolbar button
};

TEST_F(DepartmentFormTest, CodeZeroIsRefusedOnInsertAndOnAChangeToOrFromIt)
{
    // The form refuses code 0, so the fixture supplies the record that "change from 0" opens. That
    // case types 5, a free code, and is still refused because of the code it leaves.
    addDepartment(0, QStringLiteral("SEM CODIGO"));
    const QStringList before = departments();
    const ReservedCodeCase cases[] = {{"insert by OK", 1, 0, "0", 0},
                                      {"insert by next", 1, 0, "0", 2008},
                                      {"change to 0", 2, 10, "0", 0},
                                      {"change from 0", 2, 0, "5", 0}};
    for (const ReservedCodeCase &c : cases) {
        recorder.messages.clear();
        rt::Context &context = callForm(c.request, c.department);
        win::FormPanel *form = formPanel();
        ASSERT_TRUE(form) << c.label;
        retype(QStringLiteral("?CLI:CODIGOCLIENTE"), QString::fromLatin1(c.typed));
        // A changed department already has its name; only an insert needs one typed.
        if (c.request == 1)
            retype(QStringLiteral("?CLI:NOMECLIENTE"), QStringLiteral("NOVO"));
        if (c.button)
            toolbar(context, c.button);
        else
            pressOk();
        ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); })) << c.label;
        EXPECT_EQ(recorder.messages.last().text, parties::reservedCodeText) << c.label;
        ASSERT_TRUE(formPanel(0)) << c.label;
        if (!c.button) { // a posted toolbar press settles the focus later
            EXPECT_EQ(form->window()->focusWidget(),
                      form->control(QStringLiteral("?CLI:CODIGOCLIENTE")))
                << c.label;
        }
        // A refused toolbar press must not leave its request standing in the context.
        EXPECT_EQ(context.solicitacaoVCR, 0) << c.label;
        EXPECT_EQ(departments(), before) << c.label;
        harness.closeAll();
    }
}
