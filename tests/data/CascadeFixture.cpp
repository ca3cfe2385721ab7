/*
 * Gives the cascade tests their database: it points the related files at a temporary folder, fills
 * them with linked records and reads them back as text. The table in rowFields drives this, naming
 * each file and the fields that identify its records; SetUp, TearDown, rows and readRow all work
 * through it. The add methods fill a file's record buffer and hand over to addRecord, which opens
 * the file only when needed. A record appears as "VENDAS:1/10/1/A/1", so tests can compare the
 * whole database as string lists and look records up by the same text.
 */
#include "CascadeFixture.h"

#include "data/FileUse.h"
#include "data/files/CLIENTES.h"
#include "data/files/COMPRAS.h"
#include "data/files/CONTPAG.h"
#include "data/files/CONTREC.h"
#include "data/files/EPI.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PAGAMEN.h"
#include "data/files/PRODUTO.h"
#include "data/files/RECEBER.h"
#include "data/files/VENDAS.h"
#include "data/integrity/LinkValue.h"

#include <algorithm>

using namespace data;

namespace {

// The order of the fields is the order of the parts in the row text, which the tests spell out
// literally; changing it changes every expected row of that file.
struct RowFields
{
    files::DataFile *file;
    std::vector<const char *> fields;
};

const std::vector<RowFields> &rowFields()
{
    // A file added here is also named, closed and cleared of hooks for each test, and its records
    // show up in rows().
    static const std::vector<RowFields> table = {
        {&VENDAS, {"CODIGOFILIAL", "CODIGOCLIENTE", "NUMERONOTAF", "SERIE", "CODIGOVENDED"}},
        {&MOVVENDA, {"CODIGOFILIAL", "CODIGOCLIENTE", "NUMERONOTAF", "SERIE", "CODIGOPRODUTO"}},
        {&RECEBER, {"CODIGOFILIAL", "CLIENTE", "NUMERONOTAF", "SERIE"}},
        {&CONTREC, {"CODIGO_FILIAL", "CLIENTE", "NUMERONOTAF", "SERIE", "DATAVENCIM"}},
        {&COMPRAS, {"CODIGOFILIAL", "FORNECE", "NUMERONOTAF", "SERIE"}},
        {&MOVENTRA, {"CODIGOFILIAL", "FORNECEDOR", "NUMERONOTAF", "SERIE", "CODIGOPRODUTO"}},
        {&PAGAMEN, {"CODIGOFILIAL", "FORNECE", "NUMERONOTAF", "SERIE"}},
        {&CONTPAG, {"CODIGO_FILIAL", "FORNECE", "NUMERONOTAF", "SERIE", "DATAVENCIMEN"}},
        {&HISTORIC, {"GRUPOHISTORICO", "CODIGOHISTORICO"}},
        {&EPI, {"CODIGOEMPRESA", "MATRICULA", "DATAENTREGA"}},
        {&PRODUTO, {"CODIGOFILIAL", "CODIGOPRODUTO"}},
        {&CLIENTES, {"CODIGOCLIENTE"}},
        {&FILIAIS, {"CODIGOFILIAL"}},
        {&FORNECE, {"CODIGOFORNE"}},
    };
    return table;
}

QString rowOf(const RowFields &r)
{
    QStringList parts;
    for (const char *name : r.fields) {
        // Fields are looked up by name because the same link is named differently from file to
        // file: CODIGOCLIENTE in VENDAS is CLIENTE in RECEBER.
        const auto value =
            LinkValue::read(r.file->record(), r.file->fieldIndex(QString::fromLatin1(name)));
        // Text is trimmed so that padding does not get into the row; numbers are written in plain
        // decimal, so department 10 gives "10".
        parts << (value.isText() ? QString::fromLatin1(value.bytes()).trimmed()
                                 : QString::number(value.number()));
    }
    return parts.join(u'/');
}

} // namespace

const std::vector<files::DataFile *> &CascadeFixture::relatedFiles()
{
    static const std::vector<files::DataFile *> files = [] {
        std::vector<files::DataFile *> out;
        for (const auto &r : rowFields())
            out.push_back(r.file);
        return out;
    }();
    return files;
}

void CascadeFixture::SetUp()
{
    // The base comes first because folder() is used right after it.
    TempFolderTest::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    // The file objects outlive a single test, so each SetUp must point them at the new folder.
    for (auto *file : relatedFiles())
        file->setName(pathOf(file->label()));
}

void CascadeFixture::TearDown()
{
    for (auto *file : m_taken)
        FileUse::release(*file);
    m_taken.clear();
    for (auto *file : relatedFiles()) {
        // Covers files that a test left in use when an assertion cut it short: the count is forced
        // to zero and the file closed.
        file->useCount() = 0;
        file->close();
        // Without this, a refusing hook set by one test would still be at work in the next.
        file->setHooks(nullptr);
    }
    m_current.reset();
}

void CascadeFixture::take(files::DataFile &file)
{
    FileUse::take(file);
    // Remembered so that TearDown gives back each use taken here; a file taken twice is listed,
    // and released, twice.
    m_taken.push_back(&file);
}

// Adds whatever the caller has put in the file's buffer, so the buffer must be filled before the
// call and survive the opening of the file.
void CascadeFixture::addRecord(files::DataFile &file)
{
    // A file that is already open is used as it is and stays open; one opened for this add is
    // released again, which leaves its use count as it was.
    const bool opened = !file.isOpen();
    if (opened)
        FileUse::take(file);
    ASSERT_TRUE(file.add()) << qPrintable(file.label() + u' ' + files::error());
    if (opened)
        FileUse::release(file);
}

// Stores an exit document with two products and, if asked, one receivable with two instalments:
// six records in all, or three without the receivable. Each child repeats the four link values of
// the document.
void CascadeFixture::addExit(int fil, quint32 dept, quint32 number, const char *series,
                             quint32 consumer, bool withReceivable)
{
    auto &ven = VENDAS.rec();
    ven.clear();
    ven.CODIGOFILIAL = fil;
    ven.CODIGOCLIENTE = dept;
    ven.NUMERONOTAF = number;
    ven.SERIE = series;
    ven.CODIGOVENDED = consumer;
    addRecord(VENDAS);
    for (const char *product : {"P1", "P2"}) {
        auto &movv = MOVVENDA.rec();
        movv.clear();
        movv.CODIGOFILIAL = fil;
        movv.CODIGOCLIENTE = dept;
        movv.NUMERONOTAF = number;
        movv.SERIE = series;
        movv.CODIGOPRODUTO = product;
        addRecord(MOVVENDA);
    }
    if (!withReceivable)
        return;
    auto &rec = RECEBER.rec();
    rec.clear();
    rec.CODIGOFILIAL = fil;
    rec.CLIENTE = dept;
    rec.NUMERONOTAF = number;
    rec.SERIE = series;
    // The counter runs on through receivables, payables and their instalments, so no two of these
    // records get the same number from it.
    rec.SEQUENCIAQBE = ++m_sequence;
    addRecord(RECEBER);
    // The due date is the last part of a CONTREC row, so the two instalments stay distinct.
    for (int due : {100, 200}) {
        auto &cor = CONTREC.rec();
        cor.clear();
        cor.SEQUENCIAQBE = ++m_sequence;
        cor.CODIGO_FILIAL = fil;
        cor.CLIENTE = dept;
        cor.NUMERONOTAF = number;
        cor.SERIE = series;
        cor.DATAVENCIM = due;
        addRecord(CONTREC);
    }
}

// The purchase counterpart of addExit: here the payable is always stored, so there are always six
// records, linked by supplier instead of department.
void CascadeFixture::addPurchase(int fil, quint32 supplier, quint32 number, const char *series)
{
    auto &com = COMPRAS.rec();
    com.clear();
    com.CODIGOFILIAL = fil;
    com.FORNECE = supplier;
    com.NUMERONOTAF = number;
    com.SERIE = series;
    addRecord(COMPRAS);
    for (const char *product : {"P1", "P2"}) {
        auto &move = MOVENTRA.rec();
        move.clear();
        move.CODIGOFILIAL = fil;
        move.FORNECEDOR = supplier;
        move.NUMERONOTAF = number;
        move.SERIE = series;
        move.CODIGOPRODUTO = product;
        addRecord(MOVENTRA);
    }
    auto &pag = PAGAMEN.rec();
    pag.clear();
    pag.CODIGOFILIAL = fil;
    pag.FORNECE = supplier;
    pag.NUMERONOTAF = number;
    pag.SERIE = series;
    pag.SEQUENCIAQBE = ++m_sequence;
    addRecord(PAGAMEN);
    for (int due : {100, 200}) {
        auto &cop = CONTPAG.rec();
        cop.clear();
        cop.SEQUENCIAQBE = ++m_sequence;
        cop.CODIGO_FILIAL = fil;
        cop.FORNECE = supplier;
        cop.NUMERONOTAF = number;
        cop.SERIE = series;
        cop.DATAVENCIMEN = due;
        addRecord(CONTPAG);
    }
}

void CascadeFixture::addConsumer(int dept, int code)
{
    auto &his = HISTORIC.rec();
    his.clear();
    his.GRUPOHISTORICO = dept;
    his.CODIGOHISTORICO = code;
    his.NOMEHISTORICO = QStringLiteral("Consumidor %1/%2").arg(dept).arg(code);
    addRecord(HISTORIC);
}

void CascadeFixture::addDelivery(int dept, int code, int date)
{
    auto &epi = EPI.rec();
    epi.clear();
    epi.CODIGOEMPRESA = dept;
    epi.MATRICULA = code;
    epi.DATAENTREGA = date;
    epi.CA = 7;
    addRecord(EPI);
}

// Only the key is set; the other fields stay as clear() leaves them.
void CascadeFixture::addProduct(quint32 fil, const char *code)
{
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = fil;
    pro.CODIGOPRODUTO = code;
    addRecord(PRODUTO);
}

void CascadeFixture::addDepartment(quint32 code)
{
    auto &cli = CLIENTES.rec();
    cli.clear();
    cli.CODIGOCLIENTE = code;
    cli.NOMECLIENTE = QStringLiteral("Departamento %1").arg(code);
    addRecord(CLIENTES);
}

void CascadeFixture::addStockRoom(int code)
{
    auto &fil = FILIAIS.rec();
    fil.clear();
    fil.CODIGOFILIAL = code;
    addRecord(FILIAIS);
}

void CascadeFixture::addSupplier(quint32 code)
{
    auto &forn = FORNECE.rec();
    forn.clear();
    forn.CODIGOFORNE = code;
    addRecord(FORNECE);
}

void CascadeFixture::storeWorld()
{
    // The records overlap on purpose, so that a cascade following only part of a key would take
    // too much: both departments have a consumer 1, and both stock rooms have a product A.
    addStockRoom(1);
    addStockRoom(2);
    addDepartment(10);
    addDepartment(20);
    addSupplier(100);
    addSupplier(200);
    addConsumer(10, 1);
    addConsumer(10, 2);
    addConsumer(20, 1);
    addDelivery(10, 1, 1000);
    addDelivery(10, 1, 2000);
    addDelivery(10, 2, 1000);
    addDelivery(20, 1, 1000);
    // This exit must stay the first one stored, because a test elsewhere deletes the first VENDAS
    // record and expects number 1.
    addExit(1, 10, 1, "A", 1);
    addExit(1, 10, 2, "A", 2);
    // Consumer 0 has no HISTORIC record, so this exit hangs on the stock room and the department
    // only.
    addExit(1, 10, 3, "A", 0);
    addExit(2, 20, 1, "A", 1);
    addExit(1, 10, 1, "B", 1);
    // Supplier 100 has the same number and series in both stock rooms, so only CODIGOFILIAL tells
    // these two purchases apart.
    addPurchase(1, 100, 1, "A");
    addPurchase(2, 100, 1, "A");
    addPurchase(1, 200, 2, "A");
    addProduct(1, "A");
    addProduct(1, "B");
    addProduct(2, "A");
}

QStringList CascadeFixture::rows()
{
    // Read on a context of its own, so the test's buffers and positions stay.
    rt::ContextScope reading(m_reader);
    QStringList all;
    for (const auto &r : rowFields()) {
        files::DataFile &file = *r.file;
        // Whether a file is open is asked within the reading context; a file opened here is
        // released after its scan.
        const bool opened = !file.isOpen();
        if (opened)
            FileUse::take(file);
        file.setRecordOrder();
        while (file.next())
            all << file.label() + u':' + rowOf(r);
        if (opened)
            FileUse::release(file);
    }
    // Sorting makes the result independent of the order of storage, so a record deleted and added
    // again leaves an equal list.
    all.sort();
    return all;
}

QStringList CascadeFixture::rowsOf(const QStringList &all, const QString &label)
{
    QStringList out;
    // The colon is part of the match, so a label that merely begins another label does not match
    // it. The prefix is then cut off: "RECEBER:1/10/1/A" gives "1/10/1/A".
    for (const auto &row : all)
        if (row.startsWith(label + u':'))
            out << row.mid(label.size() + 1);
    return out;
}

// Leaves the file and its buffer as a form would have them: open until TearDown, with the record
// read under watch.
void CascadeFixture::readForForm(files::DataFile &file, const QString &row)
{
    take(file);
    readRow(file, row);
}

void CascadeFixture::readRow(files::DataFile &file, const QString &row)
{
    const auto label = file.label();
    for (const auto &r : rowFields()) {
        // Files are told apart by address, and only the matching entry knows which fields make up
        // the row.
        if (r.file != &file)
            continue;
        file.setRecordOrder();
        while (file.next()) {
            if (rowOf(r) == row) {
                // The scan has already read the record, but without a watch. Its position is kept,
                // the watch is set and the record is read once more, so that this last read is the
                // one later stores are compared with.
                const qint64 at = file.pointer();
                file.watch();
                ASSERT_TRUE(file.getPosition(at));
                return;
            }
        }
    }
    // Reached when no record matches the row, and also when the file is not in the table.
    FAIL() << "no record " << qPrintable(label + u':' + row);
}
