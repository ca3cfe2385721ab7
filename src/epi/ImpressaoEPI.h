#pragma once

#include "epi/DeliveryTags.h"

#include <QCoro/QCoroTask>

namespace epi {

// The supply form of one consumer: the company, the consumer's data and photo, the
// responsibility statement he signs and his deliveries not cancelled. Printed only
// when the tags hold one of his deliveries, or when there are none. Asks whether to
// preview; answer 1 when printed, else 2.
QCoro::Task<> ImpressaoEPI(int department, int consumer, DeliveryTags tags);

} // namespace epi
