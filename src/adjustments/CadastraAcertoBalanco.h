#pragma once

#include <QCoro/QCoroTask>

namespace adjustments {

// "ACERTO DE BALANÇO": one balance adjustment. A new one is numbered and added at once
// (cancelled, it is deleted again); the stock moves in the product's buffer as the
// quantity is typed, and OK reads the product again, recomputes its stock from what is
// stored now and hands both to GravaAcertoBalanco. Deletes are refused (warning 21);
// request 8 is the search by criteria.
QCoro::Task<> CadastraAcertoBalanco();

} // namespace adjustments
