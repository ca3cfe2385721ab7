/*
 * Flips ENVIADO of one XMLCAD row, any value but 0 becoming 0, and gives 1 unwritten when the row
 * can't be read.
 */
#include "purchases/NfeSentSwitch.h"

#include "data/files/XMLCAD.h"
#include "data/integrity/CascadeMembers.h"

namespace purchases {

QCoro::Task<int> switchSent(qint64 position)
{
    data::XMLCAD.watch();
    if (!data::XMLCAD.getPosition(position))
        co_return 1;
    auto &xml = data::XMLCAD.rec();
    xml.ENVIADO = xml.ENVIADO == 0 ? 1 : 0;
    co_return co_await data::CascadeUpdate_XMLCAD(0);
}

} // namespace purchases
