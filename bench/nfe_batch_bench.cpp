// The NF-e batch import: 100 generated invoices of 40 items each, one file per
// transaction and its XMLCAD entry marked after it. Beside it a twin on a connection set
// up as the engine's that does the import's work by hand: the entry read by position,
// the same reader over the file, the stock room, supplier (CHAVE_03, NOCASE, partial
// term CPFCGC<>''), last supplier code, invoice (CHAVE_01, NOCASE, partial) and product
// (CHAVE_05, NOCASE, partial) looked up by key; per item the day's position by the day
// rule (LedgerTwin.h: the day's opening, the position before it, the day's own with its
// sums, the later days carried); per invoice the posting date looked up in
// LASTLANC (CHAVEULTIMAATUALIZACAO, partial) and added or rewritten; the same rows
// written (columns not set take the table's defaults, the values a cleared record
// writes), the entry marked under its change counter. Both data folders must end with
// the same rows (NFE_BENCH_DUMP=1 writes both as text into the temporary folder).
#include "BenchSupport.h"
#include "LedgerTwin.h"

#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/XMLCAD.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/rt/Context.h"
#include "purchases/NfeBatchImport.h"
#include "purchases/NfeImport.h"
#include "purchases/NfeReader.h"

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

// Every row of the files the import writes, column by column.
QByteArray contentDigest(const QString &database, const char *dumpAs = nullptr)
{
    QFile dump(QDir::tempPath() +
               QStringLiteral("/nfe-%1.txt").arg(QLatin1StringView(dumpAs ? dumpAs : "")));
    if (dumpAs && qEnvironmentVariableIsSet("NFE_BENCH_DUMP"))
        dump.open(QIODevice::WriteOnly);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char *table :
         {"FORNECE", "COMPRAS", "MOVENTRA", "PRODUTO", "POSESTOK", "LASTLANC", "XMLCAD"}) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(
            db, (QByteArray("SELECT * FROM ") + table + " ORDER BY _position").constData(), -1, &s,
            nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                hash.addData(QByteArrayView(sqlite3_column_name(s, c)));
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
                hash.addData(QByteArrayView(text ? text : "<null>"));
                hash.addData("|");
                if (dump.isOpen())
                    dump.write(QByteArray(table) + "." + sqlite3_column_name(s, c) + "=" +
                               (text ? text : "<null>") + "\n");
            }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return hash.result().toHex();
}

QByteArray engineDigest; // of the engine's last run, for the twin's check

void BM_BatchOf100InvoicesOf40Items(benchmark::State &state)
{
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
    if (failure)
        state.SkipWithError(failure);
}
BENCHMARK(BM_BatchOf100InvoicesOf40Items)->Unit(benchmark::kMillisecond);

// A decimal as its field stores it: whole units of the field's places.
sqlite3_int64 stored(const files::DataFile &file, const char *field, const rt::Decimal &value)
{
    const files::Layout &layout = file.layout();
    const int places = layout.fields[size_t(layout.fieldIndex(QString::fromLatin1(field)))].places;
    return sqlite3_int64(value.rounded(places).units());
}

void bindText(sqlite3_stmt *s, int parameter, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(s, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// The column of a statement's row by name.
int column(sqlite3_stmt *s, const char *name)
{
    for (int c = 0; c < sqlite3_column_count(s); ++c)
        if (qstrcmp(sqlite3_column_name(s, c), name) == 0)
            return c;
    qFatal("no column %s", name);
    return -1;
}

struct TwinStatements
{
    files::Connection &c;
    sqlite3_stmt *entry = c.prepare("SELECT * FROM XMLCAD WHERE _position=?1");
    sqlite3_stmt *room = c.prepare(
        "SELECT * FROM FILIAIS WHERE CODIGOFILIAL=?1 ORDER BY CODIGOFILIAL,_position LIMIT 1");
    sqlite3_stmt *supplier =
        c.prepare("SELECT * FROM FORNECE WHERE CPFCGC COLLATE TREV_NOCASE=?1 AND (CPFCGC<>'') "
                  "ORDER BY CPFCGC COLLATE TREV_NOCASE,_position LIMIT 1");
    sqlite3_stmt *lastSupplier = c.prepare(
        "SELECT * FROM FORNECE WHERE (CODIGOFORNE<>0) ORDER BY CODIGOFORNE DESC,_position DESC "
        "LIMIT 1");
    sqlite3_stmt *addSupplier = c.prepare(
        "INSERT INTO FORNECE(CODIGOFORNE,CPFCGC,NOMEFORNE,ENDERECOR,BAIRROR,CIDADER,ESTADOR,CEP_R,"
        "TELEFONES,INSCRICAOE,ENDERECOC,OBS) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,'','')");
    sqlite3_stmt *invoice = c.prepare(
        "SELECT * FROM COMPRAS WHERE CODIGOFILIAL=?1 AND FORNECE=?2 AND NUMERONOTAF=?3 AND "
        "SERIE COLLATE TREV_NOCASE=?4 AND (CODIGOFILIAL<>0 OR FORNECE<>0 OR NUMERONOTAF<>0 OR "
        "SERIE<>'') ORDER BY CODIGOFILIAL,FORNECE,NUMERONOTAF,SERIE COLLATE TREV_NOCASE,_position "
        "LIMIT 1");
    sqlite3_stmt *addInvoice = c.prepare(
        "INSERT INTO COMPRAS(CODIGOFILIAL,FORNECE,NUMERONOTAF,SERIE,DATAEMISSAO,DATAMOVIMENTO,"
        "VALORTOTALNF,HISTORICO) VALUES(?1,?2,?3,?4,?5,?5,?6,?7)");
    sqlite3_stmt *product = c.prepare(
        "SELECT * FROM PRODUTO WHERE CODIGOFILIAL=?1 AND CODIGOPRODUTO COLLATE TREV_NOCASE=?2 "
        "AND (CODIGOFILIAL<>0 OR CODIGOPRODUTO<>'') ORDER BY CODIGOFILIAL,CODIGOPRODUTO COLLATE "
        "TREV_NOCASE,_position LIMIT 1");
    sqlite3_stmt *addProduct = c.prepare(
        "INSERT INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,CODIGOFORNE,CODFABRICANTE,"
        "CODIGOGRUPO,EMBALAGEM,QUANTEMBALAGEM,SITUACAO,ESTOQUEATUAL,PRECOCUSTO,PRECOCUSTOMEDIO) "
        "VALUES(?1,?2,?3,?4,1,1,'CX',1,'ATIVO',?5,?6,?7)");
    // The day's position by the day rule.
    bench::LedgerTwin ledger{c.db()};
    sqlite3_stmt *postingDay = c.prepare(
        "SELECT * FROM LASTLANC WHERE ULTIMAATUALIZACAO=?1 AND (ULTIMAATUALIZACAO<>0) ORDER BY "
        "ULTIMAATUALIZACAO,_position LIMIT 1");
    sqlite3_stmt *postingDayAgain = c.prepare("SELECT * FROM LASTLANC WHERE _position=?1");
    sqlite3_stmt *addPostingDay = c.prepare("INSERT INTO LASTLANC(ULTIMAATUALIZACAO) VALUES(?1)");
    sqlite3_stmt *rewritePostingDay =
        c.prepare("UPDATE LASTLANC SET _changes=_changes+1 WHERE _position=?1");
    sqlite3_stmt *addItem = c.prepare(
        "INSERT INTO MOVENTRA(CODIGOFILIAL,FORNECEDOR,NUMERONOTAF,SERIE,CODIGOPRODUTO,QUANTIDADE,"
        "PRECOCUSTO,VALORTOTAL,DATAMOVIMENTO,DATAEMISSAO) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?9)");
    sqlite3_stmt *mark =
        c.prepare("UPDATE XMLCAD SET MARCA=1,NUM_NFE=?1,DATA_EMISSAO=?2,_changes=_changes+1 "
                  "WHERE _position=?3 AND _changes=?4");
    // Looked up once, as the engine knows its columns.
    int entryName = column(entry, "DESCRICAO");
    int supplierCode = column(supplier, "CODIGOFORNE");
    int lastSupplierCode = column(lastSupplier, "CODIGOFORNE");
};

// Steps a statement to its end; false when it failed.
bool done(sqlite3_stmt *s)
{
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return ok;
}

// Steps a lookup once, reading the row's every column; true when a row was found.
bool found(sqlite3_stmt *s)
{
    const bool row = sqlite3_step(s) == SQLITE_ROW;
    if (row)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
    return row;
}

// One entry imported as the batch does it; false when a write failed.
bool twinEntry(files::Connection &db, TwinStatements &q, qint64 position, const QString &folder)
{
    sqlite3_bind_int64(q.entry, 1, position);
    if (!found(q.entry))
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
    sqlite3_bind_int(q.room, 1, 1);
    const bool roomFound = found(q.room);
    sqlite3_reset(q.room);
    if (!roomFound || !db.begin(2000))
        return false;
    bool ok = true;
    for (const purchases::NfeInvoice &nfe : read.invoices) {
        bindText(q.supplier, 1, nfe.issuer.taxNumber);
        sqlite3_int64 supplier = 0;
        if (found(q.supplier)) {
            supplier = sqlite3_column_int64(q.supplier, q.supplierCode);
            sqlite3_reset(q.supplier);
        } else {
            sqlite3_reset(q.supplier);
            supplier = found(q.lastSupplier)
                           ? sqlite3_column_int64(q.lastSupplier, q.lastSupplierCode) + 1
                           : 1;
            sqlite3_reset(q.lastSupplier);
            const purchases::NfeIssuer &i = nfe.issuer;
            sqlite3_bind_int64(q.addSupplier, 1, supplier);
            int p = 2;
            for (const QString *text : {&i.taxNumber, &i.name, &i.address, &i.district, &i.city,
                                        &i.state, &i.postalCode, &i.phone, &i.stateRegistration})
                bindText(q.addSupplier, p++, *text);
            ok = ok && done(q.addSupplier);
        }
        sqlite3_bind_int(q.invoice, 1, 1);
        sqlite3_bind_int64(q.invoice, 2, supplier);
        sqlite3_bind_int64(q.invoice, 3, nfe.number);
        bindText(q.invoice, 4, nfe.series);
        const bool already = found(q.invoice);
        sqlite3_reset(q.invoice);
        if (already)
            return db.rollback(), false;
        rt::Decimal total;
        for (const purchases::NfeItem &item : nfe.items)
            total += item.value;
        sqlite3_bind_int(q.addInvoice, 1, 1);
        sqlite3_bind_int64(q.addInvoice, 2, supplier);
        sqlite3_bind_int64(q.addInvoice, 3, nfe.number);
        bindText(q.addInvoice, 4, nfe.series);
        sqlite3_bind_int(q.addInvoice, 5, nfe.emissionDate);
        sqlite3_bind_int64(q.addInvoice, 6, stored(data::COMPRAS, "VALORTOTALNF", total));
        bindText(q.addInvoice, 7, QStringLiteral("NF-e de compra importada de arquivo XML"));
        ok = ok && done(q.addInvoice);
        for (const purchases::NfeItem &item : nfe.items) {
            sqlite3_bind_int(q.product, 1, 1);
            bindText(q.product, 2, item.code);
            const bool known = found(q.product);
            sqlite3_reset(q.product);
            if (known)
                return db.rollback(), false; // every product of the batch is new
            // The entry into its day (the new product's stock is the item's quantity).
            bench::TwinMovement entry;
            entry.product = item.code.toUtf8();
            entry.day = nfe.emissionDate;
            entry.quantity = stored(data::MOVENTRA, "QUANTIDADE", item.quantity);
            entry.value = (item.quantity * item.unitPrice).rounded(8).units();
            entry.stockAfter = stored(data::PRODUTO, "ESTOQUEATUAL", item.quantity);
            entry.costPrice = stored(data::POSESTOK, "PRECOCUSTO", item.unitPrice);
            const auto latest = q.ledger.post(entry);
            if (!latest)
                return db.rollback(), false;
            const sqlite3_int64 productAverage = latest->average;
            sqlite3_bind_int(q.addProduct, 1, 1);
            bindText(q.addProduct, 2, item.code);
            bindText(q.addProduct, 3, item.name);
            sqlite3_bind_int64(q.addProduct, 4, supplier);
            sqlite3_bind_int64(q.addProduct, 5,
                               stored(data::PRODUTO, "ESTOQUEATUAL", item.quantity));
            sqlite3_bind_int64(q.addProduct, 6,
                               stored(data::PRODUTO, "PRECOCUSTO", item.unitPrice));
            sqlite3_bind_int64(q.addProduct, 7, productAverage);
            ok = ok && done(q.addProduct);
            sqlite3_bind_int(q.addItem, 1, 1);
            sqlite3_bind_int64(q.addItem, 2, supplier);
            sqlite3_bind_int64(q.addItem, 3, nfe.number);
            bindText(q.addItem, 4, nfe.series);
            bindText(q.addItem, 5, item.code);
            sqlite3_bind_int64(q.addItem, 6, stored(data::MOVENTRA, "QUANTIDADE", item.quantity));
            sqlite3_bind_int64(q.addItem, 7, stored(data::MOVENTRA, "PRECOCUSTO", item.unitPrice));
            sqlite3_bind_int64(q.addItem, 8, stored(data::MOVENTRA, "VALORTOTAL", item.value));
            sqlite3_bind_int(q.addItem, 9, nfe.emissionDate);
            ok = ok && done(q.addItem);
        }
        // The posting date: added the first time, else rewritten as it stands.
        sqlite3_bind_int(q.postingDay, 1, nfe.emissionDate);
        const bool dayKnown = found(q.postingDay);
        const sqlite3_int64 dayPosition = dayKnown ? sqlite3_column_int64(q.postingDay, 0) : 0;
        sqlite3_reset(q.postingDay);
        if (dayKnown) {
            sqlite3_bind_int64(q.postingDayAgain, 1, dayPosition);
            ok = ok && found(q.postingDayAgain);
            sqlite3_reset(q.postingDayAgain);
            sqlite3_bind_int64(q.rewritePostingDay, 1, dayPosition);
            ok = ok && done(q.rewritePostingDay);
        } else {
            sqlite3_bind_int(q.addPostingDay, 1, nfe.emissionDate);
            ok = ok && done(q.addPostingDay);
        }
    }
    if (!ok || !db.commit())
        return db.rollback(), false;
    if (read.invoices.empty())
        return false;
    sqlite3_bind_int64(q.mark, 1, read.invoices.back().number);
    sqlite3_bind_int(q.mark, 2, read.invoices.back().emissionDate);
    sqlite3_bind_int64(q.mark, 3, position);
    sqlite3_bind_int64(q.mark, 4, changes);
    return done(q.mark) && sqlite3_changes(db.db()) == 1;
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
}
BENCHMARK(BM_TwinSameChecksAndRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
