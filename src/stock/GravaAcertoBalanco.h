#pragma once

#include <QCoro/QCoroTask>

namespace stock {

// Stores the balance adjustment in the ACERTBAL buffer (the form holds the file open
// and has added the record) with the product in the PRODUTO buffer, whose stock the
// form computed: the day's position takes the adjustment's value, the product's average
// cost stays. 0 saved, 1 failed, 2 changed by another station.
QCoro::Task<int> GravaAcertoBalanco(int fromForm);

} // namespace stock
