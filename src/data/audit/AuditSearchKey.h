#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace data {

constexpr int auditSearchKeySize = 20;

// The 20-character key that names one record of an audited file in the audit trail,
// taken from the record image by the file's label (case and trailing blanks ignored):
//   PRODUTO   blank, stock room as 3 digits, blank, product code (15)
//   FORNECE   blank, supplier code as 6 digits
//   EMPRESAS  blank, company code as 3 digits
//   CLIENTES  blank, department code as 6 digits
// A code wider than its digits keeps them all. Any other label gives 20 blanks. A short
// image is padded with blanks first.
QString AuditSearchKey(QByteArrayView image, QStringView label);

} // namespace data
