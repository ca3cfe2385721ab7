#pragma once

#include "stock/ProductRebuildGuard.h"
#include "stock/RebuildLock.h"

#include "data/files/PRODUTO.h"
#include "data/triggers/WriteGuard.h"

#include <QString>
#include <cstdint>
#include <functional>

// Another station's rebuild of a stock room, live until end(), with the products guarded
// as the program guards them. The lock's clock stands still (`clock` may move it), so the
// run stays live however slow the machine. Header only: the test links the stock library.
class AnotherStationsRebuild
{
public:
    explicit AnotherStationsRebuild(quint32 room)
    {
        stock::guardProductsDuringRebuild();
        stock::RebuildLock::setClock([] { return heartbeat; });
        m_held = m_lock.acquire(room, QStringLiteral("OUTRA-ESTACAO#9"));
    }
    ~AnotherStationsRebuild()
    {
        end();
        stock::RebuildLock::setClock({});
        data::setWriteGuard(data::PRODUTO, {});
    }
    AnotherStationsRebuild(const AnotherStationsRebuild &) = delete;
    AnotherStationsRebuild &operator=(const AnotherStationsRebuild &) = delete;

    bool held() const { return m_held; }
    void end() { m_lock.release(); }
    // The clock the lock reads from now on (the heartbeat was written at `heartbeat`).
    static void setClock(std::function<int64_t()> clock)
    {
        stock::RebuildLock::setClock(std::move(clock));
    }

    static constexpr int64_t heartbeat = 5000;

private:
    stock::RebuildLock m_lock;
    bool m_held = false;
};
