// The NF-e import of one invoice of 990 items (the most an NF-e holds), every product new,
// into a fresh data folder as the program runs: the audit trail's triggers add an "IN"
// entry for each added product and the supplier, and the product writes are guarded
// against a rebuild. Beside it a twin on a connection set up as the engine's that does
// the same reads and writes by hand (NfeImportTwin.h), audit entries included. Both
// folders must end with the same rows, the audit entries' time of day aside
// (NFE_BENCH_DUMP=1 writes both as text into the temporary folder). A second invoice of the
// same kind prices its items with up to ten places (2,4849999 among them), which the items
// store at four and the cost price takes at two from those.
#include "BenchSupport.h"
#include "NfeImportTwin.h"

#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "data/files/FILIAIS.h"
#include "data/triggers/FileTriggers.h"
#include "data/triggers/WriteGuard.h"
#include "platform/files/Connection.h"
#include "platform/rt/Context.h"
#include "purchases/NfeImport.h"
#include "purchases/NfeReader.h"
#include "stock/ProductRebuildGuard.h"
#include "stock/RebuildLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const int itemCount = bench::sized(990, 10);

std::vector<files::DataFile *> folderFiles()
{
    auto files = purchases::NfeImport::dataFiles();
    files.push_back(&data::Audit);
    files.push_back(&data::AuditBck);
    return files;
}

struct ImportFolder
{
    QTemporaryDir dir;
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    QString invoice() const { return path(QStringLiteral("nota.xml")); }
    QString database() const { return path(QStringLiteral("trevolandime.db3")); }
};

// Unit prices of up to ten places, the first 2,4849999: four places round them otherwise
// than two do.
QByteArray tenPlacePrice(int i)
{
    if (i == 1)
        return "2.4849999";
    const rt::Decimal price = rt::Decimal::fromUnits(24849999000LL + 104729LL * i, 10);
    return price.toString(3 + i % 8).toLatin1(); // three to ten places
}

// A fresh data folder with stock room 1, the invoice beside it, its files open in the
// current context. The rebuild lock's file is made, as the first posting makes it.
void prepare(ImportFolder &folder, bool tenPlaces)
{
    for (auto *file : folderFiles()) {
        file->setName(folder.path(file->label()));
        file->create();
        file->open();
    }
    data::FILIAIS.rec().clear();
    data::FILIAIS.rec().CODIGOFILIAL = 1;
    data::FILIAIS.add();
    stock::RebuildLock::busy(1, QString());
    QFile file(folder.invoice());
    file.open(QIODevice::WriteOnly);
    const auto code = [](int i) { return "N" + QByteArray::number(100000 + i); };
    file.write(tenPlaces ? bench::nfeXml(1, itemCount, code, "PRODUTO DE TESTE COM NOME LONGO",
                                         tenPlacePrice)
                         : bench::nfeXml(1, itemCount, code, "PRODUTO DE TESTE COM NOME LONGO"));
}

void closeAll()
{
    for (auto *file : folderFiles())
        file->close();
}

QByteArray contentDigest(const ImportFolder &folder, const char *dumpAs)
{
    return bench::contentDigest(
        folder.database(),
        {"FORNECE", "COMPRAS", "MOVENTRA", "PRODUTO", "POSESTOK", "LASTLANC", "Audit"}, dumpAs,
        {"Time"});
}

QByteArray engineDigests[2]; // of the engine's last run of each invoice, for the twin's check

void importInvoice(benchmark::State &state, bool tenPlaces)
{
    QByteArray &engineDigest = engineDigests[tenPlaces];
    data::installFileTriggers();
    stock::guardProductsDuringRebuild(); // as the program runs
    const char *failure = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        ImportFolder folder;
        {
            rt::Context context;
            rt::ContextScope scope(context);
            prepare(folder, tenPlaces);
            state.ResumeTiming();
            if (!purchases::NfeImport::importFile(folder.invoice(), 1).imported())
                failure = "not imported";
            state.PauseTiming();
            closeAll();
        }
        engineDigest = contentDigest(folder, "engine");
        state.ResumeTiming();
        if (failure)
            break;
    }
    data::removeFileTriggers();
    data::setWriteGuard(data::PRODUTO, {});
    if (failure)
        state.SkipWithError(failure);
    else
        bench::reportDigest(state, engineDigest);
}
void BM_ImportInvoiceOf990NewItems(benchmark::State &state)
{
    importInvoice(state, false);
}
BENCHMARK(BM_ImportInvoiceOf990NewItems)->Unit(benchmark::kMillisecond);

void BM_ImportInvoiceOfTenPlacePrices(benchmark::State &state)
{
    importInvoice(state, true);
}
BENCHMARK(BM_ImportInvoiceOfTenPlacePrices)->Unit(benchmark::kMillisecond);

void runTwin(benchmark::State &state, bool tenPlaces)
{
    const QByteArray &engineDigest = engineDigests[tenPlaces];
    QByteArray digest;
    for (auto _ : state) {
        state.PauseTiming();
        ImportFolder folder;
        {
            rt::Context context;
            rt::ContextScope scope(context);
            prepare(folder, tenPlaces);
            closeAll();
        }
        bool ok = true;
        {
            const auto db = files::Connection::open(folder.database(), false);
            bench::NfeTwinStatements q{*db};
            bench::AuditTwin audit{*db};
            state.ResumeTiming();
            const purchases::NfeReadResult read = purchases::NfeReader::readFile(folder.invoice());
            ok = !read.refusal && bench::twinImport(*db, q, read, &audit);
            state.PauseTiming();
        }
        if (!ok) {
            state.SkipWithError("a twin step failed");
            break;
        }
        digest = contentDigest(folder, "twin");
        state.ResumeTiming();
    }
    if (!engineDigest.isEmpty() && digest != engineDigest)
        state.SkipWithError("the twin's rows differ from the import's");
    bench::reportDigest(state, digest);
}

void BM_TwinOf990NewItems(benchmark::State &state)
{
    runTwin(state, false);
}
BENCHMARK(BM_TwinOf990NewItems)->Unit(benchmark::kMillisecond);

void BM_TwinOfTenPlacePrices(benchmark::State &state)
{
    runTwin(state, true);
}
BENCHMARK(BM_TwinOfTenPlacePrices)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
