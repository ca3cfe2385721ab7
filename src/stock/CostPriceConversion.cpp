#include "stock/CostPriceConversion.h"

#include "stock/Carry.h"
#include "stock/NfePriceConversion.h"
#include "stock/RebuiltProduct.h"
#include "stock/RestOpening.h"

#include "data/files/ABERTURA.h"
#include "data/files/COMPRAS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"

#include <limits>
#include <vector>

namespace stock {

namespace {

using data::POSESTOK;

QString costWriteFailure(const QString &file, const QString &code)
{
    return QStringLiteral("Erro gravando %1 (produto %2): %3").arg(file, code, files::error());
}

// Each stored position of the product takes the cost price of its day in `rebuilt` (a day
// it lacks, the one before it's; `start` before them all). The days changed, or nothing on
// a failed write.
std::optional<qint64> realignPositions(quint32 room, const QString &code,
                                       const std::vector<DayBalances::Position> &rebuilt,
                                       const rt::Decimal &start)
{
    struct Change
    {
        qint64 at;
        rt::Decimal cost;
    };
    std::vector<Change> changes;
    auto &pose = POSESTOK.rec();
    pose.clear();
    pose.CODIGOFILIAL = static_cast<quint16>(room);
    pose.CODIGOPRODUTO = code;
    POSESTOK.setWithin(pose.CHAVEPRODUTO, productComponents);
    auto next = rebuilt.begin();
    rt::Decimal cost = start;
    while (POSESTOK.next() && pose.CODIGOFILIAL == room &&
           pose.CODIGOPRODUTO.clipped().compare(code, Qt::CaseInsensitive) == 0) {
        for (; next != rebuilt.end() && next->day <= pose.ULTIMAATUALIZACAO; ++next)
            cost = next->cost;
        if (pose.PRECOCUSTO.value() != cost)
            changes.push_back({POSESTOK.pointer(), cost});
    }
    if (files::errorCode() != files::RecordNotAvailable && files::errorCode() != 0)
        return std::nullopt;
    for (const Change &change : changes) {
        if (!POSESTOK.getPosition(change.at))
            return std::nullopt;
        pose.PRECOCUSTO = change.cost;
        if (!POSESTOK.put())
            return std::nullopt;
    }
    return qint64(changes.size());
}

} // namespace

CostPriceConversion::CostPriceConversion()
    : ProductByProductConversion(conversionName(), QStringLiteral("dias"),
                                 std::numeric_limits<int32_t>::max() - 1)
{}

QString CostPriceConversion::conversionName()
{
    return QStringLiteral("Preço de custo pelas compras por data");
}

std::vector<files::DataFile *> CostPriceConversion::files() const
{
    return {&data::POSESTOK, &data::ABERTURA, &data::PRODUTO, &data::COMPRAS, &data::MOVENTRA};
}

QStringList CostPriceConversion::buildsOn() const
{
    return {NfePriceConversion::conversionName()}; // the days as the openings and values left them
}

bool CostPriceConversion::writeProduct(quint32 room, const QString &code,
                                       const DayBalances &gathered, QString &failure)
{
    countLooked();
    // What the product held before its first posting: the figure its first position kept
    // (an opening's own, where the product opens first), else its own.
    std::optional<rt::Decimal> start = gathered.firstKeptCost();
    if (!start) {
        auto &pro = data::PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = room;
        pro.CODIGOPRODUTO = code;
        start = data::PRODUTO.get(pro.CHAVE_01) ? pro.PRECOCUSTO.value() : rt::Decimal();
    }
    DayBalances rerun = gathered;
    if (!rerun.close(DayStart{}, *start))
        return true; // stock the package arithmetic cannot hold: left as it is
    const auto &rebuilt = rerun.days();
    bool written = false;
    // The first day moved the figure and nothing before it keeps it: an opening of nothing
    // before every movement does, as a posting would have left it.
    if (!rebuilt.empty() && !rerun.openedBy(rebuilt.front().day) &&
        rebuilt.front().cost != *start && rebuilt.front().day > firstOpeningDay()) {
        if (!keepCostBeforeEveryMovement(room, code, *start)) {
            failure = costWriteFailure(QStringLiteral("ABERTURA"), code);
            return false;
        }
        written = true;
    }
    const auto changedDays = realignPositions(room, code, rebuilt, *start);
    if (!changedDays) {
        failure = costWriteFailure(QStringLiteral("POSESTOK"), code);
        return false;
    }
    bool productWritten = false;
    if (!RebuiltProduct::takeLatestPosition(room, code, &productWritten)) {
        failure = costWriteFailure(QStringLiteral("PRODUTO"), code);
        return false;
    }
    if (!written && *changedDays == 0 && !productWritten)
        return true;
    countDetail(*changedDays);
    countChanged(room, code);
    return true;
}

void registerCostPriceConversion()
{
    data::addOnceConversion([] { return std::make_unique<CostPriceConversion>(); });
}

} // namespace stock
