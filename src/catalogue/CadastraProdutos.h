#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct FormDeclaration;
}

namespace catalogue {

// One product of a stock room: insert (also the browses' duplicate: the buffer then
// holds the product to copy), change, delete, view, or the search by criteria (8).
QCoro::Task<> CadastraProdutos();
const win::FormDeclaration &productForm();

// The rights word's bits of the form's template.
namespace productRights {
constexpr unsigned criticalPoint = 1u << 1;
constexpr unsigned ok = 1u << 2;
constexpr unsigned cancel = 1u << 3;
constexpr unsigned help = 1u << 4;
constexpr unsigned stock = 1u << 10;
constexpr unsigned status = 1u << 14;
} // namespace productRights

} // namespace catalogue
