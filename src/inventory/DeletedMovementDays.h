#pragma once

#include <QString>
#include <cstdint>

namespace inventory {

// The period a deletion clears, first and last day.
struct DeletedPeriod
{
    int32_t first = 0;
    int32_t last = 0;
};

// Inside the deletion's transaction, with the document (or adjustment) about to go in its
// buffer: for each day it moved a product's stock (posted, cancelled), the openings that
// keep the later days as they were when a rebuild no longer finds the movement. A day in
// the period: the day after the period opens at the position before it. A day after the
// period: the day after it opens so, and the day itself from an opening that carries the
// movement. None after today: a posting of today would fall before it. Each opening
// written records the deletion and its period. False with the error current and `file`
// naming the file.
bool keepDaysAfterPurchase(const DeletedPeriod &period, QString &file);
bool keepDaysAfterExit(const DeletedPeriod &period, QString &file);
bool keepDaysAfterAdjustment(const DeletedPeriod &period, QString &file);

} // namespace inventory
