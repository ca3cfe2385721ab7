/*
 * Checks how a command line in the [Comandos] section is split into a program and its arguments.
 * Each case writes the INI file, puts a runner in place that notes what would be started, and runs
 * the Agenda command; run() has to tell whether anything was started.
 */
#include "ShellFixture.h"

#include "shell/frame/FrameCommands.h"

namespace {

using shell::FrameCommands;

struct FrameCommandCase
{
    const char *setting;  // the INI text
    QStringList expected; // program and arguments, empty: nothing starts
};

class FrameCommandsTest : public ShellFixture
{
protected:
    void TearDown() override
    {
        // The runner is shared by the whole program and refers to locals of the test, so it is
        // taken out here.
        FrameCommands::setRunner(nullptr);
        ShellFixture::TearDown();
    }
};

TEST_F(FrameCommandsTest, CommandsStartAsProgramAndArgumentsNeverThroughAShell)
{
    const FrameCommandCase cases[] = {
        {"", {}},
        {"[Comandos]\n", {}},
        {"[Comandos]\nAgenda=   \n", {}},
        {"[Comandos]\nAgenda=agenda.exe\n", {u"agenda.exe"_qs}},
        {"[Comandos]\nAgenda=\"C:\\Meus Programas\\agenda.exe\" /x\n",
         {u"C:\\Meus Programas\\agenda.exe"_qs, u"/x"_qs}},
        // Shell syntax is passed on as text, not acted on.
        {"[Comandos]\nAgenda=agenda.exe & del *.*\n",
         {u"agenda.exe"_qs, u"&"_qs, u"del"_qs, u"*.*"_qs}},
    };
    for (const FrameCommandCase &c : cases) {
        SCOPED_TRACE(c.setting);
        writeFile(u"TREVOLANDIME.INI"_qs, c.setting);
        // Starts empty for each case, so a command that starts nothing compares equal to the empty
        // list.
        QStringList started;
        FrameCommands::setRunner([&](const QString &program, const QStringList &args) {
            started = QStringList{program} + args;
            return true;
        });
        EXPECT_EQ(FrameCommands::run(FrameCommands::agenda), !c.expected.isEmpty());
        EXPECT_EQ(started, c.expected);
    }
}

} // namespace
