#include "Patience.h"
#include "RebuildFixture.h"

#include "stock/AverageConversion.h"
#include "stock/BalanceRebuild.h"
#include "stock/DaySumsConversion.h"
#include "stock/ReconstituiSaldos.h"

#include "data/FileUse.h"
#include "data/files/ABERTURA.h"
#include "data/files/CONVLOG.h"
#include "data/files/CONVPROG.h"
#include "data/files/EPI.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Context.h"
#include "platform/rt/Ini.h"
#include "platform/win/MessageBox.h"
#include "shell/ProgramStartup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace data;

namespace {

const QString workerProgram = QStringLiteral("TREV_CONVERSION_WORKER_PROGRAM");
const QString workerDump = QStringLiteral("TREV_CONVERSION_WORKER_DUMP");

// The data folder as the conversions leave it: positions, products, openings and the log
// (but its date and time), one line each.
QStringList dumpData()
{
    QStringList out;
    const auto each = [&out](files::DataFile &file, const std::function<QString()> &line) {
        FileUse::take(file);
        file.setRecordOrder();
        while (file.next())
            out << line();
        FileUse::release(file);
    };
    each(POSESTOK, [] {
        const auto &p = POSESTOK.rec();
        return QStringLiteral("P %1/%2/%3 %4 %5 %6 %7 %8 %9 %10 %11")
            .arg(p.CODIGOFILIAL)
            .arg(p.CODIGOPRODUTO.clipped())
            .arg(p.ULTIMAATUALIZACAO)
            .arg(p.SALDO.value().toString(), p.PRECOCUSTOMEDIO.value().toString(),
                 p.PRECOCUSTO.value().toString(), p.ENTRADAS.value().toString(),
                 p.SAIDAS.value().toString(), p.SAIDASMEDIO.value().toString(),
                 p.VALORENTRADAS.value().toString(), p.VALORSAIDAS.value().toString());
    });
    each(PRODUTO, [] {
        const auto &p = PRODUTO.rec();
        return QStringLiteral("S %1/%2 %3 %4")
            .arg(p.CODIGOFILIAL)
            .arg(p.CODIGOPRODUTO.clipped(), p.ESTOQUEATUAL.value().toString(),
                 p.PRECOCUSTOMEDIO.value().toString());
    });
    each(ABERTURA, [] {
        const auto &a = ABERTURA.rec();
        return QStringLiteral("A %1/%2/%3 %4 %5 %6")
            .arg(a.CODIGOFILIAL)
            .arg(a.CODIGOPRODUTO.clipped())
            .arg(a.DATA)
            .arg(a.QUANTIDADE.value().toString(), a.PRECOCUSTO.value().toString(),
                 a.PRECOCUSTOMEDIO.value().toString());
    });
    each(CONVLOG, [] {
        const auto &l = CONVLOG.rec();
        return QStringLiteral("L %1: %2 (%3)")
            .arg(l.NOME.clipped())
            .arg(qint64(l.REGISTROS))
            .arg(l.RESUMO.clipped());
    });
    out.sort();
    return out;
}

} // namespace

// The worker: this same program started as the program starts, on a program folder whose
// TREVOLANDIME.INI names the data folder. Its slices are short and far apart so that the
// test can kill it between and inside them. Every message box is answered and noted; the
// frame's place takes the dump.
TEST(ConversionWorker, StartsTheProgramAndDumpsItsData)
{
    const QString program = qEnvironmentVariable(qPrintable(workerProgram));
    if (program.isEmpty())
        GTEST_SKIP() << "runs only as the started program of the conversion kill test";
    rt::IniLocations::setUserFolder(program);
    stock::rebuildSliceMillis = 0;
    stock::rebuildTickInterval = 20;
    stock::registerProcedures();
    QStringList messages;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&messages] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<win::MessageBox *>(w);
            if (!box || !box->isVisible() || box->isClosed())
                continue;
            messages << QStringLiteral("M ") + box->message().text;
            box->press(box->message().defaultAnswer());
        }
        // A start that waits for a run nobody runs any more.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *label = w->findChild<QLabel *>(QStringLiteral("?Aguarde")))
                if (label->isVisible() && !messages.contains(QStringLiteral("W ") + label->text()))
                    messages << QStringLiteral("W ") + label->text();
    });
    answering.start(10);
    QStringList dump;
    shell::StartupParts parts;
    parts.programFolder = program;
    parts.main = [&dump]() -> QCoro::Task<> {
        dump = dumpData();
        co_return;
    };
    parts.selectPath = []() -> QCoro::Task<> {
        ADD_FAILURE() << "the INI's folder was not taken";
        co_return;
    };
    parts.shiftHeld = [] { return false; };
    QCoro::waitFor(shell::ProgramStartup(parts));
    QFile out(qEnvironmentVariable(qPrintable(workerDump)));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write((dump + messages).join(u'\n').toUtf8());
}

namespace {

// A folder of the earlier rules in two rooms: positions without their day sums, deliveries
// that went at the average of nothing, products whose average is not their positions'.
class ConversionKillTest : public RebuildFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        room(1, "CENTRAL");
        room(2, "FILIAL NORTE");
        for (const quint32 fil : {1u, 2u}) {
            std::vector<QByteArray> codes;
            const int count = fil == 1 ? 30 : 12;
            for (int i = 1; i <= count; ++i) {
                const QString code = QStringLiteral("C%1").arg(i, 2, 10, QChar(u'0'));
                codes.push_back(code.toLatin1());
                addProduct(fil, code, i % 5 == 0 ? 12 : 1, "11", "9.99", "4.00");
                addPosition(fil, code, day3, "12", "4.00", "4.00");
                addPosition(fil, code, day5, i % 3 == 0 ? "10" : "12", "4.00", "4.00");
                addPosition(fil, code, day7, i % 3 == 0 ? "9" : "11", "4.00", "4.00");
                if (i % 3 == 0)
                    deliverProduct(fil, code, day5, 2);
            }
            std::vector<RebuildItem> bought, sold;
            for (const QByteArray &c : codes) {
                bought.push_back({c.constData(), "12", false, c.endsWith('7') ? "4.1234" : "4.00"});
                sold.push_back({c.constData(), "1", false, "4.00"});
            }
            purchase(fil, fil * 10, day3, bought);
            exitOf(fil, 10, fil * 10, day7, sold);
        }
        program = pathOf(QStringLiteral("programa"));
        ASSERT_TRUE(QDir().mkpath(program));
    }

    // The program started on `dataFolder`; killed once `killWhen` holds (checked as it
    // runs), else run to its end. True when it was killed; `dump` what it left.
    bool start(const QString &dataFolder, QStringList &dump,
               const std::function<bool(const QString &)> &killWhen = {})
    {
        rt::putIni(QStringLiteral("Preserved"), QStringLiteral("GLO:DefaultPath"), dataFolder,
                   QDir(program).filePath(QStringLiteral("TREVOLANDIME.INI")));
        rt::putIni(QStringLiteral("Preserved"), QStringLiteral("GLO:SetDefaultPath"),
                   QStringLiteral("1"), QDir(program).filePath(QStringLiteral("TREVOLANDIME.INI")));
        // The runtime's own boxes, which the worker answers.
        rt::putIni(QStringLiteral("0"), QStringLiteral("MessageHook"), QStringLiteral("0"),
                   QDir(program).filePath(QStringLiteral("preferences.ini")));
        const QString dumpFile = QDir(program).filePath(QStringLiteral("dump.txt"));
        QFile::remove(dumpFile);
        QProcess process;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(workerProgram, program);
        env.insert(workerDump, dumpFile);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=ConversionWorker.*")});
        EXPECT_TRUE(process.waitForStarted());
        bool killed = false;
        if (killWhen) {
            const bool reached = QTest::qWaitFor(
                [&] { return process.state() == QProcess::NotRunning || killWhen(dataFolder); },
                testing_patience::limit);
            if (reached && process.state() != QProcess::NotRunning) {
                process.kill(); // SIGKILL: nothing of it runs on
                killed = true;
            }
        }
        if (process.state() != QProcess::NotRunning)
            EXPECT_TRUE(process.waitForFinished(testing_patience::limit));
        if (!killed)
            EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
        QFile file(dumpFile);
        dump = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n')
                                              : QStringList();
        return killed;
    }

    // The first count of the conversion's running record in `dataFolder` has reached `at`.
    static std::function<bool(const QString &)> countReached(const QString &conversion, int at)
    {
        return [conversion, at](const QString &dataFolder) {
            rt::Context reader;
            rt::ContextScope scope(reader);
            CONVPROG.setContextName(QDir(dataFolder).filePath(CONVPROG.label()));
            bool reached = false;
            if (CONVPROG.open()) {
                auto &prog = CONVPROG.rec();
                prog.clear();
                prog.NOME = conversion;
                reached = CONVPROG.get(prog.CHAVE_01) &&
                          prog.CONTAGENS.clipped().section(u' ', 0, 0).toLongLong() >= at;
                CONVPROG.close();
            }
            CONVPROG.setContextName({});
            return reached;
        };
    }

    QString program;
};

// Killed in either stock conversion, early or late, the program started again at once
// finishes it with no "em andamento" box and without waiting for the dead run, and the
// folder and the log are those of a start that was never killed.
TEST_F(ConversionKillTest, AStartAfterAKillEndsAsAnUninterruptedConversion)
{
    QStringList whole;
    ASSERT_FALSE(start(copyOfFolder(), whole));
    ASSERT_FALSE(whole.filter(QStringLiteral("L ")).isEmpty()) << qPrintable(whole.join(u'\n'));
    EXPECT_TRUE(whole.filter(QRegularExpression(QStringLiteral("^M "))).isEmpty())
        << qPrintable(whole.join(u'\n'));
    const QString daySums = stock::DaySumsConversion::conversionName();
    const QString average = stock::AverageConversion::conversionName();
    const std::pair<QString, int> kills[] = {
        {daySums, 1}, {daySums, 40}, {average, 1}, {average, 20}, {average, 38}};
    for (const auto &[conversion, at] : kills) {
        const QString copy = copyOfFolder();
        QStringList left, after;
        ASSERT_TRUE(start(copy, left, countReached(conversion, at)))
            << qPrintable(conversion) << ' ' << at << " never reached";
        ASSERT_FALSE(start(copy, after));
        EXPECT_EQ(after, whole) << qPrintable(conversion) << ' ' << at;
    }
}

} // namespace
