#pragma once

#include <QString>
#include <cstdint>

namespace inventory {

// Inside the deletion's transaction, with the document (or adjustment) about to go in its
// buffer: for each day it moved a product's stock (posted, cancelled), the openings that
// keep the later days as they were when a rebuild no longer finds the movement. A day in
// the period (`lastDay` its last): the day after the period opens at the position before
// it. A day after the period: the day after it opens so, and the day itself from an
// opening that carries the movement. None after today: a posting of today would fall
// before it. False with the error current and `file` naming the file.
bool keepDaysAfterPurchase(int32_t lastDay, QString &file);
bool keepDaysAfterExit(int32_t lastDay, QString &file);
bool keepDaysAfterAdjustment(int32_t lastDay, QString &file);

} // namespace inventory
