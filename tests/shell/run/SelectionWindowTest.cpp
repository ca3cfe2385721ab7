#include "../ShellFixture.h"

#include "Typist.h"
#include "data/files/GRUPO.h"
#include "platform/rt/Context.h"
#include "platform/rt/Picture.h"
#include "platform/win/EntryRefusal.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/run/SelectionWindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using data::GRUPO;

namespace {

// What the stand-in lookup and the stand-in report saw.
struct SelectionSeen
{
    int lookups = 0;
    int lookupRequest = -1;
    QString nameAtLookup; // what the lookup found in the buffer
    uint32_t choice = 0;  // 0: the lookup is cancelled
    QString highlighted;  // cancelled: the name of the row a list would leave in the buffer
    int reports = 0;
    int32_t codeAtReport = -1;
    int32_t quantityAtReport = -1;
    int answer = -1;
    bool ended = false;
};

SelectionSeen *selectionSeen = nullptr;
int32_t selectionCode = 0;     // the range global the entry edits
int32_t selectionQuantity = 0; // a second entry's, without a lookup
int32_t selectionDay = 0;      // a date entry's

QCoro::Task<> standInLookup()
{
    ++selectionSeen->lookups;
    selectionSeen->lookupRequest = rt::Context::current().solicitacao;
    selectionSeen->nameAtLookup = GRUPO.rec().NOMEGRUPO.clipped();
    if (selectionSeen->choice != 0) {
        GRUPO.rec().CODIGOGRUPO = selectionSeen->choice;
        GRUPO.rec().NOMEGRUPO = u"ESCOLHIDO"_s;
        rt::Context::current().resposta = 1;
    } else if (!selectionSeen->highlighted.isEmpty()) {
        GRUPO.rec().CODIGOGRUPO = 5;
        GRUPO.rec().NOMEGRUPO = selectionSeen->highlighted;
    }
    co_return;
}

QCoro::Task<> standInReport()
{
    ++selectionSeen->reports;
    selectionSeen->codeAtReport = selectionCode;
    selectionSeen->quantityAtReport = selectionQuantity;
    co_return;
}

shell::SelectionDeclaration makeSelectionDeclaration()
{
    {
        shell::SelectionDeclaration d;
        d.procedure = u"LimitaGruposTeste"_s;
        d.title = u"Relação de Grupos"_s;
        d.files = {&GRUPO};
        shell::SelectionEntry entry;
        entry.field.name = u"?Numero1"_s;
        entry.field.prompt = u"&Grupo:"_s;
        entry.field.picture = u"@n_6"_s;
        entry.field.tip = u"Código do grupo"_s;
        entry.field.get = [] { return files::expr::Value::number(selectionCode); };
        entry.field.set = [](const files::expr::Value &v) {
            selectionCode = int32_t(v.toNumber().toInt64());
        };
        win::FormLookup lookup;
        lookup.file = &GRUPO;
        lookup.keyField = GRUPO.fieldIndex(u"CODIGOGRUPO"_s);
        // Only group 5 exists.
        lookup.find = [] {
            if (GRUPO.rec().CODIGOGRUPO != 5u)
                return false;
            GRUPO.rec().NOMEGRUPO = u"CINCO"_s;
            return true;
        };
        lookup.browse = standInLookup;
        entry.field.lookup = lookup;
        entry.nameField = GRUPO.fieldIndex(u"NOMEGRUPO"_s);
        d.entries = {entry};
        d.runs = {standInReport};
        return d;
    }
}

const shell::SelectionDeclaration *selectionActive = nullptr; // the test's declaration

QCoro::Task<> selectionCaller(SelectionSeen *seen)
{
    seen->answer = co_await win::call(0, shell::runSelection, std::cref(*selectionActive));
    seen->ended = true;
}

class SelectionWindowTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        selectionSeen = &seen;
        selectionActive = &declaration;
        selectionCode = 0;
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        selectionSeen = nullptr;
        selectionActive = nullptr;
    }
    int32_t login(int32_t word)
    {
        ana = addUserWithPassword(u"ANA"_s, u"segredo"_s);
        grant(word);
        return security().login(u"ANA"_s, u"segredo"_s);
    }
    void grant(int32_t word)
    {
        const int32_t admin = loginFirstUser();
        EXPECT_TRUE(security().setRights(admin, ana, u"LimitaGruposTeste"_s, word));
        security().logout(admin);
    }
    shell::ProcedureWindow *open(int32_t word)
    {
        shell::ShellGlobals::loginHandle = login(word);
        h.start([this] { return selectionCaller(&seen); });
        return h.find<shell::ProcedureWindow>(u"LimitaGruposTeste"_s);
    }
    QPushButton *ok() { return h.find<QPushButton>(u"?OkButton"_s); }
    void type(const QString &text)
    {
        auto *entry = h.find<QLineEdit>(u"?Numero1"_s);
        ASSERT_NE(entry, nullptr);
        entry->activateWindow();
        entry->setFocus();
        ASSERT_TRUE(h.waitFor([&] { return entry->hasFocus(); }));
        entry->selectAll();
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }
    QString shownName() { return h.find<QLabel>(u"?LOC:NOME_1"_s)->text(); }

    SelectionSeen seen;
    shell::SelectionDeclaration declaration = makeSelectionDeclaration();
    int16_t ana = 0;
};

TEST_F(SelectionWindowTest, WithoutAccessSaysSoAndNeverOpens)
{
    shell::ShellGlobals::loginHandle = login(0b10);
    h.start([this] { return selectionCaller(&seen); });
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->findChild<QLabel *>(u"Text"_s)->text().contains(u"Acesso restrito"_s));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    EXPECT_EQ(seen.answer, 2);
    EXPECT_EQ(seen.reports, 0);
    EXPECT_EQ(h.find(u"LimitaGruposTeste"_s, 100), nullptr);
}

TEST_F(SelectionWindowTest, OkWaitsForTheRightUntilFocusComesBack)
{
    shell::ProcedureWindow *window = open(0b01);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(ok(), nullptr);
    EXPECT_EQ(ok()->text(), u"&Sim"_s);
    EXPECT_EQ(ok()->toolTip(), u"Confirma a ação"_s);
    EXPECT_EQ(h.find<QPushButton>(u"?CancelButton"_s)->text(), u"&Não"_s);
    ASSERT_TRUE(h.waitFor([&] { return !ok()->isEnabled(); }));

    grant(0b11);
    ASSERT_TRUE(h.delivered());
    EXPECT_FALSE(ok()->isEnabled()); // not before the window is active again

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(h.waitFor([&] { return other.isActiveWindow(); }));
    window->activateWindow();
    ASSERT_TRUE(h.waitFor([&] { return ok()->isEnabled(); }));

    ok()->click();
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    EXPECT_EQ(seen.reports, 1);
    EXPECT_EQ(seen.answer, 1);
}

TEST_F(SelectionWindowTest, MissingCodeOpensTheLookupAndCancelKeepsIt)
{
    ASSERT_NE(open(0b11), nullptr);
    type(u"9"_s);
    ASSERT_TRUE(h.waitFor([&] { return seen.lookups == 1; }));
    EXPECT_EQ(seen.lookupRequest, 4);
    EXPECT_EQ(selectionCode, 9); // the typed value stays
    EXPECT_EQ(h.find<QLineEdit>(u"?Numero1"_s)->text(), u"9"_s);
    EXPECT_EQ(shownName(), QString());

    ok()->click();
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    EXPECT_EQ(seen.lookups, 1); // OK checks nothing again
    EXPECT_EQ(seen.codeAtReport, 9);
    EXPECT_EQ(seen.answer, 1);
}

TEST_F(SelectionWindowTest, LookupChoiceAndFoundCodeFillTheEntryAndName)
{
    ASSERT_NE(open(0b11), nullptr);
    seen.choice = 7;
    type(u"9"_s);
    ASSERT_TRUE(h.waitFor([&] { return seen.lookups == 1; }));
    ASSERT_TRUE(h.waitFor([&] { return selectionCode == 7; }));
    EXPECT_EQ(h.find<QLineEdit>(u"?Numero1"_s)->text(), u"7"_s);
    EXPECT_EQ(shownName(), u"ESCOLHIDO"_s);

    type(u"5"_s); // found: no lookup
    EXPECT_TRUE(h.waitFor([&] { return shownName() == u"CINCO"_s; })) << qPrintable(shownName());
    EXPECT_EQ(seen.lookups, 1);
    EXPECT_EQ(selectionCode, 5);
}

TEST_F(SelectionWindowTest, ZeroOpensNothingAndCancelRunsNothing)
{
    selectionCode = 3;
    ASSERT_NE(open(0b11), nullptr);
    type(u"0"_s);
    EXPECT_TRUE(h.waitFor([&] { return selectionCode == 0; }));
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(seen.lookups, 0);

    h.find<QPushButton>(u"?CancelButton"_s)->click();
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    EXPECT_EQ(seen.reports, 0);
    EXPECT_EQ(seen.answer, 2);
}

TEST_F(SelectionWindowTest, LookupButtonCancelledChangesNothing)
{
    selectionCode = 5;
    ASSERT_NE(open(0b11), nullptr);
    h.find<QPushButton>(u"?LookupButton"_s)->click();
    ASSERT_TRUE(h.waitFor([&] { return seen.lookups == 1; }));
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(selectionCode, 5);
    EXPECT_EQ(h.find<QLineEdit>(u"?Numero1"_s)->text(), u"5"_s);
}

// A lookup entry followed by a plain one: what is typed after the code and Tab lands in
// the next entry, at a typist's and at a scanner's pace, whether the code is found or
// chosen in the lookup it opens.
class SelectionTypingTest : public SelectionWindowTest
{
protected:
    void SetUp() override
    {
        SelectionWindowTest::SetUp();
        selectionQuantity = 0;
        shell::SelectionEntry quantity;
        quantity.field.name = u"?Numero2"_s;
        quantity.field.prompt = u"&Quantidade:"_s;
        quantity.field.picture = u"@n_6"_s;
        quantity.field.get = [] { return files::expr::Value::number(selectionQuantity); };
        quantity.field.set = [](const files::expr::Value &v) {
            selectionQuantity = int32_t(v.toNumber().toInt64());
        };
        declaration.entries.push_back(quantity);
    }
    bool focusOn(const QString &name)
    {
        auto *control = h.find<QLineEdit>(name);
        return control && h.waitFor([&] { return control->window()->focusWidget() == control; });
    }
    shell::ProcedureWindow *openAgain() // as the same user
    {
        h.start([this] { return selectionCaller(&seen); });
        return h.find<shell::ProcedureWindow>(u"LimitaGruposTeste"_s);
    }
    void runWithOk()
    {
        QTest::mouseClick(ok(), Qt::LeftButton);
        ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
        EXPECT_EQ(seen.answer, 1);
    }
};

TEST_F(SelectionTypingTest, KeysAfterALookupCodeAndTabGoToTheNextEntry)
{
    struct Case
    {
        const char *name;
        int delay;
        const char *code; // typed into the lookup entry
        uint32_t choice;  // the lookup's row, when the code is not found
        int32_t expected; // the code the run gets
    };
    const Case cases[] = {
        {"found, typist", typist::normalPace, "5", 0, 5},
        {"found, scanner", typist::scannerPace, "5", 0, 5},
        {"chosen in the lookup, scanner", typist::scannerPace, "9", 7, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seen = SelectionSeen();
        seen.choice = c.choice;
        selectionCode = 0;
        selectionQuantity = 0;
        shell::ProcedureWindow *window = &c == cases ? open(0b11) : openAgain();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(focusOn(u"?Numero1"_s));
        typist::type(window, QString::fromLatin1(c.code) + u"\t"_s, c.delay);
        if (c.choice != 0) {
            ASSERT_TRUE(h.waitFor([&] { return seen.lookups == 1; }));
        }
        ASSERT_TRUE(focusOn(u"?Numero2"_s));
        typist::type(window, u"12"_s, c.delay);
        runWithOk();
        EXPECT_EQ(seen.codeAtReport, c.expected);
        EXPECT_EQ(seen.quantityAtReport, 12);
        ASSERT_TRUE(h.closeAll());
    }
}

// A value the picture cannot hold is refused the one way, left by a click or stopped in an
// OK pass: a beep, no box, the entry's last good value shown again and the keyboard kept
// there. A date typed without slashes, once taken, shows as dd/mm/yyyy, also when the
// keyboard comes back to it.
TEST_F(SelectionTypingTest, ARefusedValueShowsTheLastGoodOneAgainAndATakenDateShowsWithSlashes)
{
    selectionDay = 0;
    shell::SelectionEntry date;
    date.field.name = u"?Data1"_s;
    date.field.prompt = u"&Data, de:"_s;
    date.field.picture = u"@d06"_s;
    date.field.get = [] { return files::expr::Value::number(selectionDay); };
    date.field.set = [](const files::expr::Value &v) {
        selectionDay = int32_t(v.toNumber().toInt64());
    };
    declaration.entries.push_back(date);
    int beeps = 0;
    win::setRefusalBeepHook([&beeps] { ++beeps; });
    shell::ProcedureWindow *window = open(0b11);
    ASSERT_NE(window, nullptr);
    auto *code = h.find<QLineEdit>(u"?Numero1"_s);
    auto *quantity = h.find<QLineEdit>(u"?Numero2"_s);
    auto *day = h.find<QLineEdit>(u"?Data1"_s);
    ASSERT_TRUE(code && quantity && day);
    ASSERT_TRUE(focusOn(u"?Numero1"_s));
    typist::type(window, u"5\t"_s, typist::normalPace);
    ASSERT_TRUE(focusOn(u"?Numero2"_s));
    typist::type(window, u"12\t"_s, typist::normalPace);
    ASSERT_TRUE(focusOn(u"?Data1"_s));
    ASSERT_EQ(selectionQuantity, 12);

    // Left by a click on another entry.
    QTest::mouseClick(quantity, Qt::LeftButton);
    ASSERT_TRUE(focusOn(u"?Numero2"_s));
    QTest::keyClick(quantity, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(quantity, u" 1 2"_s);
    QTest::mouseClick(code, Qt::LeftButton);
    ASSERT_TRUE(h.waitFor([&] { return beeps == 1; }));
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(h.messageBox(0), nullptr);
    EXPECT_EQ(quantity->text(), u"12"_s);
    EXPECT_TRUE(focusOn(u"?Numero2"_s));
    EXPECT_EQ(quantity->selectedText(), u"12"_s);
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(dir + QStringLiteral("/selection-refused-shows-last-good-value.png"));

    // Still in the entry when OK is pressed by its letter: the pass stops there, nothing
    // runs.
    QTest::keyClicks(quantity, u" 1 2"_s);
    QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(h.waitFor([&] { return beeps == 2; }));
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(h.messageBox(0), nullptr);
    EXPECT_EQ(quantity->text(), u"12"_s);
    EXPECT_TRUE(focusOn(u"?Numero2"_s));
    EXPECT_EQ(seen.reports, 0);

    // A date without slashes: taken, and shown as dates are.
    QTest::mouseClick(day, Qt::LeftButton);
    ASSERT_TRUE(focusOn(u"?Data1"_s));
    QTest::keyClick(day, Qt::Key_A, Qt::ControlModifier);
    typist::type(window, u"01122026\t"_s, typist::normalPace);
    ASSERT_TRUE(h.waitFor([&] { return !day->hasFocus(); }));
    EXPECT_EQ(day->text(), u"01/12/2026"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(focusOn(u"?Data1"_s));
    EXPECT_EQ(day->text(), u"01/12/2026"_s);
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(dir +
                            QStringLiteral("/selection-date-without-slashes-redisplayed.png"));
    EXPECT_EQ(beeps, 2);
    runWithOk();
    EXPECT_EQ(seen.quantityAtReport, 12);
    EXPECT_EQ(rt::Picture::parse(u"@d06").format(selectionDay), u"01/12/2026"_s);
    win::setRefusalBeepHook({});
}

// The "..." is reached with the mouse: a row chosen there sends typing on to the next
// entry, a cancelled lookup back to the code entry.
TEST_F(SelectionTypingTest, AfterTheLookupButtonTheFocusIsOnTheNextEntryOrBackOnTheCode)
{
    shell::ProcedureWindow *window = open(0b11);
    ASSERT_NE(window, nullptr);
    auto *button = h.find<QPushButton>(u"?LookupButton"_s);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    window->activateWindow(); // as the click on it would
    ASSERT_TRUE(h.waitFor([&] { return window->isActiveWindow(); }));

    seen.choice = 7;
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(h.waitFor([&] { return seen.lookups == 1; }));
    ASSERT_TRUE(focusOn(u"?Numero2"_s));
    typist::type(window, u"30"_s, typist::scannerPace);

    seen.choice = 0;
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(h.waitFor([&] { return seen.lookups == 2; }));
    ASSERT_TRUE(focusOn(u"?Numero1"_s));
    typist::type(window, u"5\t"_s, typist::scannerPace);

    runWithOk();
    EXPECT_EQ(seen.codeAtReport, 5);
    EXPECT_EQ(seen.quantityAtReport, 30);
}

// The window opens with its first entry's whole text selected: a code typed at once
// replaces it, with no pause between the keys and at a scanner's pace.
TEST_F(SelectionTypingTest, TheFirstEntrySelectsItsTextSoACodeTypedAtOnceReplacesIt)
{
    for (const int pace : {0, typist::scannerPace}) {
        SCOPED_TRACE(pace);
        seen = SelectionSeen();
        selectionCode = 9; // what the last run left
        shell::ProcedureWindow *window = pace == 0 ? open(0b11) : openAgain();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(focusOn(u"?Numero1"_s));
        EXPECT_EQ(h.find<QLineEdit>(u"?Numero1"_s)->selectedText(), u"9"_s);
        typist::type(window, u"5\t12"_s, pace);
        runWithOk();
        EXPECT_EQ(seen.lookups, 0);
        EXPECT_EQ(seen.codeAtReport, 5);
        EXPECT_EQ(seen.quantityAtReport, 12);
        ASSERT_TRUE(h.closeAll());
    }
}

// The name beside the code is the name of the code the entry holds: blank for a code the
// lookup was closed on (whatever row it leaves in the buffer) and for none.
TEST_F(SelectionTypingTest, TheNameBesideTheCodeIsThatOfTheCodeItHolds)
{
    shell::ProcedureWindow *window = open(0b11);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(focusOn(u"?Numero1"_s));
    seen.highlighted = u"DESTACADO"_s;
    typist::type(window, u"5\t"_s, typist::scannerPace);
    ASSERT_TRUE(h.waitFor([&] { return shownName() == u"CINCO"_s; })) << qPrintable(shownName());
    QTest::keyClick(window->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(focusOn(u"?Numero1"_s));
    typist::type(window, u"9\t"_s, typist::scannerPace);
    ASSERT_TRUE(h.waitFor([&] { return seen.lookups == 1; }));
    ASSERT_TRUE(focusOn(u"?Numero1"_s));
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(h.find<QLineEdit>(u"?Numero1"_s)->text(), u"9"_s);
    EXPECT_EQ(shownName(), QString());

    typist::type(window, u"5\t"_s, typist::scannerPace);
    ASSERT_TRUE(h.waitFor([&] { return shownName() == u"CINCO"_s; }));
    QTest::keyClick(window->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(focusOn(u"?Numero1"_s));
    typist::type(window, u"0\t"_s, typist::scannerPace);
    ASSERT_TRUE(h.waitFor([&] { return selectionCode == 0; }));
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(shownName(), QString());
    EXPECT_EQ(seen.lookups, 1);
}

TEST_F(SelectionWindowTest, UnguardedWindowAsksNoRights)
{
    declaration.guarded = false;
    ASSERT_NE(open(0), nullptr); // no right at all on its name
    ASSERT_TRUE(h.waitFor([&] { return ok()->isEnabled(); }));
    ok()->click();
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    EXPECT_EQ(seen.reports, 1);
}

// An entry checked in the OK pass too: a code nobody checked opens the lookup on OK;
// a cancelled lookup stops OK, a choice runs with it.
TEST_F(SelectionWindowTest, EntryCheckedOnOkStopsOrRunsWithTheChoice)
{
    declaration.entries[0].checkOnOk = true;
    selectionCode = 9; // left by another window: never typed here
    ASSERT_NE(open(0b11), nullptr);
    ok()->click();
    ASSERT_TRUE(h.waitFor([&] { return seen.lookups == 1; }));
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(seen.reports, 0);
    EXPECT_FALSE(seen.ended);

    seen.choice = 5;
    ok()->click();
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    EXPECT_EQ(seen.lookups, 2);
    EXPECT_EQ(seen.codeAtReport, 5);
}

TEST_F(SelectionWindowTest, RequiredEntryLooksUpEvenZero)
{
    declaration.entries[0].field.required = true;
    selectionCode = 3;
    ASSERT_NE(open(0b11), nullptr);
    type(u"0"_s);
    ASSERT_TRUE(h.waitFor([&] { return seen.lookups == 1; }));
}

// Both ways into the lookup start it from the declared preset.
TEST_F(SelectionWindowTest, LookupStartsFromThePreset)
{
    declaration.entries[0].preset = [] { GRUPO.rec().NOMEGRUPO = u"PRESET"_s; };
    seen.choice = 7; // the choice leaves its own name in the buffer
    ASSERT_NE(open(0b11), nullptr);
    type(u"9"_s);
    ASSERT_TRUE(h.waitFor([&] { return seen.lookups == 1; }));
    EXPECT_EQ(seen.nameAtLookup, u"PRESET"_s);
    ASSERT_TRUE(h.waitFor([&] { return shownName() == u"ESCOLHIDO"_s; }));
    h.find<QPushButton>(u"?LookupButton"_s)->click();
    ASSERT_TRUE(h.waitFor([&] { return seen.lookups == 2; }));
    EXPECT_EQ(seen.nameAtLookup, u"PRESET"_s);
}

TEST_F(SelectionWindowTest, StaysOpenAndPrintsAgain)
{
    declaration.staysOpen = true;
    shell::ProcedureWindow *window = open(0b11);
    ASSERT_NE(window, nullptr);
    ok()->click();
    ASSERT_TRUE(h.waitFor([&] { return seen.reports == 1; }));
    ASSERT_TRUE(h.delivered());
    EXPECT_FALSE(seen.ended);
    EXPECT_TRUE(window->isVisible());
    type(u"5"_s);
    ok()->click();
    ASSERT_TRUE(h.waitFor([&] { return seen.reports == 2; }));
    EXPECT_EQ(seen.codeAtReport, 5);
    h.find<QPushButton>(u"?CancelButton"_s)->click();
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    EXPECT_EQ(seen.reports, 2);
}

namespace {

std::vector<QString> *selectionChain = nullptr;

QCoro::Task<> chainFirst()
{
    selectionChain->push_back(u"primeiro"_s);
    rt::Context::current().resposta = 2; // the next one runs all the same
    co_return;
}

QCoro::Task<> chainSecond()
{
    selectionChain->push_back(u"segundo"_s);
    co_return;
}

} // namespace

// OK runs a chain of processes one after the other, each to its end, reading no answer;
// with no run at all OK just answers 1.
TEST_F(SelectionWindowTest, OkRunsTheChainInOrderOrJustAnswers)
{
    struct ChainCase
    {
        std::vector<win::Procedure> runs;
        std::vector<QString> order;
    };
    std::vector<QString> order;
    selectionChain = &order;
    shell::ShellGlobals::loginHandle = login(0b11);
    for (const ChainCase &c :
         {ChainCase{{chainFirst, chainSecond, standInReport}, {u"primeiro"_s, u"segundo"_s}},
          ChainCase{{}, {}}}) {
        order.clear();
        seen = SelectionSeen{};
        declaration.runs = c.runs;
        h.start([this] { return selectionCaller(&seen); });
        ASSERT_NE(h.find(u"LimitaGruposTeste"_s), nullptr);
        ok()->click();
        ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(seen.reports, c.runs.empty() ? 0 : 1);
        EXPECT_EQ(seen.answer, 1);
    }
    selectionChain = nullptr;
}

// An option box shows the global's value and sets it at once when another option is
// chosen; the report sees the choice.
TEST_F(SelectionWindowTest, OptionBoxShowsAndSetsItsGlobal)
{
    static int32_t option = 0;
    option = 2;
    shell::SelectionEntry choice;
    choice.field.name = u"?Numero14"_s;
    choice.field.prompt = u"Selecione:"_s;
    choice.field.dropList = {u"Todos"_s, u"Só alguns"_s};
    choice.field.get = [] { return files::expr::Value::number(option); };
    choice.field.set = [](const files::expr::Value &v) {
        option = int32_t(v.toNumber().toInt64());
    };
    choice.radioNames = {u"?OPTION1:RADIO1"_s, u"?OPTION1:RADIO2"_s};
    declaration.entries.push_back(choice);
    int32_t optionAtReport = -1;
    declaration.runs = {[&]() -> QCoro::Task<> {
        optionAtReport = option;
        co_return;
    }};
    ASSERT_NE(open(0b11), nullptr);
    auto *all = h.find<QRadioButton>(u"?OPTION1:RADIO1"_s);
    auto *some = h.find<QRadioButton>(u"?OPTION1:RADIO2"_s);
    ASSERT_NE(all, nullptr);
    ASSERT_NE(some, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return some->isChecked(); }));
    EXPECT_FALSE(all->isChecked());
    EXPECT_EQ(some->text(), u"Só alguns"_s);
    all->click();
    ASSERT_TRUE(h.waitFor([&] { return option == 1; }));
    ok()->click();
    ASSERT_TRUE(h.waitFor([&] { return seen.ended; }));
    EXPECT_EQ(optionAtReport, 1);
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb shell_tests --gtest_filter=*Screenshot*
TEST_F(SelectionWindowTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    shell::ProcedureWindow *window = open(0b11);
    ASSERT_NE(window, nullptr);
    type(u"5"_s);
    h.settle(300);
    QWidget *shown = window->parentWidget() ? window->parentWidget() : window;
    EXPECT_TRUE(shown->grab().save(QDir(dir).filePath(u"Selection.png"_s)));
}

} // namespace
