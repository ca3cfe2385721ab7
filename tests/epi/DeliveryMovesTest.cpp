/*
 * Checks moving from delivery to delivery inside the open form: where each button lands and which
 * buttons stay enabled, what becomes of an edited record or a pending cancellation, and that an
 * insert has no moves. Set-up stores numbered deliveries and keeps their file positions; a test
 * starts the form on one of them, clicks, and polls until the wanted number shows. The number is
 * read from the form's own record, so the landing is known before anything else is checked.
 */
#include "EpiFixture.h"

#include "epi/DeliveryForm.h"

#include "data/files/EPI.h"
#include "platform/rt/DayDate.h"
#include "platform/win/Message.h"
#include "platform/win/browse/FormPanel.h"

#include <QLineEdit>
#include <QPushButton>

using epi::DeliveryForm;

namespace {

// 25 deliveries in key order: 20 to consumer 1 of department 10, then 5 to consumer 2
// of department 20, one a day.
class DeliveryMovesTest : public EpiFixture
{
protected:
    void SetUp() override
    {
        EpiFixture::SetUp();
        addPeople();
        addProduct(QStringLiteral("P1"), QStringLiteral("LUVA DE VAQUETA"), 1234, 1, "50");
        addProduct(QStringLiteral("P2"), QStringLiteral("CAPACETE"), 777, 1, "50");
        for (int i = 1; i <= 25; ++i) {
            StoredDelivery s;
            s.department = i <= 20 ? 10 : 20;
            s.consumer = i <= 20 ? 1 : 2;
            // The date carries the number: delivery 1 is dated 2 January 2026 and delivery 25 is
            // dated 26 January, and shown() subtracts the same base to get the number back.
            s.date = dayOf(1, 1, 2026) + i;
            s.ca = i <= 20 ? 1234 : 777;
            s.quantity = 1;
            s.validity = 6;
            // positions[n - 1] is delivery n, so positions[4] opens the fifth.
            positions.push_back(addDelivery(s));
        }
    }
    // The delivery shown, as its number in key order (1 to 25).
    int shown(rt::Context &context)
    {
        QLineEdit *e = entry(context, QStringLiteral("?EPI:DATAENTREGA"));
        if (!e)
            return 0;
        // EPI's record depends on the current context; without the scope this would read the
        // test's buffer and not the form's.
        rt::ContextScope scope(context);
        return int(data::EPI.rec().DATAENTREGA.value() - dayOf(1, 1, 2026));
    }
    // One character a move in the enum's order, 1 for enabled: the first delivery gives 000111,
    // the last 111000 and an insert 000000.
    QString enabledMoves(rt::Context &context)
    {
        DeliveryForm *form = deliveryForm(context);
        QString out;
        for (int m = DeliveryForm::First; m <= DeliveryForm::Last; ++m)
            out += form->moveButton(DeliveryForm::Move(m))->isEnabled() ? u'1' : u'0';
        return out;
    }
    bool move(rt::Context &context, DeliveryForm::Move m)
    {
        DeliveryForm *form = deliveryForm(context);
        return form && harness.click(form->moveButton(m));
    }
    QString nameShown(rt::Context &context, const char *name)
    {
        win::FormPanel *panel = formPanel(context);
        auto *e =
            panel ? qobject_cast<QLineEdit *>(panel->control(QString::fromLatin1(name))) : nullptr;
        return e ? e->text().trimmed() : QString();
    }

    std::vector<qint64> positions;
};

} // namespace

TEST_F(DeliveryMovesTest, TheButtonsMoveThroughEveryDeliveryInKeyOrder)
{
    int answer = -1;
    rt::Context &context = startDelivery(2, positions[0], &answer);
    ASSERT_TRUE(deliveryForm(context));
    EXPECT_EQ(shown(context), 1);
    EXPECT_EQ(enabledMoves(context), u"111111");
    struct MoveCase
    {
        DeliveryForm::Move move;
        int lands;
        const char *enabled;
    };
    // Each row starts where the one before it landed, so the order matters: 12 back 10 is 2, 2
    // back 10 stops at 1, and 21 forward 10 stops at 25.
    const MoveCase cases[] = {
        {DeliveryForm::NextPage, 11, "111111"}, // Page Up: 10 forward
        {DeliveryForm::Next, 12, "111111"},
        {DeliveryForm::PreviousPage, 2, "111111"}, // Page Down: 10 back
        {DeliveryForm::PreviousPage, 1, "000111"}, // past the start: the first
        {DeliveryForm::NextPage, 11, "111111"},
        {DeliveryForm::NextPage, 21, "111111"},
        {DeliveryForm::NextPage, 25, "111000"}, // past the end: the last
        {DeliveryForm::Previous, 24, "111111"},
        {DeliveryForm::First, 1, "000111"},
        {DeliveryForm::Last, 25, "111000"},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.lands);
        ASSERT_TRUE(move(context, c.move));
        ASSERT_TRUE(harness.waitFor([&] { return shown(context) == c.lands; }));
        EXPECT_EQ(enabledMoves(context), QString::fromLatin1(c.enabled));
    }
    // The last delivery is another consumer's: his name, department and product show.
    EXPECT_EQ(nameShown(context, "?HIS:NOMEHISTORICO"), u"MARIA SOUZA");
    EXPECT_EQ(nameShown(context, "?CLI:NOMECLIENTE"), u"PORTARIA");
    EXPECT_EQ(nameShown(context, "?PRO:NOMEPRODUTO"), u"CAPACETE");
    screenshot(formPanel(context)->window(), QStringLiteral("CadastraMovimentoEPI.png"));
    EXPECT_EQ(formPanel(context)->host().windowTitle(), u"Registro será alterado");
    ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
    ASSERT_TRUE(closed(context));
}

TEST_F(DeliveryMovesTest, AChangedDeliveryIsStoredOnlyWhenTheUserSaysSo)
{
    struct SaveCase
    {
        int answer;
        int validity;
    };
    // Both rows edit delivery 5, whose stored validity is 6. No has to come first: after Yes the
    // file holds 9, and the No row would no longer find 6.
    const SaveCase cases[] = {{win::Button::No, 6}, {win::Button::Yes, 9}};
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.answer);
        recorder.messages.clear();
        recorder.answers[QStringLiteral("The record has changed")] = c.answer;
        int answer = -1;
        rt::Context &context = startDelivery(2, positions[4], &answer);
        ASSERT_TRUE(deliveryForm(context));
        retype(context, QStringLiteral("?EPI:VALIDADE"), QStringLiteral("9"));
        ASSERT_TRUE(move(context, DeliveryForm::Next));
        ASSERT_TRUE(harness.waitFor([&] { return shown(context) == 6; }));
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages[0].text, u"Do you want to save record changes?");
        // deliveries() lists in key order from 0, so index 4 is delivery 5, the one left behind.
        EXPECT_EQ(deliveries().value(4).validity, c.validity);
        // The delivery moved to is not changed by the one before.
        EXPECT_EQ(entry(context, QStringLiteral("?EPI:VALIDADE"))->text().trimmed(), u"006");
        ASSERT_TRUE(press(context, QStringLiteral("?Cancel")));
        ASSERT_TRUE(closed(context));
    }
    // A pending cancellation does not follow the move.
    int answer = -1;
    rt::Context &context = startDelivery(2, positions[0], &answer);
    ASSERT_TRUE(deliveryForm(context));
    cancelWith(context, rt::today());
    ASSERT_TRUE(move(context, DeliveryForm::Next));
    ASSERT_TRUE(harness.waitFor([&] { return shown(context) == 2; }));
    EXPECT_TRUE(entry(context, QStringLiteral("?EPI:QUANTIDADE"))->isEnabled());
    // OK is pressed on delivery 2, where a cancellation carried along would be stored; the loop
    // also catches one written to delivery 1 by the move.
    ASSERT_TRUE(press(context, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(context));
    for (const StoredDelivery &s : deliveries())
        EXPECT_TRUE(s.cancelled.isEmpty());
}

TEST_F(DeliveryMovesTest, AnInsertCannotMove)
{
    int answer = -1;
    // Position 0 is not used: deliveryFromBrowse reads a position only for requests other than 1.
    rt::Context &context = startDelivery(1, 0, &answer);
    ASSERT_TRUE(deliveryForm(context));
    EXPECT_EQ(enabledMoves(context), u"000000");
    EXPECT_EQ(formPanel(context)->host().windowTitle(), u"Registro será incluído");
}
