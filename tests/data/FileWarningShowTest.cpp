/*
 * Checks what happens when a file warning is shown: which box appears, which answer comes back,
 * whether the program is halted and which error the text names. The recorder stands in for the
 * user: it gives the answer stored under a box's caption and gathers the messages and halts. An
 * error saved in the current context goes before the one passed in and is used up by the call. It
 * is kept per context, so one window's warning does not consume another's.
 */
#include "WarningRecorder.h"

#include "data/opening/FileWarning.h"
#include "data/opening/SavedFileError.h"
#include "data/opening/ShowFileWarning.h"

#include "platform/rt/Context.h"

#include <gtest/gtest.h>

using data::FileErrorState;
using data::SavedFileError;
using data::ShowFileWarningWithError;

namespace {

const FileErrorState noError{0, QString(), QString(), QString()};

// Runs the coroutine to its end and returns the button. Unless a test passes an error, the current
// one is code 0 with empty texts.
int show(int number, const QString &t1 = {}, const QString &t2 = {},
         const FileErrorState &current = noError)
{
    return QCoro::waitFor(ShowFileWarningWithError(number, t1, t2, current));
}

class FileWarningShowTest : public ::testing::Test
{
protected:
    // The saved error lives in the context and not in the fixture, so it would otherwise turn up
    // in the next test.
    void TearDown() override { SavedFileError::ofCurrentContext().clear(); }
    WarningRecorder recorder;
};

TEST_F(FileWarningShowTest, AnswersWithTheButtonPressed)
{
    // Cancel differs from the default answer Yes, so the result can only have come from the button
    // stored here.
    recorder.answers[QStringLiteral("Erro de Atualização de Registro")] = win::Button::Cancel;
    EXPECT_EQ(show(16), win::Button::Cancel);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].icon, win::Icon::Warning);
    EXPECT_EQ(recorder.messages[0].defaultAnswer(), win::Button::Yes);
    EXPECT_TRUE(recorder.halts.isEmpty());
}

TEST_F(FileWarningShowTest, EndingWarningsHaltAfterTheBoxWithTheirText)
{
    struct Case
    {
        int number;
        int answer;
        const char *halt; // nullptr: no halt
    };
    // Warning 2 appears twice because its answer decides: No halts, Yes goes on. The others listed
    // either halt or do not, whatever button their single-button box returns.
    const Case cases[] = {
        {1, win::Button::Ok, "Arquivo Inválido!"},
        {2, win::Button::No, "Chave Inválida!"},
        {2, win::Button::Yes, nullptr},
        {3, win::Button::Ok, "Erro reconstruindo chave!"},
        {4, win::Button::Ok, "Erro de criação de Arquivo!"},
        {5, win::Button::Ok, "Erro de Criação de Arquivo!"},
        {22, win::Button::Ok, "Erro de Criação de Arquivo!"},
        {30, win::Button::Ok, nullptr},
        {35, win::Button::Ok, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        // The cases share one recorder; emptying it makes the expected counts of 1 hold for each
        // case by itself.
        recorder.halts.clear();
        recorder.messages.clear();
        recorder.answers.clear();
        // The answer is stored under the caption that compose itself gives, so the table need not
        // repeat it.
        const auto caption = data::FileWarning::compose(c.number, {}, QString())->caption;
        recorder.answers[caption] = c.answer;

        EXPECT_EQ(show(c.number, QStringLiteral("PRODUTO")), c.answer);
        EXPECT_EQ(recorder.messages.size(), 1);
        if (c.halt) {
            ASSERT_EQ(recorder.halts.size(), 1);
            EXPECT_EQ(recorder.halts[0], QString::fromUtf8(c.halt));
            // A halt must report a failure to the system, so its status may not be 0.
            EXPECT_NE(recorder.haltStatuses[0], 0);
        } else {
            EXPECT_TRUE(recorder.halts.isEmpty());
        }
    }
}

TEST_F(FileWarningShowTest, SavedErrorIsShownOnceThenTheCurrentErrorAgain)
{
    SavedFileError::ofCurrentContext().save({90, QStringLiteral("Erro de arquivo"),
                                             QStringLiteral("778"),
                                             QStringLiteral("disk I/O error")});

    // The error passed in is empty, so the 778 in the first message can only come from the saved
    // one. By the second call that one is used up, and the 33 passed in is shown.
    show(34, QStringLiteral("Delete"), QStringLiteral("PRODUTO"), noError);
    show(34, QStringLiteral("Delete"), QStringLiteral("PRODUTO"),
         {33, QStringLiteral("Registro não disponível"), {}, {}});

    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("Erro: (disk I/O error (778)) tentando compor delete transação em "
                             "PRODUTO.  Delete transação cancelada."));
    EXPECT_TRUE(recorder.messages[1].text.startsWith(
        QStringLiteral("Erro: (Registro não disponível (33))")));
}

// 39 lies one past the last warning. It gives no box and the answer 0, but the saved error must
// still be dropped, or a later warning would show it in place of its own.
TEST_F(FileWarningShowTest, UnknownNumberShowsNothingButClearsTheSavedError)
{
    SavedFileError::ofCurrentContext().save({89, QStringLiteral("Alterado"), {}, {}});
    EXPECT_EQ(show(39), 0);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_FALSE(SavedFileError::ofCurrentContext().isSet());
}

TEST_F(FileWarningShowTest, SavedErrorBelongsToTheContextThatSavedIt)
{
    rt::Context other;
    {
        // The scope makes the other context current just for the save; after it the test's own
        // context is back.
        rt::ContextScope scope(other);
        SavedFileError::ofCurrentContext().save({89, QStringLiteral("Alterado"), {}, {}});
    }
    // Another window's warning shows its own (current) error ...
    show(15, QStringLiteral("PRODUTO"), {}, {40, QStringLiteral("Chave duplicada"), {}, {}});
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Um erro (Chave duplicada")));
    // ... and leaves the saving window's error for that window.
    rt::ContextScope scope(other);
    // Still saved, although a warning has been shown in the meantime under a different context.
    EXPECT_EQ(SavedFileError::ofCurrentContext().code, 89);
    show(15, QStringLiteral("PRODUTO"), {}, {40, QStringLiteral("Chave duplicada"), {}, {}});
    // The saved 89 goes before the 40 passed in, and warning 15 has a short text for that code.
    EXPECT_EQ(recorder.messages[1].text,
              QStringLiteral("Este registro foi alterado por outra estação."));
}

} // namespace
