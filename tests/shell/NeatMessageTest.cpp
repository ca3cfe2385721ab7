/*
 * Puts message boxes up, answers them with clicks and keys, and checks both the answer and the
 * rows left in two tables, Messages and MesControls. A question runs as a coroutine that writes
 * its result into a shared `asked` struct, while the test finds the window, acts on it and waits
 * for the result to appear. The tests of the log first break or lock its files, then expect the
 * answer to stand and only the record to be lost. Others cover layout, fonts, options and
 * placement. `asked` has to be cleared between questions, and table names set before the tables
 * are made or opened.
 */
#include "AnotherAccount.h"
#include "OtherStationLock.h"
#include "Patience.h"
#include "ShellFixture.h"

#include "TinyDisk.h"
#include "platform/win/TitleWidth.h"

#include "data/MessageLog.h"

#include "data/files/MesControls.h"
#include "data/files/Messages.h"
#include "platform/files/CreateRoots.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileHooks.h"
#include "platform/rt/Context.h"
#include "platform/rt/FontFamilies.h"
#include "platform/rt/Ini.h"
#include "platform/seclib/SecLib.h"
#include "platform/style/DesktopSetup.h"
#include "platform/win/DesktopPlacement.h"
#include "platform/win/Message.h"
#include "platform/win/Termination.h"
#include "platform/win/TitleWidth.h"
#include "shell/NeatMessage.h"
#include "shell/NeatMessageOptions.h"
#include "shell/NeatMessageRecorder.h"
#include "shell/ShellGlobals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using shell::NeatMessage;
using shell::NeatMessageOptions;

// A procedure that asks one message and keeps the answer.
struct Asked
{
    // Empty until the coroutine resumes with the button's value, so has_value() is what the tests
    // wait on.
    std::optional<int> answer;
    // Filled by the options test alone, with the alignment and font style it reads back once its
    // message has been answered.
    QStringList queueWhileAsking;
};

// Writes through the pointer after the box has closed, so the struct must outlive the question.
// The message comes by value and so lives in the coroutine's frame, not in the caller's.
QCoro::Task<> ask(Asked *asked, win::Message message)
{
    asked->answer = co_await win::message(std::move(message));
}

// Reads every record of Messages and MesControls on a context of its own.
struct Stored
{
    // One entry for each message as "number:text", for example "2:Outro texto".
    QStringList texts;
    QList<std::array<int, 3>> counters; // user, message, ranking
};

// Rows come out in key order, messages by number and counters by user then message, so the tests
// can compare whole lists. A table that does not open leaves its list empty, the same as a table
// without rows.
Stored stored()
{
    // Declared ahead of the scope that uses it, since locals are destroyed in reverse order and
    // the scope has to go first.
    rt::Context context;
    rt::ContextScope scope(context);
    Stored s;
    if (data::Messages.open()) {
        auto &nmf = data::Messages.rec();
        data::Messages.setKeyOrder(nmf.XMESSAGEID);
        // Only the outer blanks are trimmed; a line break inside the text stays, which is why a
        // test can expect "1:Estoque\r\nnegativo".
        while (data::Messages.next())
            s.texts << QString::number(int(nmf.MESSAGEID)) + u':' + QString(nmf.MESSAGE).trimmed();
        data::Messages.close();
    }
    if (data::MesControls.open()) {
        auto &nmc = data::MesControls.rec();
        data::MesControls.setKeyOrder(nmc.XUSERID_MESSAGEID);
        while (data::MesControls.next())
            s.counters.append({int(nmc.USERID), int(nmc.MESSAGEID), int(nmc.RANKING)});
        data::MesControls.close();
    }
    return s;
}

// Makes an insert fail without a real disk fault, so the path of a lost record can be tested on
// any machine.
class FailingInsert : public files::FileHooks
{
public:
    bool beforeInsert(files::DataFile &, files::RecordBase &) override
    {
        // The error is set before the refusal is returned because the notice is expected to quote
        // it: the test looks for "disco cheio (90)".
        files::setError(files::FileSystemError, u"disco cheio"_qs);
        return false;
    }
};

// Holds what the questions and the tests share: the answer, and the texts of stops and halts.
// Coroutines and hooks keep `this` or the address of `asked`, so these are members and not locals
// of the helpers.
class NeatMessageTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        NeatMessage::install();
    }
    // Undoes what lies outside the fixture object: the options, the hook on Messages and the stop
    // and halt hooks. Those two capture `this`, so leaving them set would have them write into a
    // fixture already destroyed.
    void TearDown() override
    {
        ShellFixture::TearDown();
        NeatMessageOptions::clear();
        data::Messages.setHooks(nullptr);
        win::setStopHook(nullptr);
        win::setHaltHook(nullptr);
    }

    // STOP and HALT noted in place of ending anything, until the test ends.
    void noteStopsAndHalts()
    {
        // Noting the text rather than ending the program lets a test go on and assert that the
        // list is still empty.
        win::setStopHook([this](bool, QString text) -> QCoro::Task<> {
            stops << text;
            co_return;
        });
        win::setHaltHook([this](int, QString text) -> QCoro::Task<> {
            halts << text;
            co_return;
        });
    }

    // Returns while the question is still open: the box is up and the coroutine waits for a button
    // or key. The pointer can be null if no window turned up, so callers assert it before use.
    QWidget *askAndFind(const win::Message &message)
    {
        // The lambda copies the message and ask() takes a copy of its own, so a temporary passed
        // in by the caller may go once this helper returns.
        h.start([this, message] { return ask(&asked, message); });
        return h.find(QString::fromLatin1(NeatMessage::procedureName));
    }
    // The object name ends in the number the button answers with: for "6" the names are ?Button2
    // and ?Button4, for a list of three captions the last is ?Button3. Null when the window has no
    // such button.
    QPushButton *button(QWidget *window, int value)
    {
        return window->findChild<QPushButton *>(QStringLiteral("?Button%1").arg(value));
    }
    // The wait comes first, and && keeps the empty optional from being read when the wait runs
    // out. No answer and a wrong answer both give false.
    bool answered(int expected)
    {
        return h.waitFor([&] { return asked.answer.has_value(); }) && *asked.answer == expected;
    }

    // The text of the notice a failed record leaves once its message has closed, else
    // null after `milliseconds`.
    QLabel *logNotice(int milliseconds)
    {
        // Set from inside the predicate, which runs again on each look. The label belongs to its
        // window, so the result is good only while the notice exists.
        QLabel *found = nullptr;
        h.waitFor(
            [&] {
                // The notice uses the same text control as an ordinary message, so the opening
                // words of its text tell them apart. Hidden windows are passed over, since
                // topLevelWidgets() lists those too.
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    auto *text =
                        w->findChild<QLabel *>(QString::fromLatin1(NeatMessage::textControl));
                    if (w->isVisible() && text &&
                        text->text().startsWith(u"As respostas às mensagens"_qs))
                        found = text;
                }
                return found != nullptr;
            },
            milliseconds);
        return found;
    }
    // The log's names in a folder of its own, its tables made.
    void logIn(const QString &logFolder)
    {
        // A failed ASSERT leaves this helper only, not the test that called it; the test then goes
        // on and fails at its own checks.
        ASSERT_TRUE(QDir().mkpath(logFolder));
        // The names come before create(), so that the tables are made in this folder, and they
        // stay set afterwards for the messages the test asks next.
        data::Messages.setName(data::MessageLog::nameIn(logFolder, u"Messages"_qs));
        data::MesControls.setName(data::MessageLog::nameIn(logFolder, u"MesContr"_qs));
        rt::Context context;
        rt::ContextScope scope(context);
        ASSERT_TRUE(data::Messages.create());
        ASSERT_TRUE(data::MesControls.create());
        // Closed so that this context holds neither table when the caller changes the file's mode:
        // the system checks the mode when a file is opened, not at each write.
        data::Messages.close();
        data::MesControls.close();
    }
    void answerOne(const QString &text)
    {
        // An answer left from the question before would satisfy answered() at once, before this
        // box had been pressed.
        asked = {};
        QWidget *window = askAndFind(win::Message(text));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(h.click(button(window, 1)));
        ASSERT_TRUE(answered(1));
    }
    // An answer whose record fails: the notice comes once the message has closed, before
    // the asker goes on; it names the file and the cause, and Ok goes on. The next record
    // lost is not told again.
    void expectNoticeOnce(const QString &text, const QString &logFolder, const QString &cause)
    {
        asked = {};
        QWidget *window = askAndFind(win::Message(text));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(h.click(button(window, 1)));
        // The notice shows the path in the platform's own form, so the expected text is converted
        // the same way.
        const QString file = QDir::toNativeSeparators(logFolder + u"/mensagens.db3"_qs);
        // The full patience limit is a ceiling, not a delay: the wait ends as soon as the notice
        // is seen.
        QLabel *notice = logNotice(testing_patience::limit);
        ASSERT_NE(notice, nullptr) << "no notice of the log that failed";
        EXPECT_TRUE(notice->text().contains(u"arquivo "_qs + file)) << qPrintable(notice->text());
        EXPECT_TRUE(notice->text().contains(cause)) << qPrintable(notice->text());
        EXPECT_TRUE(notice->text().contains(u"O trabalho continua"_qs));
        // The window may be deleted when it closes. QPointer turns null then, so the wait below
        // accepts either a window that is gone or one that is merely hidden.
        QPointer<QWidget> shown = notice->window();
        ASSERT_TRUE(h.click(button(shown, 1)));
        ASSERT_TRUE(h.waitFor([&] { return !shown || !shown->isVisible(); }));
        // Can only hold now: while the notice was up the asker had not gone on, although the
        // button of its own message had been pressed.
        ASSERT_TRUE(answered(1));
        answerOne(u"Mais uma"_qs);
        // Absence can only be shown by waiting a fixed time, so 300 ms without a notice counts as
        // silence.
        EXPECT_EQ(logNotice(300), nullptr) << "told again";
    }

    // Shared by askAndFind() and answered(); one question at a time may use it, which is why the
    // test with two messages up keeps a second struct of its own.
    Asked asked;
    QStringList stops, halts;
};

// The button text has two forms. A number is a sum of button values, so "6" is 2 + 4 and pressing
// 4 answers 4. A list of captions answers the position, so "Talvez", the third, answers 3.
TEST_F(NeatMessageTest, ButtonsAnswerTheirValueOrPosition)
{
    const struct
    {
        const char *buttons;
        int press; // the button's value
        int answer;
    } cases[] = {{"1", 1, 1}, {"6", 4, 4}, {"&Sim|&Não|Talvez", 3, 3}, {"256", 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.buttons);
        asked = {};
        QWidget *window = askAndFind(win::Message(
            u"Pergunta"_qs, u"Questão"_qs, win::Icon::Question, QString::fromUtf8(c.buttons)));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), u"Questão"_qs);
        ASSERT_TRUE(h.click(button(window, c.press)));
        EXPECT_TRUE(answered(c.answer));
        // The box has to be gone before the next round. Otherwise find() could return the old
        // window, and a message asked while one is up does not get this box at all.
        ASSERT_TRUE(h.waitFor([&] { return !h.find(u"NeatMessage"_qs, 0); }));
    }
}

// The focus starts on the default button and the arrows move it between the two; Return answers
// the one that has it. Escape answers only where a cancel button exists.
TEST_F(NeatMessageTest, DefaultButtonTakesEnterAndEscWantsCancel)
{
    // "6" gives buttons 2 and 4, and the last argument names the default by its value, here 2. The
    // title is left empty, so "Mensagem" is expected in its place.
    QWidget *window = askAndFind(win::Message(u"Grava?"_qs, {}, win::Icon::None, u"6"_qs, 2));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), u"Mensagem"_qs);
    ASSERT_TRUE(h.waitFor([&] { return button(window, 2)->hasFocus(); }));
    QTest::keyClick(button(window, 2), Qt::Key_Escape); // no "&Cancela": nothing
    QTest::keyClick(button(window, 2), Qt::Key_Right);  // on to "&Não"
    EXPECT_TRUE(button(window, 4)->hasFocus());
    QTest::keyClick(button(window, 4), Qt::Key_Up); // back
    EXPECT_TRUE(button(window, 2)->hasFocus());
    ASSERT_TRUE(h.delivered());
    // Looked at only after delivered(), because an answer reaches `asked` through a coroutine and
    // one wrongly given by Escape might not be there straight after the key.
    EXPECT_FALSE(asked.answer.has_value());
    QTest::keyClick(button(window, 2), Qt::Key_Return);
    EXPECT_TRUE(answered(2));

    asked = {};
    // "65" is 1 + 64. The default and the focus are on 1, yet Escape has to answer 64, so the
    // result cannot come from the focused button.
    window = askAndFind(win::Message(u"Sai?"_qs, {}, win::Icon::None, u"65"_qs, 1));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return button(window, 1)->hasFocus(); }));
    QTest::keyClick(button(window, 1), Qt::Key_Escape);
    EXPECT_TRUE(answered(64));
}

// Keys typed before the window manager makes the box active reach the window the clerk
// typed in and are handed to the box: its Enter answers it all the same.
TEST_F(NeatMessageTest, EnterHandedToTheBoxBeforeItIsActiveAnswersIt)
{
    QWidget typedIn;
    typedIn.show();
    QWidget *window =
        askAndFind(win::Message(u"Data inválida"_qs, u"Aviso"_qs, win::Icon::Warning, u"1"_qs));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return button(window, 1)->hasFocus(); }));
    // Takes the activation away from the box on purpose, after its button has the focus. The wait
    // makes sure the other window really is active when the key is sent.
    typedIn.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&typedIn));
    // keyClick() sends the event straight to the button whichever window is active, which plays
    // the part of the key being handed over.
    QTest::keyClick(button(window, 1), Qt::Key_Return);
    EXPECT_TRUE(answered(1));
}

TEST_F(NeatMessageTest, OptionsStyleOneMessageAndAreClearedAfterIt)
{
    // Colour is set outside any question and alignment and weight inside the asking coroutine, yet
    // both kinds must be back at their defaults after one message.
    NeatMessageOptions::useColor() = 1;
    // 65535 is 0x00FFFF and the low byte is red: red 255, green 255, blue 0, the colour expected
    // of the window's palette further down.
    NeatMessageOptions::color() = 65535; // yellow
    // The per-context options are set by the context that asks.
    h.start([this]() -> QCoro::Task<> {
        NeatMessageOptions::align() = u"C"_qs;
        NeatMessageOptions::fontStyle() = 700;
        asked.answer = co_await win::message(u"Linha um|Linha dois"_qs);
    });
    QWidget *window = h.find(u"NeatMessage"_qs);
    ASSERT_NE(window, nullptr);
    auto *text = window->findChild<QLabel *>(u"?LOC:Mensaje"_qs);
    // The "|" in the message is a line break on the label.
    EXPECT_EQ(text->text(), u"Linha um\nLinha dois"_qs);
    EXPECT_TRUE(text->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(text->font().weight(), QFont::Bold);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(255, 255, 0));
    ASSERT_TRUE(h.click(button(window, 1)));
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(NeatMessageOptions::useColor(), 0);
    EXPECT_EQ(NeatMessageOptions::color(), 0);

    // The next message of that context is plain again.
    asked = {};
    h.start([this]() -> QCoro::Task<> {
        NeatMessageOptions::fontStyle() = 400;
        asked.answer = co_await win::message(u"Primeira"_qs);
        // Read in the same context once the message has been answered: the alignment must be empty
        // and the style "0", not the 400 set just before, which proves that the options were
        // cleared and not merely left unused.
        asked.queueWhileAsking << NeatMessageOptions::align()
                               << QString::number(NeatMessageOptions::fontStyle());
    });
    window = h.find(u"NeatMessage"_qs);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->palette().color(QPalette::Window), QColor(255, 255, 0));
    ASSERT_TRUE(h.click(button(window, 1)));
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(asked.queueWhileAsking, (QStringList{QString(), u"0"_qs}));
}

TEST_F(NeatMessageTest, EachTextIsRecordedOnceWithACounterPerUser)
{
    const int32_t handle = loginFirstUser();
    ASSERT_NE(handle, 0);
    // Read from the login, since the counters are kept by user and the expected rows need the real
    // number.
    const int user = seclib::ds_CurrentUserId();
    // The first text is asked twice to show that it makes one row whose counter goes up. Its "@C@"
    // is not part of the stored text, and its "|" is stored as a carriage return and line feed.
    for (const char *text : {"@C@Estoque|negativo", "@C@Estoque|negativo", "Outro texto"}) {
        asked = {};
        QWidget *window = askAndFind(win::Message(QString::fromUtf8(text)));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(h.click(button(window, 1)));
        ASSERT_TRUE(answered(1));
    }
    // "Messagem" buttons and a timer's close write nothing.
    asked = {};
    QWidget *window = askAndFind(win::Message(u"Só aviso"_qs, {}, win::Icon::None, u"Messagem"_qs));
    ASSERT_NE(window, nullptr);
    // "Messagem" is not shown as a caption: the single button reads "Ok" and still answers 1.
    EXPECT_EQ(button(window, 1)->text(), u"Ok"_qs);
    ASSERT_TRUE(h.click(button(window, 1)));
    ASSERT_TRUE(answered(1));
    asked = {};
    ASSERT_NE(askAndFind(win::Message(u"Aguarde"_qs, {}, win::Icon::None, u"Continua|1"_qs)),
              nullptr);
    // No button is pressed here. Only the arrival of an answer is checked, not its value.
    ASSERT_TRUE(h.waitFor([&] { return asked.answer.has_value(); })); // closes by itself
    EXPECT_EQ(h.find(u"NeatMessage"_qs, 0), nullptr);

    const Stored s = stored();
    // Four different texts were shown but two rows are expected: "Só aviso" and "Aguarde" must
    // have taken no number.
    EXPECT_EQ(s.texts, (QStringList{u"1:Estoque\r\nnegativo"_qs, u"2:Outro texto"_qs}));
    // The text asked twice has ranking 2, the other 1, both under the user logged in.
    EXPECT_EQ(s.counters, (QList<std::array<int, 3>>{{user, 1, 2}, {user, 2, 1}}));
}

// A log that cannot take the record (a failed write, a full disk with the log there or
// still to be made) loses that record alone: the answer stands, nothing stops or halts.
TEST_F(NeatMessageTest, ALogThatCannotRecordSkipsTheRecordAndNothingElse)
{
    // Set before the first question, so that a stop or halt from any of the failures below is
    // caught.
    noteStopsAndHalts();
    auto answerAndGoOn = [&](const QString &text) {
        answerOne(text);
        EXPECT_TRUE(stops.isEmpty()) << stops.join(u'\n').toStdString();
        EXPECT_TRUE(halts.isEmpty()) << halts.join(u'\n').toStdString();
    };

    // The hook refuses inserts into Messages only. The counters must come out empty as well, so a
    // text that could not be stored leaves no counter pointing at a missing message.
    data::Messages.setHooks<FailingInsert>();
    expectNoticeOnce(u"Não grava"_qs, folder(), u"disco cheio (90)"_qs);
    answerAndGoOn(u"Não grava de novo"_qs);
    // Taken off before the disk part, or the failures there would come from the hook and not from
    // the full disk.
    data::Messages.setHooks(nullptr);
    EXPECT_TRUE(stored().texts.isEmpty());
    EXPECT_TRUE(stored().counters.isEmpty());

    TinyDisk disk(256);
    // The hook's half has already run by now; a machine that cannot mount the disk skips only the
    // rest.
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    files::CreateRoot root(disk.path());
    // With the tables in place the write of a row fails; without them it is the making of the
    // tables that fails. Both must end in the same notice and the same answer.
    for (const bool made : {true, false}) {
        SCOPED_TRACE(made ? "log made before the disk filled" : "log still to be made");
        const QString folder = disk.pathOf(made ? u"feito"_qs : u"novo"_qs);
        ASSERT_TRUE(QDir().mkpath(folder));
        data::Messages.setName(data::MessageLog::nameIn(folder, u"Messages"_qs));
        data::MesControls.setName(data::MessageLog::nameIn(folder, u"MesContr"_qs));
        if (made) {
            rt::Context context;
            rt::ContextScope scope(context);
            ASSERT_TRUE(data::Messages.create());
            ASSERT_TRUE(data::MesControls.create());
        }
        // Removes what the round before may have left under this name; in the first round there is
        // none and remove() merely returns false. The disk is filled after the tables are made, as
        // the first case needs them there.
        QFile::remove(disk.pathOf(u"filler.bin"_qs));
        ASSERT_TRUE(disk.fill());
        // Each round has a new folder and expects a notice again, so "once" is counted for each
        // log and not for the whole run.
        expectNoticeOnce(u"Disco cheio"_qs, folder, u"(92)"_qs);
        answerAndGoOn(u"Disco cheio de novo"_qs);
    }
}

// A log the system refuses, or keeps read-only, loses every record: the clerk is told
// once, the first time, with the file and the cause; the answer stands and nothing more
// is asked. The file is left as it was.
TEST_F(NeatMessageTest, ALogTheSystemRefusesIsToldOnceNamingTheFileAndItsCause)
{
    // Root is not bound by mode bits, so the refusals can be seen only from an account that is.
    // The open() and access() checks below confirm it before a notice is expected.
    TREV_AS_AN_ACCOUNT_MODES_REFUSE();
    noteStopsAndHalts();
    struct Case
    {
        const char *what;
        mode_t mode;
        // The start of the expected sentence; the file's path is appended where it is compared.
        QString cause;
    };
    // Mode 0 refuses reading too, while 0440 lets the owner and group read. Both refuse an open
    // for writing with EACCES, so one check serves both, but the clerk must be told two different
    // causes.
    const Case cases[] = {
        {"no access", 0, u"Acesso negado pelo sistema a "_qs},
        {"read only", 0440, u"Somente leitura: o sistema não deixa gravar em "_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, "no-access" and "read-only", so that the second starts with a
        // log nobody has been told about.
        const QString logFolder = pathOf(QString::fromLatin1(c.what).replace(u' ', u'-'));
        logIn(logFolder);
        const QString file = logFolder + u"/mensagens.db3"_qs;
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.mode), 0);
        // The test sees the refusal itself first.
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
        // Copied at once, as a later call may change errno.
        const int refusal = errno;
        if (fd >= 0)
            ::close(fd);
        ASSERT_EQ(fd, -1) << "the account is not refused";
        ASSERT_EQ(refusal, EACCES);
        // Taken before the question, so that an unchanged size afterwards shows that nothing was
        // added and the file was not made anew.
        const qint64 size = QFileInfo(file).size();

        expectNoticeOnce(u"Recusado"_qs, logFolder, c.cause + QDir::toNativeSeparators(file));
        EXPECT_TRUE(stops.isEmpty()) << stops.join(u'\n').toStdString();
        EXPECT_TRUE(halts.isEmpty()) << halts.join(u'\n').toStdString();
        EXPECT_EQ(QFileInfo(file).size(), size);
        ::chmod(QFile::encodeName(file).constData(), 0660);
    }

    // A folder that takes no new file: the log it cannot make there is no missing file.
    const QString closed = pathOf(u"somente-leitura"_qs);
    // Only the folder is made here, unlike logIn(): no table may exist in it, since the case is a
    // log that has yet to be created.
    ASSERT_TRUE(QDir().mkpath(closed));
    data::Messages.setName(data::MessageLog::nameIn(closed, u"Messages"_qs));
    data::MesControls.setName(data::MessageLog::nameIn(closed, u"MesContr"_qs));
    // 0555 leaves reading and entering but no writing, so nothing new can be made inside. The mode
    // is changed last, once the folder exists.
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0555), 0);
    ASSERT_NE(::access(QFile::encodeName(closed).constData(), W_OK), 0)
        << "the account is not refused";
    expectNoticeOnce(
        u"Sem pasta"_qs, closed,
        u"Somente leitura: a pasta "_qs + QDir::toNativeSeparators(closed) +
            u" só deixa ler; o sistema não deixa criar nela o arquivo mensagens.db3"_qs);
    // The folder can still be read, so a false here means that the file was not made and not that
    // it is out of sight.
    EXPECT_FALSE(QFileInfo::exists(closed + u"/mensagens.db3"_qs));
    ::chmod(QFile::encodeName(closed).constData(), 0755);
}

// Another station holding the log's database, or the data's, costs the record of an
// answer and nothing else: the answer stands, nothing stops, and once the lock is gone
// the next answer is recorded. (How long the answer takes is measured in bench/.)
TEST_F(NeatMessageTest, AnAnswerUnderAnotherStationsLockSkipsOnlyItsRecord)
{
    noteStopsAndHalts();
    {
        // The tables are made beforehand, so the lock is the only thing in the way. The block ends
        // this context before any lock is taken.
        rt::Context context;
        rt::ContextScope scope(context);
        ASSERT_TRUE(data::Messages.create());
        ASSERT_TRUE(data::MesControls.create());
    }
    for (const auto kind : {OtherStationLock::Kind::Writing, OtherStationLock::Kind::Committing}) {
        SCOPED_TRACE(kind == OtherStationLock::Kind::Writing ? "writing" : "committing");
        // Two locks at once, on the log's own database and on the default one of the data folder,
        // since either could hold up the record. They last for one round of the loop.
        OtherStationLock log(folder(), kind, data::MessageLog::databaseName);
        OtherStationLock dataFiles(folder(), kind);
        ASSERT_TRUE(log.held() && dataFiles.held());
        answerOne(u"Sob bloqueio"_qs);
        // A lock passes, so it loses the record silently, unlike a failed write or a refusal,
        // which the clerk is told about.
        EXPECT_EQ(logNotice(300), nullptr) << "a lock is told"; // the answer is never held up
    }
    // Read after the loop, when both locks are out of scope: an empty list then means that nothing
    // was written, not that the table could not be read.
    EXPECT_TRUE(stored().texts.isEmpty());
    EXPECT_TRUE(stops.isEmpty()) << stops.join(u'\n').toStdString();
    EXPECT_TRUE(halts.isEmpty());
    answerOne(u"Sem bloqueio"_qs);
    // The text gets number 1, so the answers skipped under the locks used up no numbers.
    EXPECT_EQ(stored().texts, QStringList{u"1:Sem bloqueio"_qs});
}

// Rows an earlier version kept in the data folder's own database move into the log at
// the first answer, once: a text the log has already keeps its number there and adds the
// earlier counter to its own; the others keep their numbers.
TEST_F(NeatMessageTest, EarlierRowsMoveIntoTheLogOnce)
{
    {
        rt::Context context;
        rt::ContextScope scope(context);
        // The two record references are taken once and serve both passes, although the table names
        // change between them.
        auto &nmf = data::Messages.rec();
        auto &nmc = data::MesControls.rec();
        // First the log, which already took one answer of user 7; then the tables of the
        // folder's database, as an earlier version left them.
        for (const QString &earlier : {QString(), pathOf(u"Messages"_qs)}) {
            data::Messages.setContextName(earlier);
            data::MesControls.setContextName(earlier.isEmpty() ? earlier : pathOf(u"MesContr"_qs));
            ASSERT_TRUE(data::Messages.create());
            ASSERT_TRUE(data::MesControls.create());
            ASSERT_TRUE(data::Messages.open());
            ASSERT_TRUE(data::MesControls.open());
            // The second pass stops here with the folder's tables open, because the rows further
            // down are added to them.
            if (!earlier.isEmpty())
                break;
            nmf.clear();
            nmf.MESSAGEID = 1;
            nmf.MESSAGE = u"Comum"_qs;
            ASSERT_TRUE(data::Messages.add());
            nmc.clear();
            nmc.USERID = 7;
            nmc.MESSAGEID = 1;
            nmc.RANKING = 1;
            ASSERT_TRUE(data::MesControls.add());
            data::Messages.close();
            data::MesControls.close();
        }
        // Chosen to clash: 1 is "Antigo" here but "Comum" in the log, and "Comum" is 2 here. The
        // gap before 5 shows that a free number is kept as it is.
        const struct
        {
            int id;
            const char16_t *text;
        } texts[] = {{1, u"Antigo"}, {2, u"Comum"}, {5, u"Outro"}};
        for (const auto &t : texts) {
            nmf.clear();
            nmf.MESSAGEID = t.id;
            nmf.MESSAGE = QString::fromUtf16(t.text);
            ASSERT_TRUE(data::Messages.add());
        }
        // User, message and ranking, with the message numbers of the folder's tables: {7, 2, 3} is
        // user 7 and "Comum", which the log holds as {7, 1, 1}.
        for (const std::array<int, 3> &c : {std::array{7, 1, 4}, {7, 2, 3}, {0, 5, 2}}) {
            nmc.clear();
            nmc.USERID = c[0];
            nmc.MESSAGEID = c[1];
            nmc.RANKING = c[2];
            ASSERT_TRUE(data::MesControls.add());
        }
        // Closed before the first question, which is expected to move the rows and remove these
        // tables.
        data::Messages.close();
        data::MesControls.close();
    }
    // The first round brings the rows over. The second would raise the earlier counters or add
    // texts again if the move were repeated.
    for (int round = 0; round < 2; ++round) {
        asked = {};
        QWidget *window = askAndFind(win::Message(u"Novo"_qs));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(h.click(button(window, 1)));
        ASSERT_TRUE(answered(1));
    }
    const Stored s = stored();
    // "Comum" is 1 in the log, so "Antigo" takes the next free number.
    EXPECT_EQ(s.texts, (QStringList{u"1:Comum"_qs, u"2:Antigo"_qs, u"5:Outro"_qs, u"6:Novo"_qs}));
    // User 7 had 1 for "Comum" in the log and 3 in the folder, giving {7, 1, 4}; "Antigo" went
    // from 1 to 2 and keeps its 4. User 0 keeps {0, 5, 2}. "Novo" takes 6, after the highest
    // number, and its two answers are counted under user 0.
    EXPECT_EQ(s.counters, (QList<std::array<int, 3>>{{0, 5, 2}, {0, 6, 2}, {7, 1, 4}, {7, 2, 4}}));
    // The earlier tables are gone from the folder's database.
    rt::Context context;
    rt::ContextScope scope(context);
    data::Messages.setContextName(pathOf(u"Messages"_qs));
    data::MesControls.setContextName(pathOf(u"MesContr"_qs));
    EXPECT_FALSE(data::Messages.open());
    // Tells a table that is gone from one that is only empty or refused. The code is read right
    // after each open, before another file call can replace it.
    EXPECT_EQ(files::errorCode(), files::FileNotFound);
    EXPECT_FALSE(data::MesControls.open());
    EXPECT_EQ(files::errorCode(), files::FileNotFound);
}

// The first message stays open through the whole exchange, so the second has to be shown and
// answered by another box without disturbing it.
TEST_F(NeatMessageTest, AMessageWhileOneIsUpGoesToThePlainBoxAndNothingIsQueued)
{
    // A local that the second coroutine writes to, so the test waits for that answer before it
    // ends.
    Asked second;
    h.start([this]() -> QCoro::Task<> {
        // Gives the caller a name, so that the procedure queue has one known entry to compare.
        rt::Context::current().pushProcedure(u"Chamador"_qs);
        asked.answer = co_await win::message(u"Primeira"_qs);
    });
    QWidget *window = h.find(u"NeatMessage"_qs);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(NeatMessage::isUp());
    // The queue holds the caller alone: the box has not added a name of its own while it is up.
    EXPECT_EQ(win::Window::topOf(static_cast<win::Window *>(window)->context())
                  ->context()
                  .procedureQueue(),
              QStringList{u"Chamador"_qs});
    // A context of its own, as the first one is still waiting for its answer.
    rt::Context &other = h.start([&second] { return ask(&second, win::Message(u"Segunda"_qs)); });
    ASSERT_NE(h.messageBox(other), nullptr); // the runtime's own box
    ASSERT_TRUE(h.answer(other, win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return second.answer.has_value(); }));
    ASSERT_TRUE(h.click(button(window, 1)));
    ASSERT_TRUE(answered(1));
    // The flag must fall with the answer, or later messages would keep going to the plain box.
    EXPECT_FALSE(NeatMessage::isUp());
}

// A box opens over the window that asks, every time, whatever place an earlier box was
// left at (a stored place off the screen included) and wholly on the screen.
TEST_F(NeatMessageTest, ABoxOpensOverItsCallerWhateverPlaceWasStored)
{
    // Stores 37, -20, a place partly above the screen. A box that followed it would be far from
    // both callers used below.
    for (const auto &[key, value] :
         {std::pair{"Maximize", "No"}, {"Minimize", "No"}, {"XPos", "37"}, {"YPos", "-20"}})
        rt::putIni(u"NeatMessage"_qs, QString::fromLatin1(key), QString::fromLatin1(value),
                   u"GALVERO.INI"_qs);
    // Two places, so that a box opening at one fixed point cannot pass both. A 420 by 300 caller
    // at 300, 200 has its centre near 509, 349; at 120, 90 it is near 329, 239.
    for (const QPoint callerAt : {QPoint(300, 200), QPoint(120, 90)}) {
        SCOPED_TRACE(callerAt.x());
        asked = {};
        h.start([this, callerAt]() -> QCoro::Task<> {
            // Lives in the coroutine's frame, so it stays open under the box for as long as the
            // answer is awaited.
            win::Window caller;
            caller.setObjectName(u"Chamador"_qs);
            caller.setFixedSize(420, 300);
            caller.move(callerAt);
            caller.open();
            asked.answer = co_await win::message(win::Message(u"Tem certeza do que foi digitado"_qs,
                                                              u"Questão"_qs, win::Icon::Question,
                                                              u"6"_qs, win::Button::Yes));
            // After the answer the window is closed and the close awaited, so that it is finished
            // before the coroutine ends and destroys the window.
            caller.close();
            co_await caller.closed();
        });
        QWidget *box = h.find(u"NeatMessage"_qs);
        auto *caller = h.find(u"Chamador"_qs);
        ASSERT_TRUE(box && caller);
        // manhattanLength() adds the horizontal and vertical distances. Two pixels allow for the
        // halves lost when a size is odd.
        EXPECT_LE((box->geometry().center() - caller->geometry().center()).manhattanLength(), 2)
            << box->geometry().x() << "," << box->geometry().y();
        // geometry() leaves out the frame, so its margins are added: the title bar and borders
        // have to be on the screen as well.
        const QRect outer = box->geometry().marginsAdded(win::DesktopPlacement::frameMargins(*box));
        EXPECT_TRUE(box->screen()->availableGeometry().contains(outer));
        ASSERT_TRUE(h.click(button(box, win::Button::Yes)));
        ASSERT_TRUE(answered(win::Button::Yes));
        // The next round looks for a window of the same name and must not find this one.
        ASSERT_TRUE(h.waitFor([&] { return !h.find(u"Chamador"_qs, 0); }));
    }
}

// Every character of the message shows: the text control is as large as its font draws
// the text, the window stays on the screen, the buttons sit below the text.
// A message with a list: every line is in it however many there are, the window stays on
// the screen and the list scrolls; the buttons stay below it and answer as ever.
// "Sem Previsão." under "NOTA...": the box is as wide as its title needs, buttons in the
// middle.
TEST_F(NeatMessageTest, AShortTextUnderALongerTitleShowsTheTitleWhole)
{
    // The same short text under a short and a long title, so the extra width can come only from
    // the title.
    for (const char *title : {"NOTA...", "Nada a Imprimir: Relatório de Produtos"}) {
        SCOPED_TRACE(title);
        asked = {};
        QWidget *window = askAndFind(
            win::Message(u"Sem Previsão."_qs, QString::fromUtf8(title), win::Icon::Information));
        ASSERT_NE(window, nullptr);
        EXPECT_GE(window->width(), win::titleWidth(*window, QString::fromUtf8(title)));
        QPushButton *ok = button(window, 1);
        ASSERT_NE(ok, nullptr);
        // The button's centre is compared with half the window's width, with 4 pixels allowed for
        // rounding and margins.
        EXPECT_LE(std::abs(ok->geometry().center().x() - window->width() / 2), 4);
        EXPECT_TRUE(window->findChild<QLabel *>(u"?LOC:Mensaje"_qs)->isVisible());
        // Both rounds save under one name, so the picture that remains is that of the longer
        // title.
        if (const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !shots.isEmpty())
            window->grab().save(QDir(shots).filePath(u"NotaSemPrevisao.png"_qs));
        ASSERT_TRUE(h.click(ok));
        EXPECT_TRUE(answered(1));
        ASSERT_TRUE(h.waitFor([&] { return !h.find(u"NeatMessage"_qs, 0); }));
    }
}

// Text and list are separate parts of a message: the text stays on the label and the lines go to a
// list that gives way in height, so that the buttons remain within reach.
TEST_F(NeatMessageTest, AListOfManyLongLinesScrollsInsideTheScreen)
{
    win::Message message(u"Itens importados com data anterior à abertura do estoque:"_qs,
                         u"Importa NF-e"_qs, win::Icon::Information);
    for (int i = 1; i <= 21; ++i)
        message.list << u"nota-%1.xml - Item %1 (produto P%1): Este produto tem abertura de "
                        "estoque em 20/03/2026 neste Trevolandime: este lançamento não altera "
                        "o estoque atual."_qs.arg(i);
    QWidget *window = askAndFind(message);
    ASSERT_NE(window, nullptr);
    auto *list = window->findChild<QListWidget *>(u"?List"_qs);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 21);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->text(), message.list[i]);
    // A maximum above zero means that the rows need more height than the list has, so it scrolls
    // instead of stretching the window.
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0) << "the list does not scroll";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // frameGeometry() takes in the title bar and borders, which must fit on the screen too.
    EXPECT_LE(window->frameGeometry().height(), screen.height());
    EXPECT_LE(window->frameGeometry().width(), screen.width());
    QPushButton *ok = button(window, 1);
    ASSERT_NE(ok, nullptr);
    EXPECT_GE(ok->geometry().top(), list->geometry().bottom());
    EXPECT_EQ(window->findChild<QLabel *>(u"?LOC:Mensaje"_qs)->text(), message.text);
    if (const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !shots.isEmpty())
        window->grab().save(QDir(shots).filePath(u"MensagemComLista.png"_qs));
    ASSERT_TRUE(h.click(ok));
    EXPECT_TRUE(answered(1));
}

// Return with the list's row highlighted presses Ok and leaves the highlight, with the
// forms' Enter-as-Tab option off and on.
TEST_F(NeatMessageTest, ReturnOnTheListPressesOk)
{
    // With the option on, Return could be taken for Tab and move the focus, so both settings must
    // give the same result.
    for (const int enterTab : {0, 1}) {
        SCOPED_TRACE(enterTab);
        shell::ShellGlobals::enterTab = enterTab;
        asked = {};
        win::Message message(u"Itens importados com data anterior à abertura do estoque:"_qs,
                             u"Importa NF-e"_qs, win::Icon::Information);
        for (int i = 1; i <= 21; ++i)
            message.list << u"Item %1 (produto P%1)"_qs.arg(i);
        QWidget *window = askAndFind(message);
        ASSERT_NE(window, nullptr);
        auto *list = window->findChild<QListWidget *>(u"?List"_qs);
        ASSERT_NE(list, nullptr);
        // Row 2 counts from zero, hence the third. The rectangle is in the viewport's coordinates,
        // which is why the click goes to the viewport and not to the list.
        const QRect third = list->visualItemRect(list->item(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
        // Return has to reach the list, so the focus and the highlight must both be there before
        // the key is sent.
        ASSERT_TRUE(h.waitFor([&] { return list->hasFocus() && list->currentRow() == 2; }));
        QTest::keyClick(list, Qt::Key_Return);
        // Checked before the wait for the answer, as the list goes away with its window.
        EXPECT_EQ(list->currentRow(), 2);
        EXPECT_TRUE(answered(1));
        ASSERT_TRUE(h.waitFor([&] { return !h.find(u"NeatMessage"_qs, 0); }));
    }
    shell::ShellGlobals::enterTab = 0;
}

// Measures each text with the label's own font and compares that with the space the label was
// given, so a cut character fails without a look at the screen.
TEST_F(NeatMessageTest, OneLineTextsFitWhollyAtTheDefaultFont)
{
    QStringList words;
    // Adds numbered words until the joined text reaches 300 characters, then cuts it to exactly
    // 300, so the last word may be incomplete.
    for (int i = 0; words.join(u' ').size() < 300; ++i)
        words << u"Estoque%1"_qs.arg(i);
    const QString longLine = words.join(u' ').left(300);
    // Besides ordinary sentences there are two hard cases: a file name that is one long word with
    // no blank to wrap at, and the line of 300 characters.
    const struct
    {
        QString text;
        win::Icon icon;
        const char *buttons;
    } cases[] = {
        {u"Tem certeza do que foi digitado"_qs, win::Icon::Question, "&Sim|&Não"},
        {u"Deseja uma PREVISÃO deste Relatório ?"_qs, win::Icon::Question, "6"},
        {u"A nova senha e a senha redigitada não são iguais."_qs, win::Icon::Warning, "1"},
        {u"O arquivo NFe-35240112345678000190550010000123451000123456.xml não é uma NF-e. "
         "Nada foi importado."_qs,
         win::Icon::Error, "1"},
        {u"Não existem mais registros para o critério informado!"_qs, win::Icon::None, "1"},
        {u"Você não tem permissão para cancelar esta saída."_qs, win::Icon::Warning, "1"},
        {u"Produto não encontrado neste Trevolandime."_qs, win::Icon::None, "1"},
        {u"Sem Ajuda para este Tópico"_qs, win::Icon::None, "1"},
        {longLine, win::Icon::Question, "&Sim|&Não|&Cancela"},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // With the Windows names mapped, and as on a desktop without the metric twins, where
    // they fall back to a wider family.
    for (const bool mapped : {true, false}) {
        // The mapped round has to be first: the substitutions removed here are not put back until
        // the end of the test.
        if (!mapped)
            for (const auto &family : rt::windowsFontFamilies())
                QFont::removeSubstitutions(family.first);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.text.toStdString() + (mapped ? " (mapped)" : " (fallback)"));
            asked = {};
            QWidget *window =
                askAndFind(win::Message(c.text, {}, c.icon, QString::fromLatin1(c.buttons)));
            ASSERT_NE(window, nullptr);
            auto *label = window->findChild<QLabel *>(u"?LOC:Mensaje"_qs);
            ASSERT_NE(label, nullptr);
            // The label's own wrapping decides the flags, so the text is measured as it is drawn.
            const int flags = Qt::TextExpandTabs | (label->wordWrap() ? Qt::TextWordWrap : 0);
            // Lays the text out in the label's real width with practically no limit on height. A
            // wrapped text too long for its label shows up as excess height, an unwrapped one as
            // excess width, so both are compared.
            const QRect needed = QFontMetrics(label->font())
                                     .boundingRect(QRect(0, 0, label->width(), QWIDGETSIZE_MAX),
                                                   flags, label->text());
            EXPECT_LE(needed.width(), label->width());
            EXPECT_LE(needed.height(), label->height());
            EXPECT_EQ(label->text(), c.text);
            EXPECT_LE(window->width(), screen.width());
            EXPECT_LE(label->geometry().right(), window->width());
            for (QPushButton *b : window->findChildren<QPushButton *>())
                EXPECT_GE(b->y(), label->geometry().bottom());
            // Which button is pressed does not matter, as only the layout is tested.
            ASSERT_TRUE(h.click(window->findChildren<QPushButton *>().first()));
            ASSERT_TRUE(h.waitFor([&] { return asked.answer.has_value(); }));
        }
    }
    // Font substitutions hold for the whole process, so the mapping is installed again for the
    // tests that follow.
    style::DesktopSetup::installFontFamilies();
}

// Run by the test below as a second process of this program.
TEST(NeatMessageWorker, RecordsOneTextManyTimes)
{
    // The variable is set only by the parent test. In an ordinary run it is absent and this test
    // skips itself.
    const QString folder = qEnvironmentVariable("TREV_NEATMESSAGE_WORKER_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the worker of the two-process test";
    // A new process does not inherit the table names set in the parent's memory, so they are set
    // again from the folder passed in.
    data::Messages.setName(data::MessageLog::nameIn(folder, u"Messages"_qs));
    data::MesControls.setName(data::MessageLog::nameIn(folder, u"MesContr"_qs));
    rt::Context context;
    rt::ContextScope scope(context);
    // Opened, not created: the parent makes both tables before it starts the workers.
    ASSERT_TRUE(data::Messages.open());
    ASSERT_TRUE(data::MesControls.open());
    // Each of the 40 records has up to 20 attempts. One that never succeeds fails the worker, and
    // the parent sees that in the exit code.
    for (int i = 0; i < 40; ++i) {
        QString error;
        bool ok = false;
        // The other process may hold the folder past the lock time-out.
        for (int attempt = 0; attempt < 20 && !ok; ++attempt)
            ok = shell::NeatMessageRecorder::record(u"Mesmo texto"_qs, 7, error);
        ASSERT_TRUE(ok) << error.toStdString();
    }
}

TEST_F(NeatMessageTest, TwoProcessesOfOneUserRecordingTheSameTextBothSucceed)
{
    {
        rt::Context context;
        rt::ContextScope scope(context);
        ASSERT_TRUE(data::Messages.create());
        ASSERT_TRUE(data::MesControls.create());
    }
    // Held by pointer because a QProcess can be neither copied nor moved into the vector.
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < 2; ++i) {
        auto process = std::make_unique<QProcess>();
        // Starts from the parent's environment, so that the worker keeps its display and library
        // settings and gains one variable.
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TREV_NEATMESSAGE_WORKER_FOLDER"_qs, folder());
        process->setProcessEnvironment(env);
        // Puts error output in with the rest, so that readAll() below shows the whole of a failed
        // worker's report.
        process->setProcessChannelMode(QProcess::MergedChannels);
        // Runs this same program with a filter that picks the worker alone. Both are started
        // before either is waited for, so their records overlap.
        process->start(QCoreApplication::applicationFilePath(),
                       {u"--gtest_filter=NeatMessageWorker.*"_qs});
        workers.push_back(std::move(process));
    }
    for (auto &w : workers) {
        ASSERT_TRUE(w->waitForFinished(testing_patience::limit));
        EXPECT_EQ(w->exitCode(), 0) << w->readAll().toStdString();
    }
    const Stored s = stored();
    EXPECT_EQ(s.texts, QStringList{u"1:Mesmo texto"_qs});
    // Two workers of 40 records make 80 under one message. A lost update would give less and a
    // double insert a second text. The count also proves that both workers ran, since a skipped
    // one exits with 0 too.
    EXPECT_EQ(s.counters, (QList<std::array<int, 3>>{{7, 1, 80}}));
}

} // namespace

namespace {

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb shell_tests --gtest_filter=*Screenshot*
TEST_F(NeatMessageTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    // Three shapes of box: two lines with three buttons, one line with the default button, and a
    // question whose default is the first of two.
    const struct
    {
        const char *file;
        win::Message message;
    } shots[] = {
        {"NeatMessage.png",
         win::Message(u"O produto 000123 ficará com estoque negativo.|Deseja gravar a saída "
                      "assim mesmo?"_qs,
                      u"Confirmação"_qs, win::Icon::Question, u"&Sim|&Não|&Cancela"_qs, 1)},
        {"NeatMessageOneLine.png",
         win::Message(u"A nova senha e a senha redigitada não são iguais."_qs, u"Aviso"_qs,
                      win::Icon::Warning)},
        {"NeatMessageQuestion.png",
         win::Message(u"Tem certeza do que foi digitado"_qs, u"Confirmação"_qs, win::Icon::Question,
                      u"6"_qs, 2)},
    };
    for (const auto &shot : shots) {
        asked = {};
        QWidget *window = askAndFind(shot.message);
        ASSERT_NE(window, nullptr);
        // Leaves time for the box to be laid out and drawn before it is grabbed.
        h.settle(300);
        EXPECT_TRUE(window->grab().save(QDir(dir).filePath(QString::fromLatin1(shot.file))));
        ASSERT_TRUE(h.click(window->findChildren<QPushButton *>().first()));
        ASSERT_TRUE(h.waitFor([&] { return asked.answer.has_value(); }));
    }

    // The toolkit's own dialogs in Portuguese, as the program loads them at start.
    ASSERT_TRUE(style::DesktopSetup::installTranslations());
    QFileDialog dialog(nullptr, u"Escolha um Arquivo"_qs, dir);
    // Qt's own dialog is asked for because the platform's would neither use the translations just
    // installed nor be captured by grab().
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(700, 450);
    dialog.show();
    h.settle(300);
    EXPECT_TRUE(dialog.grab().save(QDir(dir).filePath(u"FileDialog.png"_qs)));
}

} // namespace
