#pragma once

#include <QString>
#include <QtGlobal>

namespace data {

// A consumer's key and a protective-equipment delivery's hold the department's code and
// the consumer's in 16 bits, while a department's own code has 32: a larger code would
// keep only its low bits and name another department or consumer.
inline constexpr qint64 largestConsumerKeyCode = 65535;

// Why a department's code cannot stand in a consumer's or a delivery's key; empty when
// it can.
QString departmentCodeRefusal(qint64 code);
// Why a consumer's code cannot; empty when it can.
QString consumerCodeRefusal(qint64 code);

} // namespace data
