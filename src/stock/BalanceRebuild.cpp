/*
 * Recomputes a stock room's daily positions from its movements, in two phases driven by run().
 * First each gathering step turns one kind of record into rows of the work file WORK_3; then
 * consolidate() reads them back by product and day. It collects one product's rows in m_balances
 * and writes the product when the next one begins, or after the last row. The steps share
 * m_rowFailure and m_failed, and one that fails or is cancelled ends the chain. Functions asked
 * before a slice or a commit can stop the run when the room is no longer its own.
 */
#include "stock/BalanceRebuild.h"
#include "stock/DocumentItems.h"

#include "stock/CalculaEstoque.h"
#include "stock/KeyOrderRows.h"
#include "stock/MovementSides.h"
#include "stock/RebuildLock.h"
#include "stock/RebuiltProduct.h"

#include "data/FileUse.h"
#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"
#include "data/files/COMPRAS.h"
#include "data/files/EPI.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/files/WORK_3.h"

#include "platform/files/ContextFiles.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Peek.h"
#include "platform/files/Transaction.h"
#include "platform/files/view/View.h"
#include "platform/rt/DayDate.h"
#include "platform/win/Message.h"
#include "shell/run/RunProcess.h"

#include <QDir>
#include <vector>

namespace stock {

using Step = shell::run::ProcessDeclaration::Step;

namespace {

// The files of the rebuild, taken through the use counters for its whole run.
const std::vector<files::DataFile *> &rebuildFiles()
{
    // One list serves both take() in the constructor and release() in the destructor, so the two
    // stay paired. WORK_3 is left out: it belongs to this run alone and is named, opened and
    // closed apart.
    static const std::vector<files::DataFile *> taken = {
        &data::POSESTOK, &data::PRODUTO,  &data::COMPRAS, &data::MOVENTRA, &data::VENDAS,
        &data::MOVVENDA, &data::ACERTBAL, &data::EPI,     &data::ABERTURA};
    return taken;
}

bool sameCode(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString overflowText(const QString &product)
{
    return QStringLiteral("Erro atualizando Saldos: ") + product + QStringLiteral(": ") +
           packageOverflowMessage();
}

// The room's records of the period, in the order of `key` from the room on.
template <class Record>
std::function<void(files::View &)> periodOf(files::File<Record> &file, const char16_t *key,
                                            const char *dateField, quint32 room, int32_t from,
                                            int32_t to)
{
    // The function returned runs later, with the step's view, so the room and days are copied into
    // it. `key` and `dateField` are kept as pointers and must outlive the step, as string literals
    // do.
    return [&file, key, dateField, room, from, to](files::View &view) {
        auto &record = file.rec();
        record.clear();
        record.CODIGOFILIAL = room;
        view.setOrder(file.layout().keyIndex(key));
        // Only the first key part is taken from the record filled above, so the reading starts at
        // the room. The filter then bounds it at both ends, days `from` and `to` included.
        view.setStartFromBuffer(1);
        view.setFilter(QStringLiteral("%1:CODIGOFILIAL = %2 AND %1:%3 >= %4 AND %1:%3 <= %5")
                           .arg(file.prefix())
                           .arg(room)
                           .arg(QString::fromLatin1(dateField))
                           .arg(from)
                           .arg(to));
    };
}

// Of the document's many columns, those its row reads: its own, its items' key and the
// item test's.
template <class Side> files::NarrowReads documentReads()
{
    auto &doc = Side::document().rec();
    return files::NarrowReads(
        Side::document(), {&doc.CODIGOFILIAL, &Side::party(doc), &doc.NUMERONOTAF, &doc.SERIE,
                           &doc.DATAMOVIMENTO, &doc.DATAEMISSAO, &doc.CANCELADA, &doc.DATACANCELA});
}

// At most this many products are named; the rest are counted.
constexpr int listedAtMost = 20;

QString listMessage(QString text, const QStringList &lines)
{
    // With 23 lines the first 20 are listed and the text ends in "e mais 3."; with 20 or fewer
    // nothing is added.
    text += lines.mid(0, listedAtMost).join(u'\n');
    if (lines.size() > listedAtMost)
        text += QStringLiteral("\ne mais %1.").arg(lines.size() - listedAtMost);
    return text;
}

} // namespace

BalanceRebuild::BalanceRebuild(quint32 stockRoom, int32_t from, int32_t to, QString workFolder)
    : m_room(stockRoom), m_from(from), m_to(to), m_workFolder(std::move(workFolder)),
      m_workRoot(m_workFolder, files::CreateRoots::Use::Scratch)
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
    // Its database goes before the folder does, so its space is given back at once.
    files::ContextFiles::current().closeFolder(m_workFolder);
    for (files::DataFile *file : rebuildFiles())
        data::FileUse::release(*file);
}

shell::run::ProcessDeclaration BalanceRebuild::declaration(const char *name, const char *text,
                                                           files::DataFile &primary)
{
    // The functions set here keep `this`, so the rebuild must outlive the process it declares.
    // failureText reads m_rowFailure when it is called, not now, and so gives the text a failing
    // row has just left.
    shell::run::ProcessDeclaration p;
    p.name = QString::fromLatin1(name);
    p.userText = QString::fromUtf8(text);
    p.userText2 = secondLine;
    p.primary = &primary;
    p.fileLabel = QStringLiteral("WORK_3");
    p.readErrorFails = true;
    p.sliceMillis = sliceMillis;
    p.tickInterval = tickInterval;
    p.failureText = [this] { return m_rowFailure; };
    // The two checks differ: heartbeat is asked before a slice starts, roomHeld before its writes
    // are committed. Either one answering no makes the function return false, with the busy text
    // and m_failed already set.
    p.beforeSlice = [this] { return !lostRoom(heartbeat); };
    p.beforeCommit = [this] { return !lostRoom(roomHeld); };
    p.ended = [this](const shell::run::RunEngine &engine) {
        m_outcome = engine.outcome();
        m_readFailed = engine.readFailed();
    };
    return p;
}

// Another station took the room meanwhile (this run stopped for a while): nothing more of
// this run may be written.
bool BalanceRebuild::lostRoom(const std::function<bool()> &stillOurs)
{
    if (!stillOurs || stillOurs())
        return false;
    m_rowFailure = RebuildLock::busyMessage();
    m_failed = true;
    return true;
}

QCoro::Task<bool> BalanceRebuild::runStep(const shell::run::ProcessDeclaration &process)
{
    // What the step before left is cleared, except m_failed and m_cancelled: those hold for the
    // whole rebuild, so a step run after a failure also answers false.
    m_rowFailure.clear();
    m_outcome = shell::run::Outcome::Running;
    m_readFailed = false;
    m_code.clear();
    m_balances.reset();
    const bool ran = co_await shell::run::runProcess(process);
    if (m_outcome == shell::run::Outcome::Cancelled) {
        m_cancelled = true;
        if (whenCancelled)
            whenCancelled();
    }
    // The answer of runProcess() is not enough alone: a failed row, a cancelled or stopped run and
    // a read error each make the step false, and run() then skips the steps after it.
    co_return ran && !m_failed && !m_cancelled && !m_readFailed &&
        m_outcome != shell::run::Outcome::Stopped;
}

Step BalanceRebuild::rowFailed(const QString &text)
{
    m_rowFailure = text;
    m_failed = true;
    return Step::RowFailed;
}

// One gathering step: the view of its first file, one call of `row` a record, its rows
// added to WORK_3 in the slices' transactions.
shell::run::ProcessDeclaration BalanceRebuild::gatherStep(const char *name, const char *text,
                                                          std::vector<files::DataFile *> read,
                                                          std::function<void(files::View &)> view,
                                                          Step (BalanceRebuild::*row)())
{
    // The first file of `read` is the one the view goes over, so the list must not be empty, and
    // it is used before the list is moved away.
    shell::run::ProcessDeclaration p = declaration(name, text, *read.front());
    p.files = std::move(read);
    p.sliceFiles = {&data::WORK_3};
    p.view = std::move(view);
    p.row = [this, row] { return (this->*row)(); };
    return p;
}

// The step comes by value, so it lives in this coroutine's frame until the run ends, even when the
// caller passed a temporary and returned the task at once, as collectAdjustments() does.
QCoro::Task<bool> BalanceRebuild::gather(shell::run::ProcessDeclaration step)
{
    if (!openWork()) {
        co_await win::message(m_rowFailure);
        co_return false;
    }
    const bool done = co_await runStep(step);
    co_return done;
}

QCoro::Task<bool> BalanceRebuild::run()
{
    m_keptStocks.clear();
    m_unplacedDeliveries.clear();
    // The order matters at both ends: collectPurchases() creates WORK_3 before the others add to
    // it, and consolidate() needs all their rows in place. The && stops at the first step that
    // answers false.
    const bool done = co_await collectPurchases() && co_await collectExits() &&
                      co_await collectAdjustments() && co_await collectDeliveries() &&
                      co_await collectOpenings() && co_await collectPositions() &&
                      co_await consolidate();
    if (!m_unplacedDeliveries.isEmpty()) {
        const QString text = listMessage(
            QStringLiteral("Entregas de EPI não contadas nos saldos: o CA não indica um único "
                           "produto de um único Trevolandime:\n"),
            m_unplacedDeliveries);
        co_await win::message(text);
    }
    if (!m_keptStocks.isEmpty()) {
        const QString text =
            listMessage(QStringLiteral("Produtos com estoque sem posição de abertura que os "
                                       "movimentos não explicam; o estoque foi mantido numa "
                                       "abertura em 01/01/1801:\n"),
                        m_keptStocks);
        co_await win::message(text);
    }
    co_return done;
}

bool BalanceRebuild::openWork()
{
    auto &work = data::WORK_3;
    if (work.isOpen())
        return true;
    if (work.open())
        return true;
    m_rowFailure = QStringLiteral("WORK_3: ") + files::error();
    return false;
}

// Documents dated before the period count only for cancellations dated in it.
QCoro::Task<bool> BalanceRebuild::collectPurchases()
{
    using namespace data;
    // WORK_3 may still be open from an earlier run() of the same object; it is closed so that
    // create() can start it afresh.
    if (WORK_3.isOpen())
        WORK_3.close();
    if (!WORK_3.create() || !openWork()) {
        const QString text = QStringLiteral("WORK_3: ") + files::error();
        co_await win::message(text);
        co_return false;
    }
    const shell::run::ProcessDeclaration step =
        gatherStep("ReconstituiEntradas", "ENTRADAS. Aguarde...", {&COMPRAS, &MOVENTRA},
                   periodOf(COMPRAS, u"CHAVE_07", "DATAMOVIMENTO", m_room, 0, m_to),
                   &BalanceRebuild::purchaseRow);
    // A local that lasts until the awaited step has ended. Returning the task of gather() in place
    // of awaiting it would end this object while rows are still to be read.
    const files::NarrowReads narrow = documentReads<PurchaseSide>();
    const bool done = co_await gather(step);
    co_return done;
}

Step BalanceRebuild::purchaseRow()
{
    return itemsRow<PurchaseSide>(DayBalances::purchase, DayBalances::cancelledPurchase,
                                  QStringLiteral("Erro incluindo Movimento-Compras: "));
}

// Every exit counts, whatever its consumer (none included).
QCoro::Task<bool> BalanceRebuild::collectExits()
{
    using namespace data;
    const files::NarrowReads narrow = documentReads<ExitSide>();
    const shell::run::ProcessDeclaration step = gatherStep(
        "ReconstituiSaidas", "VENDAS. Aguarde...", {&VENDAS, &MOVVENDA},
        periodOf(VENDAS, u"CHAVE_06", "DATAMOVIMENTO", m_room, 0, m_to), &BalanceRebuild::exitRow);
    const bool done = co_await gather(step);
    co_return done;
}

Step BalanceRebuild::exitRow()
{
    return itemsRow<ExitSide>(DayBalances::exit, DayBalances::cancelledExit,
                              QStringLiteral("Erro incluindo Movimento-Vendas: "));
}

// One document's items, kept or undone together: each dated in the period counts on
// its day, and a cancelled one gives its quantity back on the day it was cancelled, as
// its postings did.
template <class Side>
Step BalanceRebuild::itemsRow(int operation, int cancelOperation, const QString &prefix)
{
    const auto &doc = Side::document().rec();
    auto &item = Side::item().rec();
    auto &wk = data::WORK_3.rec();
    const int32_t day = doc.DATAMOVIMENTO;
    const bool documentCancelled = !doc.CANCELADA.isBlank();
    const int32_t documentCancelDay = doc.DATACANCELA;
    // One savepoint a document: if its third item fails, the rows of the first two go too, while
    // the documents before it in the same slice stay.
    if (!files::savepoint())
        return rowFailed(prefix + files::error());
    // Of the item's many columns, those read here and by the document's item test.
    const files::NarrowReads narrow(
        Side::item(), {&item.CODIGOFILIAL, &Side::party(item), &item.NUMERONOTAF, &item.SERIE,
                       &item.CODIGOPRODUTO, &item.QUANTIDADE, &item.CANCELADA, &item.DATACANCELA,
                       &Side::unitPriceField(item), &item.DATAMOVIMENTO});
    const bool added = forEachItem<Side>([&] {
        const bool itemCancelled = !item.CANCELADA.isBlank();
        const bool cancelled = itemCancelled || documentCancelled;
        // An item cancelled on its own goes by its own date, even when the whole document was
        // cancelled too; the document's date serves only the items not cancelled themselves.
        const int32_t cancelDay = itemCancelled ? int32_t(item.DATACANCELA) : documentCancelDay;
        if (cancelled && cancelDay < day)
            return true; // no cancellation date of its own: left out altogether
        // With a period of days 100 to 200, a document of day 90 cancelled on 120 adds only the
        // row that gives back on 120; one of day 110 cancelled on 120 adds both rows; one of day
        // 110 cancelled on 250 adds only its movement.
        if (day >= m_from) {
            // An NF-e item sets the cost price of its day, a typed one raises it.
            bool invoice = false;
            if constexpr (std::is_same_v<Side, PurchaseSide>)
                invoice = isInvoiceItem(item);
            fillItemRow<Side>(invoice ? DayBalances::invoicePurchase : operation);
            // In WORK_3 the column ESTOQUEANTERIOR carries a price, not a stock: the unit price of
            // a document's item, or the cost price of an adjustment, opening or kept position.
            // consolidateRow() reads it so.
            wk.ESTOQUEANTERIOR = Side::unitPrice(item);
            if (!data::WORK_3.add())
                return false;
        }
        if (!cancelled || cancelDay < m_from || cancelDay > m_to)
            return true;
        fillItemRow<Side>(cancelOperation);
        wk.DATAMOVIMENTO = cancelDay;
        wk.ESTOQUEANTERIOR = Side::unitPrice(item);
        return data::WORK_3.add();
    });
    if (!added) {
        // The text is made first, while files::error() still tells of the failed add and not of
        // the rollback.
        const QString text = prefix + files::error();
        files::rollbackToSavepoint();
        files::releaseSavepoint();
        return rowFailed(text);
    }
    files::releaseSavepoint();
    return Step::Next;
}

QCoro::Task<bool> BalanceRebuild::collectAdjustments()
{
    using namespace data;
    return gather(gatherStep("ReconstituiAcertos", "ACERTOS. Aguarde...", {&ACERTBAL},
                             periodOf(ACERTBAL, u"CHAVE_01", "DATAMOVIMENTO", m_room, m_from, m_to),
                             &BalanceRebuild::adjustmentRow));
}

Step BalanceRebuild::adjustmentRow()
{
    using namespace data;
    auto &ace = ACERTBAL.rec();
    auto &wk = WORK_3.rec();
    // Lower case counts too. A record of another type, or with no product code, is passed over
    // without failing the step.
    const QString type = ace.TIPOMOVIMENTO.clipped().toUpper();
    const QString code = ace.CODIGOPRODUTO.clipped();
    if (code.isEmpty() || (type != u"E" && type != u"S"))
        return Step::Next;
    wk.clear();
    wk.CODIGOFILIAL = ace.CODIGOFILIAL;
    wk.DATAMOVIMENTO = ace.DATAMOVIMENTO;
    wk.DATAEMISSAO = ace.DATAMOVIMENTO;
    wk.CODIGOPRODUTO = code;
    if (type == u"E") {
        wk.OPERACAO = DayBalances::adjustmentEntry;
        wk.ENTRADAS = ace.QUANTIDADE;
    } else {
        wk.OPERACAO = DayBalances::adjustmentExit;
        wk.SAIDAS = ace.QUANTIDADE;
    }
    wk.ESTOQUEANTERIOR = ace.PRECOCUSTO;
    if (!WORK_3.add())
        return rowFailed(QStringLiteral("Erro incluindo Acertos: ") + files::error());
    return Step::Next;
}

// Every delivery is read: they have no key on the stock room.
QCoro::Task<bool> BalanceRebuild::collectDeliveries()
{
    using namespace data;
    // No room or day filter is set, so deliveries of other rooms and days arrive too and
    // deliveryRow() has to drop them itself.
    const auto everyDelivery = [](files::View &view) {
        EPI.rec().clear();
        view.setOrder(EPI.layout().keyIndex(u"CHAVE_01"));
    };
    return gather(gatherStep("ReconstituiEntregas", "ENTREGAS de EPI. Aguarde...", {&EPI, &PRODUTO},
                             everyDelivery, &BalanceRebuild::deliveryRow));
}

// A delivery takes its quantity out on its day; a cancelled one gives it back on the
// day it was cancelled, as its postings did.
Step BalanceRebuild::deliveryRow()
{
    using namespace data;
    const auto &epi = EPI.rec();
    const int32_t day = epi.DATAENTREGA;
    const bool cancelled = !epi.CANCELADA.isBlank();
    const int32_t cancelDay = epi.DATACANCELA;
    if (day > m_to || (cancelled && cancelDay < day))
        return Step::Next;
    // Of the deliveries made before the period only those cancelled inside it go on: for days 100
    // to 200, one of day 90 cancelled on 150 gives a single row, on day 150. The day tests come
    // before the placing, so a delivery they drop is neither placed nor reported.
    if (day < m_from && (!cancelled || cancelDay < m_from || cancelDay > m_to))
        return Step::Next;
    const auto place = m_places.of();
    if (!place) {
        // A cancelled delivery, or one from before the period, is dropped with no mention; the
        // step goes on either way.
        if (day >= m_from && !cancelled)
            m_unplacedDeliveries << QStringLiteral("CA %1 entregue em %2 (quantidade %3)")
                                        .arg(qint64(epi.CA))
                                        .arg(rt::toQDate(day).toString(u"dd/MM/yyyy"))
                                        .arg(qint64(epi.QUANTIDADE));
        return Step::Next;
    }
    if (place->room != m_room)
        return Step::Next;
    auto &wk = WORK_3.rec();
    // Unlike purchases, exits and adjustments, a delivery's row is given no price. DATAEMISSAO
    // keeps the delivery's own day even in the row that gives back, whose DATAMOVIMENTO is the
    // cancellation's.
    const auto addRow = [&](int32_t rowDay, int operation) {
        wk.clear();
        wk.CODIGOFILIAL = m_room;
        wk.DATAMOVIMENTO = rowDay;
        wk.DATAEMISSAO = day;
        wk.CODIGOPRODUTO = place->product;
        wk.OPERACAO = operation;
        const rt::Decimal quantity(qint64(epi.QUANTIDADE));
        if (operation == DayBalances::delivery)
            wk.SAIDAS = quantity;
        else
            wk.ENTRADAS = quantity;
        return WORK_3.add();
    };
    if (day >= m_from && !addRow(day, DayBalances::delivery))
        return rowFailed(QStringLiteral("Erro incluindo Entregas de EPI: ") + files::error());
    if (cancelled && cancelDay >= m_from && cancelDay <= m_to &&
        !addRow(cancelDay, DayBalances::cancelledDelivery))
        return rowFailed(QStringLiteral("Erro incluindo Entregas de EPI: ") + files::error());
    return Step::Next;
}

// The openings of the period, from their own file: the rebuild never deletes them.
QCoro::Task<bool> BalanceRebuild::collectOpenings()
{
    using namespace data;
    return gather(gatherStep("ReconstituiAberturas", "ABERTURAS. Aguarde...", {&ABERTURA},
                             periodOf(ABERTURA, u"CHAVE_01", "DATA", m_room, m_from, m_to),
                             &BalanceRebuild::openingRow));
}

Step BalanceRebuild::openingRow()
{
    using namespace data;
    const auto &abe = ABERTURA.rec();
    auto &wk = WORK_3.rec();
    fillOpeningRow(DayBalances::opening);
    wk.ESTOQUEANTERIOR = abe.PRECOCUSTO;
    // ESTOQUEATUAL carries the opening's average cost, and consolidateRow() takes its quantity
    // from ENTRADAS.
    wk.ESTOQUEATUAL = abe.PRECOCUSTOMEDIO;
    if (!WORK_3.add())
        return rowFailed(QStringLiteral("Erro incluindo Aberturas: ") + files::error());
    return Step::Next;
}

// Each position of the period leaves a mark: its product is rebuilt even where nothing
// moved (the position goes), and its day keeps its cost price.
QCoro::Task<bool> BalanceRebuild::collectPositions()
{
    using namespace data;
    // Of the position's columns, those its row reads: the view decodes no whole record.
    auto &pose = POSESTOK.rec();
    const files::NarrowReads narrow(POSESTOK, {&pose.CODIGOFILIAL, &pose.ULTIMAATUALIZACAO,
                                               &pose.CODIGOPRODUTO, &pose.PRECOCUSTO});
    const shell::run::ProcessDeclaration step =
        gatherStep("ReconstituiPosicoes", "Posições de estoque. Aguarde...", {&POSESTOK},
                   periodOf(POSESTOK, u"CHAVEPRODUTO", "ULTIMAATUALIZACAO", m_room, m_from, m_to),
                   &BalanceRebuild::positionRow);
    const bool done = co_await gather(step);
    co_return done;
}

Step BalanceRebuild::positionRow()
{
    const auto &pose = data::POSESTOK.rec();
    auto &wk = data::WORK_3.rec();
    wk.clear();
    wk.CODIGOFILIAL = pose.CODIGOFILIAL;
    wk.DATAMOVIMENTO = pose.ULTIMAATUALIZACAO;
    wk.CODIGOPRODUTO = pose.CODIGOPRODUTO;
    wk.OPERACAO = DayBalances::keptPosition;
    wk.ESTOQUEANTERIOR = pose.PRECOCUSTO;
    if (!data::WORK_3.add())
        return rowFailed(QStringLiteral("WORK_3: ") + files::error());
    return Step::Next;
}

QCoro::Task<bool> BalanceRebuild::consolidate()
{
    using namespace data;
    if (!openWork()) {
        co_await win::message(m_rowFailure);
        co_return false;
    }
    shell::run::ProcessDeclaration p =
        declaration("ConsolidaSaldos", "Consolidando Saldos. Aguarde...", WORK_3);
    p.files = {&POSESTOK, &PRODUTO};
    p.sliceFiles = {&POSESTOK, &PRODUTO};
    p.buildIndex = [] {
        auto &wk = WORK_3.rec();
        // consolidateRow() depends on this order: with a product's rows side by side and its days
        // rising, a change of code means that the product before is complete.
        if (WORK_3.buildIndex(
                wk.INDICE_01,
                QStringLiteral("+WK3:CODIGOFILIAL,+WK3:CODIGOPRODUTO,+WK3:DATAMOVIMENTO")))
            return QString();
        return files::error();
    };
    // Read through the built index itself, in one pass.
    p.rows = [](shell::run::RowSource &) -> std::unique_ptr<shell::run::RowSource> {
        return std::make_unique<KeyOrderRows>(WORK_3, WORK_3.rec().INDICE_01);
    };
    p.row = [this] { return consolidateRow(); };
    m_code.clear();
    m_balances.reset();
    // Of the work rows' columns, those a product's days are made of.
    auto &wk = WORK_3.rec();
    // A column that consolidateRow() comes to read must be added to this list as well.
    const files::NarrowReads narrow(WORK_3, {&wk.CODIGOFILIAL, &wk.CODIGOPRODUTO, &wk.DATAMOVIMENTO,
                                             &wk.OPERACAO, &wk.ENTRADAS, &wk.SAIDAS,
                                             &wk.ESTOQUEANTERIOR, &wk.ESTOQUEATUAL});
    bool done = co_await runStep(p);
    // A product is written when the next one begins, and the last has no next. m_balances is empty
    // here when WORK_3 gave no rows of the room; the step then ends well with nothing written.
    if (done && m_balances) {
        // The last product's rows are all in: its own transaction.
        if (!files::logout(2, {&POSESTOK, &PRODUTO}))
            m_rowFailure = QStringLiteral("POSESTOK: ") + files::error();
        else if (!writeProduct() || lostRoom(roomHeld))
            files::rollback();
        else if (!files::commit()) {
            m_rowFailure = QStringLiteral("Erro ao gravar POSESTOK: ") + files::error();
            files::rollback();
        } else {
            co_return true;
        }
        done = false;
        // No transaction is open by now, so the message does not keep the files held while the
        // user reads it.
        const QString text = m_rowFailure;
        co_await win::message(text);
    }
    m_balances.reset();
    co_return done;
}

// One row of WORK_3 in the order room, product, date; the first row of the next product
// writes the one before it.
Step BalanceRebuild::consolidateRow()
{
    using namespace data;
    auto &wk = WORK_3.rec();
    if (wk.CODIGOFILIAL != m_room)
        return Step::Next;
    // A product's rows mostly carry the very same bytes: no text made nor compared.
    const QByteArrayView codeBytes = wk.CODIGOPRODUTO.storedBytes();
    // Bytes that differ are not yet another product: ab1 after AB1 changes m_codeBytes but not the
    // product, whose balances go on filling. A truly different code writes the product before it,
    // which empties m_balances, and then starts its own.
    if (!m_balances || codeBytes != m_codeBytes) {
        const QString product = wk.CODIGOPRODUTO.clipped();
        if (m_balances && !sameCode(product, m_code) && !writeProduct())
            return rowFailed(m_rowFailure);
        // A copy, since the view only points at the bytes of the current row.
        m_codeBytes = codeBytes.toByteArray();
        if (!m_balances)
            startProduct(product);
    }
    // The operation says how the row's columns are read. For a movement the quantity is ENTRADAS
    // plus SAIDAS: an adjustment exit of 5 has 0 and 5, and it is the operation, not the column,
    // that tells add() its direction.
    const int operation = wk.OPERACAO;
    const int32_t day = wk.DATAMOVIMENTO;
    if (operation == DayBalances::keptPosition) {
        m_balances->keepCost(day, wk.ESTOQUEANTERIOR);
    } else if (operation == DayBalances::opening) {
        m_balances->open(day, wk.ENTRADAS, rt::Decimal(wk.ESTOQUEANTERIOR).rounded(2),
                         rt::Decimal(wk.ESTOQUEATUAL).rounded(2));
    } else if (!m_balances->add(day, operation, wk.ENTRADAS.value() + wk.SAIDAS.value(),
                                wk.ESTOQUEANTERIOR)) {
        const QString text = overflowText(m_code);
        m_balances.reset(); // the product stays as it was
        return rowFailed(text);
    }
    return Step::Next;
}

// The product whose rows follow: its days gathered afresh, loose units by its package.
void BalanceRebuild::startProduct(const QString &product)
{
    using namespace data;
    m_code = product;
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = m_room;
    pro.CODIGOPRODUTO = m_code;
    // Left empty when PRODUTO has no such record; the product's days are gathered all the same.
    std::optional<rt::Decimal> size;
    if (PRODUTO.get(pro.CHAVE_01))
        size = rt::Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM));
    m_balances.emplace(size);
}

// Inside the slice's transaction: the product's writes are undone together when one fails.
bool BalanceRebuild::writeProduct()
{
    // The caller must have a transaction open: the slice's for a product followed by another,
    // consolidate()'s own for the last. The failure text is cleared first, so that what it holds
    // afterwards comes from this product.
    m_rowFailure.clear();
    if (!files::savepoint()) {
        m_rowFailure = QStringLiteral("POSESTOK: ") + files::error();
        m_balances.reset();
        return false;
    }
    // productWriter, when set, writes in place of RebuiltProduct under the same savepoint and must
    // leave its reason in the text it is given; m_keptStocks is not passed to it.
    const bool written = productWriter
                             ? productWriter(m_code, *m_balances, m_rowFailure)
                             : RebuiltProduct{m_room, m_from, m_to, m_code, *m_balances}.write(
                                   m_rowFailure, m_keptStocks);
    if (written) {
        files::releaseSavepoint();
        // productWritten hears of the product while the transaction is still open, before its
        // commit.
        if (productWritten)
            productWritten(m_code);
    } else {
        files::rollbackToSavepoint();
        files::releaseSavepoint();
    }
    // The days go whether the write succeeded or not, so the next product starts with none of
    // them.
    m_balances.reset();
    return written;
}

} // namespace stock
