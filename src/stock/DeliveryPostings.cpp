#include "stock/DeliveryPostings.h"

#include "stock/PostingRun.h"
#include "stock/RebuildLock.h"

#include "data/FileUse.h"
#include "data/files/ABERTURA.h"
#include "data/files/EPI.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/opening/TakeDataFile.h"

#include "platform/files/FileErrors.h"
#include "platform/files/Transaction.h"
#include "platform/win/Message.h"

#include <QApplication>
#include <optional>

namespace stock {

namespace {

constexpr int deliveryLockTimeoutSeconds = 1;
constexpr int errorTextSize = 32;

QString failureText(const QString &error)
{
    return QStringLiteral("Erro na transação - ") + error.left(errorTextSize);
}

// The delivery as the day's position sees it, at the day's average; nullopt
// when it moves no stock. A cancellation gives the stored quantity back on its day, a
// change posts the difference.
std::optional<DayMovement> movementOf(bool isNew, qint64 storedQuantity)
{
    auto &epi = data::EPI.rec();
    auto &pro = data::PRODUTO.rec();
    DayMovement m;
    m.stockRoom = pro.CODIGOFILIAL;
    m.product = pro.CODIGOPRODUTO.clipped();
    m.atAverage = true;
    m.direction = DayMovement::Exit;
    const bool cancelling = !isNew && epi.CANCELADA.clipped() == u"C";
    if (cancelling) {
        m.day = epi.DATACANCELA;
        m.quantity = -rt::Decimal(storedQuantity);
    } else {
        m.day = epi.DATAENTREGA;
        m.quantity = rt::Decimal(qint64(epi.QUANTIDADE.value()) - (isNew ? 0 : storedQuantity));
    }
    if (m.quantity.isZero())
        return std::nullopt;
    return m;
}

// Deliveries stored before they kept their product take it now from the one whose
// stock they move; one that spells its product's code in another case takes the
// product's own spelling (the product is found without regard to case).
void notePlace()
{
    auto &epi = data::EPI.rec();
    auto &pro = data::PRODUTO.rec();
    const QString code = epi.CODIGOPRODUTO.clipped();
    const bool sameProduct = quint32(epi.CODIGOFILIAL) == quint32(pro.CODIGOFILIAL) &&
                             code.compare(pro.CODIGOPRODUTO.clipped(), Qt::CaseInsensitive) == 0;
    if (code.isEmpty() || sameProduct) {
        epi.CODIGOFILIAL = static_cast<quint16>(pro.CODIGOFILIAL);
        epi.CODIGOPRODUTO = pro.CODIGOPRODUTO.text();
    }
}

// The transactional part; what to say when it failed.
std::optional<QString> storeDelivery(bool isNew, qint64 storedQuantity)
{
    using namespace data;
    const auto failure = [] {
        const QString text = failureText(files::error());
        files::rollback();
        return text;
    };
    if (!files::logout(deliveryLockTimeoutSeconds, {&EPI, &PRODUTO, &POSESTOK}))
        return failure();
    // The product's room, while another station rebuilds its balances, takes no delivery.
    if (RebuildLock::busy(PRODUTO.rec().CODIGOFILIAL, QString())) {
        files::rollback();
        return std::optional<QString>(RebuildLock::busyMessage());
    }
    notePlace();
    if (!(isNew ? EPI.add() : EPI.put()))
        return failure();
    if (const auto movement = movementOf(isNew, storedQuantity)) {
        PostingRun run(1);
        if (!run.dayPosition(*movement)) {
            // The run rolled back; this posting says why its own way.
            const QString text = failureText(PostingRun::takeFailureText());
            if (files::inTransaction())
                files::rollback();
            return text;
        }
    }
    if (!PRODUTO.put())
        return failure();
    if (!files::commit())
        return failure();
    return std::nullopt;
}

QCoro::Task<int> postDelivery(bool isNew, qint64 storedQuantity)
{
    const bool open = co_await data::TakeDataFile(data::POSESTOK);
    if (!open)
        co_return 1;
    const bool openings = co_await data::TakeDataFile(data::ABERTURA);
    if (!openings) {
        data::FileUse::release(data::POSESTOK);
        co_return 1;
    }
    const auto error = storeDelivery(isNew, storedQuantity);
    data::FileUse::release(data::ABERTURA);
    data::FileUse::release(data::POSESTOK);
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
    const int result = co_await postDelivery(true, 0);
    co_return result;
}

QCoro::Task<int> GravaAlteracaoMovimentoEPI(qint64 storedQuantity)
{
    const int result = co_await postDelivery(false, storedQuantity);
    co_return result;
}

} // namespace stock
