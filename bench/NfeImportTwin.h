#pragma once

#include "BenchSupport.h"
#include "LedgerTwin.h"

#include "data/files/COMPRAS.h"
#include "data/files/FORNECE.h"
#include "data/files/MOVENTRA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "platform/files/Connection.h"
#include "platform/rt/DayDate.h"
#include "purchases/NfeReader.h"
#include "stock/PurchasePrices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <sqlite3.h>

// The NF-e import by hand, on a connection set up as the engine's: what the NF-e
// benchmarks' twins share. One file in one transaction: the stock room by key, the
// rebuild lock's row, the supplier (CHAVE_03, NOCASE, partial term CPFCGC<>''), the last
// supplier code, the invoice (CHAVE_01, NOCASE, partial) and each product (CHAVE_05,
// NOCASE, partial) looked up by key; per item the day's position by the day rule
// (LedgerTwin.h), the product added, the item added; per invoice the posting date in
// LASTLANC (CHAVEULTIMAATUALIZACAO, partial) added or rewritten. Columns not set take
// the table's defaults, the values a cleared record writes. With audit entries, each
// added supplier and product also gets its "IN" entry: the next number past the trail's
// and its history's highest (read once a transaction), the record image compressed, the
// search key.
namespace bench {

// The unit price of every item of nfeXml's invoice.
inline QByteArray sameUnitPrice(int)
{
    return "12.8400000000";
}

// An NF-e of `items` items from supplier 11222333000181, issued 2024-03-15: item i has
// the code `code(i)` and the name `name`, 12 at `price(i)` (12,84 unless given).
template <class Code, class Price = QByteArray (*)(int)>
QByteArray nfeXml(int number, int items, Code &&code, const QByteArray &name,
                  Price &&price = sameUnitPrice)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                     "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe "
                     "versao=\"4.00\"><ide><serie>1</serie><nNF>" +
                     QByteArray::number(number) +
                     "</nNF><dhEmi>2024-03-15T10:20:30-03:00</dhEmi><tpNF>1</tpNF></ide>"
                     "<emit><CNPJ>11222333000181</CNPJ><xNome>FORNECEDOR</xNome><enderEmit>"
                     "<xLgr>RUA</xLgr><nro>1</nro><xMun>CAMPINAS</xMun><UF>SP</UF></enderEmit>"
                     "</emit>";
    for (int i = 1; i <= items; ++i) {
        const QByteArray unit = price(i);
        const rt::Decimal value = rt::Decimal(12) * *rt::Decimal::parse(QString::fromLatin1(unit));
        xml += "<det nItem=\"" + QByteArray::number(i) + "\"><prod><cProd>" + code(i) +
               "</cProd><xProd>" + name + "</xProd><qCom>12.0000</qCom><vUnCom>" + unit +
               "</vUnCom><vProd>" + value.toString(2).toLatin1() + "</vProd></prod></det>";
    }
    return xml + "</infNFe></NFe></nfeProc>";
}

// A decimal as its field stores it: whole units of the field's places.
inline sqlite3_int64 stored(const files::DataFile &file, const char *field,
                            const rt::Decimal &value)
{
    const files::Layout &layout = file.layout();
    const int places = layout.fields[size_t(layout.fieldIndex(QString::fromLatin1(field)))].places;
    return sqlite3_int64(value.rounded(places).units());
}

inline void bindText(sqlite3_stmt *s, int parameter, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(s, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// The column of a statement's row by name.
inline int column(sqlite3_stmt *s, const char *name)
{
    for (int c = 0; c < sqlite3_column_count(s); ++c)
        if (qstrcmp(sqlite3_column_name(s, c), name) == 0)
            return c;
    qFatal("no column %s", name);
    return -1;
}

// Steps a statement to its end; false when it failed.
inline bool done(sqlite3_stmt *s)
{
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return ok;
}

// Steps a lookup once, reading the row's every column; true when a row was found.
inline bool found(sqlite3_stmt *s)
{
    const bool row = sqlite3_step(s) == SQLITE_ROW;
    if (row)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
    return row;
}

// Every row of `tables`, column by column in their stored bytes, leaving out the columns
// named in `skipped` (a time of day the two sides cannot share). NFE_BENCH_DUMP=1 writes
// the rows as text to nfe-`dumpAs`.txt in the temporary folder.
inline QByteArray contentDigest(const QString &database, std::initializer_list<const char *> tables,
                                const char *dumpAs,
                                std::initializer_list<const char *> skipped = {})
{
    QFile dump(QDir::tempPath() + QStringLiteral("/nfe-%1.txt").arg(QLatin1StringView(dumpAs)));
    if (qEnvironmentVariableIsSet("NFE_BENCH_DUMP"))
        dump.open(QIODevice::WriteOnly);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char *table : tables) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(
            db, (QByteArray("SELECT * FROM ") + table + " ORDER BY _position").constData(), -1, &s,
            nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const char *name = sqlite3_column_name(s, c);
                if (std::any_of(skipped.begin(), skipped.end(),
                                [name](const char *n) { return qstricmp(n, name) == 0; }))
                    continue;
                const bool null = sqlite3_column_type(s, c) == SQLITE_NULL;
                const QByteArray bytes =
                    null ? QByteArray("<null>")
                         : QByteArray(static_cast<const char *>(sqlite3_column_blob(s, c)),
                                      sqlite3_column_bytes(s, c));
                hash.addData(QByteArrayView(name));
                hash.addData(bytes);
                hash.addData("|");
                if (dump.isOpen())
                    dump.write(QByteArray(table) + "." + name + "=" +
                               (sqlite3_column_type(s, c) == SQLITE_BLOB ? bytes.toHex() : bytes) +
                               "\n");
            }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return hash.result().toHex();
}

// The "IN" entries of added suppliers and products, as the audit trail's trigger adds
// them: numbered past the trail and its history, the record's image compressed.
class AuditTwin
{
public:
    explicit AuditTwin(files::Connection &c) : m_c(c) {}

    // A write transaction begins: the trail's highest number is read again at its first entry.
    void newTransaction() { m_highest.reset(); }

    bool added(const files::RecordBase &record, const char *label, const QString &searchKey)
    {
        // The number alone is read, as the engine peeks it, once a transaction: nothing else
        // writes the trail meanwhile, so each entry follows the one before.
        if (!m_highest)
            m_highest = std::max(highest(m_last), highest(m_lastMoved));
        const sqlite3_int64 number = *m_highest + 1;
        const QByteArray packed = compressedImage(QByteArray(record.data(), record.size()));
        sqlite3_bind_int64(m_add, 1, number);
        sqlite3_bind_text(m_add, 2, label, -1, SQLITE_STATIC);
        sqlite3_bind_int(m_add, 3, m_today);
        bindText(m_add, 4, m_station);
        bindText(m_add, 5, searchKey);
        sqlite3_bind_blob(m_add, 6, packed.constData(), int(packed.size()), SQLITE_STATIC);
        // A record with memos keeps five, each padded with blanks to 8000 characters.
        std::vector<QByteArray> memos;
        const auto &declared = record.layout().memos;
        if (!declared.empty()) {
            for (int m = 0; m < int(declared.size()); ++m)
                if (!declared[size_t(m)].blob)
                    memos.push_back(record.memo(m).left(8000));
            memos.resize(5);
        }
        for (size_t slot = 0; slot < 5; ++slot) {
            if (slot < memos.size()) {
                memos[slot].append(8000 - memos[slot].size(), ' ');
                memos[slot] = compressedImage(memos[slot]);
            }
            const QByteArray &memo = slot < memos.size() ? memos[slot] : m_none;
            sqlite3_bind_blob(m_add, 7 + int(slot), memo.constData(), int(memo.size()),
                              SQLITE_STATIC);
        }
        if (!done(m_add))
            return false;
        m_highest = number;
        return true;
    }

private:
    static sqlite3_int64 highest(sqlite3_stmt *s)
    {
        const sqlite3_int64 number = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
        return number;
    }

    files::Connection &m_c;
    sqlite3_stmt *m_last =
        m_c.prepare("SELECT InternalNumber FROM Audit ORDER BY InternalNumber DESC LIMIT 1");
    sqlite3_stmt *m_lastMoved =
        m_c.prepare("SELECT InternalNumber FROM AuditBck ORDER BY InternalNumber DESC LIMIT 1");
    sqlite3_stmt *m_add = m_c.prepare(
        "INSERT INTO Audit(InternalNumber,COMPRESSIONFLAG,FileName,Date,Time,User,STATION,"
        "Operation,SearchKey,StoredRecord,MemoField1,MemoField2,MemoField3,MemoField4,MemoField5,"
        "BLOB1,OLDVALUE,NEWVALUE,PKVALUE) VALUES(?1,1,?2,?3,0,0,?4,'IN',?5,?6,?7,?8,?9,?10,?11,"
        "X'',X'',X'',X'')");
    int m_today = rt::today();
    QString m_station = QSysInfo::machineHostName().left(20);
    const QByteArray m_none = QByteArray(""); // an empty blob, not NULL
    std::optional<sqlite3_int64> m_highest;   // in this transaction, as its last entry left it
};

struct NfeTwinStatements
{
    files::Connection &c;
    sqlite3_stmt *room = c.prepare(
        "SELECT * FROM FILIAIS WHERE CODIGOFILIAL=?1 ORDER BY CODIGOFILIAL,_position LIMIT 1");
    sqlite3_stmt *rebuildLock =
        c.prepare("SELECT * FROM RECONLCK WHERE CODIGOFILIAL=?1 AND (CODIGOFILIAL<>0) ORDER BY "
                  "CODIGOFILIAL,_position LIMIT 1");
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
    // Looked up once, as the engine knows its columns.
    int supplierCode = column(supplier, "CODIGOFORNE");
    int lastSupplierCode = column(lastSupplier, "CODIGOFORNE");
};

// The "IN" images: the records as the import fills them, laid out as the engine keeps them.
inline bool auditSupplier(AuditTwin *audit, quint32 code, const purchases::NfeIssuer &i)
{
    if (!audit)
        return true;
    static auto &forn = *new data::ForneceRecord;
    forn.clear();
    forn.CODIGOFORNE = code;
    forn.CPFCGC = i.taxNumber;
    forn.NOMEFORNE = i.name;
    forn.ENDERECOR = i.address;
    forn.BAIRROR = i.district;
    forn.CIDADER = i.city;
    forn.ESTADOR = i.state;
    forn.CEP_R = i.postalCode;
    forn.TELEFONES = i.phone;
    forn.INSCRICAOE = i.stateRegistration;
    return audit->added(forn, "FORNECE", QStringLiteral(" %1").arg(code, 6, 10, QLatin1Char('0')));
}

inline bool auditProduct(AuditTwin *audit, quint32 supplier, const purchases::NfeItem &item,
                         sqlite3_int64 average)
{
    if (!audit)
        return true;
    static auto &pro = *new data::ProdutoRecord;
    pro.clear();
    pro.CODIGOFILIAL = 1;
    pro.CODIGOPRODUTO = item.code;
    pro.NOMEPRODUTO = item.name;
    pro.CODIGOFORNE = supplier;
    pro.CODFABRICANTE = 1;
    pro.CODIGOGRUPO = 1;
    pro.EMBALAGEM = QStringLiteral("CX");
    pro.QUANTEMBALAGEM = 1;
    pro.SITUACAO = QStringLiteral("ATIVO");
    pro.ESTOQUEATUAL = item.quantity;
    pro.PRECOCUSTO = stock::costPriceOf(item.unitPrice.rounded(4));
    pro.PRECOCUSTOMEDIO = rt::Decimal::fromUnits(average, 2);
    return audit->added(pro, "PRODUTO", QStringLiteral(" 001 ") + pro.CODIGOPRODUTO.clipped());
}

// The invoices of one file read, imported into stock room 1 in one transaction as the
// import does it, every product new; false when a step failed (rolled back).
inline bool twinImport(files::Connection &db, NfeTwinStatements &q,
                       const purchases::NfeReadResult &read, AuditTwin *audit)
{
    sqlite3_bind_int(q.room, 1, 1);
    const bool roomFound = found(q.room);
    sqlite3_reset(q.room);
    if (!roomFound || !db.begin(2000))
        return false;
    if (audit)
        audit->newTransaction();
    // The rebuild lock's row of the room: none, so nobody rebuilds it.
    sqlite3_bind_int(q.rebuildLock, 1, 1);
    const bool rebuilding = found(q.rebuildLock);
    sqlite3_reset(q.rebuildLock);
    if (rebuilding)
        return db.rollback(), false;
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
            ok = ok && done(q.addSupplier) && auditSupplier(audit, quint32(supplier), i);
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
                return db.rollback(), false; // every product is new
            // The entry into its day (the new product's stock is the item's quantity), valued
            // at the four places the item stores; the cost price those rounded to two.
            const rt::Decimal unitPrice = item.unitPrice.rounded(4);
            const rt::Decimal costPrice = stock::costPriceOf(unitPrice);
            bench::TwinMovement entry;
            entry.product = item.code.toUtf8();
            entry.day = nfe.emissionDate;
            entry.quantity = stored(data::MOVENTRA, "QUANTIDADE", item.quantity);
            entry.value = (item.quantity * unitPrice).rounded(8).units();
            entry.stockAfter = stored(data::PRODUTO, "ESTOQUEATUAL", item.quantity);
            entry.costPrice = stored(data::POSESTOK, "PRECOCUSTO", costPrice);
            entry.costBefore = entry.costPrice; // a new product is made at the item's price
            entry.setsCost = true;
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
            sqlite3_bind_int64(q.addProduct, 6, stored(data::PRODUTO, "PRECOCUSTO", costPrice));
            sqlite3_bind_int64(q.addProduct, 7, productAverage);
            ok = ok && done(q.addProduct) &&
                 auditProduct(audit, quint32(supplier), item, productAverage);
            sqlite3_bind_int(q.addItem, 1, 1);
            sqlite3_bind_int64(q.addItem, 2, supplier);
            sqlite3_bind_int64(q.addItem, 3, nfe.number);
            bindText(q.addItem, 4, nfe.series);
            bindText(q.addItem, 5, item.code);
            sqlite3_bind_int64(q.addItem, 6, stored(data::MOVENTRA, "QUANTIDADE", item.quantity));
            sqlite3_bind_int64(q.addItem, 7, stored(data::MOVENTRA, "PRECOCUSTO", unitPrice));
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
    return !read.invoices.empty();
}

} // namespace bench
