/*
 * Runs a conversion over the rooms that have positions, using the locked rebuild to gather each
 * room and a product writer to hand every product still to be done to writeProduct(). The place is
 * kept in m_progress as text and stored after each product, beside that product's writes, so a
 * later run can pass over finished work. A room held by another station is waited for. CONVLOG is
 * looked at after each wait, when a run is set up and when it ends, because another station may
 * have finished the whole conversion; that counts as success here.
 */
#include "stock/RoomByRoomConversion.h"

#include "stock/BalanceRebuild.h"
#include "stock/PositionRooms.h"
#include "stock/ReconstituiSaldos.h"

#include "data/files/CONVLOG.h"
#include "data/files/CONVPROG.h"

#include "platform/files/FileErrors.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/files/Transaction.h"
#include "platform/win/Message.h"

#include <QCoro/QCoroTimer>
#include <chrono>

namespace stock {

namespace {

// How often a waiting start looks at the room again.
constexpr std::chrono::milliseconds waitStep{1000};

// True when CONVLOG has a record under this name, which the callers take to mean that the
// conversion is finished, at whichever station.
bool logged(const QString &name)
{
    auto &log = data::CONVLOG.rec();
    log.clear();
    log.NOME = name;
    return data::CONVLOG.get(log.CHAVE_01);
}

// In the order of the rebuild's work index (room, then the code without case).
int compareCodes(const QString &a, const QString &b)
{
    // passed() takes every code up to the stored one as written, so this comparison has to agree
    // with the order in which products arrive; otherwise products would be skipped unwritten.
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return files::compareNoCaseUtf8(int(x.size()), x.constData(), int(y.size()), y.constData());
}

} // namespace

RoomByRoomConversion::RoomByRoomConversion(const QString &name, int counters, int32_t lastDay)
    : m_progress(name, counters), m_lastDay(lastDay)
{}

QString RoomByRoomConversion::waitingText(quint32 room)
{
    return QStringLiteral("Outra estação processa os saldos do Trevolandime %1. Aguardando...")
        .arg(room);
}

// "room" once a room is done; "room/product" after each product.
RoomByRoomConversion::Place RoomByRoomConversion::place() const
{
    Place p;
    if (m_progress.place.isEmpty())
        return p;
    p.started = true;
    const qsizetype slash = m_progress.place.indexOf(u'/');
    // Without a slash left(-1) gives the whole text, so "3" is room 3 done. "3/AB/1" splits at the
    // first slash only, giving room 3 and product "AB/1".
    p.room = m_progress.place.left(slash).toUInt();
    p.roomDone = slash < 0;
    if (slash >= 0)
        p.product = m_progress.place.mid(slash + 1);
    return p;
}

bool RoomByRoomConversion::passed(quint32 room, const QString &product) const
{
    // With the place at "2/B10", everything in room 1 has passed, as have codes up to B10 in room
    // 2, while C1 and all of room 3 are still to do.
    const Place p = place();
    if (!p.started || room != p.room)
        return p.started && room < p.room;
    return p.roomDone || compareCodes(product, p.product) <= 0;
}

bool RoomByRoomConversion::resume(QString &failure)
{
    if (m_progress.load())
        return true;
    failure = QStringLiteral("CONVPROG: ") + files::error();
    return false;
}

QCoro::Task<bool> RoomByRoomConversion::waitForRoom(quint32 room)
{
    if (waiting)
        waiting(waitingText(room));
    co_await QCoro::sleepFor(waitStep);
    if (waiting)
        waiting(QString());
    // False ends the waiting; m_doneElsewhere lets work() tell this ending from a failure.
    m_doneElsewhere = logged(name());
    co_return !m_doneElsewhere;
}

QCoro::Task<bool> RoomByRoomConversion::work()
{
    m_doneElsewhere = false;
    QString failure;
    if (!resume(failure)) {
        co_await win::message(failure);
        co_return false;
    }
    for (const quint32 room : roomsWithPositions()) {
        const Place at = place();
        // Skipping by number relies on roomsWithPositions() giving the rooms in ascending order.
        if (at.started && (room < at.room || (room == at.room && at.roomDone)))
            continue;
        const auto done = co_await runLockedRebuild(
            room, 0, m_lastDay,
            [this, room](BalanceRebuild &run) {
                run.secondLine = data::conversionCancelText();
                run.whenCancelled = [this] { cancelled = true; };
                // Another station may have gone on while this one waited.
                QString resumeFailure;
                // This callback returns nothing, so a failed load is carried into the product
                // writer, which can stop the run with its text.
                const bool resumed = resume(resumeFailure);
                m_doneElsewhere = logged(name());
                run.productWriter = [this, room, resumed, resumeFailure](const QString &code,
                                                                         const DayBalances &days,
                                                                         QString &failed) {
                    if (!resumed) {
                        failed = resumeFailure;
                        return false;
                    }
                    // True without a write lets the run go on to the next product.
                    if (m_doneElsewhere || passed(room, code))
                        return true;
                    if (!writeProduct(room, code, days, failed))
                        return false;
                    m_progress.place = QStringLiteral("%1/%2").arg(room).arg(code);
                    if (progressed)
                        progressed();
                    if (m_progress.store())
                        return true;
                    failed = QStringLiteral("CONVPROG: ") + files::error();
                    return false;
                };
            },
            [this, room] { return waitForRoom(room); });
        // Checked ahead of the run's result: a wait given up because the other station finished
        // yields no successful run, yet the conversion is done.
        if (m_doneElsewhere || logged(name()))
            co_return true;
        if (!done.value_or(false))
            co_return false;
        // The whole room is done: a run that goes on later need not gather it again.
        m_progress.place = QString::number(room);
        // A failed store is let pass. The stored place then still names the last product written,
        // and a later run gathers the room again but passes over the products up to it.
        files::Transaction transaction({&data::CONVPROG}, 1);
        if (transaction.active() && m_progress.store())
            transaction.commit();
    }
    co_return true;
}

} // namespace stock
