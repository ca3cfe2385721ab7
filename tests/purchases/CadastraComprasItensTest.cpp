/*
 * Drives the purchase item form as a clerk would, typing into its entries and pressing OK, then
 * reads back the stored items, product, purchase and stock positions. Each test begins with
 * product P1, with no stock and a cost price of 20.00, and with purchase 100 of supplier 7 dated
 * today, which has no items. The form is opened with request 1 for a new item, 2 for a stored one
 * and 3 to delete. Its result arrives later in the answer member, so tests wait for that, for the
 * form to close or for a message before they check the records.
 */
#include "PurchaseEntryFixture.h"
#include "Typist.h"

#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"

#include "StockRecords.h"

#include "data/files/PRODUTO.h"

#include "platform/rt/DayDate.h"
#include "platform/rt/DayDigits.h"
#include "platform/rt/Picture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString itemFormName = QStringLiteral("CadastraComprasItens");

} // namespace

// Adds to the purchase fixture the starting records and the helpers that open the item form with
// values typed in. The helpers return null when the form does not appear, so callers assert the
// result.
class CadastraComprasItensTest : public PurchaseEntryFixture
{
protected:
    void SetUp() override
    {
        // The base must be set up before the records are added.
        PurchaseEntryFixture::SetUp();
        addProduct(1, QStringLiteral("P1"), QStringLiteral("Parafuso"), "0", "20.00");
        addPurchase(1, 7, 100, QStringLiteral("1"), rt::today());
    }
    // Opens a new item and types a product code.
    win::FormPanel *newItemFor(const QString &code)
    {
        // The form writes its result through this pointer after the call has returned, so the
        // target is a member and not a local variable.
        startItemForm(1, 100, &answer);
        win::FormPanel *form = formPanel(itemFormName);
        if (form)
            retype(form, QStringLiteral("?MOVE:CODIGOPRODUTO"), code);
        return form;
    }
    // True means only that the button was clicked. Whether the item was posted has to be checked
    // separately, since a refused item leaves the form open.
    bool pressOk(win::FormPanel *form) { return harness.click(form->okButton()); }

    // "P3", 12 at 5,07, opened in room 1 today (a catalogue copy), and purchase 101 dated
    // six days before; its new item of 5 at 3,00 typed in the form.
    win::FormPanel *itemBeforeTheOpening()
    {
        addProduct(1, QStringLiteral("P3"), QStringLiteral("Luva"), "12", "5.07");
        {
            // The records are written in a context of their own, which ends with this block,
            // before the purchase is added and the form opens.
            rt::Context writer;
            rt::ContextScope in(writer);
            const rt::Decimal twelve(12), cost = *rt::Decimal::parse(QStringLiteral("5.07"));
            // The opening and the stock position agree in day, quantity and cost, so a later
            // change to either would show in the stored positions.
            writeOpening({1, QStringLiteral("P3"), rt::today(), twelve, cost, cost});
            writePosition({1, QStringLiteral("P3"), rt::today(), twelve, cost, cost});
        }
        // The item takes its day from the purchase, so six days back puts it before today's
        // opening.
        addPurchase(1, 7, 101, QStringLiteral("1"), rt::today() - 6);
        startItemForm(1, 101, &answer);
        win::FormPanel *form = formPanel(itemFormName);
        if (!form)
            return nullptr;
        // The code comes first, because the quantity and cost that follow belong to the product it
        // selects.
        retype(form, QStringLiteral("?MOVE:CODIGOPRODUTO"), QStringLiteral("P3"));
        retype(form, QStringLiteral("?MOVE:QUANTIDADE"), QStringLiteral("5"));
        retype(form, QStringLiteral("?MOVE:PRECOCUSTO"), QStringLiteral("3"));
        // OK is left to the caller, which first decides how the question about the date will be
        // answered.
        return form;
    }

    // Serves both as the key for the prepared answer and as the title by which the box is found.
    static inline const QString beforeOpeningCaption = QStringLiteral("Data anterior à abertura");

    // -1 until the form has ended; then 1 when it was completed and 2 when the request was
    // refused.
    int answer = -1;
};

TEST_F(CadastraComprasItensTest, DiscountArithmeticAndTheCostPriceThatOnlyRises)
{
    win::FormPanel *form = newItemFor(QStringLiteral("P1"));
    ASSERT_TRUE(form);
    EXPECT_EQ(shown(form, QStringLiteral("?PRO:NOMEPRODUTO")), QStringLiteral("Parafuso"));
    retype(form, QStringLiteral("?MOVE:QUANTIDADE"), QStringLiteral("3"));
    retype(form, QStringLiteral("?MOVE:PRECOCUSTO"), QStringLiteral("20"));
    retype(form, QStringLiteral("?MOVE:DescPercItem"), QStringLiteral("10"));
    // Despite its name this entry shows the unit cost after the discount: 20 less 10 percent is
    // 18, and 3 * 18 gives the total of 54.
    EXPECT_EQ(shown(form, QStringLiteral("?MOVE:DescontoItem")), QStringLiteral("18,00"));
    EXPECT_EQ(shown(form, QStringLiteral("?MOVE:VALORTOTAL")), QStringLiteral("54,00"));
    // The percent back to 0 keeps the discounted cost until the cost is typed again.
    retype(form, QStringLiteral("?MOVE:DescPercItem"), QStringLiteral("0"));
    EXPECT_EQ(shown(form, QStringLiteral("?MOVE:DescontoItem")), QStringLiteral("18,00"));
    EXPECT_EQ(shown(form, QStringLiteral("?MOVE:VALORTOTAL")), QStringLiteral("54,00"));
    ASSERT_TRUE(pressOk(form));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(items(), QStringList{QStringLiteral("P1 3 54")});
    // The item's cost of 18 is below the stored 20, so the cost price stays.
    EXPECT_EQ(productField(1, QStringLiteral("P1"), "PRECOCUSTO"), QStringLiteral("20"));
    EXPECT_EQ(productField(1, QStringLiteral("P1"), "ESTOQUEATUAL"), QStringLiteral("3"));
    EXPECT_EQ(productField(1, QStringLiteral("P1"), "ULTIMAATUALIZA"),
              rt::dayToDigits(rt::today()));
    // The purchase had no items before, so both of its totals equal this one item's 54.
    EXPECT_EQ(purchaseField(1, 7, 100, QStringLiteral("1"), "VALORNOTAFISCAL"),
              QStringLiteral("54"));
    EXPECT_EQ(purchaseField(1, 7, 100, QStringLiteral("1"), "VALORTOTALNF"), QStringLiteral("54"));
    EXPECT_EQ(postingDays(), QList<int32_t>{rt::today()});
    EXPECT_EQ(positions().size(), 1);
}

// An item dated before its product's opening in the room: the form shows from the
// quantity on the stock the opening counted, and says so, naming the opening's date and
// how to post on another day (the working date), before it posts. No leaves nothing
// posted and the form open; Yes posts it into its day, the stock the opening counted
// stays, and the item keeps that stock.
TEST_F(CadastraComprasItensTest, AnItemDatedBeforeTheOpeningIsAskedAboutFirst)
{
    win::FormPanel *form = itemBeforeTheOpening();
    ASSERT_TRUE(form);
    // Not 17: the quantity of 5 is already typed, but an item dated before the opening does not
    // add to the stock counted there.
    EXPECT_EQ(shown(form, QStringLiteral("?PRO:ESTOQUEATUAL")), QStringLiteral("12.00"));
    // Answers are numbered by button from 1, so 2 is No here and 1, further down, is Yes.
    recorder.answers[beforeOpeningCaption] = 2;
    ASSERT_TRUE(pressOk(form));
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    // A copy, so the checks below do not depend on what the recorder holds later.
    const win::Message asked = recorder.messages.front();
    EXPECT_EQ(asked.caption, beforeOpeningCaption);
    EXPECT_TRUE(asked.text.startsWith(
        QStringLiteral("Este produto tem abertura de estoque em %1 neste Trevolandime: este "
                       "lançamento não altera o estoque atual.")
            .arg(rt::toQDate(rt::today()).toString(u"dd/MM/yyyy"))))
        << qPrintable(asked.text);
    EXPECT_TRUE(asked.text.endsWith(
        QStringLiteral("Deseja lançar assim mesmo? Responda Não e troque a data de trabalho "
                       "(Muda Trevolandime/Data de Trabalho) para lançar em outra data.")))
        << qPrintable(asked.text);
    EXPECT_EQ(asked.buttons, QStringLiteral("&Sim|&Não"));
    EXPECT_EQ(answer, -1); // the form stays open
    EXPECT_EQ(shown(form, QStringLiteral("?PRO:ESTOQUEATUAL")), QStringLiteral("12.00"));
    EXPECT_EQ(items(), QStringList{});

    // The same form is used again with nothing retyped, which shows that answering No kept the
    // typed values.
    recorder.answers[beforeOpeningCaption] = 1;
    ASSERT_TRUE(pressOk(form));
    ASSERT_TRUE(formClosed(itemFormName));
    // 5 at 3,00 makes 15.
    EXPECT_EQ(items(), QStringList{QStringLiteral("P3 5 15")});
    EXPECT_EQ(itemStocks(), QStringList{QStringLiteral("P3 12")});
    // Neither the current stock nor the mean cost moves, although the item was posted at a lower
    // cost of 3.
    EXPECT_EQ(productField(1, QStringLiteral("P3"), "ESTOQUEATUAL"), QStringLiteral("12"));
    EXPECT_EQ(productField(1, QStringLiteral("P3"), "PRECOCUSTOMEDIO"), QStringLiteral("5.07"));
    QStringList stored = positions(); // in record order
    stored.sort();
    // The item gets a position on its own day with its own quantity and cost, while today's
    // position keeps the opening's 12 at 5.07.
    EXPECT_EQ(stored, (QStringList{QStringLiteral("1 P3 %1 5 3").arg(rt::today() - 6),
                                   QStringLiteral("1 P3 %1 12 5.07").arg(rt::today())}));
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb purchases_tests
// --gtest_filter=*BeforeOpeningScreenshot*
TEST_F(CadastraComprasItensTest, BeforeOpeningScreenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    win::FormPanel *form = itemBeforeTheOpening();
    ASSERT_TRUE(form);
    win::setMessageHook(nullptr); // the program's own box, as the clerk sees it
    ASSERT_TRUE(pressOk(form));
    QWidget *box = nullptr;
    // The box is looked for by its title among the visible top-level windows, and the search is
    // repeated until it has opened.
    ASSERT_TRUE(harness.waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == beforeOpeningCaption)
                box = w;
        return box != nullptr;
    }));
    harness.settle(300);
    QPixmap shot = box->grab();
    EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("AntesDaAbertura.png"))));
    // Dismisses the box, which would otherwise still be waiting when the test ends.
    QTest::keyClick(box, Qt::Key_Escape);
}

TEST_F(CadastraComprasItensTest, ADearerItemRaisesTheCostPriceACheaperOneDoesNot)
{
    // The order matters: 22.50 is above the stored 20 and raises it, then 15 is below 22.50 and
    // leaves it. Both passes therefore expect 22.5.
    for (const char *cost : {"22.50", "15"}) {
        win::FormPanel *form = newItemFor(QStringLiteral("P1"));
        ASSERT_TRUE(form);
        retype(form, QStringLiteral("?MOVE:QUANTIDADE"), QStringLiteral("1"));
        retype(form, QStringLiteral("?MOVE:PRECOCUSTO"), QString::fromLatin1(cost));
        ASSERT_TRUE(pressOk(form));
        // The next pass looks for a form of the same name, so this one must be gone first.
        ASSERT_TRUE(formClosed(itemFormName));
        EXPECT_EQ(productField(1, QStringLiteral("P1"), "PRECOCUSTO"), QStringLiteral("22.5"))
            << cost;
    }
    EXPECT_EQ(productField(1, QStringLiteral("P1"), "ESTOQUEATUAL"), QStringLiteral("2"));
    // One unit at 22.50 and one at 15: the purchase adds up what was paid, whatever the product's
    // cost price became.
    EXPECT_EQ(purchaseField(1, 7, 100, QStringLiteral("1"), "VALORTOTALNF"),
              QStringLiteral("37.5"));
}

TEST_F(CadastraComprasItensTest, RetypingTheQuantityCountsFromTheStockBeforeTheItem)
{
    win::FormPanel *form = newItemFor(QStringLiteral("P1"));
    ASSERT_TRUE(form);
    retype(form, QStringLiteral("?MOVE:QUANTIDADE"), QStringLiteral("5"));
    EXPECT_EQ(shown(form, QStringLiteral("?PRO:ESTOQUEATUAL")), QStringLiteral("5.00"));
    // Counted from the stored 0 again, giving 6; adding to the 5 already shown would give 11.
    retype(form, QStringLiteral("?MOVE:QUANTIDADE"), QStringLiteral("6"));
    EXPECT_EQ(shown(form, QStringLiteral("?PRO:ESTOQUEATUAL")), QStringLiteral("6.00"));
    retype(form, QStringLiteral("?MOVE:PRECOCUSTO"), QStringLiteral("1"));
    ASSERT_TRUE(pressOk(form));
    ASSERT_TRUE(formClosed(itemFormName));
    EXPECT_EQ(productField(1, QStringLiteral("P1"), "ESTOQUEATUAL"), QStringLiteral("6"));
    EXPECT_EQ(items(), QStringList{QStringLiteral("P1 6 6")});
}

TEST_F(CadastraComprasItensTest, ASecondProductCountsFromItsOwnStock)
{
    addProduct(1, QStringLiteral("P2"), QStringLiteral("Porca"), "10", "1.00");
    win::FormPanel *form = newItemFor(QStringLiteral("P1"));
    ASSERT_TRUE(form);
    retype(form, QStringLiteral("?MOVE:QUANTIDADE"), QStringLiteral("4"));
    // The product changes after a quantity was typed for P1, so the form must drop P1's stock as
    // its starting point and take that of P2.
    retype(form, QStringLiteral("?MOVE:CODIGOPRODUTO"), QStringLiteral("P2"));
    retype(form, QStringLiteral("?MOVE:QUANTIDADE"), QStringLiteral("4"));
    // 10 in stock for P2 plus the 4 typed.
    EXPECT_EQ(shown(form, QStringLiteral("?PRO:ESTOQUEATUAL")), QStringLiteral("14.00"));
    ASSERT_TRUE(pressOk(form));
    ASSERT_TRUE(formClosed(itemFormName));
    // The quantity typed for P1 was only ever shown on the form, never posted.
    EXPECT_EQ(productField(1, QStringLiteral("P1"), "ESTOQUEATUAL"), QStringLiteral("0"));
    EXPECT_EQ(productField(1, QStringLiteral("P2"), "ESTOQUEATUAL"), QStringLiteral("14"));
}

// A negative quantity or cost, or loose units the package cannot have, are refused as
// typed and again at OK; nothing is posted.
TEST_F(CadastraComprasItensTest, NegativeValuesAndLooseUnitsTheBoxCannotHoldAreRefused)
{
    // The last argument is the package size of 6 that the second message below names.
    addProduct(1, QStringLiteral("P2"), QStringLiteral("Porca"), "2", "1.00", 7, 6);
    struct Refusal
    {
        // kept is what the entry shows once the value has been refused: zero, in the entry's own
        // format.
        const char *control, *typed, *kept, *message;
    };
    // The decimals of a quantity count loose units. A box of six needs one digit for them, so
    // 0.06, with two digits, is refused.
    const Refusal cases[] = {
        {"?MOVE:QUANTIDADE", "-3", "0.00", "O campo \"Quantidade\" não pode ser negativo."},
        {"?MOVE:QUANTIDADE", "0.06", "0.00",
         "Quantidade com casas decimais demais para a embalagem de 6 unidades: use até 1 "
         "casa(s) para as unidades avulsas."},
        {"?MOVE:PRECOCUSTO", "-2", "0,00", "O campo \"Preço de Custo\" não pode ser negativo."},
    };
    win::FormPanel *form = newItemFor(QStringLiteral("P2"));
    ASSERT_TRUE(form);
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied for each case, so that the last message is known to belong to the value just
        // typed.
        recorder.messages.clear();
        retype(form, QString::fromLatin1(c.control), QString::fromLatin1(c.typed));
        ASSERT_FALSE(recorder.messages.isEmpty());
        EXPECT_EQ(recorder.messages.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(recorder.messages.last().caption, QStringLiteral("ATENÇÃO"));
        EXPECT_EQ(shown(form, QString::fromLatin1(c.control)), QString::fromLatin1(c.kept));
        // The refused value leaves the displayed stock at the product's own 2.
        EXPECT_EQ(shown(form, QStringLiteral("?PRO:ESTOQUEATUAL")), QStringLiteral("2.00"));
        // The focus is back on the refused entry, ready for another value.
        EXPECT_EQ(form->host().focusWidget(), form->control(QString::fromLatin1(c.control)));
    }
    // Half a box of six is 0.3 in the notation: taken.
    recorder.messages.clear();
    retype(form, QStringLiteral("?MOVE:QUANTIDADE"), QStringLiteral("0.3"));
    EXPECT_TRUE(recorder.messages.isEmpty());
    // Two boxes and three loose units.
    EXPECT_EQ(shown(form, QStringLiteral("?PRO:ESTOQUEATUAL")), QStringLiteral("2.30"));
    EXPECT_TRUE(items().isEmpty());
}

TEST_F(CadastraComprasItensTest, AnUnknownCodeAsksTheSuppliersLookup)
{
    addProduct(1, QStringLiteral("P2"), QStringLiteral("Porca"), "2", "1.00");
    // Set before the code is typed, because leaving the entry with an unknown code calls the
    // lookup at once.
    ProductLookupStandIn::choice = QStringLiteral("P2");
    win::FormPanel *form = newItemFor(QStringLiteral("XX"));
    ASSERT_TRUE(form);
    EXPECT_EQ(ProductLookupStandIn::calls, 1);
    // The lookup is given the supplier of the purchase the item belongs to.
    EXPECT_EQ(ProductLookupStandIn::supplierSeen, 7u);
    // The chosen code replaces the typed one, and the name follows it.
    EXPECT_EQ(shown(form, QStringLiteral("?MOVE:CODIGOPRODUTO")), QStringLiteral("P2"));
    EXPECT_EQ(shown(form, QStringLiteral("?PRO:NOMEPRODUTO")), QStringLiteral("Porca"));

    // Cancelling the lookup keeps the focus on the code.
    ProductLookupStandIn::choice.clear();
    retype(form, QStringLiteral("?MOVE:CODIGOPRODUTO"), QStringLiteral("YY"));
    EXPECT_EQ(ProductLookupStandIn::calls, 2);
    EXPECT_EQ(form->host().focusWidget(), form->control(QStringLiteral("?MOVE:CODIGOPRODUTO")));
}

// A lookup closed without a choice leaves the row it showed last in the product buffer;
// the name beside the code is still that of the code the entry holds: none for an
// unknown code, none once the quantity has sent the unknown code back blank, none after
// the "..." closed over a blank code. Typed at a scanner's pace and with no pause.
TEST_F(CadastraComprasItensTest, TheNameBesideTheCodeIsNeverARowNobodyChose)
{
    addProduct(1, QStringLiteral("P9"), QStringLiteral("LUVA NITRILICA AZUL"), "5", "2.00");
    // The row the lookup leaves in the product buffer when it closes without a choice; its name
    // must not appear on the form.
    ProductLookupStandIn::highlighted = QStringLiteral("P9");
    const QString code = QStringLiteral("?MOVE:CODIGOPRODUTO");
    const QString name = QStringLiteral("?PRO:NOMEPRODUTO");
    for (const int pace : {0, typist::scannerPace}) {
        SCOPED_TRACE(pace);
        // The counter is static and keeps its value between passes, while the waits below expect 1
        // and then 2.
        ProductLookupStandIn::calls = 0;
        startItemForm(1, 100, &answer);
        win::FormPanel *form = formPanel(itemFormName);
        ASSERT_TRUE(form);
        QWidget *codeEntry = form->control(code);
        const auto focusOnCode = [&] {
            return harness.waitFor([&] { return form->host().focusWidget() == codeEntry; });
        };
        // Keys typed before the code entry has the focus would go elsewhere.
        ASSERT_TRUE(focusOnCode());
        typist::type(form, QStringLiteral("XYZ\t"), pace);
        ASSERT_TRUE(harness.waitFor([&] { return ProductLookupStandIn::calls == 1; }));
        ASSERT_TRUE(focusOnCode());
        // Lets the events still queued run first, so that a late refresh which filled in the name
        // would be caught.
        ASSERT_TRUE(harness.delivered());
        EXPECT_EQ(shown(form, code), QStringLiteral("XYZ"));
        EXPECT_EQ(shown(form, name), QString());

        typist::type(form, QStringLiteral("\t"), pace); // the quantity sends it back
        ASSERT_TRUE(harness.waitFor([&] { return shown(form, code).isEmpty(); }));
        ASSERT_TRUE(focusOnCode());
        ASSERT_TRUE(harness.delivered());
        EXPECT_EQ(shown(form, name), QString());

        // The button opens the lookup over a blank code, the third way to leave a row in the
        // buffer that nobody chose.
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("?LookupButton")),
                          Qt::LeftButton);
        ASSERT_TRUE(harness.waitFor([&] { return ProductLookupStandIn::calls == 2; }));
        ASSERT_TRUE(harness.delivered());
        form->redisplay(); // what any refresh shows
        EXPECT_EQ(shown(form, code), QString());
        EXPECT_EQ(shown(form, name), QString());
        // Each pace starts with a newly opened form.
        ASSERT_TRUE(harness.closeAll());
    }
}

TEST_F(CadastraComprasItensTest, OkWithoutAProductPostsNothing)
{
    startItemForm(1, 100, &answer);
    win::FormPanel *form = formPanel(itemFormName);
    ASSERT_TRUE(form);
    retype(form, QStringLiteral("?MOVE:PRECOCUSTO"), QStringLiteral("5"));
    ASSERT_TRUE(pressOk(form));
    // A refused OK gives no signal to wait for, so the form gets time to post wrongly before the
    // records are read.
    harness.settle(100);
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(productField(1, QStringLiteral("P1"), "ESTOQUEATUAL"), QStringLiteral("0"));
    // The form is still there for the clerk to enter a product.
    EXPECT_TRUE(formPanel(itemFormName, 500));
}

TEST_F(CadastraComprasItensTest, AProductChangedByAnotherStationIsCountedFromItsStock)
{
    win::FormPanel *form = newItemFor(QStringLiteral("P1"));
    ASSERT_TRUE(form);
    retype(form, QStringLiteral("?MOVE:QUANTIDADE"), QStringLiteral("3"));
    retype(form, QStringLiteral("?MOVE:PRECOCUSTO"), QStringLiteral("20"));
    // Another station posts 10 to the product meanwhile.
    {
        // A second context plays the other station: the product is opened, changed and closed
        // within this block, while the form keeps what it had read before.
        rt::Context other;
        rt::ContextScope scope(other);
        ASSERT_TRUE(data::PRODUTO.open());
        auto &pro = data::PRODUTO.rec();
        // The record is cleared and its key fields filled in before get looks it up; put then
        // writes back that record with only the stock changed.
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = QStringLiteral("P1");
        ASSERT_TRUE(data::PRODUTO.get(pro.CHAVE_01));
        pro.ESTOQUEATUAL = 10;
        ASSERT_TRUE(data::PRODUTO.put());
        data::PRODUTO.close();
    }
    ASSERT_TRUE(pressOk(form));
    harness.settle(200);
    // The first OK posts nothing, because the product is no longer as the form read it. The other
    // station's 10 stays, where writing the form's own count would have left 3.
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(productField(1, QStringLiteral("P1"), "ESTOQUEATUAL"), QStringLiteral("10"));
    EXPECT_EQ(purchaseField(1, 7, 100, QStringLiteral("1"), "VALORTOTALNF"), QStringLiteral("0"));
    form = formPanel(itemFormName);
    ASSERT_TRUE(form);
    // The form stays open with the typed 3 now counted from the new stock: 10 + 3.
    EXPECT_EQ(shown(form, QStringLiteral("?PRO:ESTOQUEATUAL")), QStringLiteral("13.00"));
    // The second OK finds the product unchanged since that refresh and posts.
    ASSERT_TRUE(pressOk(form));
    ASSERT_TRUE(formClosed(itemFormName));
    EXPECT_EQ(productField(1, QStringLiteral("P1"), "ESTOQUEATUAL"), QStringLiteral("13"));
    EXPECT_EQ(items(), QStringList{QStringLiteral("P1 3 60")});
    EXPECT_EQ(purchaseField(1, 7, 100, QStringLiteral("1"), "VALORTOTALNF"), QStringLiteral("60"));
}

TEST_F(CadastraComprasItensTest, AStoredItemIsOnlyShownAndCancelled)
{
    addPurchaseItem(1, 7, 100, QStringLiteral("1"), QStringLiteral("P1"), "20");
    startItemForm(2, 100, &answer);
    win::FormPanel *form = formPanel(itemFormName);
    ASSERT_TRUE(form);
    auto *message = form->window()->findChild<QLabel *>(QStringLiteral("?MENSAGEM"));
    ASSERT_TRUE(message);
    EXPECT_EQ(
        message->text(),
        QStringLiteral("Um item só pode ser cancelado. Não pode ser alterado nem excluido !"));
    // The entries are locked, since a stored item can be cancelled but not edited.
    EXPECT_FALSE(form->control(QStringLiteral("?MOVE:QUANTIDADE"))->isEnabled());
    EXPECT_FALSE(form->control(QStringLiteral("?MOVE:CODIGOPRODUTO"))->isEnabled());
    EXPECT_EQ(shown(form, QStringLiteral("?PRO:NOMEPRODUTO")), QStringLiteral("Parafuso"));
    // OK without F12 posts nothing.
    ASSERT_TRUE(pressOk(form));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    // The form ends as completed even though there was nothing to post.
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(items(), QStringList{QStringLiteral("P1 1 20")});
}

TEST_F(CadastraComprasItensTest, F12ThenOkCancelsTheItem)
{
    addPurchaseItem(1, 7, 100, QStringLiteral("1"), QStringLiteral("P1"), "20");
    startItemForm(2, 100, &answer);
    win::FormPanel *form = formPanel(itemFormName);
    ASSERT_TRUE(form);
    harness.settle(50);
    ASSERT_NO_FATAL_FAILURE(pressKey(form, Qt::Key_F12));
    QLineEdit *date = nullptr;
    // Waits for the text as well as the entry, so that OK is not pressed before today's date has
    // been filled in.
    ASSERT_TRUE(harness.waitFor([&] {
        date = harness.find<QLineEdit>(QStringLiteral("?DataMov"), 0);
        return date && date->text() == rt::Picture::parse(u"@d06").format(rt::today());
    }));
    // The button is searched for from the date entry's own parents, which keeps the click within
    // the date window.
    ASSERT_TRUE(harness.click(
        date->parentWidget()->parentWidget()->findChild<QPushButton *>(QStringLiteral("?OK"))));
    // The date reaches the item form once its window has ended, not as it hides.
    ASSERT_TRUE(harness.waitFor([&] { return WindowHarness::gone(QStringLiteral("?DataMov")); }));
    form = formPanel(itemFormName);
    ASSERT_TRUE(form);
    // The item form's OK becomes usable again only after the date window has handed back its date.
    ASSERT_TRUE(harness.waitFor([&] { return form->okButton()->isEnabled(); }));
    ASSERT_TRUE(harness.click(form->okButton()));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    // The trailing C marks the item as cancelled; it stays stored with its quantity and value.
    EXPECT_EQ(items(), QStringList{QStringLiteral("P1 1 20 C")});
}

TEST_F(CadastraComprasItensTest, DeleteIsRefused)
{
    addPurchaseItem(1, 7, 100, QStringLiteral("1"), QStringLiteral("P1"), "20");
    startItemForm(3, 100, &answer);
    // No form is looked for here: the request itself is answered with 2 and the item remains.
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(items().size(), 1);
}

// With Enter as Tab, a scanner's code and Enter with no pause between keys: the product
// is taken and the focus is on the next field.
TEST_F(CadastraComprasItensTest, AScannedCodeWithEnterAsTabMovesOn)
{
    // Set before the form opens, so that the setting is in force from its first key on.
    shell::ShellGlobals::enterTab = 1;
    startItemForm(1, 100, &answer);
    win::FormPanel *form = formPanel(itemFormName);
    ASSERT_TRUE(form);
    auto *code = qobject_cast<QLineEdit *>(form->control(QStringLiteral("?MOVE:CODIGOPRODUTO")));
    ASSERT_TRUE(code);
    ASSERT_TRUE(harness.delivered()); // the window's own first focus has come and gone
    EXPECT_TRUE(typist::scan(code, QStringLiteral("P1"))); // and on to the next control
    // Trimmed, so that blanks filling up the entry do not matter.
    EXPECT_EQ(code->text().trimmed(), QStringLiteral("P1"));
    EXPECT_EQ(shown(form, QStringLiteral("?PRO:NOMEPRODUTO")), QStringLiteral("Parafuso"));
}
