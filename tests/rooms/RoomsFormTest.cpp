/*
 * Drives the stock-room form through its own controls and then reads the data files back, so a
 * case checks both the answer the form returns and the records it leaves. A case seeds rooms with
 * the fixture's helpers, calls the form with a request (1 inserts, 2 changes, 3 deletes), types,
 * presses a button and waits for formEnded() before it looks at the files. The form runs on a
 * context of its own, so formAnswer means nothing before that wait. Warnings are answered by
 * caption through the recorder, so an answer has to be stored before the step that raises its box.
 */
#include "RoomsFixture.h"

#include "data/files/FILIAIS.h"
#include "platform/rt/Ini.h"
#include "platform/win/Message.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class RoomsFormTest : public RoomsFixture
{
protected:
    // Looks without waiting, and gives nullptr when no form is open or the control is no line
    // edit. The callers dereference the result, so they first make sure that the form is there.
    QLineEdit *entry(const char *name)
    {
        win::FormPanel *form = formPanel(0);
        return form ? qobject_cast<QLineEdit *>(form->control(QString::fromLatin1(name))) : nullptr;
    }
    // The button is looked up inside the form, so a button of the same name in another window is
    // not taken. With no form open the answer is false, and the caller's ASSERT stops the test.
    bool pressOk()
    {
        win::FormPanel *form = formPanel(0);
        return form && harness.click(form->findChild<QPushButton *>(QStringLiteral("?OK")));
    }
    // The form as the user has it: active, so that Tab moves on and takes the value.
    win::FormPanel *activeForm()
    {
        win::FormPanel *form = formPanel();
        if (!form)
            return nullptr;
        form->window()->activateWindow();
        return QTest::qWaitForWindowActive(form->window()) ? form : nullptr;
    }
    // family() reports "2 1 1 1 1" for a room filled this way: two products, then one purchase,
    // one purchase item, one exit and one exit item.
    void addFamily(quint32 room)
    {
        addRoom(room, QStringLiteral("Sala %1").arg(room), QStringLiteral("F"));
        addProduct(room, QStringLiteral("P1"), QStringLiteral("Parafuso"));
        addProduct(room, QStringLiteral("P2"), QStringLiteral("Porca"));
        addPurchase(room, 100);
        addExit(room, 200);
    }
    // Products, purchases with items and exits with items of a stock room.
    static QString family(quint32 room)
    {
        QStringList counts;
        // The order of these labels is the order of the numbers in the expected strings.
        for (const char *label : {"PRODUTO", "COMPRAS", "MOVENTRA", "VENDAS", "MOVVENDA"})
            counts << QString::number(countOf(label, room));
        return counts.join(u' ');
    }
};

struct RoomWriteCase
{
    // 1 inserts and 2 changes; the window title expected and whether a code is typed both follow
    // from it.
    int request;
    quint32 code;     // the stock room changed (insert: none)
    const char *flag; // its exit flag before
    const char *row;  // the stock room as written
};

TEST_F(RoomsFormTest, ANewRoomIsPrimedWithTheExitFlagAndAChangedOneKeepsIt)
{
    addRoom(5, QStringLiteral("Velha"), QStringLiteral("F"));
    addRoom(6, QStringLiteral("Sem marca"));
    const RoomWriteCase cases[] = {
        {1, 0, "", "7/Nova/V"},
        {2, 5, "F", "5/Nova/F"},
        {2, 6, "", "6/Nova/"},
    };
    for (const RoomWriteCase &c : cases) {
        callForm(c.request, c.code);
        ASSERT_TRUE(formPanel());
        EXPECT_EQ(formPanel()->window()->windowTitle(),
                  c.request == 1 ? u"Registro será incluído"_qs : u"Registro será alterado"_qs);
        // A change keeps its code, which is why its expected row still begins with the code it was
        // called on.
        if (c.request == 1)
            retype(QStringLiteral("?FIL:CODIGOFILIAL"), QStringLiteral("7"));
        retype(QStringLiteral("?FIL:NOMEFILIAL"), QStringLiteral("Nova"));
        ASSERT_TRUE(pressOk());
        ASSERT_TRUE(formEnded());
        EXPECT_EQ(formAnswer, 1);
        // The exit flag is not typed in any case: the V of "7/Nova/V" comes from the form's own
        // priming. Rooms of earlier cases stay in the file, so the row is looked for among the
        // others.
        EXPECT_TRUE(rooms().contains(QString::fromLatin1(c.row)))
            << rooms().join(u' ').toStdString();
    }
}

TEST_F(RoomsFormTest, ThePostalCodeIsTypedWithItsHyphenAndStoredAsEightDigits)
{
    callForm(1, 0);
    ASSERT_TRUE(activeForm());
    retype(QStringLiteral("?FIL:CODIGOFILIAL"), QStringLiteral("3"));
    retype(QStringLiteral("?FIL:USUARIOCEP"), QStringLiteral("80010100"));
    // The hyphen comes once the entry has taken its value, so it is waited for; the check below
    // reports the text if it does not come.
    harness.waitFor([&] { return entry("?FIL:USUARIOCEP")->text() == u"80010-100"; });
    EXPECT_EQ(entry("?FIL:USUARIOCEP")->text(), u"80010-100");
    auto *state = qobject_cast<QComboBox *>(formPanel()->control(u"?FIL:USUARIOESTADO"_qs));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->findText(u"PR"_qs) >= 0 && state->findText(u"XX"_qs) < 0, true);
    state->setCurrentIndex(state->findText(u"PR"_qs));
    // Setting the index in code does not emit activated, which Qt sends for a user's choice, so
    // the signal is sent by hand.
    emit state->activated(state->currentIndex());
    ASSERT_TRUE(pressOk());
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1) << recorder.captions().join(u',').toStdString();
    EXPECT_EQ(rooms(), QStringList(u"3//V"_qs));
    rt::Context reader;
    rt::ContextScope scope(reader);
    ASSERT_TRUE(data::FILIAIS.open());
    // The key is read from the record buffer, so the code goes in there before the get.
    data::FILIAIS.rec().CODIGOFILIAL = 3;
    ASSERT_TRUE(data::FILIAIS.get(data::FILIAIS.rec().CHAVE_01));
    EXPECT_EQ(data::FILIAIS.rec().USUARIOCEP.clipped(), u"80010100");
    EXPECT_EQ(data::FILIAIS.rec().USUARIOESTADO.clipped(), u"PR");
    data::FILIAIS.close();
}

TEST_F(RoomsFormTest, ADuplicateCodeKeepsTheFormAndTheDittoBringsTheAttemptBack)
{
    addRoom(5, QStringLiteral("Existente"));
    callForm(1, 0);
    ASSERT_TRUE(activeForm());
    retype(QStringLiteral("?FIL:CODIGOFILIAL"), QStringLiteral("5"));
    retype(QStringLiteral("?FIL:NOMEFILIAL"), QStringLiteral("Repetida"));
    retype(QStringLiteral("?FIL:USUARIOCIDADE"), QStringLiteral("Curitiba"));
    ASSERT_TRUE(pressOk());
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    // After the warning the focus goes back to the code: the form is read from there.
    harness.waitFor([&] {
        return formPanel(0) && formPanel(0)->window()->focusWidget() == entry("?FIL:CODIGOFILIAL");
    });
    const win::Message &warning = recorder.messages.first();
    EXPECT_EQ(warning.caption, u"Erro de Chave Duplicada");
    EXPECT_TRUE(warning.text.endsWith(
        u"A inclusão deste registro cria uma entrada duplicada para a chave:Filial"))
        << warning.text.toStdString();
    ASSERT_TRUE(formPanel(0)); // still open, as typed, on the code
    EXPECT_EQ(entry("?FIL:NOMEFILIAL")->text().trimmed(), u"Repetida");
    EXPECT_EQ(formPanel(0)->window()->focusWidget(), entry("?FIL:CODIGOFILIAL"))
        << formPanel(0)->window()->focusWidget()->objectName().toStdString();
    EXPECT_EQ(rooms(), QStringList(u"5/Existente/"_qs));

    // Given up; the next form's ditto copies from the failed attempt.
    recorder.answers[QStringLiteral("Alteração Cancelada")] = win::Button::Yes;
    // The Yes for "Alteração Cancelada" has to be stored before this click, as the form asks while
    // it closes. Given up, it answers 2 where a saved form answers 1.
    ASSERT_TRUE(harness.click(formPanel(0)->findChild<QPushButton *>(QStringLiteral("?Cancel"))));
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 2);
    callForm(1, 0);
    ASSERT_TRUE(activeForm());
    for (const char *name : {"?FIL:NOMEFILIAL", "?FIL:USUARIOCIDADE"}) {
        QLineEdit *edit = entry(name);
        edit->setFocus();
        // Ctrl and the apostrophe is the ditto key, and it works on the entry that has the focus.
        QTest::keyClick(edit, Qt::Key_Apostrophe, Qt::ControlModifier);
        harness.waitFor([&] { return !edit->text().trimmed().isEmpty(); });
    }
    EXPECT_EQ(entry("?FIL:NOMEFILIAL")->text().trimmed(), u"Repetida");
    EXPECT_EQ(entry("?FIL:USUARIOCIDADE")->text().trimmed(), u"Curitiba");
}

struct RoomDeleteCase
{
    int confirmation; // answer to warning 32
    int answer;
    const char *left; // the stock room's family afterwards
    bool roomLeft;
};

TEST_F(RoomsFormTest, ADeleteTakesTheProductsPurchasesAndExitsOrNothing)
{
    // The refused delete comes first: both cases use room 5, and the confirmed one empties it.
    const RoomDeleteCase cases[] = {
        {win::Button::Cancel, 2, "2 1 1 1 1", true},
        {win::Button::Ok, 1, "0 0 0 0 0", false},
    };
    addFamily(5);
    addFamily(6); // another stock room's records stay
    for (const RoomDeleteCase &c : cases) {
        // Put back for each pass, so that formEnded() waits for this form's answer and does not
        // take the last one's.
        formAnswer = WindowHarness::unanswered;
        recorder.answers[QStringLiteral("Confirmação de Exclusão")] = c.confirmation;
        callForm(3, 5);
        ASSERT_TRUE(formEnded());
        EXPECT_EQ(formAnswer, c.answer);
        EXPECT_EQ(family(5), QString::fromLatin1(c.left));
        EXPECT_EQ(rooms().contains(u"5/Sala 5/F"_qs), c.roomLeft);
        EXPECT_EQ(family(6), u"2 1 1 1 1");
    }
}

TEST_F(RoomsFormTest, ANewCodeIsCarriedToTheRoomsRecordsWithTheProductsAudit)
{
    addFamily(5);
    callForm(2, 5);
    ASSERT_TRUE(formPanel());
    retype(QStringLiteral("?FIL:CODIGOFILIAL"), QStringLiteral("9"));
    ASSERT_TRUE(pressOk());
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    EXPECT_EQ(rooms(), QStringList(u"9/Sala 5/F"_qs));
    EXPECT_EQ(family(9), u"2 1 1 1 1");
    EXPECT_EQ(family(5), u"0 0 0 0 0");
    const QStringList audit = auditEntries();
    // The search key holds the new code in three digits, so 9 is written as 009, followed by the
    // product's code.
    EXPECT_TRUE(audit.contains(u"AL/ 009 P1"_qs)) << audit.join(u',').toStdString();
    EXPECT_TRUE(audit.contains(u"AL/ 009 P2"_qs));
}

TEST_F(RoomsFormTest, AChangeWithoutChangesWritesNothingAndAnswersOne)
{
    addRoom(5, QStringLiteral("Parada"), QStringLiteral("F"));
    callForm(2, 5);
    ASSERT_TRUE(formPanel());
    // OK with nothing typed: the form still answers 1, as after a real change, but asks nothing
    // and leaves the record as it was.
    ASSERT_TRUE(pressOk());
    ASSERT_TRUE(formEnded());
    EXPECT_EQ(formAnswer, 1);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(rooms(), QStringList(u"5/Parada/F"_qs));
}

TEST_F(RoomsFormTest, TheTabAndTheStateListFormatAreKept)
{
    addRoom(5, QStringLiteral("Sala"));
    callForm(2, 5);
    ASSERT_TRUE(formPanel());
    ASSERT_TRUE(harness.click(formPanel(0)->findChild<QPushButton *>(QStringLiteral("?Cancel"))));
    ASSERT_TRUE(formEnded());
    const auto value = [](const QString &key) {
        return rt::getIni(QStringLiteral("Preferences"), key, QString(),
                          QStringLiteral("GALVERO.INI"));
    };
    // Both settings are written although the form was left through Cancel.
    EXPECT_EQ(value(u"ktSelectedTab11_CadastraTrevolandimes_CurrentTab"_qs), u"1");
    const QString format = u"ktBrowseFormat11_CadastraTrevolandimes_FIL:USUARIOESTADO"_qs;
    EXPECT_FALSE(value(format).isEmpty());
    EXPECT_FALSE(value(format + u"_Default"_qs).isEmpty());
}
