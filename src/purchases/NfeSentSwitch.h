#pragma once

#include <QCoro/QCoroTask>

namespace purchases {

// The "Importar ?" box of the imported NF-e list: the row at the stored position is read
// again under watch and XML:ENVIADO switched and written at once, so a change another
// station made since the list was drawn is reported rather than overwritten. XML:MARCA
// is left as it is. The result is CascadeUpdate's (0 stored).
QCoro::Task<int> switchSent(qint64 position);

} // namespace purchases
