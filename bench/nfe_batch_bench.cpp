// The NF-e batch import: 100 generated invoices of 40 items each, one file per
// transaction and its XMLCAD entry marked after it, beside the same rows inserted by raw
// sqlite3 statements in one transaction per file.
#include "BenchSupport.h"

#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/XMLCAD.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/rt/Context.h"
#include "purchases/NfeBatchImport.h"
#include "purchases/NfeImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int invoiceCount = 100;
constexpr int itemsPerInvoice = 40;

QByteArray batchInvoice(int number)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                     "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe "
                     "versao=\"4.00\"><ide><serie>1</serie><nNF>" +
                     QByteArray::number(number) +
                     "</nNF><dhEmi>2024-03-15T10:20:30-03:00</dhEmi><tpNF>1</tpNF></ide>"
                     "<emit><CNPJ>11222333000181</CNPJ><xNome>FORNECEDOR</xNome><enderEmit>"
                     "<xLgr>RUA</xLgr><nro>1</nro><xMun>CAMPINAS</xMun><UF>SP</UF></enderEmit>"
                     "</emit>";
    for (int i = 1; i <= itemsPerInvoice; ++i)
        xml += "<det nItem=\"" + QByteArray::number(i) + "\"><prod><cProd>C" +
               QByteArray::number(number * 1000 + i) +
               "</cProd><xProd>PRODUTO DE TESTE</xProd><qCom>12.0000</qCom>"
               "<vUnCom>12.8400000000</vUnCom><vProd>154.08</vProd></prod></det>";
    return xml + "</infNFe></NFe></nfeProc>";
}

struct BatchFolder
{
    QTemporaryDir dir;
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
};

// A fresh data folder with stock room 1 and 100 chosen entries, their files written.
void prepare(BatchFolder &folder)
{
    for (auto *file : purchases::NfeImport::dataFiles()) {
        file->setName(folder.path(file->label()));
        file->create();
        file->open();
    }
    data::XMLCAD.setName(folder.path(QStringLiteral("XMLCAD")));
    data::XMLCAD.create();
    data::XMLCAD.open();
    data::FILIAIS.rec().clear();
    data::FILIAIS.rec().CODIGOFILIAL = 1;
    data::FILIAIS.add();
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
    for (auto *file : purchases::NfeImport::dataFiles())
        file->close();
    data::XMLCAD.close();
}

void BM_BatchOf100InvoicesOf40Items(benchmark::State &state)
{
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
                state.SkipWithError("a write failed");
        }
        state.PauseTiming();
        if (batch.imported() != invoiceCount)
            state.SkipWithError("not every invoice was imported");
        closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BatchOf100InvoicesOf40Items)->Unit(benchmark::kMillisecond);

// The same rows straight into the tables: the header, each item and its new product, and
// the entry's mark, one transaction per file.
void BM_RawSqliteSameRows(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        BatchFolder folder;
        {
            rt::Context context;
            rt::ContextScope scope(context);
            prepare(folder);
            closeAll();
        }
        sqlite3 *db = nullptr;
        sqlite3_open(folder.path(QStringLiteral("trevolandime.db3")).toUtf8().constData(), &db);
        files::registerNoCaseCollation(db); // the keys' collation, as every writer must
        sqlite3_stmt *header = nullptr, *item = nullptr, *product = nullptr, *mark = nullptr;
        sqlite3_prepare_v2(db,
                           "UPDATE XMLCAD SET MARCA = 1, NUM_NFE = ?1, DATA_EMISSAO = 81000, "
                           "_changes = _changes + 1 WHERE DESCRICAO = 'nota' || ?1 || '.xml'",
                           -1, &mark, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO COMPRAS (CODIGOFILIAL, FORNECE, NUMERONOTAF, SERIE, "
                           "DATAEMISSAO, VALORTOTALNF, _changes) VALUES (1, 1, ?, '1', 81000, "
                           "616320, 0)",
                           -1, &header, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO MOVENTRA (CODIGOFILIAL, FORNECEDOR, NUMERONOTAF, SERIE, "
                           "CODIGOPRODUTO, QUANTIDADE, PRECOCUSTO, VALORTOTAL, _changes) VALUES "
                           "(1, 1, ?, '1', ?, 120000, 1284, 15408, 0)",
                           -1, &item, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO PRODUTO (CODIGOFILIAL, CODIGOPRODUTO, NOMEPRODUTO, "
                           "ESTOQUEATUAL, PRECOCUSTO, _changes) VALUES (1, ?, 'PRODUTO DE TESTE', "
                           "120000, 1284, 0)",
                           -1, &product, nullptr);
        int failed = 0;
        state.ResumeTiming();
        for (int n = 1; n <= invoiceCount; ++n) {
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_bind_int(header, 1, n);
            failed += sqlite3_step(header) != SQLITE_DONE;
            sqlite3_reset(header);
            for (int i = 1; i <= itemsPerInvoice; ++i) {
                const QByteArray code = "C" + QByteArray::number(n * 1000 + i);
                sqlite3_bind_text(product, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                failed += sqlite3_step(product) != SQLITE_DONE;
                sqlite3_reset(product);
                sqlite3_bind_int(item, 1, n);
                sqlite3_bind_text(item, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                failed += sqlite3_step(item) != SQLITE_DONE;
                sqlite3_reset(item);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_bind_int(mark, 1, n);
            failed += sqlite3_step(mark) != SQLITE_DONE || sqlite3_changes(db) != 1;
            sqlite3_reset(mark);
        }
        state.PauseTiming();
        sqlite3_finalize(header);
        sqlite3_finalize(item);
        sqlite3_finalize(product);
        sqlite3_finalize(mark);
        const std::string error = sqlite3_errmsg(db);
        sqlite3_close(db);
        if (failed) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RawSqliteSameRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
