// What the triggers cost a write: adding and updating products with their audit
// entries against the same writes without triggers, and a file whose trigger does
// nothing against the same file without one. The data folder holds 10,000 products.
#include "data/files/Audit.h"
#include "data/files/GRUPO.h"
#include "data/files/PRODUTO.h"
#include "data/triggers/FileTriggers.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Context.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int productCount = 10000;

QString benchFolder()
{
    return QDir::tempPath() + QStringLiteral("/trev_audit_bench");
}

// A fresh folder and a context of its own; `triggers` decides whether the files get them.
struct Folder
{
    explicit Folder(bool triggers)
    {
        QDir(benchFolder()).removeRecursively();
        QDir().mkpath(benchFolder());
        data::PRODUTO.setName(benchFolder() + QStringLiteral("/PRODUTO"));
        data::GRUPO.setName(benchFolder() + QStringLiteral("/GRUPO"));
        data::Audit.setName(benchFolder() + QStringLiteral("/Audit"));
        if (triggers)
            data::installFileTriggers();
        else
            data::removeFileTriggers();
        context = std::make_unique<rt::Context>();
        scope = std::make_unique<rt::ContextScope>(*context);
        data::PRODUTO.create();
        data::PRODUTO.open();
        data::GRUPO.create();
        data::GRUPO.open();
        data::Audit.create();
    }
    ~Folder()
    {
        scope.reset();
        context.reset();
        data::removeFileTriggers();
    }
    std::unique_ptr<rt::Context> context;
    std::unique_ptr<rt::ContextScope> scope;
};

void addProducts(int first, int count)
{
    auto &pro = data::PRODUTO.rec();
    for (int i = first; i < first + count; ++i) {
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = QString::number(i);
        pro.NOMEPRODUTO = QStringLiteral("PRODUTO %1").arg(i);
        data::PRODUTO.add();
    }
}

// The starting products, in one transaction.
void fillProducts()
{
    files::Transaction tx({&data::PRODUTO}, 5);
    addProducts(0, productCount);
    tx.commit();
}

void BM_AddProduct(benchmark::State &state)
{
    Folder folder(state.range(0) != 0);
    int next = 0;
    for (auto _ : state)
        addProducts(next++, 1);
}
BENCHMARK(BM_AddProduct)->Arg(0)->Arg(1)->ArgName("triggers")->Iterations(500);

void BM_UpdateProduct(benchmark::State &state)
{
    Folder folder(state.range(0) != 0);
    fillProducts();
    auto &pro = data::PRODUTO.rec();
    int i = 0;
    for (auto _ : state) {
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = QString::number(i++ % productCount);
        data::PRODUTO.get(pro.CHAVE_05);
        pro.NOMEPRODUTO = QStringLiteral("ALTERADO %1").arg(i);
        data::PRODUTO.put();
    }
}
BENCHMARK(BM_UpdateProduct)->Arg(0)->Arg(1)->ArgName("triggers")->Iterations(500);

// A file whose trigger does nothing: what the engine's hooks cost an update.
void BM_UpdatePlainFile(benchmark::State &state)
{
    Folder folder(state.range(0) != 0);
    auto &gru = data::GRUPO.rec();
    gru.clear();
    gru.CODIGOGRUPO = 1;
    data::GRUPO.add();
    int i = 0;
    for (auto _ : state) {
        gru.NOMEGRUPO = QStringLiteral("GRUPO %1").arg(++i);
        data::GRUPO.put();
    }
}
BENCHMARK(BM_UpdatePlainFile)->Arg(0)->Arg(1)->ArgName("triggers")->Iterations(500);

// Reading in key order: the read hook of an audited file.
void BM_ReadProducts(benchmark::State &state)
{
    Folder folder(state.range(0) != 0);
    fillProducts();
    auto &pro = data::PRODUTO.rec();
    for (auto _ : state) {
        data::PRODUTO.setKeyOrder(pro.CHAVE_05);
        int n = 0;
        while (data::PRODUTO.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * productCount);
}
BENCHMARK(BM_ReadProducts)->Arg(0)->Arg(1)->ArgName("triggers")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
