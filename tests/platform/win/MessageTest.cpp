/*
 * Checks how a message box turns its button description into captions and answers, and how the
 * answer gets back to the coroutine awaiting it. The first test works on Message alone. The box
 * tests start a coroutine in the harness, find the box it shows, press a button or a key and wait
 * until the answer has been stored. Buttons are given either as a number, the sum of flag values,
 * or as captions split by "|", and the answer is then a flag value or a position counted from 1.
 * The remaining tests put a hook in place of the box and let two contexts ask at once.
 */
#include "platform/win/Message.h"
#include "WindowHarness.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMap>
#include <QTest>
#include <gtest/gtest.h>

namespace Button = win::Button;
using win::Message;

namespace {

TEST(Message, ButtonsFromCodesOrCaptions)
{
    struct Case
    {
        QString buttons;
        QStringList captions;
        QList<int> answers;
    };
    // A number is taken apart into its flags, lowest first: 70 = 2 + 4 + 64 gives Sim, Não and
    // Cancela. The same three given as captions answer 1, 2 and 3, so Cancela is 64 in one form
    // and 3 in the other.
    const Case cases[] = {
        {"1", {"&Ok"}, {1}},
        {"70", {"&Sim", "&Não", "&Cancela"}, {2, 4, 64}},
        {"40", {"A&borta", "&Ignora"}, {8, 32}},
        {"255",
         {"&Ok", "&Sim", "&Não", "A&borta", "&Insiste", "&Ignora", "&Cancela", "&Ajuda"},
         {1, 2, 4, 8, 16, 32, 64, 128}},
        {"0", {"&Ok"}, {1}}, // a box always has a way out
        {"&Sim|&Não|&Cancela", {"&Sim", "&Não", "&Cancela"}, {1, 2, 3}},
        {"&Ok", {"&Ok"}, {1}},
    };
    for (const Case &c : cases) {
        Message message;
        message.buttons = c.buttons;
        QStringList captions;
        QList<int> answers;
        for (const auto &button : message.buttonList()) {
            captions.append(button.caption);
            answers.append(button.answer);
        }
        EXPECT_EQ(captions, c.captions) << c.buttons.toStdString();
        EXPECT_EQ(answers, c.answers) << c.buttons.toStdString();
    }
}

class MessageTest : public ::testing::Test
{
protected:
    WindowHarness h;
};

TEST_F(MessageTest, ShowsTextCaptionAndAnswersThePressedButton)
{
    struct Case
    {
        QString buttons;
        int press;
    };
    const Case cases[] = {{"&Sim|&Não|&Cancela", 3},
                          {"&Sim|&Não|&Cancela", 1},
                          {QString::number(Button::Yes | Button::No | Button::Cancel), Button::No},
                          {QString::number(Button::Abort | Button::Ignore), Button::Abort}};
    for (const Case &c : cases) {
        auto answer = std::make_shared<std::optional<int>>(); // outlives a failed test
        // The case is captured by copy, since the coroutine can still be suspended when the array
        // of cases is gone.
        h.start([answer, c]() -> QCoro::Task<> {
            Message message{"Cancelamento do Relatório Solicitado !||Deseja a Previsão?", "Questão",
                            win::Icon::Question, c.buttons, 0};
            *answer = co_await win::message(message);
        });
        win::MessageBox *box = h.messageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->windowTitle(), "Questão");
        // Each "|" of the text becomes a line break, so "||" shows as an empty line between the
        // two sentences.
        EXPECT_EQ(h.findIn<QLabel>(box, "Text")->text(),
                  "Cancelamento do Relatório Solicitado !\n\nDeseja a Previsão?");
        ASSERT_TRUE(h.answer(c.press));
        ASSERT_TRUE(h.waitFor([&] { return answer->has_value(); }));
        EXPECT_EQ(**answer, c.press) << c.buttons.toStdString();
        ASSERT_TRUE(h.closeAll());
    }
}

TEST_F(MessageTest, KeysPressTheDefaultOrCloseTheBox)
{
    struct Case
    {
        QString buttons;
        int defaultButton;
        Qt::Key key;
        int expected;
    };
    // 6 is 2 + 4, Yes and No; 70 adds 64, Cancel. The default is given in the same terms as the
    // answer, a flag value for a number and a position for captions, with 0 for none.
    const Case cases[] = {
        {"6", Button::No, Qt::Key_Return, Button::No},       // Enter: the default
        {"6", 0, Qt::Key_Return, Button::Yes},               // no default: the first
        {"&Sim|&Não", 2, Qt::Key_Return, 2},                 // a position as default
        {"70", Button::Yes, Qt::Key_Escape, Button::Cancel}, // Esc: Cancel when offered
        {"6", Button::Yes, Qt::Key_Escape, win::NoAnswer},   // otherwise no answer
        {"&Sim|&Cancela", 1, Qt::Key_Escape, win::NoAnswer}, // captions: no answer
    };
    for (const Case &c : cases) {
        auto answer = std::make_shared<std::optional<int>>(); // outlives a failed test
        h.start([answer, c]() -> QCoro::Task<> {
            *answer = co_await win::message(
                Message{"Texto", "Título", win::Icon::None, c.buttons, c.defaultButton});
        });
        win::MessageBox *box = h.messageBox();
        ASSERT_TRUE(box);
        QTest::keyClick(box, c.key);
        ASSERT_TRUE(h.waitFor([&] { return answer->has_value(); }));
        EXPECT_EQ(**answer, c.expected) << c.buttons.toStdString() << " key " << c.key;
        ASSERT_TRUE(h.closeAll());
    }
}

TEST_F(MessageTest, HookReplacesTheBoxAndCanBeRemoved)
{
    QList<Message> seen;
    // What the hook returns becomes the answer as it stands: 3 comes through although the buttons
    // offered are 40 = 8 + 32.
    win::setMessageHook([&seen](Message message) -> QCoro::Task<int> {
        seen.append(message);
        co_return 3;
    });
    EXPECT_EQ(h.result(win::message("Sair?", "Parar", win::Icon::Question, 40, 32)), 3);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].text, "Sair?");
    // The buttons were passed as the number 40 but reach the hook as text.
    EXPECT_EQ(seen[0].buttons, "40");
    EXPECT_EQ(seen[0].defaultButton, 32);
    EXPECT_EQ(h.messageBox(0), nullptr);

    // Without a hook the real box is shown again. This also drops the reference to the local list,
    // which no message after this test may reach.
    win::setMessageHook(nullptr);
    auto answer = std::make_shared<int>(-1);
    h.start([answer]() -> QCoro::Task<> { *answer = co_await win::message("Sem gancho"); });
    ASSERT_TRUE(h.answer(Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return *answer == Button::Ok; }));
}

} // namespace

namespace {

TEST_F(MessageTest, TwoContextsAskAtOnceAndAreAnsweredInAnyOrder)
{
    auto answers = std::make_shared<QMap<int, int>>();
    auto ask = [answers](int id) {
        // The id is copied into the inner lambda because the parameter of ask is gone by the time
        // the coroutine runs; the map is shared by both coroutines.
        return [answers, id]() -> QCoro::Task<> {
            const int answer =
                co_await win::message("Deseja uma PREVISÃO deste relatório ?", "Previsão",
                                      win::Icon::Warning, QStringLiteral("&Sim|&Não|&Cancela"), 1);
            answers->insert(id, answer);
        };
    };
    rt::Context &first = h.start(ask(1));
    rt::Context &second = h.start(ask(2));
    ASSERT_TRUE(h.messageBox(first) && h.messageBox(second));
    ASSERT_TRUE(h.answer(first, 3));
    ASSERT_TRUE(h.waitFor([&] { return answers->contains(1); }));
    // Answering the first box resumes its own coroutine alone; the second is still suspended at
    // its question.
    EXPECT_FALSE(answers->contains(2));
    ASSERT_TRUE(h.answer(second, 2));
    ASSERT_TRUE(h.waitFor([&] { return answers->contains(2); }));
    EXPECT_EQ(*answers, (QMap<int, int>{{1, 3}, {2, 2}}));
}

} // namespace
