#include "stock/LastPostingDate.h"

#include "data/FileUse.h"
#include "data/files/LASTLANC.h"

#include "platform/rt/DayDate.h"

namespace stock {

int32_t UltimaDataLancamento()
{
    using namespace data;
    FileUse::take(LASTLANC);
    auto &las = LASTLANC.rec();
    // Read backwards from the day before 31/12/2070: that date itself is not a posting.
    las.ULTIMAATUALIZACAO = rt::makeDate(12, 31, 2070) - 1;
    LASTLANC.set(las.CHAVEULTIMAATUALIZACAO);
    const int32_t day = LASTLANC.previous() ? static_cast<int32_t>(las.ULTIMAATUALIZACAO) : 0;
    FileUse::release(LASTLANC);
    return day;
}

} // namespace stock
