#include "FilledDateTyping.h"
#include "PurchaseEntryFixture.h"
#include "Typist.h"

#include "purchases/CadastraCompras.h"

#include "shell/NeatMessage.h"
#include "shell/ShellGlobals.h"

#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

const QString purchaseFormProcedure = QStringLiteral("CadastraCompras");

} // namespace

class CadastraComprasTest : public PurchaseEntryFixture
{
protected:
    win::FormPanel *open(int request, quint32 number, const QString &series = u"1"_qs)
    {
        startForm(purchases::CadastraCompras, request, number, &answer, series);
        return formPanel(purchaseFormProcedure);
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const win::Message &m : recorder.messages)
            texts << m.caption + QStringLiteral(": ") + m.text;
        return texts;
    }
    enum class KeysReach
    {
        TheForm,
        TheBox
    };
    void typeTheHeaderThroughABox(KeysReach reach);
    int answer = -1;
};

TEST_F(CadastraComprasTest, ANewPurchaseIsPrimedFromTheWorkingContext)
{
    shell::ShellGlobals::dataLancamento = rt::today() - 2;
    win::FormPanel *form = open(1, 0);
    ASSERT_TRUE(form);
    EXPECT_EQ(shown(form, QStringLiteral("?COM:CODIGOFILIAL")), QStringLiteral("001"));
    EXPECT_EQ(shown(form, QStringLiteral("?FIL:NOMEFILIAL")), QStringLiteral("Central"));
    EXPECT_EQ(shown(form, QStringLiteral("?COM:DATAMOVIMENTO")),
              rt::Picture::parse(u"@d06").format(rt::today() - 2));
    EXPECT_EQ(shown(form, QStringLiteral("?COM:DATAEMISSAO")),
              rt::Picture::parse(u"@d06").format(rt::today()));
}

TEST_F(CadastraComprasTest, DatesAfterTodayAreRefused)
{
    win::FormPanel *form = open(1, 0);
    ASSERT_TRUE(form);
    retype(form, QStringLiteral("?COM:DATAEMISSAO"),
           rt::Picture::parse(u"@d06").format(rt::today() + 1));
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("Aviso: Você está tentando fazer um lançamento com data "
                                         "maior que a data de hoje.|Isso não é possível,")});
    EXPECT_EQ(form->host().focusWidget(), form->control(QStringLiteral("?COM:DATAEMISSAO")));
}

TEST_F(CadastraComprasTest, ANewPurchaseDatedBeforeTheLastPostingIsNotStored)
{
    addPostingDate(rt::today());
    addPostingDate(dayOf(31, 12, 2070)); // not a posting date
    shell::ShellGlobals::dataLancamento = rt::today() - 1;
    win::FormPanel *form = open(1, 0);
    ASSERT_TRUE(form);
    retype(form, QStringLiteral("?COM:NUMERONOTAF"), QStringLiteral("9"));
    retype(form, QStringLiteral("?COM:FORNECE"), QStringLiteral("7"));
    ASSERT_NO_FATAL_FAILURE(pressKey(form, Qt::Key_F2));
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_EQ(messageTexts().last(),
              QStringLiteral("Aviso: Existe lançamento com data maior do que a data informada: ") +
                  rt::Picture::parse(u"@d06").format(rt::today()) +
                  QStringLiteral("|Informe a data do movimento corretamente"));
    // The warning is the refusal's last step: the file and the form are read after it.
    EXPECT_EQ(purchaseField(1, 7, 9, QString(), "CADASTRO"), QStringLiteral("<none>"));
    EXPECT_EQ(form->request(), 1);
}

TEST_F(CadastraComprasTest, AStoredPurchaseKeepsItsKey)
{
    addPurchase(1, 7, 100, QStringLiteral("1"), rt::today());
    addPurchaseItem(1, 7, 100, QStringLiteral("1"), QStringLiteral("P1"), "20");
    win::FormPanel *form = open(2, 100);
    ASSERT_TRUE(form);
    for (const char *key : {"?COM:CODIGOFILIAL", "?COM:DATAMOVIMENTO", "?COM:NUMERONOTAF",
                            "?COM:Serie", "?COM:FORNECE"})
        EXPECT_FALSE(form->control(QString::fromLatin1(key))->isEnabled()) << key;
    EXPECT_FALSE(
        form->window()->findChild<QPushButton *>(QStringLiteral("?LookupButton:2"))->isEnabled());
    EXPECT_TRUE(form->control(QStringLiteral("?COM:DATAEMISSAO"))->isEnabled());
    EXPECT_EQ(shown(form, QStringLiteral("?FOR:NOMEFORNE")), QStringLiteral("Parafusos Ltda"));
}

TEST_F(CadastraComprasTest, APurchaseBeforeTheLastPostingOpensLocked)
{
    addPurchase(1, 7, 100, QStringLiteral("1"), rt::today() - 5);
    addPurchaseItem(1, 7, 100, QStringLiteral("1"), QStringLiteral("P1"), "20");
    addPostingDate(rt::today());
    win::FormPanel *form = open(2, 100);
    ASSERT_TRUE(form);
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_TRUE(messageTexts().last().startsWith(
        QStringLiteral("Aviso: Existe lançamento com data maior do que a data informada: ")));
    EXPECT_FALSE(form->control(QStringLiteral("?COM:DATAEMISSAO"))->isEnabled());
    auto *insert = form->window()->findChild<QPushButton *>(QStringLiteral("?Insert:2"));
    ASSERT_TRUE(insert);
    EXPECT_FALSE(insert->isVisible());
    EXPECT_TRUE(
        form->window()->findChild<QPushButton *>(QStringLiteral("?CancelaLanc"))->isEnabled());
    EXPECT_TRUE(form->okButton()->isEnabled());
    // No new item by any key.
    form->sheet()->setCurrentIndex(1);
    ASSERT_TRUE(harness.waitFor([&] { return form->sheet()->currentIndex() == 1; }));
    ASSERT_NO_FATAL_FAILURE(pressKey(form, Qt::Key_F2));
    ASSERT_NO_FATAL_FAILURE(pressKey(form, Qt::Key_Insert));
    EXPECT_FALSE(formPanel(QStringLiteral("CadastraComprasItens"), 300));
}

TEST_F(CadastraComprasTest, ACancelledPurchaseOnlyCloses)
{
    addPurchase(1, 7, 100, QStringLiteral("1"), rt::today(), QStringLiteral("C"));
    win::FormPanel *form = open(2, 100);
    ASSERT_TRUE(form);
    EXPECT_EQ(shown(form, QStringLiteral("?MOSTRACANCELADA")), QStringLiteral("Cancelada"));
    EXPECT_FALSE(form->okButton()->isEnabled());
    EXPECT_FALSE(form->control(QStringLiteral("?COM:DATAEMISSAO"))->isEnabled());
    EXPECT_FALSE(form->sheet()->isTabEnabled(1));
    EXPECT_TRUE(form->window()->findChild<QPushButton *>(QStringLiteral("?Cancel"))->isEnabled());
}

TEST_F(CadastraComprasTest, AStoredHeaderNeedsAnItem)
{
    win::FormPanel *form = open(1, 0);
    ASSERT_TRUE(form);
    retype(form, QStringLiteral("?COM:NUMERONOTAF"), QStringLiteral("9"));
    retype(form, QStringLiteral("?COM:FORNECE"), QStringLiteral("7"));
    ASSERT_NO_FATAL_FAILURE(pressKey(form, Qt::Key_F2)); // stores the header
    ASSERT_TRUE(harness.waitFor([&] { return form->request() == 2; }));
    EXPECT_EQ(purchaseField(1, 7, 9, QString(), "CADASTRO"), QStringLiteral("S"));
    ASSERT_TRUE(harness.click(form->okButton()));
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_EQ(messageTexts().last(), QStringLiteral("Aviso: Nenhum item foi incluido"));
    ASSERT_TRUE(harness.click(form->window()->findChild<QPushButton *>(QStringLiteral("?Cancel"))));
    ASSERT_TRUE(harness.waitFor([&] { return recorder.messages.size() == 2; }));
    EXPECT_EQ(messageTexts().last(),
              QStringLiteral("Aviso: Você não pode abandonar sem incluir pelo menos um item"));
    EXPECT_TRUE(formPanel(purchaseFormProcedure, 300));
}

// A purchase inserted here stays "Registro será Incluido" once its header is stored: F12
// and its button are for a purchase opened to change (from the browse).
TEST_F(CadastraComprasTest, F12CancelsOnlyAPurchaseOpenedToChange)
{
    win::FormPanel *form = open(1, 0);
    ASSERT_TRUE(form);
    auto *cancel = form->window()->findChild<QPushButton *>(QStringLiteral("?CancelaLanc"));
    ASSERT_TRUE(cancel);
    retype(form, QStringLiteral("?COM:NUMERONOTAF"), QStringLiteral("9"));
    retype(form, QStringLiteral("?COM:FORNECE"), QStringLiteral("7"));
    ASSERT_NO_FATAL_FAILURE(pressKey(form, Qt::Key_F2)); // stores the header
    ASSERT_TRUE(harness.waitFor([&] { return form->request() == 2; }));
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("Registro será Incluido"));
    EXPECT_FALSE(cancel->isEnabled());
    ASSERT_NO_FATAL_FAILURE(pressKey(form, Qt::Key_F12));
    EXPECT_FALSE(harness.find(QStringLiteral("?DataMov"), 300));
}

TEST_F(CadastraComprasTest, TheItemsTotalLeavesCancelledItemsOut)
{
    addPurchase(1, 7, 100, QStringLiteral("1"), rt::today());
    addPurchaseItem(1, 7, 100, QStringLiteral("1"), QStringLiteral("P1"), "20");
    addPurchaseItem(1, 7, 100, QStringLiteral("1"), QStringLiteral("P2"), "7.5",
                    QStringLiteral("C"));
    addPurchaseItem(1, 7, 100, QStringLiteral("1"), QStringLiteral("P3"), "1.25");
    addPurchaseItem(1, 7, 101, QStringLiteral("1"), QStringLiteral("P4"), "1000");
    win::FormPanel *form = open(2, 100);
    ASSERT_TRUE(form);
    EXPECT_EQ(shown(form, QStringLiteral("?TOTALCOMPRAS")), QStringLiteral("21,25"));
}

// The items' key ignores the series' case: an item filed under "a" is one of purchase
// "A", in the list and in the total.
TEST_F(CadastraComprasTest, ItemsWhoseSeriesDiffersOnlyInCaseAreThePurchases)
{
    addPurchase(1, 7, 100, QStringLiteral("A"), rt::today());
    addPurchaseItem(1, 7, 100, QStringLiteral("A"), QStringLiteral("P1"), "20");
    addPurchaseItem(1, 7, 100, QStringLiteral("a"), QStringLiteral("P2"), "7.5");
    addPurchaseItem(1, 7, 100, QStringLiteral("B"), QStringLiteral("P3"), "1000");
    win::FormPanel *form = open(2, 100, QStringLiteral("A"));
    ASSERT_TRUE(form);
    EXPECT_EQ(shown(form, QStringLiteral("?TOTALCOMPRAS")), QStringLiteral("27,50"));
    auto *list = form->window()->findChild<QTableView *>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(harness.waitFor([&] { return list->model()->rowCount() >= 2; }));
    QStringList products;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        products << list->model()->index(row, 0).data().toString().trimmed();
    EXPECT_EQ(products, (QStringList{u"P1"_qs, u"P2"_qs}));
}

// F9, F10 or a click on a tab puts the keyboard on the tab shown: on the item list, or
// back on the header, on the control it had there when that one still takes it (the
// supplier is closed once the header is stored: then the first, the issue date), never
// on a control out of sight.
TEST_F(CadastraComprasTest, TheKeyboardFollowsTheTabShownByKeyOrClick)
{
    win::FormPanel *form = open(1, 0);
    ASSERT_TRUE(form);
    QWidget *window = form->window();
    auto *list = window->findChild<QTableView *>();
    QWidget *issued = form->control(QStringLiteral("?COM:DATAEMISSAO"));
    QWidget *supplier = form->control(QStringLiteral("?COM:FORNECE"));
    retype(form, QStringLiteral("?COM:NUMERONOTAF"), QStringLiteral("9"));
    retype(form, QStringLiteral("?COM:FORNECE"), QStringLiteral("7"));
    QTest::mouseClick(supplier, Qt::LeftButton);
    ASSERT_TRUE(harness.waitFor([&] { return supplier->hasFocus(); }));
    QTabBar *tabs = form->sheet()->tabBar();
    struct Step
    {
        const char *how;
        int key; // 0: a click on the tab
        int tab;
        QWidget *focused;
    };
    const Step steps[] = {
        {"F10, storing the header", Qt::Key_F10, 1, list},
        {"F9", Qt::Key_F9, 0, issued},
        {"a click on the items", 0, 1, list},
        {"a click on the header", 0, 0, issued},
        {"F10 again", Qt::Key_F10, 1, list},
        {"a click on the header again", 0, 0, issued},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.how);
        if (step.key)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                            Qt::Key(step.key));
        else
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(step.tab).center());
        ASSERT_TRUE(harness.waitFor([&] {
            return form->sheet()->currentIndex() == step.tab && step.focused->hasFocus();
        })) << "the focus is on "
            << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                      : QStringLiteral("nothing"));
    }
    EXPECT_EQ(purchaseField(1, 7, 9, QString(), "CADASTRO"), QStringLiteral("S"));
}

// A field refused on a tab out of sight brings its tab forward with the keyboard on it:
// a date ahead typed on the header, then F10 (which stores the header first).
TEST_F(CadastraComprasTest, ARefusedFieldOnAHiddenTabIsShownWithTheKeyboard)
{
    win::FormPanel *form = open(1, 0);
    ASSERT_TRUE(form);
    retype(form, QStringLiteral("?COM:NUMERONOTAF"), QStringLiteral("9"));
    retype(form, QStringLiteral("?COM:FORNECE"), QStringLiteral("7"));
    auto *issued = qobject_cast<QLineEdit *>(form->control(QStringLiteral("?COM:DATAEMISSAO")));
    ASSERT_TRUE(issued);
    // Typed over without leaving it: the date is refused only by the final pass.
    issued->setFocus();
    issued->selectAll();
    QTest::keyClicks(issued, rt::Picture::parse(u"@d06").format(rt::today() + 1));
    QTest::keyClick(issued, Qt::Key_F10);
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    ASSERT_TRUE(harness.waitFor([&] {
        return form->sheet()->currentIndex() == 0 && issued->hasFocus() &&
               issued->selectedText() == issued->text();
    })) << "tab "
        << form->sheet()->currentIndex();
    EXPECT_EQ(purchaseField(1, 7, 9, QString(), "CADASTRO"), QStringLiteral("<none>"));
}

// With Enter as Tab the keys typed after an Enter whose field opens a box go to the box,
// the ones after its answer back to the field: a date ahead, its box answered by the next
// Enter, the date typed again, then the rest of the header, all at once. The window
// system sends keys to the window the keyboard was on: those after the box opens reach
// the form's window (typed before the box took the keyboard) or the box's (typed after,
// the answer's Enter and every key after it in one go, while the box is already hidden
// or closes a turn after its answer).
void CadastraComprasTest::typeTheHeaderThroughABox(KeysReach reach)
{
    shell::ShellGlobals::enterTab = 1;
    win::FormPanel *form = open(1, 0);
    ASSERT_TRUE(form);
    QWidget *window = form->window();
    auto *issued = qobject_cast<QLineEdit *>(form->control(QStringLiteral("?COM:DATAEMISSAO")));
    form->host().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(harness.waitFor([&] { return issued->hasFocus(); }));
    const rt::Picture date = rt::Picture::parse(u"@d06"_qs);
    const QString ahead = date.format(rt::today() + 1) + u"\r"_qs;
    const QString rest = u"\r"_qs + date.format(rt::today()) + u"\r9\rB\r7\r"_qs;
    if (reach == KeysReach::TheForm) {
        typist::burst(window, ahead + rest);
    } else {
        typist::burst(window, ahead);
        QWidget *box = nullptr;
        ASSERT_TRUE(harness.waitFor([&] {
            for (QWidget *shown : QApplication::topLevelWidgets())
                if (shown != window && shown->isVisible() && shown->windowHandle())
                    box = shown;
            return box != nullptr;
        }));
        typist::burst(box->windowHandle(), rest);
    }
    ASSERT_TRUE(harness.waitFor([&] { return shown(form, u"?FOR:NOMEFORNE"_qs) != QString(); }))
        << "the keys stopped in "
        << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                  : QStringLiteral("nothing"));
    EXPECT_EQ(shown(form, u"?COM:DATAEMISSAO"_qs), date.format(rt::today()));
    EXPECT_EQ(shown(form, u"?COM:NUMERONOTAF"_qs).trimmed(), u"9"_qs);
    EXPECT_EQ(shown(form, u"?COM:Serie"_qs).trimmed(), u"B"_qs);
    EXPECT_EQ(shown(form, u"?FOR:NOMEFORNE"_qs).trimmed(), u"Parafusos Ltda"_qs);
}

TEST_F(CadastraComprasTest, KeysTypedAfterAnEnterThatOpensABoxGoToTheBox)
{
    win::setMessageHook(nullptr); // the runtime's own box
    typeTheHeaderThroughABox(KeysReach::TheForm);
}

TEST_F(CadastraComprasTest, KeysThatReachTheRuntimesBoxAsItHidesGoOnToTheForm)
{
    win::setMessageHook(nullptr);
    typeTheHeaderThroughABox(KeysReach::TheBox);
}

TEST_F(CadastraComprasTest, KeysThatReachTheProgramsBoxAsItClosesGoOnToTheForm)
{
    shell::NeatMessage::install(); // the program's own box
    typeTheHeaderThroughABox(KeysReach::TheBox);
}

// Home in the filled issue date and a whole date typed: nothing is cut, and the text is
// refused visibly. (The movement date, the other filled date, is fixed by the working
// context: disabled, it takes no click.)
TEST_F(CadastraComprasTest, HomeAndADateTypedIntoAFilledDateIsRefusedWhole)
{
    win::FormPanel *form = open(1, 0);
    ASSERT_TRUE(form);
    ASSERT_FALSE(form->control(u"?COM:DATAMOVIMENTO"_qs)->isEnabled());
    expectHomeAndADateRefusedWhole(harness,
                                   qobject_cast<QLineEdit *>(form->control(u"?COM:DATAEMISSAO"_qs)),
                                   u"17/12/2026"_qs);
    EXPECT_TRUE(messageTexts().isEmpty());
}
