#pragma once

#include "stock/DayBalances.h"

#include "data/conversion/ConversionProgress.h"
#include "data/conversion/OnceConversion.h"

#include <cstdint>

namespace stock {

// A one-time conversion made of the rebuild's gathering over every day of each room with
// positions, each product written by `writeProduct` in the slices' transactions, beside
// the running count. Started again after a stop, it passes over the rooms and products
// its last commit had done; while another station's run holds a room it waits, its window
// saying so, and a conversion that station finished meanwhile is done here too.
class RoomByRoomConversion : public data::OnceConversion
{
public:
    QCoro::Task<bool> work() override;
    Progress step() override { return Progress::Done; }
    void batchEnded(bool) override {}

    static QString waitingText(quint32 room);

protected:
    RoomByRoomConversion(const QString &name, int counters, int32_t lastDay);

    // Inside the slice's transaction; false with `failure` set stops the run.
    virtual bool writeProduct(quint32 room, const QString &code, const DayBalances &days,
                              QString &failure) = 0;

    data::ConversionProgress m_progress;

private:
    // Where the last commit left the conversion.
    struct Place
    {
        quint32 room = 0;
        QString product; // the last one written; empty: the room's first
        bool roomDone = false;
        bool started = false;
    };
    Place place() const;
    bool passed(quint32 room, const QString &product) const;
    QCoro::Task<bool> waitForRoom(quint32 room);
    bool resume(QString &failure);

    int32_t m_lastDay;
    bool m_doneElsewhere = false;
};

} // namespace stock
