/*
 * Takes OpenDataFile() through its decisions without a real file. ScriptedFile answers the calls
 * with error codes set beforehand and notes them in order, while WarningRecorder catches the
 * messages and halts. The table test compares steps, result, captions and halts for one error code
 * after another; the other tests cover the open mode, the message texts and a No to the question
 * about rebuilding keys. A recorder has to exist before the call whose messages it is to catch.
 */
#include "WarningRecorder.h"

#include "data/opening/OpenDataFile.h"
#include "data/opening/OpenTarget.h"

#include <QList>
#include <gtest/gtest.h>

using data::OpenDataFile;
using data::OpenOptions;

namespace {

// A file whose operations answer with scripted error codes, recording what was done.
class ScriptedFile : public data::OpenTarget
{
public:
    QList<int> opens; // codes of the successive opens (0 once they run out)
    int createCode = 0;
    int buildCode = 0;
    bool converts = false; // the conversion converts and opens the file
    QStringList steps;

    int open(int mode) override
    {
        // The mode is written in hexadecimal, so 0x42 gives "open 42".
        steps << QStringLiteral("open %1").arg(mode, 0, 16);
        // The code is also kept for error(), which reports the latest open, create or build. Once
        // the script has run out, an open succeeds with 0.
        return m_code = opens.isEmpty() ? 0 : opens.takeFirst();
    }
    void recover() override { steps << QStringLiteral("recover"); }
    int create() override
    {
        steps << QStringLiteral("create");
        return m_code = createCode;
    }
    int buildKeys() override
    {
        steps << QStringLiteral("build");
        return m_code = buildCode;
    }
    QCoro::Task<bool> convert(int mode) override
    {
        steps << QStringLiteral("convert %1").arg(mode, 0, 16);
        // False says that the file was converted and is open; true sends the caller on to its next
        // step, such as creating a missing file. The error code is left alone, so error() still
        // tells why the open before it failed.
        co_return !converts;
    }
    QString name() const override { return QStringLiteral("/dados/PRODUTO"); }
    data::FileErrorState error() const override
    {
        // The text is made from the code, so a message shows which error it was given: 36 reads
        // "Erro 36".
        return {m_code, QStringLiteral("Erro %1").arg(m_code), {}, {}};
    }

private:
    int m_code = 0;
};

// One case: first the script and the options, then what the opening must give back and do. An
// empty pair of braces for the options takes their defaults.
struct OpenCase
{
    const char *what;
    QList<int> opens;
    int createCode;
    int buildCode;
    bool converts;
    OpenOptions options;
    bool open;            // the result
    QStringList steps;    // after the first open
    QStringList warnings; // captions, in order
    QStringList halts;
};

const QString invalidFile = QStringLiteral("Arquivo Inválido");
const QString invalidKey = QStringLiteral("Chave Inválida");
const QString rebuildError = QStringLiteral("Erro de reconstrução de chave");
const QString createError = QStringLiteral("Erro de criação de Arquivo");
// Differs from createError by a capital C alone. This one is for a file that was created but then
// fails to open, the other for a creation that did not take place.
const QString createdOpenError = QStringLiteral("Erro de Criação de Arquivo");
const QString accessError = QStringLiteral("Erro de Acesso de Arquivo");
const QString open42 = QStringLiteral("open 42");
const QString convert42 = QStringLiteral("convert 42");

// A file that cannot be opened ends the procedure that asked for it, never the program.
const OpenCase cases[] = {
    {"open", {0}, 0, 0, false, {}, true, {}, {}, {}},
    {"already open", {52}, 0, 0, false, {}, true, {}, {}, {}},
    {"locked, then open", {32, 0}, 0, 0, false, {}, true, {"recover", open42}, {}, {}},
    {"locked twice", {32, 32}, 0, 0, false, {}, false, {"recover", open42}, {accessError}, {}},
    {"locked, then missing",
     {32, 2},
     0,
     0,
     false,
     {},
     true,
     {"recover", open42, convert42, "create", open42},
     {},
     {}},
    {"missing: created", {2}, 0, 0, false, {}, true, {convert42, "create", open42}, {}, {}},
    {"missing: converted", {2}, 0, 0, true, {}, true, {convert42}, {}, {}},
    {"missing: creation fails",
     {2},
     5,
     0,
     false,
     {},
     false,
     {convert42, "create"},
     {createError},
     {"Erro de criação de Arquivo!"}},
    {"missing: created file fails to open",
     {2, 36},
     0,
     0,
     false,
     {},
     false,
     {convert42, "create", open42},
     {createdOpenError},
     {"Erro de Criação de Arquivo!"}},
    {"missing, no creation wanted",
     {2},
     0,
     0,
     false,
     {true, true, 0, true},
     false,
     {convert42},
     {accessError},
     {}},
    {"missing, create not 1",
     {2},
     0,
     0,
     false,
     {false, false, 0, true},
     false,
     {convert42},
     {createError},
     {"Erro de criação de Arquivo!"}},
    {"keys rebuilt", {46, 0}, 0, 0, false, {}, true, {"build", open42}, {invalidKey}, {}},
    {"keys rebuilt, reopen needs conversion",
     {46, 38},
     0,
     0,
     true,
     {},
     true,
     {"build", open42, convert42},
     {invalidKey},
     {}},
    {"keys rebuilt, reopen fails",
     {46, 90},
     0,
     0,
     false,
     {},
     false,
     {"build", open42},
     {invalidKey, accessError},
     {}},
    {"keys rebuild fails",
     {46},
     0,
     90,
     false,
     {},
     false,
     {"build"},
     {invalidKey, rebuildError},
     {"Erro reconstruindo chave!"}},
    {"older layout converted", {47}, 0, 0, true, {}, true, {convert42}, {}, {}},
    {"layout of no kind known",
     {47},
     0,
     0,
     false,
     {},
     false,
     {convert42},
     {invalidFile},
     {"Arquivo Inválido!"}},
    {"invalid data file converted", {36}, 0, 0, true, {}, true, {convert42}, {}, {}},
    {"invalid data file", {36}, 0, 0, false, {}, false, {convert42}, {accessError}, {}},
    {"invalid key file", {38}, 0, 0, false, {}, false, {convert42}, {accessError}, {}},
    {"memo file missing converted", {73}, 0, 0, true, {}, true, {convert42}, {}, {}},
    {"memo file missing", {73}, 0, 0, false, {}, false, {convert42}, {accessError}, {}},
    {"other error: no conversion", {5}, 0, 0, true, {}, false, {}, {accessError}, {}},
    {"driver error", {90}, 0, 0, true, {}, false, {}, {accessError}, {}},
};

} // namespace

// An example from the table: with the codes 32 and 2 the first open finds the file locked,
// recover() runs and the second open finds it missing. Nothing is converted, so the file is
// created, and the third open succeeds because the script has run out.
TEST(CheckedOpeningTest, DecisionTreeByErrorCode)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WarningRecorder recorder;
        ScriptedFile file;
        file.opens = c.opens;
        file.createCode = c.createCode;
        file.buildCode = c.buildCode;
        file.converts = c.converts;

        const bool open = QCoro::waitFor(OpenDataFile(file, c.options));

        EXPECT_EQ(open, c.open);
        // The first step is the first open, the same for all the cases, so the table lists what
        // follows it.
        EXPECT_EQ(file.steps.mid(1), c.steps);
        EXPECT_EQ(recorder.captions(), c.warnings);
        EXPECT_EQ(recorder.halts, c.halts);
    }
}

TEST(CheckedOpeningTest, ModeIsShared42hUnlessSharingIsOff)
{
    WarningRecorder recorder;
    ScriptedFile shared;
    // The third option is a mode and the fourth says whether the file is shared. A shared file is
    // opened with 42h whatever the mode; without sharing the 0x12 is used as given.
    QCoro::waitFor(OpenDataFile(shared, {true, false, 0x12, true}));
    EXPECT_EQ(shared.steps, QStringList{open42});

    ScriptedFile exclusive;
    // Code 2 leads on to the conversion, which shows that it gets the same mode as the open.
    exclusive.opens = {2};
    exclusive.converts = true;
    QCoro::waitFor(OpenDataFile(exclusive, {true, false, 0x12, false}));
    EXPECT_EQ(exclusive.steps, (QStringList{"open 12", "convert 12"}));
}

TEST(CheckedOpeningTest, WarningsNameTheFileAndItsError)
{
    WarningRecorder recorder;
    ScriptedFile file;
    file.opens = {36};
    QCoro::waitFor(OpenDataFile(file));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("Arquivo (/dados/PRODUTO) não pode ser aberto.  Erro: Erro 36 (36)."));

    // Held by another station past the retry: the busy text names the file.
    WarningRecorder busy;
    ScriptedFile held;
    held.opens = {32, 32};
    EXPECT_FALSE(QCoro::waitFor(OpenDataFile(held)));
    ASSERT_EQ(busy.messages.size(), 1);
    EXPECT_TRUE(busy.messages[0].text.startsWith(
        QStringLiteral("O arquivo /dados/PRODUTO está em uso por outra estação.")))
        << busy.messages[0].text.toStdString();

    // Messages go to the recorder made last, so this part starts with an empty list although the
    // earlier recorders still exist.
    WarningRecorder again;
    ScriptedFile keys;
    keys.opens = {46};
    // Answers are looked up by caption. The table sets none for this question, and there the
    // rebuild goes ahead.
    again.answers[invalidKey] = win::Button::No;
    EXPECT_FALSE(QCoro::waitFor(OpenDataFile(keys)));
    EXPECT_EQ(keys.steps, QStringList{open42}); // nothing rebuilt without a Yes
    EXPECT_EQ(again.halts, QStringList{QStringLiteral("Chave Inválida!")});
}
