// The consumer browse over 100,000 consumers in name order, unfiltered and with its
// filtered switch on over 10 and over 50,000 tagged consumers: the first page (with
// the order's edges for the thumb), a page down, and the end. "records read" counts
// what the view delivered; the SQL rows a sparse filter skips are not counted, so
// the time tells whether a page reads the whole file. The last argument switches the
// tagged positions off, leaving the filter to test every record.
#include "BenchSupport.h"
#include "data/files/CLIENTES.h"
#include "data/files/HISTORIC.h"
#include "parties/PesquisaConsumidores.h"
#include "platform/files/Files.h"
#include "platform/win/browse/BrowseDeclaration.h"
#include "platform/win/browse/BrowseModel.h"
#include "qbe/TagSetStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using data::CLIENTES;
using data::HISTORIC;

namespace {

const int consumerCount = bench::sized(100000, 10000);

QString consumerName(int n)
{
    QString letters;
    for (int i = 0, v = n; i < 5; ++i, v /= 26)
        letters.prepend(QChar(u'A' + v % 26));
    return QStringLiteral("CONSUMIDOR ") + letters;
}

struct ConsumerData
{
    QTemporaryDir folder;
    win::BrowseDeclaration scanning; // the filter tests every record

    ConsumerData()
    {
        CLIENTES.setName(folder.filePath("CLIENTES"));
        HISTORIC.setName(folder.filePath("HISTORIC"));
        CLIENTES.create();
        HISTORIC.create();
        CLIENTES.open();
        HISTORIC.open();
        for (int d = 1; d <= 100; ++d) {
            CLIENTES.rec().clear();
            CLIENTES.rec().CODIGOCLIENTE = d;
            CLIENTES.rec().NOMECLIENTE = QStringLiteral("DEPARTAMENTO %1").arg(d);
            CLIENTES.add();
        }
        auto &his = HISTORIC.rec();
        for (int batch = 0; batch < consumerCount / 10000; ++batch) {
            files::Transaction tx({&HISTORIC}, 10);
            for (int i = batch * 10000; i < (batch + 1) * 10000; ++i) {
                his.clear();
                his.GRUPOHISTORICO = 1 + i % 100;
                his.CODIGOHISTORICO = 1 + i / 100;
                // Names in another order than the positions: tags spread over the list.
                his.NOMEHISTORICO = consumerName(int((qint64(i) * 7919) % consumerCount));
                HISTORIC.add();
            }
            tx.commit();
        }
        scanning = parties::consumerBrowse();
        scanning.tagPositions = nullptr;
    }
};

ConsumerData &consumerData()
{
    static ConsumerData d;
    return d;
}

// Tags `count` consumers spread over the file (0: the switch stays off).
void tagConsumers(int count)
{
    auto &tags = qbe::TagSetStore::instance();
    tags.clearSet(1, QStringLiteral("HISTORIC"));
    for (int i = 0; i < count; ++i)
        tags.tag(1, QStringLiteral("HISTORIC"), 1 + qint64(i) * consumerCount / count);
}

const win::BrowseDeclaration &declarationFor(const benchmark::State &state)
{
    return state.range(1) ? parties::consumerBrowse() : consumerData().scanning;
}

void openList(win::BrowseModel &model, int tags)
{
    model.setTab(0);
    if (tags > 0)
        model.setFiltered(true);
}

void BM_ConsumersFirstPage(benchmark::State &state)
{
    consumerData();
    const int tags = int(state.range(0));
    tagConsumers(tags);
    qint64 reads = 0;
    for (auto _ : state) {
        win::BrowseModel model(declarationFor(state));
        openList(model, tags);
        reads = model.recordsRead();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["records read"] = double(reads);
}

void BM_ConsumersPageDown(benchmark::State &state)
{
    consumerData();
    const int tags = int(state.range(0));
    tagConsumers(tags);
    win::BrowseModel model(declarationFor(state));
    openList(model, tags);
    for (auto _ : state) {
        model.pageDown();
        state.PauseTiming();
        model.top();
        state.ResumeTiming();
    }
}

void BM_ConsumersEnd(benchmark::State &state)
{
    consumerData();
    const int tags = int(state.range(0));
    tagConsumers(tags);
    win::BrowseModel model(declarationFor(state));
    openList(model, tags);
    for (auto _ : state) {
        model.bottom();
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void consumerArguments(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"tags", "positions"});
    b->Args({0, 1});
    b->Args({10, 1});
    b->Args({10, 0});
    b->Args({50000, 1});
    b->Unit(benchmark::kMicrosecond);
}

// A page down starts from the first page, and going back there untimed costs what the
// first page costs: with the filter testing every record that is a scan of the file,
// many times the page down's, so the case's iterations are counted out rather than
// grown until the page downs alone fill the measuring time.
void pageDownArguments(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"tags", "positions"});
    b->Args({0, 1});
    b->Args({10, 1});
    b->Args({50000, 1});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ConsumersFirstPage)->Apply(consumerArguments);
BENCHMARK(BM_ConsumersPageDown)->Apply(pageDownArguments);
BENCHMARK(BM_ConsumersPageDown)
    ->ArgNames({"tags", "positions"})
    ->Args({10, 0})
    ->Iterations(bench::sized(200, 1))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConsumersEnd)->Apply(consumerArguments);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, [] {
        HISTORIC.close();
        CLIENTES.close();
    });
}
