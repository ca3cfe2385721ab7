#include "NfeFixture.h"
#include "NfeText.h"
#include "OtherStationLock.h"
#include "TinyDisk.h"
#include "WindowHarness.h"

#include "data/MessageLog.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/MesControls.h"
#include "data/files/Messages.h"
#include "data/triggers/FileTriggers.h"
#include "platform/autoentry/AutoEntry.h"
#include "platform/files/BusyText.h"
#include "platform/files/CreateRoots.h"
#include "platform/rt/Ini.h"
#include "platform/win/Message.h"
#include "platform/win/Termination.h"
#include "platform/win/Window.h"
#include "purchases/ImportaNFe.h"
#include "shell/NeatMessage.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The program's message window over the import, its log where the data-path manager
// puts it, and STOP and HALT recorded instead of ending anything.
class ImportaNFeBusyDataTest : public NfeFixture
{
protected:
    void SetUp() override
    {
        NfeFixture::SetUp();
        rt::IniLocations::setUserFolder(folder());
        rt::IniLocations::setWorkingFolder(folder());
        autoentry::AutoEntry::initialise(pathOf(QStringLiteral("AutoEntry.dat")));
        useLogIn(folder());
        shell::NeatMessage::install();
        win::setStopHook([this](bool, QString text) -> QCoro::Task<> {
            stops << text;
            co_return;
        });
        win::setHaltHook([this](int, QString text) -> QCoro::Task<> {
            halts << text;
            co_return;
        });
    }
    void TearDown() override
    {
        h.closeAll();
        win::setMessageHook(nullptr);
        win::setStopHook(nullptr);
        win::setHaltHook(nullptr);
        NfeFixture::TearDown();
    }

    static void useLogIn(const QString &dataFolder)
    {
        data::Messages.setName(data::MessageLog::nameIn(dataFolder, QStringLiteral("Messages")));
        data::MesControls.setName(data::MessageLog::nameIn(dataFolder, QStringLiteral("MesContr")));
    }

    void fill(const QString &path)
    {
        auto *code = h.find<QLineEdit>(QStringLiteral("?Numero1"));
        ASSERT_TRUE(code);
        code->clear();
        ASSERT_TRUE(h.type(code, QStringLiteral("1")));
        auto *file = h.find<QLineEdit>(QStringLiteral("?LOC:Arquivo_XML_Lote"));
        ASSERT_TRUE(file);
        file->clear();
        ASSERT_TRUE(h.type(file, path));
    }

    // The message window's text, once one is up; answered with its first button.
    QString answerMessage()
    {
        QWidget *box = h.find(QString::fromLatin1(shell::NeatMessage::procedureName));
        if (!box)
            return QStringLiteral("<no message window>");
        auto *text = box->findChild<QLabel *>(QString::fromLatin1(shell::NeatMessage::textControl));
        const QString shown = text ? text->text() : QString();
        auto *ok = box->findChild<QPushButton *>(QStringLiteral("?Button1"));
        if (!ok || !h.click(ok) ||
            !h.waitFor([] { return WindowHarness::gone(shell::NeatMessage::procedureName); }))
            return QStringLiteral("<not answered> ") + shown;
        return shown;
    }

    // The texts the message log holds, read on a context of its own.
    static QStringList loggedTexts()
    {
        rt::Context context;
        rt::ContextScope scope(context);
        QStringList texts;
        if (!data::Messages.open())
            return texts;
        auto &nmf = data::Messages.rec();
        data::Messages.setRecordOrder();
        while (data::Messages.next())
            texts << nmf.MESSAGE.clipped();
        data::Messages.close();
        return texts;
    }

    bool importWindowOpen() { return h.find(QStringLiteral("?OK"), 0) != nullptr; }

    WindowHarness h;
    QStringList stops, halts;
};

QCoro::Task<> otherWindow()
{
    win::Window window;
    window.setObjectName(QStringLiteral("OutraJanela"));
    window.open();
    co_await window.closed();
}

// Another station holds the data folder for 10 s while the clerk imports, as a commit
// (nobody may read) and as a write (nobody else may write): the message names the busy
// file, the log takes its answer, no STOP or HALT follows, the import window and another
// window stay open, and once the station is done the same file goes in.
TEST_F(ImportaNFeBusyDataTest, AnotherStationsLockShowsTheBusyFileAndClosesNothing)
{
    const struct
    {
        OtherStationLock::Kind kind;
        const char *busyFile;
        quint32 invoice;
    } cases[] = {
        {OtherStationLock::Kind::Committing, "FILIAIS", 31},
        {OtherStationLock::Kind::Writing, "FORNECE", 32},
    };
    h.start(otherWindow);
    ASSERT_TRUE(h.find(QStringLiteral("OutraJanela")));
    qint64 purchases = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.busyFile);
        rt::Context &context = h.start(purchases::runImportaNFe);
        fill(write(QStringLiteral("nota%1.xml").arg(c.invoice),
                   nfeInvoice(c.invoice, QStringLiteral("06929383000163"), 2)));
        const QString busy = files::busyText(QString::fromLatin1(c.busyFile));
        QString shown = busy, logged = busy; // "|" starts a line; the log keeps CR LF
        shown.replace(u'|', u'\n');
        logged.replace(u'|', QStringLiteral("\r\n"));
        {
            OtherStationLock station(folder(), c.kind);
            ASSERT_TRUE(station.held());
            QElapsedTimer held;
            held.start();
            ASSERT_TRUE(h.click(QStringLiteral("?OK")));
            EXPECT_EQ(answerMessage().toStdString(), shown.toStdString());
            // Until the station lets go, 10 s after it took the folder.
            h.waitFor([&] { return held.elapsed() >= 10000; });
            EXPECT_TRUE(importWindowOpen());
            EXPECT_TRUE(h.find(QStringLiteral("OutraJanela"), 0));
            EXPECT_EQ(data::COMPRAS.records(), purchases);
        }
        EXPECT_TRUE(stops.isEmpty()) << stops.join(u'\n').toStdString();
        EXPECT_TRUE(halts.isEmpty()) << halts.join(u'\n').toStdString();
        EXPECT_TRUE(loggedTexts().contains(logged)) << loggedTexts().join(u'\n').toStdString();

        // The same file once more: imported, and the window closes as after any import.
        ASSERT_TRUE(h.click(QStringLiteral("?OK")));
        ASSERT_TRUE(h.ended(context));
        EXPECT_EQ(data::COMPRAS.records(), ++purchases);
    }
    EXPECT_TRUE(h.find(QStringLiteral("OutraJanela"), 0));
}

// A window that cannot open its files while another station commits says which file is
// busy and does not open; the program and its other windows go on, and the same window
// opens once the station is done.
TEST_F(ImportaNFeBusyDataTest, AWindowWhoseFilesAreBusyEndsAloneWithTheBusyFileNamed)
{
    h.start(otherWindow);
    ASSERT_TRUE(h.find(QStringLiteral("OutraJanela")));
    QString shown;
    {
        OtherStationLock station(folder(), OtherStationLock::Kind::Committing);
        ASSERT_TRUE(station.held());
        rt::Context &context = h.start(purchases::runImportaNFe);
        shown = answerMessage();
        ASSERT_TRUE(h.ended(context));
    }
    EXPECT_TRUE(shown.startsWith(QStringLiteral("O arquivo "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral(" está em uso por outra estação.")))
        << shown.toStdString();
    EXPECT_TRUE(halts.isEmpty()) << halts.join(u'\n').toStdString();
    EXPECT_TRUE(h.find(QStringLiteral("OutraJanela"), 0));
    h.start(purchases::runImportaNFe);
    EXPECT_TRUE(importWindowOpen() || h.find(QStringLiteral("?OK")));
}

// The data folder on a full disk: the import's message shows and is answered, its
// record alone is skipped, and no box offers to end the program.
TEST_F(ImportaNFeBusyDataTest, AFullDataDiskShowsTheMessageWithoutStopping)
{
    TinyDisk disk(1024);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    data::removeFileTriggers(); // the audit trail stays out of the full folder
    files::CreateRoot root(disk.path());
    for (files::DataFile *file : purchases::NfeImport::dataFiles()) {
        file->close();
        file->setName(disk.pathOf(file->label()));
        ASSERT_TRUE(file->create()) << file->label().toStdString();
        ASSERT_TRUE(file->open()) << file->label().toStdString();
    }
    auto &fil = data::FILIAIS.rec();
    fil.clear();
    fil.CODIGOFILIAL = 1;
    fil.NOMEFILIAL = QStringLiteral("DEPOSITO CENTRAL");
    ASSERT_TRUE(data::FILIAIS.add());
    useLogIn(disk.path());
    const QString xml = write(QStringLiteral("nota.xml"), nfeText().toUtf8());

    rt::Context &context = h.start(purchases::runImportaNFe);
    fill(xml);
    ASSERT_TRUE(disk.fill());
    ASSERT_TRUE(h.click(QStringLiteral("?OK")));
    QWidget *box = h.find(QString::fromLatin1(shell::NeatMessage::procedureName));
    ASSERT_TRUE(box);
    const QString shown =
        box->findChild<QLabel *>(QString::fromLatin1(shell::NeatMessage::textControl))->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Disco ou pasta temporária cheio")))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Nada foi importado."))) << shown.toStdString();
    ASSERT_TRUE(h.click(box->findChild<QPushButton *>(QStringLiteral("?Button1"))));
    // The log on the same disk cannot take the answer: said once, naming it.
    QString notice;
    QPushButton *noticeOk = nullptr;
    ASSERT_TRUE(h.waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *text =
                    w->findChild<QLabel *>(QString::fromLatin1(shell::NeatMessage::textControl));
                w->isVisible() && text && text->text().startsWith(QStringLiteral("As respostas"))) {
                notice = text->text();
                noticeOk = w->findChild<QPushButton *>(QStringLiteral("?Button1"));
            }
        return noticeOk != nullptr;
    }));
    ASSERT_TRUE(h.click(noticeOk));
    EXPECT_TRUE(notice.startsWith(
        QStringLiteral("As respostas às mensagens não podem ser registradas no arquivo ") +
        QDir::toNativeSeparators(disk.pathOf(QStringLiteral("mensagens.db3")))))
        << notice.toStdString();
    EXPECT_TRUE(h.ended(context)); // a failed write closes the window
    EXPECT_TRUE(stops.isEmpty()) << stops.join(u'\n').toStdString();
    EXPECT_TRUE(halts.isEmpty()) << halts.join(u'\n').toStdString();
    EXPECT_EQ(data::COMPRAS.records(), 0);
    for (files::DataFile *file : purchases::NfeImport::dataFiles())
        file->close();
}

} // namespace
