#include "EpiFixture.h"
#include "StockRecords.h"
#include "Typist.h"

#include "epi/DeliveryForm.h"

#include "data/files/EPI.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/FormPanel.h"
#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using epi::DeliveryForm;

namespace {

const QString date = QStringLiteral("?EPI:DATAENTREGA");
const QString ca = QStringLiteral("?EPI:CA");
const QString quantity = QStringLiteral("?EPI:QUANTIDADE");
const QString validity = QStringLiteral("?EPI:VALIDADE");
const QString nextExchange = QStringLiteral("?EPI:PROXIMATROCA");
const QString shownStock = QStringLiteral("?PRO:ESTOQUEATUAL");

QString asDate(int32_t day)
{
    return rt::Picture::parse(u"@d06").format(day);
}

int32_t monthsAway(int months, int days)
{
    return rt::fromQDate(QDate::currentDate().addMonths(months).addDays(days));
}

} // namespace

class DeliveryFormTest : public EpiFixture
{
protected:
    void SetUp() override
    {
        EpiFixture::SetUp();
        addPeople();
        addProduct(QStringLiteral("P1"), QStringLiteral("LUVA DE VAQUETA"), 1234, 1, "10", "2",
                   monthsAway(12, 5));
    }
    QString stockShown(rt::Context &context)
    {
        QLineEdit *e = entry(context, shownStock);
        return e ? e->text().trimmed() : QString();
    }
    // A new delivery typed in: date, CA, then the quantity entered and accepted.
    void typeNewDelivery(rt::Context &context, const QString &pieces)
    {
        retype(context, date, asDate(dayOf(10, 3, 2026)));
        retype(context, ca, QStringLiteral("1234"));
        enter(context, quantity);
        retype(context, quantity, pieces);
    }
    StoredDelivery stored(int quantity, const QString &cancelled = {})
    {
        StoredDelivery s;
        s.department = 10;
        s.consumer = 1;
        s.date = dayOf(10, 3, 2026);
        s.ca = 1234;
        s.quantity = quantity;
        s.validity = 12;
        s.cancelled = cancelled;
        return s;
    }
};

TEST_F(DeliveryFormTest, TheStockFollowsADeliveryFromInsertToCancellation)
{
    // Insert of 3 pieces: the stock shows 7, entering the field again shows 10 first.
    int answer = -1;
    rt::Context &insert = startDelivery(1, 0, &answer);
    ASSERT_TRUE(deliveryForm(insert));
    typeNewDelivery(insert, QStringLiteral("3"));
    EXPECT_EQ(stockShown(insert), u"7.00");
    enter(insert, quantity);
    EXPECT_EQ(stockShown(insert), u"10.00");
    EXPECT_EQ(entry(insert, validity)->text().trimmed(), u"012");
    ASSERT_TRUE(press(insert, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(insert));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(stockOf(u"P1"_qs), d("7"));
    QList<StoredDelivery> all = deliveries();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].quantity, 3);
    EXPECT_EQ(all[0].validity, 12);
    EXPECT_EQ(all[0].department, 10);
    EXPECT_EQ(all[0].consumer, 1);
    EXPECT_EQ(all[0].room, 1); // a new delivery names where it took from
    EXPECT_EQ(all[0].product, u"P1");
    const qint64 position = [] {
        rt::Context reader;
        rt::ContextScope scope(reader);
        data::EPI.open();
        data::EPI.setRecordOrder();
        data::EPI.next();
        const qint64 p = data::EPI.pointer();
        data::EPI.close();
        return p;
    }();

    // Change to 5 pieces: entering shows the stock without the delivery (10).
    rt::Context &change = startDelivery(2, position, &answer);
    ASSERT_TRUE(deliveryForm(change));
    EXPECT_FALSE(entry(change, ca)->isEnabled()) << "the equipment of a stored delivery stays";
    EXPECT_EQ(stockShown(change), u"7.00");
    enter(change, quantity);
    EXPECT_EQ(stockShown(change), u"10.00");
    retype(change, quantity, QStringLiteral("5"));
    EXPECT_EQ(stockShown(change), u"5.00");
    ASSERT_TRUE(press(change, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(change));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(stockOf(u"P1"_qs), d("5"));
    EXPECT_EQ(deliveries().value(0).quantity, 5);

    // Other fields only: the stock stays.
    rt::Context &other = startDelivery(2, position, &answer);
    ASSERT_TRUE(deliveryForm(other));
    retype(other, nextExchange, asDate(dayOf(10, 9, 2026)));
    ASSERT_TRUE(press(other, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(other));
    EXPECT_EQ(stockOf(u"P1"_qs), d("5"));
    EXPECT_EQ(deliveries().value(0).nextExchange, dayOf(10, 9, 2026));

    // F12 with a date: the fields lock, OK gives the 5 pieces back.
    rt::Context &cancel = startDelivery(2, position, &answer);
    ASSERT_TRUE(deliveryForm(cancel));
    cancelWith(cancel, rt::today());
    EXPECT_FALSE(entry(cancel, quantity)->isEnabled());
    ASSERT_TRUE(press(cancel, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(cancel));
    EXPECT_EQ(answer, 1);
    all = deliveries();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].cancelled, u"C");
    EXPECT_EQ(all[0].cancelDate, rt::today());
    EXPECT_EQ(stockOf(u"P1"_qs), d("10"));

    // A cancelled delivery is shown read-only, F12 does nothing, OK stores nothing.
    rt::Context &again = startDelivery(2, position, &answer);
    ASSERT_TRUE(deliveryForm(again));
    EXPECT_FALSE(entry(again, date)->isEnabled());
    onForm(again, [](DeliveryForm &form) { return form.cancelKey(); });
    // The key's handler starts at once: no date is asked for.
    EXPECT_EQ(harness.find(QStringLiteral("?DataMov"), 0), nullptr);
    EXPECT_FALSE(deliveryForm(again)->pendingCancellation().confirmed);
    ASSERT_TRUE(press(again, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(again));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(stockOf(u"P1"_qs), d("10"));
}

// A cancellation gives the pieces back: its OK neither warns of the critical point nor shows
// the stock less the delivery, whether or not the quantity was entered before F12. The room
// holds 1 after the delivery of 3, below the critical point of 2.
TEST_F(DeliveryFormTest, ACancellationsOkNeitherWarnsNorTakesTheDeliveryAgain)
{
    for (const bool quantityEntered : {false, true}) {
        SCOPED_TRACE(quantityEntered ? "quantity entered first" : "straight to F12");
        setStock(u"P1"_qs, "1");
        const qint64 position = addDelivery(stored(3));
        recorder.messages.clear();
        int answer = -1;
        rt::Context &cancel = startDelivery(2, position, &answer);
        ASSERT_TRUE(deliveryForm(cancel));
        if (quantityEntered) {
            enter(cancel, quantity);
            EXPECT_EQ(stockShown(cancel), u"4.00");
        }
        cancelWith(cancel, rt::today());
        QPushButton *ok = nullptr;
        ASSERT_TRUE(harness.waitFor([&] {
            win::FormPanel *panel = formPanel(cancel, 0);
            ok = panel ? panel->window()->findChild<QPushButton *>(u"?OK"_qs) : nullptr;
            return ok != nullptr;
        }));
        screenshot(ok->window(), QStringLiteral("CadastraMovimentoEPI-cancelamento.png"));
        ASSERT_TRUE(harness.click(ok));
        ASSERT_TRUE(closed(cancel));
        EXPECT_EQ(answer, 1);
        for (const auto &m : recorder.messages)
            EXPECT_FALSE(m.text.contains(u"Ponto crítico"_qs)) << m.text.toStdString();
        EXPECT_EQ(stockOf(u"P1"_qs), d("4"));
        for (const StoredDelivery &each : deliveries())
            EXPECT_EQ(each.cancelled, u"C");
    }
}

// A delivery dated before the product's opening in the room leaves the stock the opening
// counted: the form shows that stock, and follows the date as it changes. The room held 5
// before the delivery's day.
TEST_F(DeliveryFormTest, TheStockShownIsTheOneThePostingLeavesBeforeAnOpening)
{
    const int32_t opened = dayOf(12, 3, 2026);
    {
        rt::Context writer;
        rt::ContextScope in(writer);
        writePosition({1, QStringLiteral("P1"), dayOf(5, 3, 2026), d("5"), d("2"), d("2")});
        writeOpening({1, QStringLiteral("P1"), opened, d("10"), d("2"), d("2")});
        writePosition({1, QStringLiteral("P1"), opened, d("10"), d("2"), d("2")});
    }
    recorder.answers[QStringLiteral("Data anterior à abertura")] = 1;
    int answer = -1;
    rt::Context &insert = startDelivery(1, 0, &answer);
    ASSERT_TRUE(deliveryForm(insert));
    typeNewDelivery(insert, QStringLiteral("3")); // dated 10/03/2026
    EXPECT_EQ(stockShown(insert), u"10.00");
    screenshot(formPanel(insert)->window(), QStringLiteral("EntregaAntesDaAbertura.png"));
    retype(insert, date, asDate(dayOf(20, 3, 2026)));
    EXPECT_EQ(stockShown(insert), u"7.00");
    retype(insert, date, asDate(dayOf(10, 3, 2026)));
    EXPECT_EQ(stockShown(insert), u"10.00");
    ASSERT_TRUE(press(insert, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(insert));
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages[0].text.endsWith(
        QStringLiteral("Deseja lançar assim mesmo? Responda Não para alterar a data.")))
        << qPrintable(recorder.messages[0].text);
    EXPECT_EQ(stockOf(u"P1"_qs), d("10"));
    EXPECT_EQ(deliveries().value(0).quantity, 3);
}

// A delivery dated before a count is judged by the stock it leaves on its day and the days
// up to the count, which keeps today's stock whatever the delivery takes.
TEST_F(DeliveryFormTest, ADeliveryBeforeAnOpeningIsJudgedByTheStockItLeavesOnItsDay)
{
    struct CountedCase
    {
        const char *product;
        int ca;
        const char *before;   // the position of 05/03/2026, if any
        const char *quantity; // delivered on 10/03/2026
        bool saved;
    };
    const CountedCase cases[] = {
        {"P2", 2001, "20", "15", true}, // leaves 5 on its day; the count's 10 stays
        {"P3", 2002, "2", "3", false},  // would leave its day at -1, although 10 stay
        // Nothing before the count: its day starts from nothing, as the posting starts it.
        {"P4", 2003, nullptr, "1", false},
    };
    recorder.answers[QStringLiteral("Data anterior à abertura")] = 1;
    for (const CountedCase &c : cases) {
        SCOPED_TRACE(c.product);
        const QString code = QString::fromLatin1(c.product);
        addProduct(code, code, c.ca, 1, "10", "0", monthsAway(12, 5));
        {
            rt::Context writer;
            rt::ContextScope in(writer);
            if (c.before)
                writePosition({1, code, dayOf(5, 3, 2026), d(c.before), d("2"), d("2")});
            writeOpening({1, code, dayOf(12, 3, 2026), d("10"), d("2"), d("2")});
            writePosition({1, code, dayOf(12, 3, 2026), d("10"), d("2"), d("2")});
        }
        recorder.messages.clear();
        int answer = -1;
        rt::Context &insert = startDelivery(1, 0, &answer);
        ASSERT_TRUE(deliveryForm(insert));
        retype(insert, date, asDate(dayOf(10, 3, 2026)));
        retype(insert, ca, QString::number(c.ca));
        enter(insert, quantity);
        retype(insert, quantity, QString::fromLatin1(c.quantity));
        if (c.saved) {
            EXPECT_EQ(recorder.captions(), QStringList{});
            ASSERT_TRUE(press(insert, QStringLiteral("?OK")));
            ASSERT_TRUE(closed(insert));
            EXPECT_EQ(answer, 1);
        } else {
            ASSERT_EQ(recorder.messages.size(), 1);
            EXPECT_EQ(recorder.messages[0].text,
                      QStringLiteral("Estoque não pode ficar negativo."));
            EXPECT_EQ(entry(insert, quantity)->text().trimmed(), u"000");
            EXPECT_EQ(stockShown(insert), u"10.00");
            recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
            ASSERT_TRUE(press(insert, QStringLiteral("?Cancel")));
            ASSERT_TRUE(closed(insert));
        }
        EXPECT_EQ(stockOf(code), d("10"));
    }
    const QList<StoredDelivery> stored = deliveries();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].product, u"P2");
    EXPECT_EQ(stored[0].quantity, 15);
}

TEST_F(DeliveryFormTest, ADeleteRemovesTheDeliveryAndLeavesTheStock)
{
    const qint64 kept = addDelivery(stored(2));
    const qint64 position = addDelivery(stored(5));
    recorder.answers[QStringLiteral("Confirmação de Exclusão")] = win::Button::Ok;
    int answer = -1;
    startDelivery(3, position, &answer);
    ASSERT_TRUE(harness.waitFor([&] { return answer >= 0; }));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(recorder.captions(), QStringList{QStringLiteral("Confirmação de Exclusão")});
    const QList<StoredDelivery> left = deliveries();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].quantity, 2);
    EXPECT_EQ(stockOf(u"P1"_qs), d("10"));
    (void)kept;

    // Not confirmed: nothing goes.
    recorder.answers.clear();
    startDelivery(3, kept, &answer);
    ASSERT_TRUE(harness.waitFor([&] { return answer >= 0; }));
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(deliveries().size(), 1);
}

TEST_F(DeliveryFormTest, AProductChangedElsewhereIsNeverOverwritten)
{
    // Insert: the posting fails, warning 14; OK again takes from the stock as it is now.
    int answer = -1;
    rt::Context &insert = startDelivery(1, 0, &answer);
    ASSERT_TRUE(deliveryForm(insert));
    typeNewDelivery(insert, QStringLiteral("3"));
    setStock(u"P1"_qs, "8");
    ASSERT_TRUE(press(insert, QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return recorder.messages.size() >= 2; }));
    EXPECT_TRUE(recorder.messages[0].text.startsWith(u"Erro na transação - "));
    EXPECT_EQ(recorder.messages[1].caption, u"Erro de Inclusão de Registro");
    ASSERT_TRUE(deliveryForm(insert, 500)) << "the form stays open with the typed delivery";
    EXPECT_EQ(stockOf(u"P1"_qs), d("8"));
    EXPECT_TRUE(deliveries().isEmpty());
    EXPECT_EQ(stockShown(insert), u"5.00");
    ASSERT_TRUE(press(insert, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(insert));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(stockOf(u"P1"_qs), d("5"));

    // Change: warning 16's Yes stores again from the stock as it is now.
    const qint64 position = addDelivery(stored(2));
    recorder.messages.clear();
    rt::Context &change = startDelivery(2, position, &answer);
    ASSERT_TRUE(deliveryForm(change));
    enter(change, quantity);
    retype(change, quantity, QStringLiteral("4"));
    EXPECT_EQ(stockShown(change), u"3.00"); // 5 + 2 - 4
    setStock(u"P1"_qs, "9");
    recorder.answers[QStringLiteral("Erro de Atualização de Registro")] = win::Button::Yes;
    ASSERT_TRUE(press(change, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(change));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(stockOf(u"P1"_qs), d("7")); // 9 + 2 - 4
    EXPECT_EQ(recorder.captions().count(u"Erro de Atualização de Registro"_qs), 1);
}

TEST_F(DeliveryFormTest, NegativeStockIsRefusedAndTheCriticalPointWarns)
{
    int answer = -1;
    rt::Context &insert = startDelivery(1, 0, &answer);
    ASSERT_TRUE(deliveryForm(insert));
    typeNewDelivery(insert, QStringLiteral("11"));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, u"ATENÇÃO");
    EXPECT_EQ(recorder.messages[0].text, u"Estoque não pode ficar negativo.");
    EXPECT_EQ(entry(insert, quantity)->text().trimmed(), u"000");
    EXPECT_EQ(stockShown(insert), u"10.00");
    // 8 leaves 2, the critical point: equality warns, the quantity stays.
    retype(insert, quantity, QStringLiteral("8"));
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages[1].caption, u"Aviso");
    EXPECT_EQ(recorder.messages[1].text,
              u"O Ponto crítico deste produto  2.00 foi atingido.||É necessário repor o estoque "
              u"deste item o mais breve possível");
    EXPECT_EQ(stockShown(insert), u"2.00");
    ASSERT_TRUE(press(insert, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(insert));
    EXPECT_EQ(stockOf(u"P1"_qs), d("2"));
    EXPECT_EQ(recorder.messages.size(), 2) << "OK does not repeat the checks";
}

// The warning writes the critical point whole, however many digits it has; the delivery
// is stored all the same. With TREV_SCREENSHOT_DIR the box itself is shown and saved.
TEST_F(DeliveryFormTest, TheCriticalPointWarningShowsThePointWhole)
{
    const struct
    {
        int ca;
        const char *stock, *critical, *pieces, *shown;
    } cases[] = {
        {701, "10", "100", "1", "100.00"},
        {702, "30", "15", "15", "15.00"},
        {703, "12000", "12345.5", "1", "12345.50"},
    };
    const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    const win::MessageHook recorded = win::messageHook();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        addProduct(QStringLiteral("K%1").arg(c.ca), QStringLiteral("PROTETOR AURICULAR"), c.ca, 1,
                   c.stock, c.critical, monthsAway(12, 5));
        recorder.messages.clear();
        int answer = -1;
        rt::Context &insert = startDelivery(1, 0, &answer);
        ASSERT_TRUE(deliveryForm(insert));
        retype(insert, date, asDate(dayOf(10, 3, 2026)));
        retype(insert, QStringLiteral("?EPI:CA"), QString::number(c.ca));
        if (!shots.isEmpty())
            win::setMessageHook(nullptr); // the real box, to be seen
        // The quantity typed as the clerk does: a click into it, its text replaced, Tab.
        QLineEdit *pieces = entry(insert, quantity);
        ASSERT_TRUE(harness.click(pieces));
        ASSERT_TRUE(harness.waitFor([&] { return pieces->hasFocus(); }));
        QTest::keyClick(pieces, Qt::Key_A, Qt::ControlModifier);
        typist::type(pieces->window(), QString::fromLatin1(c.pieces) + u'\t', typist::normalPace);
        const QString text = u"O Ponto crítico deste produto "_qs + QString::fromLatin1(c.shown) +
                             u" foi atingido.||É necessário repor o estoque deste item o mais "
                             u"breve possível"_qs;
        if (shots.isEmpty()) {
            ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
            ASSERT_EQ(recorder.messages.size(), 1);
            EXPECT_EQ(recorder.messages[0].caption, u"Aviso");
            EXPECT_EQ(recorder.messages[0].text.toStdString(), text.toStdString());
        } else {
            win::MessageBox *box = harness.messageBox(insert);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->message().text, text);
            harness.settle(300);
            const QString name = u"AvisoPontoCritico-EPI-"_qs + QString::fromLatin1(c.critical);
            box->window()->grab().save(QDir(shots).filePath(name + u".png"_qs));
            if (QScreen *screen = QGuiApplication::primaryScreen())
                screen->grabWindow(0).save(QDir(shots).filePath(name + u"-tela.png"_qs));
            ASSERT_TRUE(harness.press(box, win::Button::Ok));
            win::setMessageHook(recorded);
            continue; // left open: the picture needs only the box
        }
        ASSERT_TRUE(press(insert, QStringLiteral("?OK")));
        ASSERT_TRUE(closed(insert));
        EXPECT_EQ(answer, 1);
    }
}

// After the critical point's box the focus comes back to the validity with its whole
// text selected: the months typed replace the 18 the CA filled in, at a scanner's pace
// and with no pause between the keys.
TEST_F(DeliveryFormTest, AfterTheCriticalPointBoxTheValidityTypedReplacesItsText)
{
    addProduct(QStringLiteral("P7"), QStringLiteral("PROTETOR AURICULAR"), 777, 1, "100", "99",
               monthsAway(18, 5));
    const int paces[] = {0, typist::scannerPace};
    for (const int pace : paces) {
        SCOPED_TRACE(pace);
        int answer = -1;
        rt::Context &insert = startDelivery(1, 0, &answer);
        ASSERT_TRUE(deliveryForm(insert));
        retype(insert, date, asDate(dayOf(10, 3, 2026)));
        retype(insert, ca, QStringLiteral("777"));
        ASSERT_EQ(entry(insert, validity)->text().trimmed(), u"018");
        win::setMessageHook(nullptr); // a real box, which takes the focus away and gives it back
        QLineEdit *pieces = entry(insert, quantity);
        pieces->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pieces->window()));
        QTest::mouseClick(pieces, Qt::LeftButton);
        ASSERT_TRUE(harness.waitFor([&] { return pieces->hasFocus(); }));
        QTest::keyClick(pieces, Qt::Key_A, Qt::ControlModifier);
        typist::type(pieces, QStringLiteral("1\t"), pace);
        win::MessageBox *box = harness.messageBox();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->findChild<QLabel *>(QStringLiteral("Text"))
                        ->text()
                        .contains(QStringLiteral("Ponto crítico")));
        ASSERT_TRUE(harness.answer(win::Button::Ok));
        QLineEdit *months = entry(insert, validity);
        ASSERT_TRUE(
            harness.waitFor([&] { return months->hasFocus() && months->isActiveWindow(); }));
        EXPECT_EQ(months->selectedText().trimmed(), u"018");
        typist::type(months, QStringLiteral("6\t"), pace);
        ASSERT_TRUE(press(insert, QStringLiteral("?OK")));
        ASSERT_TRUE(closed(insert));
        EXPECT_EQ(answer, 1);
    }
    QList<int> months;
    for (const StoredDelivery &stored : deliveries())
        if (stored.ca == 777)
            months << stored.validity;
    EXPECT_EQ(months, (QList<int>{6, 6}));
}

// A product without a CA is no equipment: a new delivery (CA 0) shows no product and no
// stock, and the CA still has to be chosen.
TEST_F(DeliveryFormTest, ANewDeliveryDoesNotShowAProductWithoutCa)
{
    addProduct(QStringLiteral("A0"), QStringLiteral("PAPEL A4"), 0, 1, "50");
    int answer = -1;
    rt::Context &insert = startDelivery(1, 0, &answer);
    ASSERT_TRUE(deliveryForm(insert));
    // Entering the quantity without a product sends the focus back to the CA.
    enter(insert, quantity);
    ASSERT_TRUE(harness.waitFor([&] { return entry(insert, ca)->hasFocus(); }));
    // Read once the form has answered a step: still no product and no stock.
    QWidget *shown = formPanel(insert)->control(QStringLiteral("?PRO:NOMEPRODUTO"));
    ASSERT_TRUE(shown);
    const QString name = qobject_cast<QLineEdit *>(shown) ? qobject_cast<QLineEdit *>(shown)->text()
                                                          : qobject_cast<QLabel *>(shown)->text();
    EXPECT_EQ(name.trimmed(), QString());
    EXPECT_NE(stockShown(insert), QStringLiteral("50.00"));
}

// CA 0 is no equipment: typed, it opens the CA lookup, which lists real CAs only. Closed,
// the CA keeps the focus; a choice fills the CA and the product.
TEST_F(DeliveryFormTest, ACaOfZeroOpensTheLookupOfRealCas)
{
    addProduct(QStringLiteral("A0"), QStringLiteral("PAPEL A4"), 0, 1, "50");
    loginAsAdministrator();
    shell::bindProgramGlobals(); // the lookup's filter names the working stock room
    int answer = -1;
    rt::Context &insert = startDelivery(1, 0, &answer);
    ASSERT_TRUE(deliveryForm(insert));
    const auto lookupPanel = [this]() -> win::BrowsePanel * {
        QWidget *window = harness.find(QStringLiteral("LookupProdutos"));
        auto *panel = window ? window->findChild<win::BrowsePanel *>() : nullptr;
        if (!panel || !harness.waitFor([&] { return panel->model().rowCount() > 0; }))
            return nullptr;
        return panel;
    };
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen);
        retype(insert, ca, QStringLiteral("0"));
        win::BrowsePanel *panel = lookupPanel();
        ASSERT_TRUE(panel) << "a CA of 0 is not refused as empty: the list offers one";
        EXPECT_EQ(panel->model().rowCount(), 1) << "only products with a CA";
        ASSERT_TRUE(harness.click(chosen ? QStringLiteral("?Select") : QStringLiteral("?Close")));
        if (!chosen) {
            ASSERT_TRUE(harness.waitFor([&] { return entry(insert, ca)->hasFocus(); }));
        }
    }
    ASSERT_TRUE(harness.waitFor([&] { return entry(insert, ca)->text() == u"01234"; }))
        << qPrintable(entry(insert, ca)->text());
    QWidget *name = formPanel(insert)->control(QStringLiteral("?PRO:NOMEPRODUTO"));
    const QString shown = qobject_cast<QLineEdit *>(name) ? qobject_cast<QLineEdit *>(name)->text()
                                                          : qobject_cast<QLabel *>(name)->text();
    EXPECT_EQ(shown.trimmed(), u"LUVA DE VAQUETA");
}

TEST_F(DeliveryFormTest, TheValidityIsFilledFromTheCaOnlyWhileItIsZero)
{
    struct ValidityCase
    {
        const char *what;
        int32_t caValidity;
        const char *typed; // typed before the CA; empty: none
        int filled;
    };
    const ValidityCase cases[] = {
        {"14 months and 3 days ahead", monthsAway(14, 3), "", 14},
        {"2 months past", monthsAway(-2, 0), "", 2},
        {"today", rt::today(), "", 0},
        {"typed first", monthsAway(14, 3), "6", 6},
    };
    const QString caEntry = QStringLiteral("?EPI:CA");
    int ca = 500;
    for (const ValidityCase &c : cases) {
        SCOPED_TRACE(c.what);
        ++ca;
        addProduct(QStringLiteral("V%1").arg(ca), QStringLiteral("MASCARA %1").arg(ca), ca, 1, "10",
                   "0", c.caValidity);
        int answer = -1;
        rt::Context &insert = startDelivery(1, 0, &answer);
        ASSERT_TRUE(deliveryForm(insert));
        retype(insert, date, asDate(dayOf(10, 3, 2026)));
        if (*c.typed)
            retype(insert, validity, QString::fromLatin1(c.typed));
        retype(insert, caEntry, QString::number(ca));
        EXPECT_EQ(entry(insert, validity)->text().trimmed().toInt(), c.filled);
        enter(insert, quantity);
        retype(insert, quantity, QStringLiteral("1"));
        ASSERT_TRUE(press(insert, QStringLiteral("?OK")));
        if (c.filled == 0) {
            // Refused by the required check until the user types a value.
            ASSERT_TRUE(harness.waitFor([&] { return entry(insert, validity)->hasFocus(); }));
            ASSERT_TRUE(deliveryForm(insert, 0));
            retype(insert, validity, QStringLiteral("3"));
            ASSERT_TRUE(press(insert, QStringLiteral("?OK")));
        }
        ASSERT_TRUE(closed(insert));
        EXPECT_EQ(deliveries().last().validity, c.filled ? c.filled : 3);
    }
}

// With Enter as Tab, a scanner's CA and Enter with no pause between keys: the product is
// taken and the focus is on the next field.
TEST_F(DeliveryFormTest, AScannedCaWithEnterAsTabMovesOn)
{
    shell::ShellGlobals::enterTab = 1;
    int answer = -1;
    rt::Context &insert = startDelivery(1, 0, &answer);
    ASSERT_TRUE(deliveryForm(insert));
    QLineEdit *code = entry(insert, ca);
    ASSERT_TRUE(code);
    ASSERT_TRUE(harness.delivered());
    EXPECT_TRUE(typist::scan(code, QStringLiteral("1234"))); // and on to the next control
    EXPECT_EQ(code->text().trimmed(), QStringLiteral("01234"));
    QWidget *shown = formPanel(insert)->control(QStringLiteral("?PRO:NOMEPRODUTO"));
    ASSERT_TRUE(shown);
    const QString name = qobject_cast<QLineEdit *>(shown) ? qobject_cast<QLineEdit *>(shown)->text()
                                                          : qobject_cast<QLabel *>(shown)->text();
    EXPECT_EQ(name.trimmed(), QStringLiteral("LUVA DE VAQUETA"));
}

// Typing into the delivery's date and C.A. is never cut: the empty date holds no blanks,
// so a click anywhere in it and "17/12/2026" stores that day; a text that reads as no one
// value is refused with the entry's value shown again and the keyboard kept there; typing
// over a selected part edits the value; a month's name is read.
TEST_F(DeliveryFormTest, TypingIntoTheDateAndTheCaIsNeverCut)
{
    int answer = -1;
    rt::Context &insert = startDelivery(1, 0, &answer);
    ASSERT_TRUE(deliveryForm(insert));
    QLineEdit *day = entry(insert, date);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->text(), QString()); // no blanks to type among
    day->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(day->window()));
    const auto clickAt = [&](QLineEdit *e, int x) {
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(x, e->height() / 2));
        return harness.waitFor([&] { return e->hasFocus(); });
    };
    // A click right of the middle of the empty entry, where its blanks were.
    ASSERT_TRUE(clickAt(day, day->width() * 2 / 3));
    typist::type(day, QStringLiteral("17/12/2026\t"), 0);
    EXPECT_EQ(day->text(), QStringLiteral("17/12/2026"));

    struct Case
    {
        const char *what;
        QString entry;
        std::function<void(QLineEdit *)> keys;
        QString typed; // the entry as typed
        QString shown; // after Tab
        bool refused;
    };
    const Case cases[] = {
        {"Home, then a whole date before the one shown", date,
         [](QLineEdit *e) {
             QTest::keyClick(e, Qt::Key_Home);
             QTest::keyClicks(e, QStringLiteral("15/12/2026"));
         },
         QStringLiteral("15/12/202617/12/2026"), QStringLiteral("17/12/2026"), true},
        {"the year selected and typed over", date,
         [](QLineEdit *e) {
             QTest::keyClick(e, Qt::Key_End);
             for (int i = 0; i < 4; ++i)
                 QTest::keyClick(e, Qt::Key_Left, Qt::ShiftModifier);
             QTest::keyClicks(e, QStringLiteral("2025"));
         },
         QStringLiteral("17/12/2025"), QStringLiteral("17/12/2025"), false},
        {"a month's name", date,
         [](QLineEdit *e) {
             QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(e, QStringLiteral("15 dez 2026"));
         },
         QStringLiteral("15 dez 2026"), QStringLiteral("15/12/2026"), false},
        {"Home in the zero-filled C.A., then three digits", ca,
         [](QLineEdit *e) {
             QTest::keyClick(e, Qt::Key_Home);
             QTest::keyClicks(e, QStringLiteral("888"));
         },
         QStringLiteral("88800000"), QStringLiteral("00000"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit *e = entry(insert, c.entry);
        ASSERT_TRUE(e);
        ASSERT_TRUE(clickAt(e, e->width() / 2));
        c.keys(e);
        EXPECT_EQ(e->text(), c.typed);
        QTest::keyClick(e, Qt::Key_Tab);
        ASSERT_TRUE(harness.delivered());
        EXPECT_EQ(e->text(), c.shown);
        EXPECT_EQ(e->hasFocus(), c.refused);
        EXPECT_EQ(harness.messageBox(0), nullptr);
    }
    // The delivery stored with the day the click and the typing gave.
    QLineEdit *day2 = entry(insert, date);
    ASSERT_TRUE(clickAt(day2, day2->width() / 2));
    QTest::keyClick(day2, Qt::Key_A, Qt::ControlModifier);
    typist::type(day2, QStringLiteral("17/12/2026\t"), 0);
    retype(insert, ca, QStringLiteral("1234"));
    enter(insert, quantity);
    retype(insert, quantity, QStringLiteral("1"));
    ASSERT_TRUE(press(insert, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(insert));
    EXPECT_EQ(answer, 1);
    const QList<StoredDelivery> stored = deliveries();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.front().date, dayOf(17, 12, 2026));
}
