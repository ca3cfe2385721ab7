/*
 * Tests how the form numbers a new record and how the rights word locks it. callForm runs the form
 * in the harness and puts its result in `answer`, which stays -1 until the form ends; the tests
 * wait for that change. raceFor installs a hook that adds a rival record under the number being
 * primed, and nameAndOk fills in and closes a form. Results are checked as "code/name/date" rows
 * read from the file, which also shows a primed record before OK.
 */
#include "PatternFixture.h"

#include "data/files/REPRESEN.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/DayDigits.h"
#include "platform/win/Message.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using data::REPRESEN;

// A form that numbers its inserts, and the "Tela" right.
class PatternNumberingTest : public PatternFixture
{
protected:
    // Calls the demo form with a request on a context of its own (for a change, on
    // the record of that code).
    void callForm(int request, quint32 code = 0)
    {
        // A result left by an earlier call would end the next wait at once.
        answer = -1;
        harness.start([this, request, code]() -> QCoro::Task<> {
            REPRESEN.rec().clear();
            // Request 1 inserts and starts from an empty buffer. The others need the record read
            // first, so the code goes into the key field before the get.
            if (request != 1) {
                REPRESEN.open();
                REPRESEN.rec().CODIGOREPRESENT = code;
                REPRESEN.watch();
                REPRESEN.get(REPRESEN.rec().CHAVE_01);
            }
            answer = co_await win::call(request, patterndemo::CadastraPadraoRepresentantes);
            if (request != 1)
                REPRESEN.close();
        });
    }
    // Another station takes the number being primed, `times` times.
    void raceFor(int times)
    {
        // The count lives in the hook itself and lasts from one call to the next. With 1, the
        // first call adds a rival and the second returns; the hook then stays installed but does
        // nothing.
        patterndemo::patternAfterRead = [this, left = times]() mutable {
            if (left-- <= 0)
                return;
            const quint32 taken = REPRESEN.rec().CODIGOREPRESENT;
            addRepresentative(taken, QStringLiteral("OUTRA ESTACAO %1").arg(taken));
        };
    }
    static QString today() { return rt::dayToDigits(rt::today()); }
    void nameAndOk(const QString &name)
    {
        ASSERT_TRUE(harness.type(QStringLiteral("?REP:NOMEREPRESENT"), name));
        ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
        ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    }
};

TEST_F(PatternNumberingTest, AnInsertTakesTheHighestNumberPlusOneAndTodaysDate)
{
    struct NumberingCase
    {
        std::vector<quint32> existing;
        quint32 removed; // 0: none
        quint32 expected;
    };
    // In the last case 5 is deleted below the highest, so the gap stays and the new number is 9 +
    // 1 = 10.
    const NumberingCase cases[] = {
        {{}, 0, 1},        // an empty file
        {{1, 2, 3}, 3, 3}, // the highest deleted: its number again
        {{5, 9}, 5, 10},
    };
    for (const NumberingCase &c : cases) {
        // The loop runs over a list of strings already read, so deleting records does not disturb
        // it. It also clears what the case before saved.
        for (const QString &row : representatives())
            removeRepresentative(row.section(u'/', 0, 0).toUInt());
        for (quint32 code : c.existing)
            addRepresentative(code, QStringLiteral("EXISTENTE %1").arg(code));
        if (c.removed)
            removeRepresentative(c.removed);
        callForm(1);
        win::FormPanel *form = formPanel();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->window()->windowTitle(), u"Incluindo Registro");
        // The primed record is in the file while the form is open.
        const QString primed = QStringLiteral("%1//%2").arg(c.expected).arg(today());
        // The name is still empty between the two slashes, but the date is set already.
        EXPECT_TRUE(representatives().contains(primed)) << qPrintable(representatives().join(u' '));
        EXPECT_EQ(qobject_cast<QLineEdit *>(form->control(QStringLiteral("?REP:CODIGOREPRESENT")))
                      ->text(),
                  QStringLiteral("%1").arg(c.expected, 6, 10, QChar(u'0')));
        nameAndOk(QStringLiteral("NOVO %1").arg(c.expected));
        EXPECT_EQ(answer, 1);
        const QStringList rows = representatives();
        EXPECT_TRUE(rows.contains(QStringLiteral("%1/NOVO %1/%2").arg(c.expected).arg(today())))
            << qPrintable(rows.join(u' '));
        // For {1, 2, 3} with 3 removed: 3 - 1 + 1 = 3 rows.
        EXPECT_EQ(rows.size(), int(c.existing.size()) - (c.removed ? 1 : 0) + 1);
    }
}

TEST_F(PatternNumberingTest, CancelTakesThePrimedRecordOutAgain)
{
    addRepresentative(4, QStringLiteral("QUATRO"));
    callForm(1);
    ASSERT_TRUE(formPanel());
    // QUATRO and the primed record.
    EXPECT_EQ(representatives().size(), 2);
    ASSERT_TRUE(harness.click(QStringLiteral("?Cancel")));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(representatives(), QStringList{QStringLiteral("4/QUATRO/")});
}

TEST_F(PatternNumberingTest, ANumberTakenByAnotherStationIsRetriedThenAsked)
{
    addRepresentative(1, QStringLiteral("UM"));
    // Taken once: the next number.
    raceFor(1);
    // The form tries 2, finds it taken by the rival and primes 3.
    callForm(1);
    ASSERT_TRUE(formPanel());
    nameAndOk(QStringLiteral("TERCEIRO"));
    EXPECT_TRUE(representatives().contains(QStringLiteral("3/TERCEIRO/%1").arg(today())))
        << qPrintable(representatives().join(u' '));

    // Taken three times: warning 25; Retry tries again (4 to 7 taken: 8).
    raceFor(4);
    // The file holds 1 to 3, so 4, 5 and 6 are lost before the warning. After Retry the hook takes
    // 7 as its fourth and last number, and 8 is free.
    callForm(1);
    win::MessageBox *box = harness.messageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->windowTitle().contains(u"Erro de Auto Incremento"))
        << qPrintable(box->windowTitle());
    ASSERT_TRUE(harness.answer(win::Button::Retry));
    ASSERT_TRUE(formPanel());
    nameAndOk(QStringLiteral("OITAVO"));
    EXPECT_TRUE(representatives().contains(QStringLiteral("8/OITAVO/%1").arg(today())))
        << qPrintable(representatives().join(u' '));

    // Cancel on the warning: no form, answer 2, nothing primed.
    raceFor(3);
    callForm(1);
    ASSERT_TRUE(harness.answer(win::Button::Cancel));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 2);
    EXPECT_FALSE(formPanel(100));
    // Eight rows stood before this call, and the three rivals make 11; a primed record left behind
    // would make 12.
    EXPECT_EQ(representatives().size(), 11); // 9 to 11 are the other station's
}

TEST_F(PatternNumberingTest, WithoutTheScreenRightNothingCanBeTypedUntilItIsGranted)
{
    addRepresentative(1, QStringLiteral("UM"));
    grantForm(1); // may open, may not edit
    callForm(2, 1);
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->window()->windowTitle(), u"Alterando Registro");
    EXPECT_FALSE(form->sheet()->isEnabled());
    EXPECT_FALSE(harness.type(QStringLiteral("?REP:NOMEREPRESENT"), QStringLiteral("X")));
    ASSERT_TRUE(harness.click(QStringLiteral("?OK"))); // does nothing
    ASSERT_TRUE(harness.delivered());
    // The wait of 0 shows the form is still there, not opened anew.
    EXPECT_TRUE(formPanel(0));

    grantForm(3);
    // The form takes up the new right when its window becomes active again. Another window must
    // therefore be active first, and the wait makes sure of it; otherwise activating the form
    // would change nothing.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(harness.waitFor([&] { return other.isActiveWindow(); }));
    form->window()->activateWindow();
    ASSERT_TRUE(harness.waitFor([&] { return form->sheet()->isEnabled(); }));
    auto *name = qobject_cast<QLineEdit *>(form->control(QStringLiteral("?REP:NOMEREPRESENT")));
    name->setFocus();
    // Selecting the old text makes "UNO" replace "UM" and not join it.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("UNO"));
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 1);
    // The date is still empty: a change, unlike an insert, does not fill it.
    EXPECT_EQ(representatives(), QStringList{QStringLiteral("1/UNO/")});
}
