#pragma once

#include <QString>

namespace epi {

// The responsibility statement the consumer signs on his supply form: four paragraphs
// separated by an empty line (CR LF twice).
const QString &supplyFormStatement();

} // namespace epi
