/*
 * Runs the update check against a real FTP server, or against ports that refuse or stay mute, and
 * looks at what the user gets to see. configure() hands the server's address and login to the
 * check through TREVOLANDIME.INI, and publish() puts the version file into the served folder. A
 * version that can be read ends in a message, a failed exchange ends in silence, and a server that
 * was never set is named in a message. `ended` is set once the check's coroutine returns, and a
 * test that runs several checks has to reset it before each.
 */
#include "Patience.h"
#include "ShellFixture.h"

#include "shell/NeatMessage.h"
#include "shell/NeatMessageOptions.h"
#include "shell/ShellGlobals.h"
#include "shell/VerificaAtualizacoes.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using shell::NeatMessageOptions;
using shell::ShellGlobals;

// A real FTP server on 127.0.0.1 on a port of its own, serving a folder of the test;
// it stops by itself after a minute should the test never stop it.
const char *const updateServerScript = R"(
import sys, time
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
authorizer = DummyAuthorizer()
authorizer.add_user('vkt', 'chave123', sys.argv[1], perm='elr')
FTPHandler.authorizer = authorizer
server = FTPServer(('127.0.0.1', 0), FTPHandler)
print(server.address[1], flush=True)
end = time.time() + 60
while time.time() < end:
    server.serve_forever(timeout=0.2, blocking=False, handle_exit=False)
server.close_all()
)";

// Picks what configure() prepares. WrongPassword starts the same server as Running and differs
// only in the password written to the INI; NoHost leaves the server's value empty.
enum class UpdateServer
{
    Running,
    WrongPassword,
    ClosedPort,
    NoHost,
};

// A row of either outcome table. The background counts only where a message is expected, so the
// silent rows leave it as an invalid colour.
struct UpdateCase
{
    const char *name;
    UpdateServer server;
    const char *versions; // nullptr: no file on the server
    const char *expected; // nullptr: silence
    QColor background;
};

// A socket listening on 127.0.0.1 that never accepts: a connection waits for a
// greeting that does not come. Closing it resets the waiting connections.
class SilentPort
{
public:
    // With `listening` false the port is taken but refuses connections. When a socket call fails,
    // port() stays 0, which a caller can test for.
    SilentPort(bool listening)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves its port at 0, which lets the system choose a free one;
        // getsockname then reads back the number chosen.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), size) != 0 ||
            (listening && ::listen(m_fd, 4) != 0) ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentPort() { close(); }
    int port() const { return m_port; }
    // Setting the descriptor to -1 makes a second call do nothing, so a test may close early and
    // leave the destructor to run later.
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

class VerificaAtualizacoesTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        shell::NeatMessage::install();
        ShellGlobals::versionString = u"005.0002.11"_qs;
        // Made up front, so that the server has a root to serve and publish() a folder to write
        // into.
        QDir(folder()).mkpath(u"servidor/public_html/VKT"_qs);
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        if (m_server.state() != QProcess::NotRunning) {
            // Killed and then waited for, so that the process is gone before the QProcess member
            // is destroyed.
            m_server.kill();
            m_server.waitForFinished(testing_patience::limit);
        }
        NeatMessageOptions::clear();
        ShellGlobals::versionString.clear();
    }

    // The server's port, 0 when it did not start.
    int startServer()
    {
        // Debian's interpreter, which has the package, before any other on the path.
        const QString python =
            QFile::exists(u"/usr/bin/python3"_qs) ? u"/usr/bin/python3"_qs : u"python3"_qs;
        // The script is passed as text with -c, so the served folder arrives as its sys.argv[1].
        m_server.start(python,
                       {u"-c"_qs, QString::fromLatin1(updateServerScript), pathOf(u"servidor"_qs)});
        // The script prints its port only after the server object is made, and flushes at once.
        // The first output therefore means that the port can be connected to.
        if (!m_server.waitForStarted(testing_patience::limit) ||
            !m_server.waitForReadyRead(testing_patience::limit))
            return 0;
        return m_server.readLine().trimmed().toInt();
    }
    // Bound but never listening: a connection is refused at once.
    static int closedPort()
    {
        SilentPort probe(false);
        return probe.port();
    }
    // Server first, INI second, because the port is known only once the server runs and differs
    // from start to start. A failed ASSERT leaves this helper before the INI is written, but does
    // not by itself end the calling test.
    void configure(UpdateServer server)
    {
        QString host;
        if (server == UpdateServer::ClosedPort)
            host = u"127.0.0.1:%1"_qs.arg(closedPort());
        else if (server != UpdateServer::NoHost) {
            const int port = startServer();
            ASSERT_NE(port, 0) << "the FTP server did not start";
            host = u"127.0.0.1:%1"_qs.arg(port);
        }
        const QString password =
            server == UpdateServer::WrongPassword ? u"outra"_qs : u"chave123"_qs;
        writeFile(u"TREVOLANDIME.INI"_qs,
                  (u"[Atualizacao]\r\nServidor="_qs + host + u"\r\nUsuario=vkt\r\nSenha="_qs +
                   password + u"\r\nSite=www.exemplo.com.br\r\n"_qs)
                      .toLatin1());
    }
    // A null text writes nothing and removes nothing: a file from an earlier row stays unless the
    // caller deletes it.
    void publish(const char *versions)
    {
        if (versions)
            writeFile(u"servidor/public_html/VKT/VERSOES.INI"_qs, QByteArray(versions));
    }
    void start()
    {
        h.start([this]() -> QCoro::Task<> {
            co_await shell::runVerificaAtualizacoes();
            ended = true;
        });
    }
    // The dash in the pattern keeps VERSOES.INI, which is meant to stay, out of the list.
    QStringList leftovers() const
    {
        return QDir(folder()).entryList({u"VERSOES-*"_qs}, QDir::Files);
    }

    QProcess m_server;
    bool ended = false;
};

TEST_F(VerificaAtualizacoesTest, TheOutcomeFollowsThePublishedVersion)
{
    const QColor white(255, 255, 255);
    const QColor paleGreen(0x98, 0xFB, 0x98);
    // In the first row "  005.0002.11  " equals the running version once its blanks are cut off.
    // In the second, section 25 comes first with ver=1, so the message shows 005.0003.01 only if
    // section 26 is the one read.
    const UpdateCase cases[] = {
        {"equal apart from blanks", UpdateServer::Running, "[26]\r\nver=  005.0002.11  \r\n",
         "Sua versão já é a mais recente.", paleGreen},
        {"newer", UpdateServer::Running, "[25]\r\nver=1\r\n[26]\r\nver=005.0003.01\r\n",
         "Sua versão atual é: 005.0002.11\nNova versão.......: 005.0003.01\n\nSaia do programa "
         "e entre no site \"www.exemplo.com.br\" e faça a atualização usando o link "
         "\"atualizações\".",
         white},
    };
    for (const UpdateCase &c : cases) {
        SCOPED_TRACE(c.name);
        publish(c.versions);
        // One server does for both rows: only the published file changes, so the port in the INI
        // stays valid.
        if (m_server.state() == QProcess::NotRunning)
            configure(c.server);
        ended = false;
        start();
        QWidget *window = h.find(u"NeatMessage"_qs);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(h.findIn<QWidget>(nullptr, u"P55$WINDOW"_qs), nullptr); // closed first
        auto *text = window->findChild<QLabel *>(u"?LOC:Mensaje"_qs);
        EXPECT_EQ(text->text(), QString::fromUtf8(c.expected));
        EXPECT_TRUE(text->alignment() & Qt::AlignHCenter);
        EXPECT_EQ(text->font().weight(), QFont::Bold);
        EXPECT_EQ(window->palette().color(QPalette::Window), c.background);
        EXPECT_EQ(window->windowTitle(), u"Aviso"_qs);
        ASSERT_TRUE(h.click(window->findChild<QPushButton *>(u"?Button1"_qs)));
        ASSERT_TRUE(h.waitFor([&] { return ended; }));
        // The message's options are shared state. Were the pale green of the first row left
        // behind, it would colour the next message too.
        EXPECT_EQ(NeatMessageOptions::useColor(), 0);
        EXPECT_EQ(NeatMessageOptions::color(), 0);

        // The downloaded file stays in the working folder, and nothing else.
        QFile kept(pathOf(u"VERSOES.INI"_qs));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // Compared byte for byte, line ends and blanks included: the file is kept as it was
        // served.
        EXPECT_EQ(kept.readAll(), QByteArray(c.versions));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    }
}

TEST_F(VerificaAtualizacoesTest, EveryFailureEndsSilently)
{
    // Each row would give a message if its failure went unnoticed. Section 25 holds the running
    // version, so reading the wrong section would report an up-to-date program, and ver=9 behind
    // the refused login or closed port would count as another version.
    const UpdateCase cases[] = {
        {"no entry", UpdateServer::Running, "[25]\r\nver=005.0002.11\r\n", nullptr, {}},
        {"empty entry", UpdateServer::Running, "[26]\r\nver=   \r\n", nullptr, {}},
        {"no file on the server", UpdateServer::Running, nullptr, nullptr, {}},
        {"refused login", UpdateServer::WrongPassword, "[26]\r\nver=9\r\n", nullptr, {}},
        {"closed port", UpdateServer::ClosedPort, "[26]\r\nver=9\r\n", nullptr, {}},
    };
    for (const UpdateCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The row without a file needs this: publish() does nothing for null, and the file of the
        // row before would be served.
        QFile::remove(pathOf(u"servidor/public_html/VKT/VERSOES.INI"_qs));
        publish(c.versions);
        // A QProcess that is running cannot be started again, so the old server has to be gone
        // before configure() starts the next.
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished(testing_patience::limit);
        }
        configure(c.server);
        ended = false;
        start();
        ASSERT_TRUE(h.waitFor([&] { return ended; }));
        // The check has ended by now; this extra wait is for a message that comes late.
        EXPECT_EQ(h.find(u"NeatMessage"_qs, 200), nullptr);
        EXPECT_EQ(h.find(u"P55$WINDOW"_qs, 0), nullptr);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
        EXPECT_EQ(NeatMessageOptions::useColor(), 0);
    }
}

// Without a server the menu item is not dead: it says which setting is missing.
TEST_F(VerificaAtualizacoesTest, AServerNeverSetIsNamed)
{
    // The INI is written with its other settings in place, so only the empty server value can
    // cause the message.
    configure(UpdateServer::NoHost);
    start();
    QWidget *window = h.find(u"NeatMessage"_qs);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), u"Aviso"_qs);
    const QString text = window->findChild<QLabel *>(u"?LOC:Mensaje"_qs)->text();
    EXPECT_TRUE(text.contains(u"\"Servidor\" da seção [Atualizacao]"_qs)) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"TREVOLANDIME.INI"_qs));
    ASSERT_TRUE(h.click(window->findChild<QPushButton *>(u"?Button1"_qs)));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_EQ(h.find(u"P55$WINDOW"_qs, 0), nullptr);
}

TEST_F(VerificaAtualizacoesTest, TheWaitWindowShowsWhileTheServerIsAsked)
{
    configure(UpdateServer::Running);
    publish("[26]\r\nver=005.0002.11\r\n");
    // A stopped server holds the connection: the window waits, the others go on.
    m_server.kill();
    m_server.waitForFinished(testing_patience::limit);
    // The system completes a connection to a listening socket without accept(), so the check gets
    // through and then waits for a greeting.
    SilentPort silent(true);
    ASSERT_NE(silent.port(), 0);
    // Replaces the INI that configure() wrote, so that the check goes to the mute port instead of
    // the stopped server.
    writeFile(u"TREVOLANDIME.INI"_qs,
              u"[Atualizacao]\r\nServidor=127.0.0.1:%1\r\n"_qs.arg(silent.port()).toLatin1());
    start();
    QWidget *wait = h.find(u"P55$WINDOW"_qs);
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(h.find<QLabel>(u"?PROMPT1"_qs)->text().indexOf(u"Verificando atualizações"_qs), -1);
    // Lets events run for a while, to show that the check goes on waiting and does not give up at
    // once.
    h.settle(300);
    EXPECT_FALSE(ended);
    silent.close(); // the server goes away: silence
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_EQ(h.find(u"NeatMessage"_qs, 200), nullptr);
}

} // namespace
