#pragma once

#include "audit/AuditedFile.h"

namespace audit {

// The next free key of each audited file, read from this context's open instance
// and put into a record image (the buffer is used for the reading). Run inside the
// restore's transaction, so that no other station takes the key in between.

// FORNECE, CLIENTES: the highest code + 1.
NextKey NextSupplierCode(QByteArray &image);
NextKey NextDepartmentCode(QByteArray &image);
// EMPRESAS: the highest code + 1; none after 65535.
NextKey NextCompanyCode(QByteArray &image);
// PRODUTO: in the image's stock room, the highest all-digit code + 1 ("1" when there is
// none); none when it would not fit the code's 15 characters.
NextKey NextProductCode(QByteArray &image);

} // namespace audit
