/*
 * Checks the adjustment form from typed entry to posted stock, after one plain test of the stock
 * arithmetic behind it. A form test seeds products, adjustments or posting dates first, opens the
 * form with callForm() or startNew(), types through retype(), and presses OK or Cancel. It then
 * reads the results in two places: formStock() gives the stock the open form has computed, while
 * product() and adjustments() read what reached the files. Messages collect in the recorder, so
 * tests clear it before they wait for a text that was already shown once.
 */
#include "AdjustmentsFixture.h"
#include "FilledDateTyping.h"

#include "adjustments/AdjustmentStock.h"

#include "data/files/PRODUTO.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

const QString laterPostingText = QStringLiteral("Existe lançamento com data maior");

// One new adjustment: the product it starts from, the entries made in the quantity field and the
// stock expected from them.
struct QuantityCase
{
    const char *type;
    const char *stock, *size;
    std::vector<const char *> typed; // the quantity entered, one after another
    const char *shown;               // the stock the form computed after the last
};

} // namespace

class AdjustmentFormTest : public AdjustmentsFixture
{
protected:
    // Clicks a type button of the open form by its control name. A new adjustment counts as an
    // entry until Radio2, the exit, is chosen.
    void chooseType(const char *radio)
    {
        auto *button = form()->findChild<QRadioButton *>(QString::fromUtf8(radio));
        ASSERT_TRUE(button) << radio;
        button->click();
    }
    // A new adjustment of P1 in room 1.
    void startNew()
    {
        callForm(1);
        ASSERT_TRUE(form());
        retype(QStringLiteral("?ACE:CODIGOPRODUTO"), QStringLiteral("P1"));
    }
};

// The arguments are the stock, the package size, the move already posted and the move that
// replaces it. "E" adds to the stock and "S" takes from it.
TEST(AdjustmentStock, TakesTheOldMoveBackAndAppliesTheNew)
{
    const auto d = [](const char *t) { return rt::Decimal::parse(QString::fromLatin1(t)).value(); };
    using adjustments::stockAfter;
    // A new adjustment has an old quantity of 0, so nothing is taken back: 10 + 5 = 15.
    EXPECT_EQ(stockAfter(d("10"), d("12"), {"E", d("0")}, {"E", d("5")}), d("15"));
    // The stored entry of 5 is undone before the new 3 is added: 15 - 5 + 3 = 13.
    EXPECT_EQ(stockAfter(d("15"), d("12"), {"E", d("5")}, {"E", d("3")}), d("13"));
    // The two decimals count loose units and not hundredths: 30 boxes of 12 less 6 units leave 29
    // boxes and 6 units, written 29.06.
    EXPECT_EQ(stockAfter(d("30"), d("12"), {"S", d("0")}, {"S", d("0.06")}), d("29.06"));
    // Old and new may differ in type: undoing the entry gives 12 - 2 = 10, and the exit of 5 then
    // leaves 5.
    EXPECT_EQ(stockAfter(d("12"), d("12"), {"E", d("2")}, {"S", d("5")}), d("5"));
    EXPECT_EQ(stockAfter(d("7"), d("12"), {"X", d("2")}, {"", d("5")}), d("7")); // no type
    // The critical point is printed with four decimals, and the bar splits the message into lines.
    EXPECT_EQ(adjustments::criticalPointMessage(d("5")),
              QStringLiteral("O Ponto crítico deste produto 5.0000 foi atingido|É necessário "
                             "repor o estoque deste item o mais breve possível"));
    // Wider than five places, shown whole.
    EXPECT_TRUE(adjustments::criticalPointMessage(d("12345.5"))
                    .contains(QStringLiteral(" 12345.5000 foi atingido")));
}

TEST_F(AdjustmentFormTest, StockFollowsEachQuantityTypedAndOkStoresIt)
{
    // Typing 5 and then 3 must end at 10 + 3 = 13; a form that built on its own last result would
    // show 18. The exit of 6 units from 30 boxes of 12 ends at 29.06.
    const QuantityCase cases[] = {
        {"E", "10", "12", {"5", "3"}, "13"},
        {"S", "30", "12", {"0.06"}, "29.06"},
    };
    for (const QuantityCase &c : cases) {
        SCOPED_TRACE(c.type);
        // The code is made from the type, PE and PS, so that both cases can share the files of one
        // test.
        addProduct(
            {1, QStringLiteral("P%1").arg(c.type), d(c.stock), d(c.size), d("0"), d("2.50")});
        callForm(1);
        ASSERT_TRUE(form());
        retype(QStringLiteral("?ACE:CODIGOPRODUTO"), QStringLiteral("P%1").arg(c.type));
        if (QString::fromLatin1(c.type) == u"S")
            chooseType("?ACE:TIPOMOVIMENTO:Radio2");
        for (const char *q : c.typed)
            retype(QStringLiteral("?ACE:QUANTIDADE"), QString::fromLatin1(q));
        EXPECT_EQ(formStock(), d(c.shown));
        pressOk();
        ASSERT_TRUE(formEnded());
        EXPECT_EQ(formAnswer, 1);
        EXPECT_EQ(product(1, QStringLiteral("P%1").arg(c.type)).stock, d(c.shown));
    }
    // Each adjustment keeps the product's cost and its value.
    EXPECT_EQ(adjustments(),
              (QStringList{"1/1/PE/E/3.0000/7.50/2.50", "2/1/PS/S/0.0600/0.15/2.50"}));
}

TEST_F(AdjustmentFormTest, ChangingAStoredEntryMovesOnlyTheDifference)
{
    struct StoredCase
    {
        const char *type, *stock, *expected;
    };
    // The given stock already holds the stored 2. Raising it to 5 gives 12 - 2 + 5 = 15 for the
    // entry and 8 + 2 - 5 = 5 for the exit.
    const StoredCase cases[] = {{"E", "12", "15"}, {"S", "8", "5"}};
    // Runs on over the cases, because the first case's adjustment is still on file when the second
    // is added.
    quint32 sequence = 0;
    for (const StoredCase &c : cases) {
        SCOPED_TRACE(c.type);
        const QString code = QStringLiteral("C%1").arg(c.type);
        addProduct({1, code, d(c.stock), d("12"), d("0"), d("1.00")});
        addAdjustment(++sequence, 1, code, rt::today(), c.type, "2");
        callForm(2, sequence);
        ASSERT_TRUE(form());
        // Room, product and date of a stored adjustment stay.
        for (const char *name : {"?ACE:CODIGOFILIAL", "?ACE:CODIGOPRODUTO", "?ACE:DATAMOVIMENTO"})
            EXPECT_TRUE(
                qobject_cast<QLineEdit *>(form()->control(QString::fromLatin1(name)))->isReadOnly())
                << name;
        for (const char *name : {"?LookupButton", "?LookupButton:2"})
            EXPECT_FALSE(form()->findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled())
                << name;
        retype(QStringLiteral("?ACE:QUANTIDADE"), QStringLiteral("5"));
        EXPECT_EQ(formStock(), d(c.expected));
        pressOk();
        ASSERT_TRUE(formEnded());
        EXPECT_EQ(product(1, code).stock, d(c.expected));
    }
}

// The quantity is not typed again after the type changes, so OK itself has to work out the stock:
// the 14 computed for an entry must become 10 - 4 = 6.
TEST_F(AdjustmentFormTest, TypeChangedAfterTheQuantityStillPostsTheRightStock)
{
    addProduct({1, "P1", d("10"), d("12"), d("0"), d("1.00")});
    startNew();
    retype(QStringLiteral("?ACE:QUANTIDADE"), QStringLiteral("4"));
    ASSERT_EQ(formStock(), d("14"));
    chooseType("?ACE:TIPOMOVIMENTO:Radio2");
    pressOk();
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(product(1, "P1").stock, d("6"));
}

TEST_F(AdjustmentFormTest, NegativeStockIsRefusedWhenTypedAndAtOk)
{
    // Five loose units of a box of 12. Taking six leaves one unit short, which the form shows as
    // -0.01.
    addProduct({1, "P1", d("0.05"), d("12"), d("0"), d("1.00")});
    startNew();
    chooseType("?ACE:TIPOMOVIMENTO:Radio2");
    retype(QStringLiteral("?ACE:QUANTIDADE"), QStringLiteral("0.06"));
    EXPECT_EQ(lastMessage(), QStringLiteral("Estoque não pode ficar negativo."));
    EXPECT_EQ(recorder.messages.last().caption, QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(formStock(), d("-0.01"));
    // The refusal brings the focus back, although retype() had left the field with Tab.
    EXPECT_TRUE(form()->control(QStringLiteral("?ACE:QUANTIDADE"))->hasFocus());
    // OK shows the same text as the typed refusal, so the first message has to go before the
    // second can be told from it.
    recorder.messages.clear();
    pressOk();
    EXPECT_TRUE(harness.waitFor([&] {
        return lastMessage() == QStringLiteral("Estoque não pode ficar negativo.");
    })) << qPrintable(lastMessage());
    EXPECT_TRUE(form());
    EXPECT_EQ(product(1, "P1").stock, d("0.05")); // nothing posted
    // A quantity the stock holds goes through.
    retype(QStringLiteral("?ACE:QUANTIDADE"), QStringLiteral("0.04"));
    // Five units less four leave one, so the stock ends at 0.01.
    pressOk();
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(product(1, "P1").stock, d("0.01"));
}

TEST_F(AdjustmentFormTest, CriticalPointReachedWarnsWhenTypedAndAgainAtOk)
{
    // The critical point lies where package arithmetic matters: 10 boxes less 2 boxes and 6 units
    // are 7.06, below 7.5, while plain decimals would give 7.94 and no warning.
    addProduct({1, "P1", d("10"), d("12"), d("7.5"), d("1.00")});
    startNew();
    chooseType("?ACE:TIPOMOVIMENTO:Radio2");
    retype(QStringLiteral("?ACE:QUANTIDADE"), QStringLiteral("2.06")); // 10 - 2.06 = 7.06
    ASSERT_EQ(recorder.captions(), QStringList{"Aviso"});
    EXPECT_EQ(lastMessage(), adjustments::criticalPointMessage(d("7.5")));
    pressOk();
    ASSERT_TRUE(formEnded());
    // Unlike the negative stock, this is only a warning: it comes once when the quantity is typed
    // and once at OK, and the stock is posted all the same.
    EXPECT_EQ(recorder.captions(), (QStringList{"Aviso", "Aviso"}));
    EXPECT_EQ(product(1, "P1").stock, d("7.06"));
}

TEST_F(AdjustmentFormTest, NewAdjustmentDatedBeforeTheLastPostingLosesItsDate)
{
    addProduct({1, "P1", d("10"), d("12"), d("0"), d("1.00")});
    // The last posting lies a few days back, so that today passes and the day before it, last - 1,
    // does not.
    const int32_t last = rt::today() - 3;
    addPostingDate(last);
    startNew();
    ASSERT_TRUE(recorder.messages.isEmpty()); // today is after it
    const QString earlier = rt::Picture::parse(u"@D06").format(last - 1);
    retype(QStringLiteral("?ACE:DATAMOVIMENTO"), earlier);
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_EQ(lastMessage(), laterPostingText + QStringLiteral(" do que a data informada: ") +
                                 rt::Picture::parse(u"@D06").format(last) +
                                 QStringLiteral("|Informe a data do movimento corretamente"));
    EXPECT_EQ(recorder.messages.last().caption, QStringLiteral("Aviso"));
    auto *date = qobject_cast<QLineEdit *>(form()->control(QStringLiteral("?ACE:DATAMOVIMENTO")));
    // The refused date takes the focus back, so the clerk can type another at once.
    EXPECT_TRUE(date->hasFocus());
    // OK stops on the cleared date again.
    recorder.messages.clear();
    retype(QStringLiteral("?ACE:QUANTIDADE"), QStringLiteral("1"));
    pressOk();
    EXPECT_TRUE(harness.waitFor([&] { return lastMessage().startsWith(laterPostingText); }))
        << qPrintable(lastMessage());
    EXPECT_TRUE(form());
    EXPECT_EQ(product(1, "P1").stock, d("10"));
    // The day of the last posting itself is accepted, since only a posting with a greater date
    // refuses the entry.
    retype(QStringLiteral("?ACE:DATAMOVIMENTO"), rt::Picture::parse(u"@D06").format(last));
    pressOk();
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(product(1, "P1").stock, d("11"));
}

// No posting date is on file here, so there is nothing to compare with and even an empty date goes
// through without a message.
TEST_F(AdjustmentFormTest, WithoutPostingDatesEveryDateIsTaken)
{
    addProduct({1, "P1", d("10"), d("12"), d("0"), d("1.00")});
    startNew();
    retype(QStringLiteral("?ACE:DATAMOVIMENTO"), QString());
    retype(QStringLiteral("?ACE:QUANTIDADE"), QStringLiteral("1"));
    pressOk();
    ASSERT_TRUE(formEnded());
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(product(1, "P1").stock, d("11"));
}

TEST_F(AdjustmentFormTest, StoredAdjustmentBeforeALaterPostingIsShownOnly)
{
    addProduct({1, "P1", d("12"), d("12"), d("0"), d("1.00")});
    // Dated five days ago, with a posting from yesterday after it, which is what locks the form.
    addAdjustment(1, 1, "P1", rt::today() - 5, "E", "2");
    addPostingDate(rt::today() - 1);
    callForm(2, 1);
    ASSERT_TRUE(form());
    // The message comes as the form opens, without any typing, so the test waits for it and then
    // lets the remaining events pass to prove that it comes only once.
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    ASSERT_TRUE(harness.delivered());
    EXPECT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(lastMessage().startsWith(laterPostingText));
    for (const char *name : {"?ACE:QUANTIDADE", "?ACE:DATAMOVIMENTO", "?ACE:OBSERVACAO"})
        EXPECT_FALSE(form()->control(QString::fromLatin1(name))->isEnabled()) << name;
    // Cancel has to stay usable, as the way out of a form whose fields are disabled.
    EXPECT_TRUE(form()->findChild<QPushButton *>(QStringLiteral("?Cancel"))->isEnabled());
}

TEST_F(AdjustmentFormTest, DeleteRequestIsRefused)
{
    addProduct({1, "P1", d("12"), d("12"), d("0"), d("1.00")});
    addAdjustment(1, 1, "P1", rt::today(), "E", "2");
    // Request 3 asks for a delete. The form ends by itself with answer 2, where a saved form gives
    // 1, and neither the adjustment nor the stock changes.
    callForm(3, 1);
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 2);
    EXPECT_EQ(recorder.captions(), QStringList{"Requisição Inválida"});
    EXPECT_EQ(adjustments().size(), 1);
    EXPECT_EQ(product(1, "P1").stock, d("12"));
}

// The record is added as the form opens in order to hold its number, and Cancel takes it out
// again, which frees the number.
TEST_F(AdjustmentFormTest, NumbersRunOverTheWholeFileAndACancelledOneIsGivenAgain)
{
    addProduct({1, "P1", d("10"), d("12"), d("0"), d("1.00")});
    callForm(1);
    ASSERT_TRUE(form());
    EXPECT_EQ(qobject_cast<QLineEdit *>(form()->control(QStringLiteral("?ACE:SEQUENCIA")))
                  ->text()
                  .trimmed(),
              QStringLiteral("000000001"));
    EXPECT_EQ(adjustments().size(), 1); // added at once
    harness.click(form()->findChild<QPushButton *>(QStringLiteral("?Cancel")));
    ASSERT_TRUE(formEnded());
    EXPECT_TRUE(adjustments().isEmpty());
    // Number 7 belongs to room 2, yet the next form in room 1 gets 8: the numbering looks at the
    // highest in the file and not at the highest of the room.
    addAdjustment(7, 2, "P1", rt::today(), "E", "0"); // another room's
    startNew();
    EXPECT_EQ(qobject_cast<QLineEdit *>(form()->control(QStringLiteral("?ACE:SEQUENCIA")))
                  ->text()
                  .trimmed(),
              QStringLiteral("000000008"));
}

// The same code stands in both rooms with a different stock and cost, so that a posting to the
// wrong room shows in either figure.
TEST_F(AdjustmentFormTest, AnotherRoomsAdjustmentPostsToThatRoomsProduct)
{
    addProduct({1, "P1", d("10"), d("12"), d("0"), d("1.00")});
    addProduct({2, "P1", d("20"), d("12"), d("0"), d("3.00")});
    addProduct({1, "P9", d("1"), d("12"), d("0"), d("1.00")}); // room 1 only
    callForm(1);
    ASSERT_TRUE(form());
    // Has to be set before the click, because the fixture's room lookup reads it when the button
    // calls it.
    chosenRoom = 2;
    ASSERT_TRUE(harness.click(form()->findChild<QPushButton *>(QStringLiteral("?LookupButton"))));
    // The room's name appears once the lookup has answered; "FILIAL" is what the fixture names
    // room 2.
    auto *roomName = qobject_cast<QLineEdit *>(form()->control(QStringLiteral("?FIL:NOMEFILIAL")));
    ASSERT_TRUE(roomName);
    EXPECT_TRUE(harness.waitFor([&] { return roomName->text().trimmed() == u"FILIAL"; }))
        << qPrintable(roomName->text());
    // The product lookup lists the working room: a code room 2 lacks is refused at OK.
    chosenProduct = QStringLiteral("P9");
    // The fixture's product lookup searches the working room 1, so it finds P9 although the form
    // is set to room 2.
    ASSERT_TRUE(harness.click(form()->findChild<QPushButton *>(QStringLiteral("?LookupButton:2"))));
    auto *code = qobject_cast<QLineEdit *>(form()->control(QStringLiteral("?ACE:CODIGOPRODUTO")));
    ASSERT_TRUE(code);
    ASSERT_TRUE(harness.waitFor([&] { return code->text().trimmed() == u"P9"; }))
        << qPrintable(code->text());
    retype(QStringLiteral("?ACE:QUANTIDADE"), QStringLiteral("1"));
    pressOk();
    EXPECT_TRUE(harness.waitFor([&] {
        return lastMessage() == QStringLiteral("Produto não encontrado neste Trevolandime.");
    })) << qPrintable(lastMessage());
    EXPECT_TRUE(form()->control(QStringLiteral("?ACE:CODIGOPRODUTO"))->hasFocus());
    retype(QStringLiteral("?ACE:CODIGOPRODUTO"), QStringLiteral("P1"));
    pressOk();
    ASSERT_TRUE(formEnded());
    // Room 2 gets the entry, 20 + 1 = 21, and the stored adjustment carries that room's cost of
    // 3.00 rather than the 1.00 of room 1.
    EXPECT_EQ(product(2, "P1").stock, d("21"));
    EXPECT_EQ(product(1, "P1").stock, d("10"));
    EXPECT_EQ(adjustments(), QStringList{"1/2/P1/E/1.0000/3.00/3.00"});
}

// The form has computed 15 from the stock it read at first. At OK it must read the product again,
// or the other station's 4 packages would be lost: 14 + 5 = 19.
TEST_F(AdjustmentFormTest, OkBuildsOnWhatAnotherStationPostedMeanwhile)
{
    addProduct({1, "P1", d("10"), d("12"), d("0"), d("1.00")});
    startNew();
    retype(QStringLiteral("?ACE:QUANTIDADE"), QStringLiteral("5"));
    ASSERT_EQ(formStock(), d("15"));
    {
        // Another connection posts 4 packages meanwhile.
        rt::Context other;
        // The scope ends with the block, so the form's own context is in force again before OK is
        // pressed.
        rt::ContextScope scope(other);
        ASSERT_TRUE(data::PRODUTO.open());
        data::PRODUTO.rec().clear();
        data::PRODUTO.rec().CODIGOFILIAL = 1;
        data::PRODUTO.rec().CODIGOPRODUTO = "P1";
        ASSERT_TRUE(data::PRODUTO.get(data::PRODUTO.rec().CHAVE_01));
        // Written as a finished balance, 10 + 4, straight into the product and without an
        // adjustment.
        data::PRODUTO.rec().ESTOQUEATUAL = d("14");
        ASSERT_TRUE(data::PRODUTO.put());
        data::PRODUTO.close();
    }
    pressOk();
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(product(1, "P1").stock, d("19"));
}

TEST_F(AdjustmentFormTest, SearchModeHidesTheLookupsAndTheNames)
{
    // Request 8 opens the form to search for adjustments instead of entering one.
    callForm(8);
    ASSERT_TRUE(harness.find(QStringLiteral("?QbeWork")));
    win::FormPanel *f = form();
    ASSERT_TRUE(f);
    // Hidden once the search mode has set the form up.
    ASSERT_TRUE(harness.waitFor([&] {
        auto *room = f->findChild<QWidget *>(QStringLiteral("?LookupButton"));
        auto *product = f->findChild<QWidget *>(QStringLiteral("?LookupButton:2"));
        return room && product && room->isHidden() && product->isHidden();
    }));
    // The wait above covers only the two buttons; this names the one still visible when the wait
    // runs out or finds it missing.
    for (const char *name : {"?LookupButton", "?LookupButton:2"}) {
        QWidget *button = f->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(button->isHidden()) << name;
    }
    for (const char *name : {"?FIL:NOMEFILIAL", "?PRO:NOMEPRODUTO"})
        EXPECT_TRUE(f->control(QString::fromLatin1(name))->isHidden()) << name;
    for (const char *name : {"?ACE:CODIGOPRODUTO", "?ACE:QUANTIDADE", "?ACE:SEQUENCIA"})
        EXPECT_FALSE(f->control(QString::fromLatin1(name))->isHidden()) << name;
    EXPECT_TRUE(adjustments().isEmpty()); // nothing numbered
}

// A negative quantity, or loose units a box of six cannot have, are refused as typed;
// nothing is posted.
TEST_F(AdjustmentFormTest, NegativeQuantitiesAndLooseUnitsTheBoxCannotHoldAreRefused)
{
    // With six units to a box the loose units run from 0 to 5, so one decimal is enough for them
    // and 0.5 means five units.
    addProduct({1, "P1", d("10"), d("6"), d("0"), d("1.00")});
    startNew();
    const std::pair<const char *, QString> cases[] = {
        {"-1", QStringLiteral("O campo \"Quantidade\" não pode ser negativo.")},
        {"0.06", QStringLiteral("Quantidade com casas decimais demais para a embalagem de 6 "
                                "unidades: use até 1 casa(s) para as unidades avulsas.")},
    };
    for (const auto &[typed, message] : cases) {
        SCOPED_TRACE(typed);
        recorder.messages.clear();
        retype(QStringLiteral("?ACE:QUANTIDADE"), QString::fromLatin1(typed));
        EXPECT_EQ(lastMessage(), message);
        // A refused quantity does not reach the computed stock, which stays at the product's 10 in
        // both cases.
        EXPECT_EQ(formStock(), d("10"));
        EXPECT_TRUE(form()->control(QStringLiteral("?ACE:QUANTIDADE"))->hasFocus());
    }
    retype(QStringLiteral("?ACE:QUANTIDADE"), QStringLiteral("0.5"));
    pressOk();
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(product(1, "P1").stock, d("10.5")); // 10 boxes and 5 units of 6
}

// The refusal of a negative quantity or cost is a notice: one "OK" to press, which
// takes the user back to the quantity with nothing posted.
TEST_F(AdjustmentFormTest, NegativeEntryRefusalOffersOkAndReturnsToTheQuantity)
{
    addProduct({1, "P1", d("10"), d("1"), d("0"), d("1.00")});
    startNew();
    // With the hook gone, messages no longer reach the recorder, so from here on the test looks at
    // the box itself.
    win::setMessageHook(nullptr); // the real box, as the user sees it
    retype(QStringLiteral("?ACE:QUANTIDADE"), QStringLiteral("-2"));
    win::MessageBox *box = harness.messageBox();
    ASSERT_TRUE(box);
    QStringList captions;
    QList<int> answers;
    for (QAbstractButton *button : box->buttons()) {
        // The shortcut mark and the letter case are dropped, so that only the word on the button
        // counts.
        captions << button->text().remove(u'&').toUpper();
        answers << button->property("answer").toInt();
    }
    EXPECT_EQ(captions, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(answers, QList<int>{win::Button::Ok});
    const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        harness.settle(300);
        EXPECT_TRUE(box->window()->grab().save(QDir(shots).filePath("AcertoRecusa.png")));
    }
    ASSERT_TRUE(harness.press(box, win::Button::Ok));
    ASSERT_TRUE(harness.waitFor([&] {
        QWidget *quantity = form()->control(QStringLiteral("?ACE:QUANTIDADE"));
        // Asks the window which of its controls holds the focus. hasFocus() would also need the
        // window to be the active one, which it may not be yet just after the box closes.
        return quantity->window()->focusWidget() == quantity;
    }));
    EXPECT_EQ(formStock(), d("10"));
    EXPECT_EQ(product(1, "P1").stock, d("10")); // nothing posted
}

// Home in the filled date and a whole date typed: nothing is cut, and the text is refused
// visibly.
TEST_F(AdjustmentFormTest, HomeAndADateTypedIntoTheFilledDateIsRefusedWhole)
{
    // The date is left as the form fills it, because the helper needs a full field to type into.
    callForm(1);
    ASSERT_TRUE(form());
    expectHomeAndADateRefusedWhole(
        harness, qobject_cast<QLineEdit *>(form()->control(u"?ACE:DATAMOVIMENTO"_qs)),
        u"17/12/2026"_qs);
    // The refusal shows in the field and not as a message, so nothing may have been recorded.
    EXPECT_EQ(lastMessage(), QString());
}
