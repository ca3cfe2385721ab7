#include "stock/BalanceRebuild.h"

#include "stock/CalculaEstoque.h"
#include "stock/DayBalances.h"
#include "stock/RebuildLock.h"

#include "data/FileUse.h"
#include "data/files/ACERTBAL.h"
#include "data/files/COMPRAS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/files/WORK_3.h"

#include "platform/files/FileErrors.h"
#include "platform/files/Transaction.h"

#include <QDir>
#include <limits>
#include <vector>

namespace stock {

namespace {

// Writes in transactions of `size` rows over `files`; a row that fails keeps the rows
// before it (committed) and is itself not written.
class RebuildSlice
{
public:
    RebuildSlice(std::vector<files::DataFile *> files, int size,
                 const std::function<bool()> &heartbeat)
        : m_files(std::move(files)), m_size(size < 1 ? 1 : size), m_heartbeat(heartbeat)
    {}
    ~RebuildSlice()
    {
        if (m_open)
            files::commit();
    }
    // Before each row's writes.
    bool begin()
    {
        if (m_open && m_rows >= m_size) {
            m_open = false;
            if (!files::commit())
                return false;
        }
        if (!m_open) {
            if (m_heartbeat && !m_heartbeat()) {
                files::setError(5, RebuildLock::busyMessage());
                return false;
            }
            if (!files::logout(2, m_files))
                return false;
            m_open = true;
            m_rows = 0;
        }
        ++m_rows;
        return true;
    }
    bool finish()
    {
        if (!m_open)
            return true;
        m_open = false;
        return files::commit();
    }

private:
    std::vector<files::DataFile *> m_files;
    int m_size;
    const std::function<bool()> &m_heartbeat;
    int m_rows = 0;
    bool m_open = false;
};

// The files of the rebuild, taken through the use counters for its whole run.
const std::vector<files::DataFile *> &rebuildFiles()
{
    static const std::vector<files::DataFile *> taken = {
        &data::POSESTOK, &data::PRODUTO,  &data::COMPRAS, &data::MOVENTRA,
        &data::VENDAS,   &data::MOVVENDA, &data::ACERTBAL};
    return taken;
}

bool ensureOpen(files::DataFile &file)
{
    return file.isOpen();
}

QString errorText()
{
    return files::error();
}

bool sameCode(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

BalanceRebuild::BalanceRebuild(quint32 stockRoom, int32_t from, int32_t to, QString workFolder)
    : m_room(stockRoom), m_from(from), m_to(to), m_workFolder(std::move(workFolder))
{
    data::WORK_3.setContextName(QDir(m_workFolder).filePath(QStringLiteral("WORK_3")));
    for (files::DataFile *file : rebuildFiles())
        data::FileUse::take(*file);
}

BalanceRebuild::~BalanceRebuild()
{
    if (data::WORK_3.isOpen())
        data::WORK_3.close();
    data::WORK_3.setContextName({});
    for (files::DataFile *file : rebuildFiles())
        data::FileUse::release(*file);
}

bool BalanceRebuild::fail(const QString &text)
{
    m_failure = text;
    return false;
}

bool BalanceRebuild::run()
{
    return deletePositions() && collectPurchases() && collectExits() && collectAdjustments() &&
           consolidate() && updateProducts();
}

bool BalanceRebuild::deletePositions()
{
    using namespace data;
    if (!ensureOpen(POSESTOK))
        return fail(QStringLiteral("POSESTOK: ") + errorText());
    auto &pose = POSESTOK.rec();
    pose.clear();
    pose.CODIGOFILIAL = m_room;
    pose.CODIGOPRODUTO.clear(-1);
    pose.ULTIMAATUALIZACAO = m_from;
    POSESTOK.set(pose.CHAVEPRODUTO);
    RebuildSlice slice({&POSESTOK}, sliceRows, heartbeat);
    // Every product of the room, whatever its code sorts after.
    while (POSESTOK.next() && pose.CODIGOFILIAL == m_room) {
        const int32_t day = pose.ULTIMAATUALIZACAO;
        if (day < m_from || day > m_to)
            continue;
        if (!slice.begin() || !POSESTOK.deleteRecord()) {
            const QString text = errorText();
            slice.finish();
            return fail(QStringLiteral("Erro excluindo Saldos: ") + text);
        }
    }
    if (!slice.finish())
        return fail(QStringLiteral("Erro excluindo Saldos: ") + errorText());
    return true;
}

bool BalanceRebuild::openWork()
{
    auto &work = data::WORK_3;
    if (work.isOpen())
        return true;
    return work.open() || fail(QStringLiteral("WORK_3: ") + errorText());
}

bool BalanceRebuild::collectPurchases()
{
    using namespace data;
    if (WORK_3.isOpen())
        WORK_3.close();
    if (!WORK_3.create() || !openWork())
        return fail(QStringLiteral("WORK_3: ") + errorText());
    if (!ensureOpen(COMPRAS) || !ensureOpen(MOVENTRA))
        return fail(QStringLiteral("COMPRAS: ") + errorText());
    auto &com = COMPRAS.rec();
    auto &move = MOVENTRA.rec();
    auto &wk = WORK_3.rec();
    com.clear();
    com.CODIGOFILIAL = m_room;
    com.DATAMOVIMENTO = m_from;
    COMPRAS.set(com.CHAVE_07);
    RebuildSlice slice({&WORK_3}, sliceRows, heartbeat);
    while (COMPRAS.next() && com.CODIGOFILIAL == m_room && com.DATAMOVIMENTO <= m_to) {
        if (!com.CANCELADA.clipped().isEmpty())
            continue;
        move.clear();
        move.CODIGOFILIAL = com.CODIGOFILIAL;
        move.FORNECEDOR = com.FORNECE;
        move.NUMERONOTAF = com.NUMERONOTAF;
        move.SERIE = com.SERIE.clipped();
        MOVENTRA.set(move.CHAVE_01);
        while (MOVENTRA.next() && move.CODIGOFILIAL == com.CODIGOFILIAL &&
               move.FORNECEDOR == com.FORNECE && move.NUMERONOTAF == com.NUMERONOTAF &&
               sameCode(move.SERIE.clipped(), com.SERIE.clipped())) {
            if (!move.CANCELADA.clipped().isEmpty())
                continue;
            wk.clear();
            wk.CODIGOFILIAL = com.CODIGOFILIAL;
            wk.DATAMOVIMENTO = com.DATAMOVIMENTO;
            wk.DATAEMISSAO = com.DATAEMISSAO;
            wk.NUMERONOTAF = move.NUMERONOTAF;
            wk.SERIE = move.SERIE.clipped();
            wk.CODIGOPRODUTO = move.CODIGOPRODUTO.clipped();
            wk.OPERACAO = DayBalances::purchase;
            wk.ENTRADAS = move.QUANTIDADE;
            if (!slice.begin() || !WORK_3.add()) {
                const QString text = errorText();
                slice.finish();
                return fail(QStringLiteral("Erro incluindo Movimento-Compras: ") + text);
            }
        }
    }
    if (!slice.finish())
        return fail(QStringLiteral("Erro incluindo Movimento-Compras: ") + errorText());
    return true;
}

bool BalanceRebuild::collectExits()
{
    using namespace data;
    if (!openWork())
        return false;
    if (!ensureOpen(VENDAS) || !ensureOpen(MOVVENDA))
        return fail(QStringLiteral("VENDAS: ") + errorText());
    auto &ven = VENDAS.rec();
    auto &movv = MOVVENDA.rec();
    auto &wk = WORK_3.rec();
    RebuildSlice slice({&WORK_3}, sliceRows, heartbeat);
    // Every consumer, none included: per consumer, its exits of the period only.
    quint64 consumer = 0;
    while (consumer <= std::numeric_limits<quint32>::max()) {
        ven.clear();
        ven.CODIGOFILIAL = m_room;
        ven.CODIGOVENDED = static_cast<quint32>(consumer);
        ven.DATAMOVIMENTO = m_from;
        VENDAS.set(ven.CHAVE_06);
        bool more = false;
        while (VENDAS.next() && ven.CODIGOFILIAL == m_room) {
            if (ven.DATAMOVIMENTO < m_from || ven.DATAMOVIMENTO > m_to) {
                // Past this consumer's period (or into the next consumer's earlier days).
                consumer = static_cast<quint64>(static_cast<quint32>(ven.CODIGOVENDED)) +
                           (ven.DATAMOVIMENTO > m_to ? 1 : 0);
                more = true;
                break;
            }
            if (!ven.CANCELADA.clipped().isEmpty())
                continue;
            movv.clear();
            movv.CODIGOFILIAL = ven.CODIGOFILIAL;
            movv.CODIGOCLIENTE = ven.CODIGOCLIENTE;
            movv.NUMERONOTAF = ven.NUMERONOTAF;
            movv.SERIE = ven.SERIE.clipped();
            MOVVENDA.set(movv.CHAVE_01);
            while (MOVVENDA.next() && movv.CODIGOFILIAL == ven.CODIGOFILIAL &&
                   movv.CODIGOCLIENTE == ven.CODIGOCLIENTE && movv.NUMERONOTAF == ven.NUMERONOTAF &&
                   sameCode(movv.SERIE.clipped(), ven.SERIE.clipped())) {
                if (!movv.CANCELADA.clipped().isEmpty())
                    continue;
                wk.clear();
                wk.CODIGOFILIAL = ven.CODIGOFILIAL;
                wk.DATAMOVIMENTO = ven.DATAMOVIMENTO;
                wk.DATAEMISSAO = ven.DATAEMISSAO;
                wk.NUMERONOTAF = movv.NUMERONOTAF;
                wk.CODIGOPRODUTO = movv.CODIGOPRODUTO.clipped();
                wk.OPERACAO = DayBalances::exit;
                wk.SAIDAS = movv.QUANTIDADE;
                if (!slice.begin() || !WORK_3.add()) {
                    const QString text = errorText();
                    slice.finish();
                    return fail(QStringLiteral("Erro incluindo Movimento-Vendas: ") + text);
                }
            }
        }
        if (!more)
            break;
    }
    if (!slice.finish())
        return fail(QStringLiteral("Erro incluindo Movimento-Vendas: ") + errorText());
    return true;
}

bool BalanceRebuild::collectAdjustments()
{
    using namespace data;
    if (!openWork())
        return false;
    if (!ensureOpen(ACERTBAL))
        return fail(QStringLiteral("ACERTBAL: ") + errorText());
    auto &ace = ACERTBAL.rec();
    auto &wk = WORK_3.rec();
    ace.clear();
    ace.CODIGOFILIAL = m_room;
    ace.CODIGOPRODUTO.clear(-1);
    ace.DATAMOVIMENTO = m_from;
    ACERTBAL.set(ace.CHAVE_01);
    RebuildSlice slice({&WORK_3}, sliceRows, heartbeat);
    while (ACERTBAL.next() && ace.CODIGOFILIAL == m_room) {
        const int32_t day = ace.DATAMOVIMENTO;
        const QString type = ace.TIPOMOVIMENTO.clipped().toUpper();
        const QString code = ace.CODIGOPRODUTO.clipped();
        if (day < m_from || day > m_to || code.isEmpty() || (type != u"E" && type != u"S"))
            continue;
        wk.clear();
        wk.CODIGOFILIAL = ace.CODIGOFILIAL;
        wk.DATAMOVIMENTO = day;
        wk.DATAEMISSAO = day;
        wk.CODIGOPRODUTO = code;
        if (type == u"E") {
            wk.OPERACAO = DayBalances::adjustmentEntry;
            wk.ENTRADAS = ace.QUANTIDADE;
        } else {
            wk.OPERACAO = DayBalances::adjustmentExit;
            wk.SAIDAS = ace.QUANTIDADE;
        }
        if (!slice.begin() || !WORK_3.add()) {
            const QString text = errorText();
            slice.finish();
            return fail(QStringLiteral("Erro incluindo Acertos: ") + text);
        }
    }
    if (!slice.finish())
        return fail(QStringLiteral("Erro incluindo Acertos: ") + errorText());
    return true;
}

bool BalanceRebuild::consolidate()
{
    using namespace data;
    if (!openWork())
        return false;
    if (!ensureOpen(POSESTOK) || !ensureOpen(PRODUTO))
        return fail(QStringLiteral("POSESTOK: ") + errorText());
    auto &wk = WORK_3.rec();
    auto &pose = POSESTOK.rec();
    auto &pro = PRODUTO.rec();
    if (!WORK_3.buildIndex(
            wk.INDICE_01,
            QStringLiteral("+WK3:CODIGOFILIAL,+WK3:CODIGOPRODUTO,+WK3:DATAMOVIMENTO")))
        return fail(QStringLiteral("WORK_3: ") + errorText());
    WORK_3.setKeyOrder(wk.INDICE_01);

    RebuildSlice slice({&POSESTOK}, sliceRows, heartbeat);
    QString code;
    std::optional<DayBalances> balances;
    QString failure;

    // The product's start: its last position before the period, and its package size.
    auto start = [&](const QString &product) {
        pose.clear();
        pose.CODIGOFILIAL = m_room;
        pose.CODIGOPRODUTO = product;
        pose.ULTIMAATUALIZACAO = m_from;
        POSESTOK.set(pose.CHAVEPRODUTO);
        std::optional<DayBalances::Position> before;
        if (POSESTOK.previous() && pose.CODIGOFILIAL == m_room &&
            sameCode(pose.CODIGOPRODUTO.clipped(), product) && pose.ULTIMAATUALIZACAO < m_from)
            before = DayBalances::Position{pose.ULTIMAATUALIZACAO, pose.SALDO, pose.PRECOCUSTO,
                                           pose.PRECOCUSTOMEDIO};
        pro.clear();
        pro.CODIGOFILIAL = m_room;
        pro.CODIGOPRODUTO = product;
        std::optional<rt::Decimal> size;
        if (PRODUTO.get(pro.CHAVE_01))
            size = rt::Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM));
        balances.emplace(before, size);
    };
    auto flush = [&]() -> bool {
        if (!balances)
            return true;
        for (const DayBalances::Position &day : balances->days()) {
            pose.clear();
            pose.CODIGOFILIAL = m_room;
            pose.CODIGOPRODUTO = code;
            pose.ULTIMAATUALIZACAO = day.day;
            pose.SALDO = day.balance;
            pose.PRECOCUSTO = day.cost;
            pose.PRECOCUSTOMEDIO = day.averageCost;
            if (!slice.begin() || !POSESTOK.add()) {
                failure = QStringLiteral("Erro atualizando Saldos: ") + errorText();
                return false;
            }
        }
        balances.reset();
        return true;
    };

    while (WORK_3.next()) {
        if (wk.CODIGOFILIAL != m_room)
            continue;
        const QString product = wk.CODIGOPRODUTO.clipped();
        if (!balances || !sameCode(product, code)) {
            if (!flush())
                break;
            code = product;
            start(code);
        }
        const int operation = wk.OPERACAO;
        const bool entry =
            operation == DayBalances::purchase || operation == DayBalances::adjustmentEntry;
        const rt::Decimal quantity = entry ? rt::Decimal(wk.ENTRADAS) : rt::Decimal(wk.SAIDAS);
        if (!balances->add(wk.DATAMOVIMENTO, operation, quantity)) {
            failure = (entry ? QStringLiteral("Erro atualizando Saldos-Compras: ")
                             : QStringLiteral("Erro atualizando Saldos-Vendas: ")) +
                      code + QStringLiteral(": ") + packageOverflowMessage();
            break;
        }
    }
    if (failure.isEmpty())
        flush();
    const bool committed = slice.finish();
    if (!failure.isEmpty())
        return fail(failure);
    if (!committed)
        return fail(QStringLiteral("Erro atualizando Saldos: ") + errorText());
    return true;
}

bool BalanceRebuild::updateProducts()
{
    using namespace data;
    if (!ensureOpen(POSESTOK) || !ensureOpen(PRODUTO))
        return fail(QStringLiteral("PRODUTO: ") + errorText());
    auto &pose = POSESTOK.rec();
    auto &pro = PRODUTO.rec();
    pose.clear();
    pose.CODIGOFILIAL = m_room;
    pose.CODIGOPRODUTO.clear(-1);
    pose.ULTIMAATUALIZACAO = m_from;
    POSESTOK.set(pose.CHAVEPRODUTO);

    RebuildSlice slice({&PRODUTO}, sliceRows, heartbeat);
    QString code;
    std::vector<rt::Decimal> period; // the product's balances of the period, by day
    bool later = false;
    QString failure;
    // A product with positions after the period keeps its stock: the period's last
    // balance is a past one.
    auto settle = [&]() {
        if (!later) {
            for (const rt::Decimal &balance : period) {
                pro.clear();
                pro.CODIGOFILIAL = m_room;
                pro.CODIGOPRODUTO = code;
                PRODUTO.watch();
                if (!PRODUTO.get(pro.CHAVE_01))
                    break; // gone from the catalogue: passed over
                pro.ESTOQUEATUAL = balance;
                if (!slice.begin() || !PRODUTO.put()) {
                    failure = QStringLiteral("Erro atualizando Produtos: ") + errorText();
                    break;
                }
            }
        }
        period.clear();
        later = false;
    };
    while (POSESTOK.next() && pose.CODIGOFILIAL == m_room) {
        const QString product = pose.CODIGOPRODUTO.clipped();
        if (!sameCode(product, code)) {
            settle(); // a failed product does not stop the others
            code = product;
        }
        const int32_t day = pose.ULTIMAATUALIZACAO;
        if (day > m_to)
            later = true;
        else if (day >= m_from)
            period.push_back(pose.SALDO);
    }
    settle();
    const bool committed = slice.finish();
    if (!failure.isEmpty())
        return fail(failure);
    if (!committed)
        return fail(QStringLiteral("Erro atualizando Produtos: ") + errorText());
    return true;
}

} // namespace stock
