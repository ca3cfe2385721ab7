#include "stock/DeliveryPostings.h"

#include "stock/RebuildLock.h"

#include "data/files/EPI.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"
#include "platform/files/Transaction.h"
#include "platform/win/Message.h"

#include <QApplication>
#include <optional>

namespace stock {

namespace {

constexpr int deliveryLockTimeoutSeconds = 1;
constexpr int errorTextSize = 32;

// The transactional part; what to say when it failed.
std::optional<QString> storeDelivery(bool isNew)
{
    using namespace data;
    const auto failure = [] {
        QString text = QStringLiteral("Erro na transação - ") + files::error().left(errorTextSize);
        files::rollback();
        return text;
    };
    if (!files::logout(deliveryLockTimeoutSeconds, {&EPI, &PRODUTO}))
        return failure();
    // The product's room, while another station rebuilds its balances, takes no delivery.
    if (RebuildLock::busy(PRODUTO.rec().CODIGOFILIAL, QString())) {
        files::rollback();
        return std::optional<QString>(RebuildLock::busyMessage());
    }
    if (!(isNew ? EPI.add() : EPI.put()))
        return failure();
    if (!PRODUTO.put())
        return failure();
    if (!files::commit())
        return failure();
    return std::nullopt;
}

QCoro::Task<int> postDelivery(bool isNew)
{
    const auto error = storeDelivery(isNew);
    if (!error)
        co_return 0;
    QApplication::beep();
    const QString text = *error;
    co_await win::message(text);
    co_return 1;
}

} // namespace

QCoro::Task<int> GravaMovimentoEPI()
{
    const int result = co_await postDelivery(true);
    co_return result;
}

QCoro::Task<int> GravaAlteracaoMovimentoEPI()
{
    const int result = co_await postDelivery(false);
    co_return result;
}

} // namespace stock
