// The NF-e import: reading an invoice of 990 items (the most an NF-e holds), and
// importing one of 50 items into a stock room whose catalogue holds 100,000 products.
#include "BenchSupport.h"
#include "NfeImportTwin.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/MOVENTRA.h"
#include "data/files/PRODUTO.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Context.h"
#include "purchases/NfeImport.h"
#include "purchases/NfeReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times two steps of the invoice import: parsing XML held in memory, and a whole import from a
// file on disk into a filled database. Both get their XML from invoice(), whose item codes come
// from codeOf(), the function that also numbers the catalogue, so each invoiced code names a
// product already stored. The import run builds its own temporary folder and catalogue before its
// timed loop, so that cost stays out of the figure.
const int catalogueSize = bench::sized(100000, 2000);

// Zero padding makes each code ten characters long, so text order equals number order: 2000 gives
// P000002000.
QString codeOf(int i)
{
    return QStringLiteral("P%1").arg(i, 9, 10, QLatin1Char('0'));
}

// An invoice whose items are products 0, step, 2*step ... of the catalogue.
QByteArray invoice(int items, int number, int step)
{
    // Items count from 1, hence i - 1. With 50 items and step 2000, item 50 gets product 98000,
    // still inside a catalogue of 100,000.
    return bench::nfeXml(
        number, items, [step](int i) { return codeOf((i - 1) * step).toLatin1(); },
        "PRODUTO DE TESTE COM NOME LONGO");
}

void BM_ReadInvoiceOf990Items(benchmark::State &state)
{
    const QByteArray xml = invoice(990, 1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(purchases::NfeReader::readBytes(xml));
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_ReadInvoiceOf990Items)->Unit(benchmark::kMillisecond);

void BM_ImportInvoiceOf50ItemsInto100000Products(benchmark::State &state)
{
    QTemporaryDir dir;
    rt::Context context;
    rt::ContextScope scope(context);
    for (auto *file : purchases::NfeImport::dataFiles()) {
        file->setName(QDir(dir.path()).filePath(file->label()));
        file->create();
        file->open();
    }
    auto &fil = data::FILIAIS.rec();
    fil.clear();
    fil.CODIGOFILIAL = 1;
    data::FILIAIS.add();
    {
        // One transaction spans the whole fill, which avoids a commit for each product.
        files::Transaction tx({&data::PRODUTO}, 5);
        auto &pro = data::PRODUTO.rec();
        for (int i = 0; i < catalogueSize; ++i) {
            pro.clear();
            pro.CODIGOFILIAL = 1;
            pro.CODIGOPRODUTO = codeOf(i);
            pro.NOMEPRODUTO = QStringLiteral("PRODUTO %1").arg(i);
            data::PRODUTO.add();
        }
        tx.commit();
    }
    int number = 0;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("nota.xml"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // Supplier and series are the same in each invoice, so only a new number keeps this one
        // from repeating an earlier one.
        file.write(invoice(50, ++number, catalogueSize / 50));
        // Closing flushes the buffered XML to disk before importFile opens the path.
        file.close();
        state.ResumeTiming();
        if (!purchases::NfeImport::importFile(path, 1).imported())
            state.SkipWithError("not imported");
    }
    // The file objects outlive this function, so they are closed before dir deletes the folder
    // under them.
    for (auto *file : purchases::NfeImport::dataFiles())
        file->close();
}
BENCHMARK(BM_ImportInvoiceOf50ItemsInto100000Products)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
