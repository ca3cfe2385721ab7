#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct BrowseDeclaration;
}

namespace adjustments {

// "Pesquisa ACERTO DE BALANÇO": the balance adjustments of every stock room, by room,
// product (either case) and date; a digit typed on the list goes to that room or the
// next. Insert, change and the search go through CadastraAcertoBalanco; it refuses
// deletes. No rights of its own: the frame's menu guards the entry.
QCoro::Task<> AcertoBalanco();
const win::BrowseDeclaration &adjustmentBrowse();

} // namespace adjustments
