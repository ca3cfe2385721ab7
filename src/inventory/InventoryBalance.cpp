#include "inventory/InventoryBalance.h"

#include "inventory/BalancoDosProdutos_7.h"
#include "inventory/RoomRangeEntries.h"
#include "platform/rt/CoroutineFrameWarning.h"

#include "stock/DayBalances.h"
#include "stock/DeliveryPlaces.h"
#include "stock/DocumentItems.h"
#include "stock/KeyOrderRows.h"
#include "stock/MovementSides.h"
#include "stock/OpeningOrigin.h"

#include "data/FileUseGuard.h"
#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"
#include "data/files/COMPRAS.h"
#include "data/files/EPI.h"
#include "data/files/FILIAIS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/files/WORK_3.h"
#include "platform/files/FileErrors.h"
#include "platform/files/view/View.h"
#include "platform/rt/Context.h"
#include "platform/rt/Text.h"
#include "platform/win/Message.h"
#include "shell/CodeRange.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/RangeEntries.h"
#include "shell/run/RunProcess.h"
#include "shell/run/SelectionWindow.h"
#include "shell/run/WorkFolder.h"

#include <algorithm>
#include <memory>
#include <vector>

TREV_COROUTINE_FRAMES_BEGIN

namespace inventory {

using Step = shell::run::ProcessDeclaration::Step;
using data::WORK_3;

namespace {

constexpr int balancePurchase = 1;
constexpr int balanceExit = 2;
constexpr int balanceAdjustmentIn = 777;
constexpr int balanceAdjustmentOut = 888;
constexpr int balanceDelivery = stock::DayBalances::delivery;
constexpr int balanceOpening = stock::DayBalances::opening;

// Product codes are one product whatever their case, as their keys say.
bool sameProduct(const QString &a, const QString &b)
{
    return rt::compareNoCase(a, b) == 0;
}

bool inProductRange(const QString &code)
{
    return shell::codeInRange(code, shell::SelectionRanges::Produto1,
                              shell::SelectionRanges::Produto2);
}

// The stock at the end of the row's day and before it, from the daily positions: the
// product's first position at or after the day, and the one before that. Read backwards
// from the day's end, so that one read serves the usual case, a position on the day.
void lookUpBalances()
{
    using data::POSESTOK;
    auto &wk = WORK_3.rec();
    auto &pose = POSESTOK.rec();
    const quint32 room = wk.CODIGOFILIAL;
    const QString product = wk.CODIGOPRODUTO.clipped();
    const int32_t day = wk.DATAMOVIMENTO;
    auto ours = [&] {
        return pose.CODIGOFILIAL == room && sameProduct(pose.CODIGOPRODUTO.clipped(), product);
    };
    auto setAt = [&](int32_t keyDay) {
        pose.clear();
        pose.CODIGOFILIAL = room;
        pose.CODIGOPRODUTO = product;
        pose.ULTIMAATUALIZACAO = keyDay;
        POSESTOK.set(pose.CHAVEPRODUTO);
    };
    setAt(day); // backwards: the day's own positions come first
    if (!POSESTOK.previous() || !ours()) {
        // No position up to the day: the first later one, nothing before it.
        setAt(day);
        if (POSESTOK.next() && ours())
            wk.ESTOQUEATUAL = pose.SALDO;
        return;
    }
    if (pose.ULTIMAATUALIZACAO == day) {
        wk.ESTOQUEATUAL = pose.SALDO;
        if (POSESTOK.previous() && ours())
            wk.ESTOQUEANTERIOR = pose.SALDO;
        return;
    }
    // The latest position is an earlier day's. With none on or after the day the stock
    // has stood since then, rather than another product's balance.
    const rt::Decimal before = pose.SALDO;
    wk.ESTOQUEANTERIOR = before;
    wk.ESTOQUEATUAL = POSESTOK.next() && ours() ? rt::Decimal(pose.SALDO) : before;
}

// The records of the rooms, products and days of the selection, by their key on room,
// product and day from the first of each.
template <class Record>
std::function<void(files::View &)> rangeView(files::File<Record> &file, files::LongField &day,
                                             const char *prefix, const char *dayField)
{
    const QString filter =
        QStringLiteral("%1:CODIGOFILIAL >= Numero1 AND %1:CODIGOFILIAL <= Numero2 AND %1:%2 >= "
                       "Data1 AND %1:%2 <= Data2 AND ")
            .arg(QString::fromLatin1(prefix), QString::fromLatin1(dayField)) +
        shell::codeRangeFilter(QString::fromLatin1(prefix) + QStringLiteral(":CODIGOPRODUTO"),
                               "Produto1", "Produto2");
    return [&file, &day, filter](files::View &view) {
        auto &record = file.rec();
        record.clear();
        record.CODIGOFILIAL = static_cast<quint16>(std::max(shell::SelectionRanges::Numero1, 0));
        record.CODIGOPRODUTO = shell::codeRangeStart(shell::SelectionRanges::Produto1);
        day = shell::SelectionRanges::Data1;
        view.setOrder(file.layout().keyIndex(u"CHAVE_01"));
        view.setStartFromBuffer(3);
        view.setFilter(filter);
    };
}

shell::run::ProcessDeclaration balanceProcess(const char *name, const char *text,
                                              files::DataFile &primary)
{
    shell::run::ProcessDeclaration p;
    p.name = QString::fromLatin1(name);
    p.userText = QString::fromUtf8(text);
    p.primary = &primary;
    p.fileLabel = QStringLiteral("WORK_3");
    // A slice's rows in one transaction of the run's own work file, slices back to back:
    // a commit a row and 25 rows a tick made a year's balance take hours.
    p.sliceFiles = {&WORK_3};
    p.sliceMillis = 50;
    p.tickInterval = 1;
    return p;
}

// One document's items in the product range, not cancelled, one row each.
template <class Side> Step addItemRows(int operation)
{
    const bool added = stock::forEachLiveItem<Side>([operation] {
        if (!inProductRange(Side::item().rec().CODIGOPRODUTO.clipped()))
            return true;
        stock::fillItemRow<Side>(operation);
        lookUpBalances();
        return WORK_3.add();
    });
    return added ? Step::Next : Step::AddFailed;
}

// The documents of the rooms issued in the period, read by an index on room and issue
// date built for the run.
template <class Side>
QCoro::Task<bool> fillFromDocuments(shell::run::ProcessDeclaration p, const char *order,
                                    const char *prefix, int operation)
{
    files::DataFile *document = &Side::document();
    files::DataFile *items = &Side::item();
    p.files = {document, items, &data::POSESTOK, &WORK_3};
    const QString orderText = QString::fromLatin1(order);
    p.buildIndex = [orderText]() -> QString {
        if (Side::document().buildIndex(Side::document().rec().INDICE_01, orderText))
            return {};
        return files::error();
    };
    const QString filter = QStringLiteral("%1:CODIGOFILIAL >= Numero1 AND %1:CODIGOFILIAL <= "
                                          "Numero2 AND %1:DATAEMISSAO >= Data1 AND "
                                          "%1:DATAEMISSAO <= Data2 AND %1:Cancelada = ''")
                               .arg(QString::fromLatin1(prefix));
    p.view = [orderText, filter](files::View &view) {
        using files::expr::Value;
        view.setOrder(orderText);
        view.setStart({Value::number(shell::SelectionRanges::Numero1),
                       Value::number(shell::SelectionRanges::Data1)});
        view.setFilter(filter);
    };
    p.row = [operation] { return addItemRows<Side>(operation); };
    co_return co_await shell::run::runProcess(p);
}

// FinalizaBalanco's running state: the day group read last and where its last row is.
struct DayGroup
{
    bool started = false;
    quint32 room = 0;
    QString product;
    int32_t day = 0;
    rt::Decimal stock;
    std::vector<qint64> rows; // the positions of the group's rows read so far, in order
};

// Stores a day group's marks once its rows are known: the stock before stays on its first
// row only, the day's stock moves to its last, every other stock is zero. A group of one
// row is already as it should be, and is not written.
bool closeGroup(const DayGroup &group)
{
    if (group.rows.size() < 2)
        return true;
    auto &wk = WORK_3.rec();
    for (size_t i = 0; i < group.rows.size(); ++i) {
        if (!WORK_3.getPosition(group.rows[i]))
            return false;
        if (i > 0)
            wk.ESTOQUEANTERIOR = rt::Decimal();
        wk.ESTOQUEATUAL = i + 1 == group.rows.size() ? group.stock : rt::Decimal();
        if (!WORK_3.put())
            return false;
    }
    return true;
}

// The rows of a group are read before any of them is written, so that the file reads on
// without going back for each row.
Step markRow(DayGroup &group)
{
    auto &wk = WORK_3.rec();
    const QString product = wk.CODIGOPRODUTO.clipped();
    if (!group.started || wk.CODIGOFILIAL != group.room || !sameProduct(product, group.product) ||
        wk.DATAMOVIMENTO != group.day) {
        if (group.rows.size() > 1) {
            const QByteArray here = WORK_3.position(wk.INDICE_01);
            const bool closed = closeGroup(group);
            if (!WORK_3.reset(wk.INDICE_01, here) || !WORK_3.next() || !closed)
                return Step::PutFailed;
        }
        group.started = true;
        group.room = wk.CODIGOFILIAL;
        group.product = product;
        group.day = wk.DATAMOVIMENTO;
        group.stock = wk.ESTOQUEATUAL;
        group.rows.clear();
    }
    group.rows.push_back(WORK_3.pointer());
    return Step::Next;
}

const shell::SelectionDeclaration &balanceSelection()
{
    static const shell::SelectionDeclaration declaration = [] {
        using shell::SelectionRanges;
        using data::PRODUTO;
        shell::SelectionDeclaration d = roomSelection("BalancoDosProdutos", "Seleção para BALANÇO");
        d.files = {&data::FILIAIS, &data::PRODUTO};
        d.autoEntry = true;
        auto productEntry = [](const char *name, const char *prompt, const char *tip,
                               QString &global, const char *button, const char *nameControl) {
            shell::SelectionEntry e = shell::textRangeEntry(
                QString::fromLatin1(name), QString::fromUtf8(prompt), global, 15, PRODUTO,
                PRODUTO.fieldIndex(QStringLiteral("CODIGOPRODUTO")), [] { return true; },
                [] { return shell::callNamed(QStringLiteral("PesquisaProdutos")); });
            e.field.tip = QString::fromUtf8(tip);
            e.preset = [] { PRODUTO.rec().CODIGOFILIAL = data::FILIAIS.rec().CODIGOFILIAL; };
            e.nameField = PRODUTO.fieldIndex(QStringLiteral("NOMEPRODUTO"));
            e.nameWidth = 40;
            e.field.lookup->button = QString::fromLatin1(button);
            e.nameControl = QString::fromLatin1(nameControl);
            return e;
        };
        d.entries = {
            shell::roomRangeEntry("?Numero1", "Trevolandime, de:", "Limite menor",
                                  SelectionRanges::Numero1, "?LookupButton", "?LOC:FILIAL_1"),
            shell::roomRangeEntry("?Numero2", "Até:", "Limite menor", SelectionRanges::Numero2,
                                  "?LookupButton:2", "?LOC:FILIAL_2"),
            shell::dateRangeEntry("?Data1", "Data, de:", SelectionRanges::Data1),
            shell::dateRangeEntry("?Data2", "Até:", SelectionRanges::Data2),
            productEntry("?Produto1", "Produto, de:", "Primeiro limite do produto",
                         SelectionRanges::Produto1, "?LookupButton:5", "?LOC:PRODUTO_1"),
            productEntry("?Produto2", "Até:", "Segundo limite do produto",
                         SelectionRanges::Produto2, "?LookupButton:6", "?LOC:PRODUTO_2")};
        d.runs = {runInventoryBalance};
        return d;
    }();
    return declaration;
}

} // namespace

// An opening prints as the change it makes: the stock the room held before its day, the
// difference entering (or leaving, where the opening lowers the stock), so that its day
// adds up as any other, before + entries - exits = after. The balance a deletion of a
// period kept is itself the stock the room held before its day (the deleted days no
// longer tell it): nothing enters or leaves with it, whatever days are left before it.
// Run first, so that it heads its day.
QCoro::Task<bool> GeraBalancoAberturas()
{
    using data::ABERTURA;
    shell::run::ProcessDeclaration p =
        balanceProcess("GeraBalancoAberturas", "Gerando ABERTURAS. Aguarde...", ABERTURA);
    p.removeFirst = &WORK_3;
    p.files = {&ABERTURA, &data::POSESTOK, &WORK_3};
    p.view = rangeView(ABERTURA, ABERTURA.rec().DATA, "ABE", "DATA");
    p.row = [] {
        stock::fillOpeningRow(balanceOpening);
        lookUpBalances();
        auto &wk = WORK_3.rec();
        const bool kept =
            stock::OpeningOrigin::of(ABERTURA.rec()).kind == data::AberturaRecord::PeriodDeletion;
        if (kept)
            wk.ESTOQUEANTERIOR = wk.ENTRADAS;
        const rt::Decimal opening = wk.ENTRADAS, before = wk.ESTOQUEANTERIOR;
        const bool lowers = opening < before;
        wk.ENTRADAS = lowers ? rt::Decimal() : opening - before;
        wk.SAIDAS = lowers ? before - opening : rt::Decimal();
        return WORK_3.add() ? Step::Next : Step::AddFailed;
    };
    co_return co_await shell::run::runProcess(p);
}

QCoro::Task<bool> GeraBalancoCompras()
{
    shell::run::ProcessDeclaration p =
        balanceProcess("GeraBalancoCompras", "Gerando COMPRAS. Aguarde...", data::COMPRAS);
    co_return co_await fillFromDocuments<stock::PurchaseSide>(
        std::move(p), "+COM:CODIGOFILIAL,+COM:DATAEMISSAO", "COM", balancePurchase);
}

QCoro::Task<bool> GeraBalancoSaidas()
{
    shell::run::ProcessDeclaration p =
        balanceProcess("GeraBalancoSaidas", "Gerando SAÍDAS. Aguarde...", data::VENDAS);
    co_return co_await fillFromDocuments<stock::ExitSide>(
        std::move(p), "+VEN:CODIGOFILIAL,+VEN:DATAEMISSAO", "VEN", balanceExit);
}

QCoro::Task<bool> GeraBalancoAcertos()
{
    using data::ACERTBAL;
    shell::run::ProcessDeclaration p =
        balanceProcess("GeraBalancoAcertos", "Gerando ACERTO de BALANÇO. Aguarde...", ACERTBAL);
    p.files = {&ACERTBAL, &data::POSESTOK, &WORK_3};
    p.view = rangeView(ACERTBAL, ACERTBAL.rec().DATAMOVIMENTO, "ACE", "DATAMOVIMENTO");
    p.row = [] {
        auto &ace = ACERTBAL.rec();
        auto &wk = WORK_3.rec();
        const QString type = ace.TIPOMOVIMENTO.clipped();
        wk.clear();
        wk.CODIGOFILIAL = ace.CODIGOFILIAL;
        wk.DATAMOVIMENTO = ace.DATAMOVIMENTO;
        wk.CODIGOPRODUTO = ace.CODIGOPRODUTO.clipped();
        if (type == u"E") {
            wk.OPERACAO = balanceAdjustmentIn;
            wk.ENTRADAS = ace.QUANTIDADE;
        } else if (type == u"S") {
            wk.OPERACAO = balanceAdjustmentOut;
            wk.SAIDAS = ace.QUANTIDADE;
        }
        lookUpBalances();
        return WORK_3.add() ? Step::Next : Step::AddFailed;
    };
    co_return co_await shell::run::runProcess(p);
}

// Live deliveries of protective equipment of the rooms, period and products, among the
// exits under an operation of their own. Every delivery is read: they have no key on
// the stock room.
QCoro::Task<bool> GeraBalancoEntregas()
{
    using data::EPI;
    shell::run::ProcessDeclaration p =
        balanceProcess("GeraBalancoEntregas", "Gerando ENTREGAS de EPI. Aguarde...", EPI);
    p.files = {&EPI, &data::PRODUTO, &data::POSESTOK, &WORK_3};
    p.view = [](files::View &view) {
        EPI.rec().clear();
        view.setOrder(EPI.layout().keyIndex(u"CHAVE_01"));
        view.setFilter(QStringLiteral("EPI:DATAENTREGA >= Data1 AND EPI:DATAENTREGA <= Data2 "
                                      "AND EPI:CANCELADA = ''"));
    };
    auto places = std::make_shared<stock::DeliveryPlaces>();
    p.row = [places] {
        using shell::SelectionRanges;
        const auto &epi = EPI.rec();
        const auto place = places->of();
        if (!place || qint64(place->room) < SelectionRanges::Numero1 ||
            qint64(place->room) > SelectionRanges::Numero2 || !inProductRange(place->product))
            return Step::Next;
        auto &wk = WORK_3.rec();
        wk.clear();
        wk.CODIGOFILIAL = place->room;
        wk.DATAMOVIMENTO = epi.DATAENTREGA;
        wk.DATAEMISSAO = epi.DATAENTREGA;
        wk.CODIGOPRODUTO = place->product;
        wk.OPERACAO = balanceDelivery;
        wk.SAIDAS = rt::Decimal(qint64(epi.QUANTIDADE));
        lookUpBalances();
        return WORK_3.add() ? Step::Next : Step::AddFailed;
    };
    co_return co_await shell::run::runProcess(p);
}

QCoro::Task<bool> FinalizaBalanco()
{
    shell::run::ProcessDeclaration p =
        balanceProcess("FinalizaBalanco", "FINALIZANDO. Aguarde...", WORK_3);
    p.files = {&WORK_3};
    p.buildIndex = []() -> QString {
        if (WORK_3.buildIndex(
                WORK_3.rec().INDICE_01,
                QStringLiteral("+WK3:CODIGOFILIAL,+WK3:CODIGOPRODUTO,+WK3:DataMovimento")))
            return {};
        return files::error();
    };
    p.rows = [](shell::run::RowSource &) -> std::unique_ptr<shell::run::RowSource> {
        return std::make_unique<stock::KeyOrderRows>(WORK_3, WORK_3.rec().INDICE_01);
    };
    auto group = std::make_shared<DayGroup>();
    p.row = [group] { return markRow(*group); };
    // The file's last row closes the last day group.
    bool completed = false;
    p.ended = [&completed](const shell::run::RunEngine &engine) {
        completed = engine.outcome() == shell::run::Outcome::Completed;
    };
    if (!co_await shell::run::runProcess(p))
        co_return false;
    if (completed && group->rows.size() > 1) {
        const data::FileUseGuard use{&WORK_3};
        if (!closeGroup(*group))
            co_await win::message(QStringLiteral("WORK_3: ") + files::error());
    }
    co_return true;
}

QCoro::Task<> runInventoryBalance()
{
    shell::run::WorkFolder work({&WORK_3}); // one work file for the steps and the report
    if (!co_await work.ready()) {
        rt::Context::current().resposta = 2;
        co_return;
    }
    const bool filled = co_await GeraBalancoAberturas() && co_await GeraBalancoCompras() &&
                        co_await GeraBalancoSaidas() && co_await GeraBalancoAcertos() &&
                        co_await GeraBalancoEntregas() && co_await FinalizaBalanco();
    if (!filled) {
        rt::Context::current().resposta = 2;
        co_return; // its message said so; a balance missing rows is never printed
    }
    co_await BalancoDosProdutos_7();
}

QCoro::Task<> BalancoDosProdutos()
{
    co_await shell::runSelection(balanceSelection());
}

} // namespace inventory

TREV_COROUTINE_FRAMES_END
