/*
 * Builds a folder of empty stock files for each test, with the program's triggers on them and one
 * write that can be made to fail, then seeds and reads those files for the test bodies. SetUp
 * creates the files, installs the hooks and lastly enters the test's own context; TearDown undoes
 * this. Most helpers go through elsewhere(), which makes a second context current, so seeding and
 * checking do not run in the context under test. Inside it they take a file, work on its record
 * and release it again.
 */
#include "StockFixture.h"
#include "StockRecords.h"

#include "data/FileUse.h"
#include "data/audit/AuditIdentity.h"
#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"
#include "data/files/Audit.h"
#include "data/files/CANCELA1.h"
#include "data/files/COMPRAS.h"
#include "data/files/CONTPAG.h"
#include "data/files/CONTREC.h"
#include "data/files/EPI.h"
#include "data/files/FILIAIS.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PAGAMEN.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/RECEBER.h"
#include "data/files/VENDAS.h"
#include "data/triggers/AuditedFileTrigger.h"
#include "data/triggers/FileTriggers.h"
#include "data/triggers/WriteGuard.h"
#include "stock/ProductRebuildGuard.h"

#include "platform/files/FileErrors.h"

#include <QDir>

using namespace data;

// One fault serves every hook, and the reference lets a test arm it by plain assignment. SetUp and
// TearDown both reset it, so it cannot reach the next test.
Fault &armedFault()
{
    static Fault fault;
    return fault;
}

namespace {

// Fails the write the test armed; otherwise does what the file's own trigger does.
template <class Base> class FaultHook : public Base
{
public:
    using Base::Base;
    bool beforeInsert(files::DataFile &file, files::RecordBase &record) override
    {
        // A hit is tested first: the write is refused before the file's own trigger has run at
        // all.
        return !hits(file, Fault::Insert) && Base::beforeInsert(file, record);
    }
    bool beforeUpdate(files::DataFile &file, const files::RecordBase &stored,
                      files::RecordBase &record) override
    {
        return !hits(file, Fault::Update) && Base::beforeUpdate(file, stored, record);
    }

private:
    // The fault is not used up by a hit: each matching write fails until the test disarms it.
    // Files match by address, and the error is set before the refusal so that the caller finds its
    // code and text.
    static bool hits(files::DataFile &file, Fault::Operation operation)
    {
        const Fault &f = armedFault();
        if (f.file != &file || f.operation != operation)
            return false;
        files::setError(f.code, f.text);
        return true;
    }
};

} // namespace

// The order here is also the order of the lines in snapshot(). The files of createCascadeFiles()
// are not listed, so they get no fault hook and appear in neither snapshot() nor useCounts().
const std::vector<files::DataFile *> &StockFixture::stockFiles()
{
    static const std::vector<files::DataFile *> files = {
        &PRODUTO,  &POSESTOK, &LASTLANC, &ACERTBAL, &EPI,   &CANCELA1, &COMPRAS,
        &MOVENTRA, &VENDAS,   &MOVVENDA, &FILIAIS,  &Audit, &ABERTURA};
    return files;
}

// The text must not be null, as string_view measures it up to its terminator.
rt::Decimal StockFixture::d(const char *text)
{
    return rt::Decimal::parse(std::string_view(text)).value();
}

void StockFixture::SetUp()
{
    TempFolderTest::SetUp();
    armedFault() = Fault();
    for (auto *file : stockFiles())
        file->setName(QDir(dataFolder()).filePath(file->label()));
    {
        // The files are created in a short-lived context that ends before the hooks are installed
        // and the test's context is entered.
        rt::Context setup;
        rt::ContextScope in(setup);
        for (auto *file : stockFiles())
            ASSERT_TRUE(file->create()) << qPrintable(file->label());
    }
    installFileTriggers();
    // Comes after installFileTriggers(), so that this hook takes the place of the one installed
    // there. It needs a factory because its constructor takes the file's name.
    PRODUTO.setHooks([]() -> std::unique_ptr<files::FileHooks> {
        return std::make_unique<FaultHook<AuditedFileTrigger>>(QStringLiteral("PRODUTO"));
    });
    // PRODUTO already has its audited hook. Audit keeps the trigger it was given, so a fault armed
    // on it has no effect.
    for (auto *file : stockFiles())
        if (file != &PRODUTO && file != &Audit)
            file->setHooks<FaultHook<FileTrigger>>();
    // As the program runs: a rebuild's own writes of the products must pass the guard.
    stock::guardProductsDuringRebuild();
    AuditIdentity::setUserSource([] { return 3; });
    AuditIdentity::setStationSource([] { return QStringLiteral("ESTACAO-1"); });
    scope = std::make_unique<rt::ContextScope>(context);
}

void StockFixture::TearDown()
{
    armedFault() = Fault();
    // Held files were taken in the test's context, so they are released before the scope that
    // makes it current ends.
    for (auto *file : m_held)
        FileUse::release(*file);
    m_held.clear();
    scope.reset();
    removeFileTriggers();
    setWriteGuard(PRODUTO, {});
    AuditIdentity::setUserSource({});
    AuditIdentity::setStationSource({});
}

// The previous context is current again as soon as the work returns. The second context is the
// same one on every call, and an ASSERT inside the work leaves only the lambda, not the test.
template <class F> void StockFixture::elsewhere(F work)
{
    rt::ContextScope there(m_other);
    work();
}

void StockFixture::addProduct(quint32 fil, const QString &code, quint32 size, const char *stock,
                              const char *average, const char *cost)
{
    // The add passes through the hooks, so an insert fault armed on PRODUTO fails this seeding
    // too.
    elsewhere([&] {
        FileUse::take(PRODUTO);
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = fil;
        pro.CODIGOPRODUTO = code;
        pro.NOMEPRODUTO = QStringLiteral("Produto ") + code;
        pro.QUANTEMBALAGEM = size;
        pro.ESTOQUEATUAL = d(stock);
        pro.PRECOCUSTOMEDIO = d(average);
        pro.PRECOCUSTO = d(cost);
        EXPECT_TRUE(PRODUTO.add()) << qPrintable(files::error());
        FileUse::release(PRODUTO);
    });
}

void StockFixture::addPosition(quint32 fil, const QString &code, int32_t day, const char *saldo,
                               const char *average, const char *cost)
{
    elsewhere([&] { writePosition({fil, code, day, d(saldo), d(average), d(cost)}); });
}

// Writes two records: "10" at "6.00" on 80007 gives an opening and a position of that day with the
// same figures. A test that wants an opening without a position calls writeOpening itself.
void StockFixture::addOpening(quint32 fil, const QString &code, int32_t day, const char *quantity,
                              const char *average)
{
    elsewhere([&] { writeOpening({fil, code, day, d(quantity), d(average), {}}); });
    addPosition(fil, code, day, quantity, average);
}

void StockFixture::addPostingDate(int32_t day)
{
    elsewhere([&] {
        FileUse::take(LASTLANC);
        LASTLANC.rec().clear();
        LASTLANC.rec().ULTIMAATUALIZACAO = day;
        EXPECT_TRUE(LASTLANC.add());
        FileUse::release(LASTLANC);
    });
}

// Each call adds an entry, so a file held twice is also released twice by TearDown.
void StockFixture::hold(files::DataFile &file)
{
    FileUse::take(file);
    m_held.push_back(&file);
}

void StockFixture::readProduct(quint32 fil, const QString &code)
{
    // Runs in the test's own context and keeps the file in use afterwards; a second read finds it
    // in use and does not take it again.
    if (PRODUTO.useCount() == 0)
        hold(PRODUTO);
    auto &pro = PRODUTO.rec();
    pro.CODIGOFILIAL = fil;
    pro.CODIGOPRODUTO = code;
    PRODUTO.watch();
    ASSERT_TRUE(PRODUTO.get(pro.CHAVE_01)) << qPrintable(code);
}

void StockFixture::changeProductElsewhere(quint32 fil, const QString &code, const char *stock)
{
    // The test's context is not told of this change, which lets a test meet a product altered
    // since readProduct().
    elsewhere([&] {
        FileUse::take(PRODUTO);
        auto &pro = PRODUTO.rec();
        pro.CODIGOFILIAL = fil;
        pro.CODIGOPRODUTO = code;
        ASSERT_TRUE(PRODUTO.get(pro.CHAVE_01));
        pro.NOMEPRODUTO = "Mudado na outra";
        pro.ESTOQUEATUAL = d(stock);
        ASSERT_TRUE(PRODUTO.put()) << qPrintable(files::error());
        FileUse::release(PRODUTO);
    });
}

std::optional<StockFixture::PositionRow> StockFixture::position(quint32 fil, const QString &code,
                                                                int32_t day)
{
    std::optional<PositionRow> row;
    elsewhere([&] {
        FileUse::take(POSESTOK);
        // Reads the whole file rather than looking up a key, so a second position of the same day
        // is noticed. The last match is returned, or nothing when there is none.
        POSESTOK.setRecordOrder();
        auto &pose = POSESTOK.rec();
        while (POSESTOK.next()) {
            if (pose.CODIGOFILIAL == fil && pose.CODIGOPRODUTO.clipped() == code &&
                pose.ULTIMAATUALIZACAO == day) {
                EXPECT_FALSE(row.has_value()) << "two positions of one day";
                row = PositionRow{pose.SALDO, pose.PRECOCUSTOMEDIO, pose.PRECOCUSTO};
            }
        }
        FileUse::release(POSESTOK);
    });
    return row;
}

QStringList StockFixture::positions()
{
    QStringList out;
    elsewhere([&] {
        FileUse::take(POSESTOK);
        auto &pose = POSESTOK.rec();
        // Key order makes the lists comparable whatever order the days were written in. Callers
        // split the lines at spaces: part 0 is the branch, code and day, part 3 the cost price.
        POSESTOK.setKeyOrder(pose.CHAVEPRODUTO);
        while (POSESTOK.next())
            out << QStringLiteral("%1/%2/%3 %4 %5 %6")
                       .arg(pose.CODIGOFILIAL)
                       .arg(pose.CODIGOPRODUTO.clipped())
                       .arg(pose.ULTIMAATUALIZACAO)
                       .arg(pose.SALDO.value().toString(), pose.PRECOCUSTOMEDIO.value().toString(),
                            pose.PRECOCUSTO.value().toString());
        FileUse::release(POSESTOK);
    });
    return out;
}

QStringList StockFixture::openings()
{
    // Lines such as "1/LUVA/4 10.0000 5.00" come in record order, not by key, so an expected list
    // must follow the order in the file.
    return dump(ABERTURA, [] {
        const auto &abe = ABERTURA.rec();
        return QStringLiteral("%1/%2/%3 %4 %5")
            .arg(abe.CODIGOFILIAL.value())
            .arg(abe.CODIGOPRODUTO.clipped())
            .arg(abe.DATA.value())
            .arg(abe.QUANTIDADE.value().toString(), abe.PRECOCUSTOMEDIO.value().toString());
    });
}

void StockFixture::createCascadeFiles()
{
    rt::Context setup;
    rt::ContextScope in(setup);
    // The casts give the list a single element type, without which the loop could not deduce one.
    for (files::DataFile *file :
         {static_cast<files::DataFile *>(&PAGAMEN), static_cast<files::DataFile *>(&CONTPAG),
          static_cast<files::DataFile *>(&RECEBER), static_cast<files::DataFile *>(&CONTREC)}) {
        file->setName(QDir(dataFolder()).filePath(file->label()));
        ASSERT_TRUE(file->create()) << qPrintable(file->label());
    }
}

QList<int32_t> StockFixture::postingDates()
{
    QList<int32_t> out;
    elsewhere([&] {
        FileUse::take(LASTLANC);
        LASTLANC.setKeyOrder(LASTLANC.rec().CHAVEULTIMAATUALIZACAO);
        while (LASTLANC.next())
            out << LASTLANC.rec().ULTIMAATUALIZACAO;
        FileUse::release(LASTLANC);
    });
    return out;
}

StockFixture::ProductRow StockFixture::product(quint32 fil, const QString &code)
{
    ProductRow row;
    elsewhere([&] {
        FileUse::take(PRODUTO);
        auto &pro = PRODUTO.rec();
        pro.CODIGOFILIAL = fil;
        pro.CODIGOPRODUTO = code;
        // A missing product fails the test but does not stop here, so the row returned then means
        // nothing.
        EXPECT_TRUE(PRODUTO.get(pro.CHAVE_01)) << qPrintable(code);
        row = ProductRow{pro.ESTOQUEATUAL, pro.PRECOCUSTOMEDIO, pro.PRECOCUSTO,
                         pro.NOMEPRODUTO.clipped()};
        FileUse::release(PRODUTO);
    });
    return row;
}

int StockFixture::auditEntries()
{
    int n = 0;
    elsewhere([&] {
        FileUse::take(Audit);
        n = static_cast<int>(Audit.records());
        FileUse::release(Audit);
    });
    return n;
}

// The row function is called once per record with the second context current, so it must read the
// record there and not move the file.
QStringList StockFixture::dump(files::DataFile &file, const std::function<QString()> &row)
{
    QStringList out;
    elsewhere([&] {
        FileUse::take(file);
        file.setRecordOrder();
        while (file.next())
            out << row();
        FileUse::release(file);
    });
    return out;
}

// Holds every record's position and raw bytes, so two equal snapshots show that no stock file
// changed, Audit included.
QStringList StockFixture::snapshot()
{
    QStringList out;
    elsewhere([&] {
        for (auto *file : stockFiles()) {
            FileUse::take(*file);
            file->setRecordOrder();
            while (file->next())
                out << file->label() + u' ' + QString::number(file->pointer()) + u' ' +
                           QString::fromLatin1(file->record().image().toHex());
            FileUse::release(*file);
        }
    });
    return out;
}

// Counts uses in the caller's context, so comparing before and after a call shows whether it
// released what it took.
std::map<QString, int> StockFixture::useCounts()
{
    std::map<QString, int> counts;
    // Audit is left out: the audit trail keeps it open for the context.
    for (auto *file : stockFiles())
        if (file != &Audit)
            counts[file->label()] = file->useCount();
    return counts;
}
