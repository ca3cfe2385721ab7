/*
 * Drives the form for one item of a stock exit as a user would, typing into its controls and
 * pressing its buttons, then compares what the form shows, which messages were recorded and what
 * the tables hold. SetUp adds one exit, whose number typed() uses to open a new item and fill in
 * product and quantity. From there a test either drops the entry through leave() or presses ?OK
 * and waits for itemAnswer to become 1 before it reads the stored rows. Answers to questions are
 * scripted in the recorder by caption, so they must be set before the step that raises the
 * question.
 */
#include "ExitsFixture.h"
#include "StockRecords.h"
#include "Typist.h"

#include "platform/rt/DayDate.h"
#include "platform/win/Message.h"
#include "shell/ShellGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString itemProcedure = QStringLiteral("CadastraVendasItens");

} // namespace

// Expected figures rest on two products. P1 holds 30 with 12 units to a package, and P2 holds 10
// with one unit to a package, unless a test changes them through setProduct.
class ExitItemFormTest : public ExitsFixture
{
protected:
    void SetUp() override
    {
        // The base runs first because addExit and the recorder belong to it.
        ExitsFixture::SetUp();
        number = addExit(rt::today());
        // Scripted so that an entry dropped through ?Cancel gets its Yes and the form can close.
        recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
    }
    // A new item of P1 with this quantity typed and left.
    win::FormPanel *typed(const QString &product, const QString &quantity)
    {
        // Reads the member at the time of the call, so a test that wants another exit must assign
        // number before calling typed().
        openItem(1, number);
        win::FormPanel *item = form(itemProcedure);
        // The fatal ASSERT macros need a function returning void, so failure is handed back as
        // null and callers assert on the pointer.
        if (!item)
            return nullptr;
        // The product goes in before the quantity, since the quantity is judged by the chosen
        // product's stock, critical point and package.
        retype(item, QStringLiteral("?MOVV:CODIGOPRODUTO"), product);
        retype(item, QStringLiteral("?MOVV:QUANTIDADE"), quantity);
        return item;
    }
    void leave(win::FormPanel *item)
    {
        // The context is fetched before the press, because the form may be gone once ?Cancel has
        // worked and item must not be used after that.
        rt::Context &context = item->host().context();
        // A failed ASSERT here ends only leave(). The calling test carries on, with the failure
        // recorded.
        ASSERT_TRUE(press(item, QStringLiteral("?Cancel")));
        ASSERT_TRUE(closed(context));
    }

    // Exit that typed() opens its item on. Tests needing an earlier date replace it with the
    // number of a second exit.
    quint32 number = 0;
};

TEST_F(ExitItemFormTest, AQuantityIsCheckedAgainstTheStockTheCriticalPointAndThePackage)
{
    struct QuantityCase
    {
        // For P1 the two decimals count loose units, not hundredths of a package: 2.06 is 2
        // packages and 6 units.
        const char *quantity;
        // A point of -1 keeps the warning out of the way, since an accepted quantity cannot bring
        // the stock below zero.
        const char *critical;
        const char *stock;   // shown after the quantity
        const char *kept;    // the quantity the entry keeps
        const char *words;   // LOC:MENSAGEM
        const char *message; // caption: text (none: no message)
    };
    // Stock starts at 30 packages of 12. Taking 0.06 leaves 29 packages and 6 units, shown as
    // 29.06, and 0.12 is one whole package, leaving 29.00. Both 0.13 and 31 are refused: the
    // quantity falls back to 0.00 and the stock shown returns to 30.00. The critical point only
    // warns and the quantity stays. It counts as reached when the stock equals it, as with 15
    // taken from 30 against a point of 15.
    const QuantityCase cases[] = {
        {"0.06", "-1", "29.06", "0.06", "Saída de:   0 CXS e  6 Unidade(s)", ""},
        {"0.12", "-1", "29.00", "0.12", "Saída de:   0 CXS e 12 Unidade(s)", ""},
        {"2.06", "-1", "27.06", "2.06", "Saída de:   2 CXS e  6 Unidade(s)", ""},
        {"0.13", "-1", "30.00", "0.00", "",
         "Aviso: Não é possível dar saída em unidades com total maior do que a quantidade da "
         "embalagem.||Neste caso a saída é de 13 unidades e o total da embalagem é de 12 "
         "unidades."},
        {"31", "-1", "30.00", "0.00", "", "ATENÇÃO: Estoque não pode ficar negativo."},
        {"30", "0", "0.00", "30.00", "Saída de:  30 CXS",
         "Aviso: O Ponto crítico deste produto  0.00 foi atingido.||É necessário repor o "
         "estoque deste item o mais breve possível"},
        // The point whole, however many digits it has.
        {"1", "100", "29.00", "1.00", "Saída de:   1 CXS",
         "Aviso: O Ponto crítico deste produto 100.00 foi atingido.||É necessário repor o "
         "estoque deste item o mais breve possível"},
        {"15", "15", "15.00", "15.00", "Saída de:  15 CXS",
         "Aviso: O Ponto crítico deste produto 15.00 foi atingido.||É necessário repor o "
         "estoque deste item o mais breve possível"},
    };
    for (const QuantityCase &c : cases) {
        setProduct(QStringLiteral("P1"), "30", c.critical);
        // Cleared for each case, so that messages from the previous entry, including those raised
        // while leaving it, do not enter the comparison.
        recorder.messages.clear();
        win::FormPanel *item = typed(QStringLiteral("P1"), QString::fromLatin1(c.quantity));
        ASSERT_TRUE(item) << c.quantity;
        EXPECT_EQ(shownText(item, QStringLiteral("?PRO:ESTOQUEATUAL")),
                  QString::fromLatin1(c.stock))
            << c.quantity;
        EXPECT_EQ(shownText(item, QStringLiteral("?MOVV:QUANTIDADE")), QString::fromLatin1(c.kept))
            << c.quantity;
        // Words and messages hold accented letters and are read as UTF-8. The quantities are plain
        // digits, for which Latin-1 is enough.
        EXPECT_EQ(shownText(item, QStringLiteral("?LOC:MENSAGEM")), QString::fromUtf8(c.words))
            << c.quantity;
        // An empty message becomes an empty list, so a case that expects none fails on any message
        // at all.
        const QStringList expected =
            *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
        EXPECT_EQ(messageTexts(), expected) << c.quantity;
        leave(item);
    }
    // Every case was cancelled, so the stock shown while typing was only a preview: the last one
    // showed 15.00, yet 30.00 is still stored.
    EXPECT_EQ(productStock(QStringLiteral("P1")), QStringLiteral("30.00"));
    EXPECT_EQ(itemRows(), QStringList{});
}

TEST_F(ExitItemFormTest, OkPostsTheItemWithTheExitsTotalsAndTheProductsNewStock)
{
    win::FormPanel *item = typed(QStringLiteral("P1"), QStringLiteral("0.06"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(press(item, QStringLiteral("?OK")));
    // The answer is waited for, because reading the tables before the form has finished could find
    // them without the item.
    ASSERT_TRUE(harness.waitFor([&] { return itemAnswer == 1; }));
    // The fields used here are exit number, product, quantity, value, stock after the item and a
    // mark that stays empty until the item is cancelled.
    EXPECT_EQ(itemRows(), QStringList{QStringLiteral("1/P1/0.06/0.75/29.06/")});
    EXPECT_EQ(exitRows(), QStringList{QStringLiteral("1/10/1/PD/0.75/")});
    EXPECT_EQ(productStock(QStringLiteral("P1")), QStringLiteral("29.06"));
}

// An exit dated before the product's opening in the room: from the quantity on, the form
// shows the stock the opening counted, which the posting leaves and the item keeps; the
// question says how to post on another day (the working date).
TEST_F(ExitItemFormTest, AnItemBeforeAnOpeningShowsAndKeepsTheCountedStock)
{
    setProduct(QStringLiteral("P1"), "30", "-1");
    {
        // The writer context lives only in this block, so it is closed before the form opens its
        // own.
        rt::Context writer;
        rt::ContextScope in(writer);
        const rt::Decimal thirty(30), cost(1);
        writeOpening({1, QStringLiteral("P1"), rt::today(), thirty, cost, cost});
        writePosition({1, QStringLiteral("P1"), rt::today(), thirty, cost, cost});
    }
    // SetUp has already added exit 1, so this one, six days back, is exit 2.
    number = addExit(rt::today() - 6);
    recorder.answers[QStringLiteral("Data anterior à abertura")] = 1;
    win::FormPanel *item = typed(QStringLiteral("P1"), QStringLiteral("2"));
    ASSERT_TRUE(item);
    // 30.00 and not 28.00: the 2 typed are dated before the count, which already fixes today's
    // stock.
    EXPECT_EQ(shownText(item, QStringLiteral("?PRO:ESTOQUEATUAL")), QStringLiteral("30.00"));
    ASSERT_TRUE(press(item, QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return itemAnswer == 1; }));
    // Must be fatal, since back() on an empty list is undefined.
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_TRUE(recorder.messages.back().text.endsWith(
        QStringLiteral("Deseja lançar assim mesmo? Responda Não e troque a data de trabalho "
                       "(Muda Trevolandime/Data de Trabalho) para lançar em outra data.")))
        << qPrintable(recorder.messages.back().text);
    const QStringList rows = itemRows();
    ASSERT_EQ(rows.size(), 1);
    // section counts from zero, so 4 picks the fifth field, the stock the item keeps.
    EXPECT_EQ(rows[0].section(u'/', 4, 4), QStringLiteral("30.00")) << qPrintable(rows[0]);
    EXPECT_EQ(productStock(QStringLiteral("P1")), QStringLiteral("30.00"));
}

// An item dated before a count is judged by the stock it leaves on its day and the days
// up to the count, which keeps today's stock whatever the item takes.
TEST_F(ExitItemFormTest, AnItemBeforeAnOpeningIsJudgedByTheStockItLeavesOnItsDay)
{
    struct CountedCase
    {
        const char *product;
        const char *counted;    // the opening of today
        const char *weekBefore; // the position of seven days ago
        const char *quantity;   // the item of six days ago
        bool saved;
    };
    // Today's 30 would give the opposite verdict both times. 35 exceeds 30 but fits the 40 of the
    // earlier position, while 6 fits 30 but exceeds the 5 held then.
    const CountedCase cases[] = {
        {"P1", "30", "40", "35", true}, // leaves 5 on its day; today's 30 stays
        {"P2", "30", "5", "6", false},  // would leave its day at -1, although 30 stay today
    };
    number = addExit(rt::today() - 6);
    recorder.answers[QStringLiteral("Data anterior à abertura")] = 1;
    for (const CountedCase &c : cases) {
        SCOPED_TRACE(c.product);
        const QString code = QString::fromLatin1(c.product);
        setProduct(code, c.counted, "-1");
        {
            rt::Context writer;
            rt::ContextScope in(writer);
            // parse gives a result that has to be dereferenced, so the table may hold only valid
            // numbers.
            const rt::Decimal counted = *rt::Decimal::parse(QString::fromLatin1(c.counted)),
                              before = *rt::Decimal::parse(QString::fromLatin1(c.weekBefore)),
                              cost(1);
            writePosition({1, code, rt::today() - 7, before, cost, cost});
            writeOpening({1, code, rt::today(), counted, cost, cost});
            writePosition({1, code, rt::today(), counted, cost, cost});
        }
        recorder.messages.clear();
        // Reset so that the 1 left by a saved case cannot satisfy the wait of a later one.
        itemAnswer = -1;
        win::FormPanel *item = typed(code, QString::fromLatin1(c.quantity));
        ASSERT_TRUE(item);
        if (!c.saved) {
            EXPECT_EQ(messageTexts(),
                      QStringList{QStringLiteral("ATENÇÃO: Estoque não pode ficar negativo.")});
            EXPECT_EQ(shownText(item, QStringLiteral("?MOVV:QUANTIDADE")), QStringLiteral("0.00"));
            leave(item);
            EXPECT_EQ(productStock(code), QStringLiteral("30.00"));
            continue;
        }
        // Nothing is raised while typing. The question about the earlier date comes with ?OK,
        // where its scripted answer lets the posting go on.
        EXPECT_EQ(messageTexts(), QStringList{});
        ASSERT_TRUE(press(item, QStringLiteral("?OK")));
        ASSERT_TRUE(harness.waitFor([&] { return itemAnswer == 1; }))
            << qPrintable(messageTexts().join(u'\n'));
        EXPECT_EQ(productStock(code), QStringLiteral("30.00"));
    }
    // Only the accepted item is stored: 35 at 12.50 makes 437.50, and the stock kept is the
    // counted 30.00, not the 5 left on its day.
    EXPECT_EQ(itemRows(), QStringList{QStringLiteral("2/P1/35.00/437.50/30.00/")});
}

TEST_F(ExitItemFormTest, ATypedQuantityIsAlwaysTakenFromTheStockBeforeTheItem)
{
    win::FormPanel *item = typed(QStringLiteral("P1"), QStringLiteral("2"));
    ASSERT_TRUE(item);
    retype(item, QStringLiteral("?MOVV:QUANTIDADE"), QStringLiteral("3"));
    // 30 less 3. Subtracting from the 28.00 shown after the first quantity would give 25.00.
    EXPECT_EQ(shownText(item, QStringLiteral("?PRO:ESTOQUEATUAL")), QStringLiteral("27.00"));
    ASSERT_TRUE(press(item, QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return itemAnswer == 1; }));
    EXPECT_EQ(productStock(QStringLiteral("P1")), QStringLiteral("27.00"));
}

TEST_F(ExitItemFormTest, AProductChosenAgainAfterTheQuantityIsPostedWithItsOwnStock)
{
    win::FormPanel *item = typed(QStringLiteral("P1"), QStringLiteral("2"));
    ASSERT_TRUE(item);
    // Another product typed after the quantity: OK without going through it again.
    retype(item, QStringLiteral("?MOVV:CODIGOPRODUTO"), QStringLiteral("P2"));
    ASSERT_TRUE(press(item, QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return itemAnswer == 1; }));
    // P1 had been previewed at 28.00, but nothing of that may reach its record once the product is
    // changed.
    EXPECT_EQ(productStock(QStringLiteral("P1")), QStringLiteral("30.00"));
    EXPECT_EQ(productStock(QStringLiteral("P2")), QStringLiteral("8.00"));
    // The two 8.00 are different things: the value, 2 at 4.00, and the stock of P2, 10 less 2.
    EXPECT_EQ(itemRows(), QStringList{QStringLiteral("1/P2/2.00/8.00/8.00/")});
}

TEST_F(ExitItemFormTest, AnUnknownCodeOpensTheProductLookupAndItsChoiceIsTaken)
{
    // What the product lookup answers with. It must be set before typed(), since the unknown code
    // opens the lookup during typing.
    chosenProduct = QStringLiteral("P2");
    win::FormPanel *item = typed(QStringLiteral("XX"), QStringLiteral("1"));
    ASSERT_TRUE(item);
    EXPECT_EQ(shownText(item, QStringLiteral("?MOVV:CODIGOPRODUTO")), QStringLiteral("P2"));
    EXPECT_EQ(shownText(item, QStringLiteral("?PRO:NOMEPRODUTO")), QStringLiteral("LUVA"));
    // The quantity typed after the lookup is taken from P2, 10 less 1.
    EXPECT_EQ(shownText(item, QStringLiteral("?PRO:ESTOQUEATUAL")), QStringLiteral("9.00"));
    leave(item);
}

TEST_F(ExitItemFormTest, AStoredItemOnlyShowsItselfAndIsCancelledWithF12ThenOk)
{
    const quint32 stored = addExit(rt::today(), {QStringLiteral("P2=3")});
    // Sets the stock as it stands with the 3 already out of 10, so that cancelling has something
    // to give back.
    setProduct(QStringLiteral("P2"), "7");
    // OK without F12 stores nothing.
    rt::Context &first = openItem(2, stored, QStringLiteral("P2"));
    // The context picks out the form, as this test opens the same procedure twice.
    win::FormPanel *item = form(itemProcedure, &first);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->control(QStringLiteral("?MOVV:QUANTIDADE"))->isEnabled());
    EXPECT_TRUE(item->findChild<QLabel *>(QStringLiteral("?MENSAGEM"))->isVisible());
    ASSERT_TRUE(press(item, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(first));
    EXPECT_EQ(productStock(QStringLiteral("P2")), QStringLiteral("7.00"));

    rt::Context &second = openItem(2, stored, QStringLiteral("P2"));
    item = form(itemProcedure, &second);
    ASSERT_TRUE(item);
    ASSERT_TRUE(key(item, Qt::Key_F12));
    // The macro is needed because a fatal failure inside the helper would otherwise not stop this
    // test.
    ASSERT_NO_FATAL_FAILURE(confirmCancellation(item));
    // Looked up again after the confirmation instead of relying on the earlier pointer.
    item = form(itemProcedure, &second);
    ASSERT_TRUE(press(item, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(second));
    // 7 plus the 3 given back.
    EXPECT_EQ(productStock(QStringLiteral("P2")), QStringLiteral("10.00"));
    // A cancelled item is not deleted. Its row keeps quantity and value and gains the mark C,
    // while the exit's total drops to 0.00.
    EXPECT_EQ(itemRows(), QStringList{QStringLiteral("2/P2/3.00/3.00/0.00/C")});
    EXPECT_EQ(exitRows().last(), QStringLiteral("2/10/1/PD/0.00/"));
}

TEST_F(ExitItemFormTest, ImportantExplainsThePackageNotation)
{
    openItem(1, number);
    win::FormPanel *item = form(itemProcedure);
    ASSERT_TRUE(item);
    ASSERT_TRUE(press(item, QStringLiteral("?Importante")));
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_EQ(recorder.messages.front().caption, QStringLiteral("Importante"));
    // Pins the long text by its length in UTF-16 units, so an edit that changes the length must
    // update this number.
    EXPECT_EQ(recorder.messages.front().text.size(), 844);
    leave(item);
}

// A package of one has no loose units: 2.5 gloves' pairs are 2.5, not 2 and 5 units.
TEST_F(ExitItemFormTest, AProductOfOneUnitAPackageTakesPlainDecimals)
{
    win::FormPanel *item = typed(QStringLiteral("P2"), QStringLiteral("2.5"));
    ASSERT_TRUE(item);
    EXPECT_EQ(messageTexts(), QStringList{});
    // Plain decimal subtraction, 10.00 less 2.50.
    EXPECT_EQ(shownText(item, QStringLiteral("?PRO:ESTOQUEATUAL")), QStringLiteral("7.50"));
    ASSERT_TRUE(press(item, QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return itemAnswer == 1; }));
    EXPECT_EQ(productStock(QStringLiteral("P2")), QStringLiteral("7.50"));
}

// With Enter as Tab, a scanner's code and Enter with no pause between keys: the product
// is taken and the focus is on the next field.
TEST_F(ExitItemFormTest, AScannedCodeWithEnterAsTabMovesOn)
{
    // A static setting, put in place before the form opens.
    shell::ShellGlobals::enterTab = 1;
    openItem(1, number);
    win::FormPanel *item = form(itemProcedure);
    ASSERT_TRUE(item);
    auto *code = qobject_cast<QLineEdit *>(item->control(QStringLiteral("?MOVV:CODIGOPRODUTO")));
    ASSERT_TRUE(code);
    ASSERT_TRUE(harness.delivered());
    EXPECT_TRUE(typist::scan(code, QStringLiteral("P2"))); // and on to the next control
    EXPECT_EQ(shownText(item, QStringLiteral("?MOVV:CODIGOPRODUTO")), QStringLiteral("P2"));
    // The name comes from the product's record, so it shows that the code was looked up and not
    // merely typed.
    EXPECT_EQ(shownText(item, QStringLiteral("?PRO:NOMEPRODUTO")), QStringLiteral("LUVA"));
    leave(item);
}
