// A purchase item posted on the product's latest day (no later position: nothing carried)
// and one backdated 30 days on a product with one position a day (the 30 later positions
// closed again and rewritten), against a hand-written sqlite3 twin doing the same reads and
// rewrites (PurchaseItemPosting.h): item, document, the day's opening and the positions
// around it, the day's sums, each later day up to the next opening, the product with its
// compressed audit row, the posting date. 2,000
// products of 60 daily positions; the rollback journal, synchronous=FULL on both sides.
#include "BenchSupport.h"
#include "PurchaseItemPosting.h"

#include "platform/files/Transaction.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace data;

const int productCount = bench::sized(2000, 100);
// The last two products are kept for the check that both sides post alike.
const int half = (productCount - 2) / 2;
constexpr int32_t firstDay = 80001;
constexpr int dayCount = 60;
constexpr int32_t latestDay = firstDay + dayCount - 1;
constexpr int32_t backdatedDay = latestDay - 30;

QString folder()
{
    return QDir::tempPath() + QStringLiteral("/trev_backdated_bench");
}

QString productCode(int i)
{
    return QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Each product bought 2 at 5,00 a day for 60 days; a purchase document on the latest day
// and one 30 days before it.
void prepareFolder()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
    for (auto *file : bench::purchasePostingFiles())
        file->setName(folder() + u'/' + file->label());
    rt::Context setup;
    rt::ContextScope in(setup);
    for (auto *file : bench::purchasePostingFiles()) {
        file->create();
        file->open();
    }
    files::Transaction tx({&PRODUTO, &POSESTOK, &COMPRAS}, 5);
    auto &pro = PRODUTO.rec();
    auto &pose = POSESTOK.rec();
    for (int i = 0; i < productCount; ++i) {
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = productCode(i);
        pro.NOMEPRODUTO = QStringLiteral("PRODUTO %1").arg(i);
        pro.QUANTEMBALAGEM = 1;
        pro.ESTOQUEATUAL = 2 * dayCount;
        pro.PRECOCUSTO = 5;
        pro.PRECOCUSTOMEDIO = 5;
        PRODUTO.add();
        for (int d = 0; d < dayCount; ++d) {
            pose.clear();
            pose.CODIGOFILIAL = 1;
            pose.CODIGOPRODUTO = productCode(i);
            pose.ULTIMAATUALIZACAO = firstDay + d;
            pose.SALDO = 2 * (d + 1);
            pose.PRECOCUSTO = 5;
            pose.PRECOCUSTOMEDIO = 5;
            pose.ENTRADAS = 2;
            pose.VALORENTRADAS = 10;
            POSESTOK.add();
        }
    }
    auto &com = COMPRAS.rec();
    for (const int32_t day : {latestDay, backdatedDay}) {
        com.clear();
        com.CODIGOFILIAL = 1;
        com.FORNECE = 100;
        com.NUMERONOTAF = quint32(day);
        com.SERIE = "A";
        com.DATAMOVIMENTO = day;
        COMPRAS.add();
    }
    tx.commit();
    for (auto *file : bench::purchasePostingFiles())
        file->close();
}

void BM_EnginePosting(benchmark::State &state)
{
    const int32_t day = state.range(0) != 0 ? backdatedDay : latestDay;
    prepareFolder();
    bench::PurchaseItemEngine engine(folder());
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::PurchaseItemEngine::prepareItem(
            productCode(next++ % half + (state.range(0) != 0 ? 0 : half)), quint32(day));
        state.ResumeTiming();
        if (!bench::PurchaseItemEngine::post())
            state.SkipWithError("posting failed");
    }
    state.counters["postings/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RawStatements(benchmark::State &state)
{
    const int32_t day = state.range(0) != 0 ? backdatedDay : latestDay;
    prepareFolder();
    ProdutoRecord image;
    image.CODIGOFILIAL = 1;
    image.NOMEPRODUTO = "PRODUTO";
    const QByteArray bytes = image.image();
    // Both sides post the same item to two products alike so far: the same positions after.
    const QByteArray engineCode = productCode(productCount - 1).toUtf8();
    const QByteArray rawCode = productCode(productCount - 2).toUtf8();
    {
        bench::PurchaseItemEngine engine(folder());
        bench::PurchaseItemEngine::prepareItem(QString::fromLatin1(engineCode), quint32(day));
        if (!bench::PurchaseItemEngine::post())
            state.SkipWithError("engine posting failed");
    }
    bench::PurchaseItemTwin raw(folder());
    if (const QByteArray differs =
            bench::twinDisagreement(raw, engineCode, rawCode, day, quint32(day), bytes);
        !differs.isEmpty())
        state.SkipWithError(differs.constData());
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray code =
            productCode(next++ % half + (state.range(0) != 0 ? half / 2 : 0)).toUtf8();
        state.ResumeTiming();
        if (!raw.post(code, day, quint32(day), bytes))
            state.SkipWithError("raw posting failed");
    }
    state.counters["postings/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Arg 0: dated on the product's latest day; 1: backdated 30 days.
BENCHMARK(BM_EnginePosting)->Apply(bench::postingRuns);
BENCHMARK(BM_RawStatements)->Apply(bench::postingRuns);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
