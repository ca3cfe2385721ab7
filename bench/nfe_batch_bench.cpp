// The NF-e batch import: 100 generated invoices of 40 items each, one file per
// transaction and its XMLCAD entry marked after it, as the program runs: the audit
// trail's triggers add an "IN" entry for each added product and the supplier, and the
// product writes are guarded against a rebuild. Beside it a twin on a connection set up
// as the engine's that does the import's work by hand (NfeImportTwin.h), audit entries
// included, with the entry read by position, the same reader over the file and the entry
// marked under its change counter. Both data folders must end with the same rows, the
// audit entries' time of day aside (NFE_BENCH_DUMP=1 writes both as text into the
// temporary folder).
#include "BenchSupport.h"
#include "NfeImportTwin.h"

#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/XMLCAD.h"
#include "data/triggers/FileTriggers.h"
#include "data/triggers/WriteGuard.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/rt/Context.h"
#include "purchases/NfeBatchImport.h"
#include "purchases/NfeImport.h"
#include "purchases/NfeReader.h"
#include "stock/ProductRebuildGuard.h"
#include "stock/RebuildLock.h"

#include "data/files/FORNECE.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "platform/files/Connection.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const int invoiceCount = bench::sized(100, 5);
const int itemsPerInvoice = bench::sized(40, 4);

QByteArray batchInvoice(int number)
{
    return bench::nfeXml(
        number, itemsPerInvoice,
        [number](int i) { return "C" + QByteArray::number(number * 1000 + i); },
        "PRODUTO DE TESTE");
}

std::vector<files::DataFile *> folderFiles()
{
    auto files = purchases::NfeImport::dataFiles();
    files.push_back(&data::Audit);
    files.push_back(&data::AuditBck);
    files.push_back(&data::XMLCAD);
    return files;
}

struct BatchFolder
{
    QTemporaryDir dir;
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
};

// A fresh data folder with stock room 1 and 100 chosen entries, their files written.
void prepare(BatchFolder &folder)
{
    for (auto *file : folderFiles()) {
        file->setName(folder.path(file->label()));
        file->create();
        file->open();
    }
    data::FILIAIS.rec().clear();
    data::FILIAIS.rec().CODIGOFILIAL = 1;
    data::FILIAIS.add();
    stock::RebuildLock::busy(1, QString()); // its file made, as the first posting makes it
    QDir(folder.dir.path()).mkpath(QStringLiteral("notas"));
    for (int n = 1; n <= invoiceCount; ++n) {
        const QString name = QStringLiteral("nota%1.xml").arg(n);
        QFile file(folder.path(QStringLiteral("notas/") + name));
        file.open(QIODevice::WriteOnly);
        file.write(batchInvoice(n));
        auto &xml = data::XMLCAD.rec();
        xml.clear();
        xml.DESCRICAO = name;
        xml.ENVIADO = 1;
        data::XMLCAD.add();
    }
}

void closeAll()
{
    for (auto *file : folderFiles())
        file->close();
}

// Every row of the files the import writes.
QByteArray contentDigest(const QString &database, const char *dumpAs)
{
    return bench::contentDigest(
        database,
        {"FORNECE", "COMPRAS", "MOVENTRA", "PRODUTO", "POSESTOK", "LASTLANC", "XMLCAD", "Audit"},
        dumpAs, {"Time"});
}

QByteArray engineDigest; // of the engine's last run, for the twin's check

void BM_BatchOf100InvoicesOf40Items(benchmark::State &state)
{
    data::installFileTriggers();
    stock::guardProductsDuringRebuild(); // as the program runs
    const char *failure = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        BatchFolder folder;
        rt::Context context;
        rt::ContextScope scope(context);
        prepare(folder);
        purchases::NfeBatchSettings settings;
        settings.stockRoom = 1;
        settings.folder = folder.path(QStringLiteral("notas"));
        purchases::NfeBatchImport batch(settings);
        state.ResumeTiming();
        auto &xml = data::XMLCAD.rec();
        data::XMLCAD.setRecordOrder();
        std::vector<qint64> positions;
        while (data::XMLCAD.next())
            positions.push_back(data::XMLCAD.pointer());
        for (qint64 position : positions) {
            data::XMLCAD.getPosition(position);
            if (xml.ENVIADO == 1 && xml.MARCA != 1 && !batch.importEntry())
                failure = "a write failed";
        }
        state.PauseTiming();
        if (!failure && batch.imported() != invoiceCount)
            failure = "not every invoice was imported";
        closeAll();
        engineDigest = contentDigest(folder.path(QStringLiteral("trevolandime.db3")), "engine");
        if (failure)
            break;
        state.ResumeTiming();
    }
    data::removeFileTriggers();
    data::setWriteGuard(data::PRODUTO, {});
    if (failure)
        state.SkipWithError(failure);
    else
        bench::reportDigest(state, engineDigest);
}
BENCHMARK(BM_BatchOf100InvoicesOf40Items)->Unit(benchmark::kMillisecond);

struct TwinStatements
{
    files::Connection &c;
    sqlite3_stmt *entry = c.prepare("SELECT * FROM XMLCAD WHERE _position=?1");
    sqlite3_stmt *mark =
        c.prepare("UPDATE XMLCAD SET MARCA=1,NUM_NFE=?1,DATA_EMISSAO=?2,_changes=_changes+1 "
                  "WHERE _position=?3 AND _changes=?4");
    int entryName = bench::column(entry, "DESCRICAO");
    bench::NfeTwinStatements import{c};
    bench::AuditTwin audit{c};
};

// One entry imported as the batch does it; false when a write failed.
bool twinEntry(files::Connection &db, TwinStatements &q, qint64 position, const QString &folder)
{
    sqlite3_bind_int64(q.entry, 1, position);
    if (!bench::found(q.entry))
        return false;
    const QString name = QString::fromUtf8(
        reinterpret_cast<const char *>(sqlite3_column_text(q.entry, q.entryName)));
    const sqlite3_int64 changes = sqlite3_column_int64(q.entry, 1);
    sqlite3_reset(q.entry);
    const QString path = QDir(folder).filePath(name.trimmed());
    if (!QFileInfo(path).isFile())
        return false;
    const purchases::NfeReadResult read = purchases::NfeReader::readFile(path);
    if (read.refusal)
        return false;
    if (!bench::twinImport(db, q.import, read, &q.audit))
        return false;
    sqlite3_bind_int64(q.mark, 1, read.invoices.back().number);
    sqlite3_bind_int(q.mark, 2, read.invoices.back().emissionDate);
    sqlite3_bind_int64(q.mark, 3, position);
    sqlite3_bind_int64(q.mark, 4, changes);
    return bench::done(q.mark) && sqlite3_changes(db.db()) == 1;
}

void BM_TwinSameChecksAndRows(benchmark::State &state)
{
    QByteArray digest;
    for (auto _ : state) {
        state.PauseTiming();
        BatchFolder folder;
        {
            rt::Context context;
            rt::ContextScope scope(context);
            prepare(folder);
            closeAll();
        }
        bool ok = true;
        {
            const auto db =
                files::Connection::open(folder.path(QStringLiteral("trevolandime.db3")), false);
            TwinStatements q{*db};
            state.ResumeTiming();
            std::vector<qint64> positions;
            sqlite3_stmt *entries = db->prepare("SELECT _position FROM XMLCAD ORDER BY _position");
            while (sqlite3_step(entries) == SQLITE_ROW)
                positions.push_back(sqlite3_column_int64(entries, 0));
            sqlite3_reset(entries);
            for (qint64 position : positions)
                ok = twinEntry(*db, q, position, folder.path(QStringLiteral("notas"))) && ok;
            state.PauseTiming();
        }
        if (!ok) {
            state.SkipWithError("a twin step failed");
            break;
        }
        digest = contentDigest(folder.path(QStringLiteral("trevolandime.db3")), "twin");
        state.ResumeTiming();
    }
    if (!engineDigest.isEmpty() && digest != engineDigest)
        state.SkipWithError("the twin's rows differ from the import's");
    bench::reportDigest(state, digest);
}
BENCHMARK(BM_TwinSameChecksAndRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
