// The CSV export of 100,000 products with all 55 fields (EXPORT_BENCH_PRODUCTS=1000000 for a
// million): the program's own path (a view in record order, the record image, the line
// rules, the Windows-1252 file) beside a raw sqlite3 read that writes the same lines.
// Run each alone (--benchmark_filter) for its own peak memory. Each side makes one untimed
// run of its own path first: a process's first run grows the heap and the caches, and the
// side that ran second would find them grown by the first.
#include "BenchSupport.h"

#include "data/files/PRODUTO.h"
#include "exports/ExportColumns.h"
#include "exports/ExportFile.h"
#include "exports/ExportRun.h"
#include "platform/files/Cp1252.h"
#include "platform/files/TableSchema.h"
#include "platform/files/Transaction.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

namespace {

int productCount()
{
    const int n = qEnvironmentVariableIntValue("EXPORT_BENCH_PRODUCTS");
    return n > 0 ? n : bench::sized(100000, 1000);
}

void fillProducts()
{
    files::Transaction tx({&data::PRODUTO}, 5);
    auto &pro = data::PRODUTO.rec();
    for (int i = 0; i < productCount(); ++i) {
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = QStringLiteral("P%1").arg(i, 9, 10, QLatin1Char('0'));
        pro.CODIGOFORNE = quint32(i % 500);
        pro.NOMEPRODUTO = QStringLiteral("LUVA DE PROTEÇÃO \"NITRÍLICA\" Nº %1").arg(i);
        pro.COR = QStringLiteral("AZUL");
        pro.EMBALAGEM = QStringLiteral("CX");
        pro.QUANTEMBALAGEM = 12;
        pro.PRECOVENDA = rt::Decimal::fromUnits(i * 7 + 1999, 2);
        pro.PRECOCUSTO = rt::Decimal::fromUnits(-(i % 100) * 13, 2);
        pro.ESTOQUEATUAL = rt::Decimal::fromUnits(i * 12345, 4);
        pro.PERCIPI = rt::Decimal::fromUnits(1250, 2);
        pro.ULTIMA_COMPRA = rt::makeDate(3, 1 + i % 28, 2024);
        pro.VALIDADE = i % 3 ? rt::makeDate(12, 31, 2026) : 0;
        pro.CA = 12345;
        pro.ISENTO = QStringLiteral("N");
        pro.IMAGEMDIR = QStringLiteral("C:\\IMAGENS\\P%1.JPG").arg(i);
        data::PRODUTO.add();
    }
    tx.commit();
}

// Kept between runs (TREV_BENCH_FRESH=1 writes it anew).
struct ProductFolder
{
    QString dir = QDir::tempPath() + QStringLiteral("/trev-export-bench-%1").arg(productCount());
    rt::Context context;
    QString path(const QString &name) const { return QDir(dir).filePath(name); }
};

ProductFolder &folder()
{
    static ProductFolder *made = [] {
        auto *f = new ProductFolder;
        bench::prepareDataFolder(f->dir, {&data::PRODUTO}, fillProducts);
        return f;
    }();
    return *made;
}

const exports::ExportTable &productTable()
{
    return *exports::exportTable(u"ExportaProdutos");
}

// The program's path, as one export run does it slice after slice.
qint64 exportThroughViews(const QString &target)
{
    rt::ContextScope scope(folder().context);
    data::PRODUTO.open();
    const exports::ExportFieldQueue fields = exports::CarregaCampos(productTable());
    const exports::ExportColumns columns(productTable(), data::PRODUTO.layout(), fields);
    exports::ExportFile file;
    file.create(target);
    exports::ExportLine line;
    files::DataFileViewTable table(data::PRODUTO);
    files::View view(table);
    view.open();
    qint64 rows = 0;
    while (view.next()) {
        line.start();
        columns.addTo(line, data::PRODUTO.record());
        file.writeLine(line.bytes()); // as a run writes it: in Windows-1252 already
        ++rows;
    }
    view.close();
    file.commit();
    data::PRODUTO.close();
    return rows;
}

void appendDecimal(std::string &out, sqlite3_int64 units, int places)
{
    if (units < 0) {
        out += '-';
        units = -units;
    }
    std::string digits = std::to_string(units);
    if (places > 0) {
        if (int(digits.size()) <= places)
            digits.insert(0, size_t(places + 1 - int(digits.size())), '0');
        digits.insert(digits.size() - size_t(places), 1, '.');
    }
    out += digits;
}

void appendQuoted(std::string &out, const unsigned char *text)
{
    out += '"';
    QString value = QString::fromUtf8(reinterpret_cast<const char *>(text));
    value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    out += files::cp1252::encode(value).toStdString();
    out += '"';
}

// The same lines straight from SQLite: columns by type, the pictures of the table.
qint64 exportThroughSqlite(const QString &target)
{
    const files::Layout &layout = data::PRODUTO.layout();
    const auto schema = files::TableSchema::of(layout, QStringLiteral("PRODUTO"));
    QByteArray select("SELECT ");
    std::vector<const files::FieldInfo *> infos;
    std::vector<char> kinds; // S text, N number, D date
    for (const exports::ExportFieldEntry &entry : productTable().fields) {
        const int field = layout.fieldIndex(QString::fromLatin1(entry.name));
        for (const files::TableSchema::Column &column : schema->columns())
            if (column.offset == layout.fields[size_t(field)].offset &&
                column.type == layout.fields[size_t(field)].type) {
                select += (infos.empty() ? "" : ",") + column.name;
                break;
            }
        infos.push_back(&layout.fields[size_t(field)]);
        kinds.push_back(char(QChar(QLatin1Char(entry.picture[1])).toUpper().toLatin1()));
    }
    select += " FROM PRODUTO ORDER BY _position";
    sqlite3 *db = nullptr;
    sqlite3_open_v2(folder().path(QStringLiteral("trevolandime.db3")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, select.constData(), -1, &statement, nullptr);
    QFile out(target);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const QDate base(1800, 12, 28);
    std::string line;
    qint64 rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        line.clear();
        for (int c = 0; c < int(infos.size()); ++c) {
            if (c)
                line += ',';
            const files::FieldInfo &info = *infos[size_t(c)];
            if (kinds[size_t(c)] == 'S') {
                const unsigned char *text = sqlite3_column_text(statement, c);
                appendQuoted(line, text ? text : reinterpret_cast<const unsigned char *>(""));
            } else if (kinds[size_t(c)] == 'N') {
                appendDecimal(line, sqlite3_column_int64(statement, c),
                              info.type == files::FieldType::Decimal ? info.places : 0);
            } else { // dates: a day number, or a text holding one
                const auto *text =
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, c));
                const sqlite3_int64 day = info.type != files::FieldType::String
                                              ? sqlite3_column_int64(statement, c)
                                              : (text ? atoll(text) : 0);
                line += '"';
                if (day != 0)
                    line += base.addDays(day).toString(QStringLiteral("dd/MM/yyyy")).toStdString();
                line += '"';
            }
        }
        line += "\r\n";
        out.write(line.data(), qint64(line.size()));
        ++rows;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Compared a megabyte at a time: a million products make files of hundreds of megabytes.
bool sameBytes(const QString &first, const QString &second)
{
    QFile a(first), b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd())
        if (a.read(1 << 20) != b.read(1 << 20))
            return false;
    return true;
}

void BM_Export100000ProductsAllFields(benchmark::State &state)
{
    const QString target = folder().path(QStringLiteral("produtos.csv"));
    state.counters["peak_before_MB"] = bench::peakMegabytes(); // the data written
    exportThroughViews(target);
    for (auto _ : state)
        state.counters["rows"] = double(exportThroughViews(target));
    state.counters["bytes"] = double(QFileInfo(target).size());
    state.counters["peak_MB"] = bench::peakMegabytes();
}
BENCHMARK(BM_Export100000ProductsAllFields)->Unit(benchmark::kMillisecond);

void BM_RawSqliteSameLines(benchmark::State &state)
{
    const QString ours = folder().path(QStringLiteral("produtos.csv"));
    const QString raw = folder().path(QStringLiteral("bruto.csv"));
    exportThroughSqlite(raw);
    for (auto _ : state)
        state.counters["rows"] = double(exportThroughSqlite(raw));
    state.counters["peak_MB"] = bench::peakMegabytes();
    exportThroughViews(ours); // after the timing: it would warm this side's process
    if (!sameBytes(ours, raw))
        state.SkipWithError("the raw lines differ from the export's");
}
BENCHMARK(BM_RawSqliteSameLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
