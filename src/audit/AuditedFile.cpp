/*
 * Finds an audited file by its label and takes field names out of the row labels.
 */
#include "audit/AuditedFile.h"

#include "audit/AuditedFileTables.h"

#include "platform/rt/Text.h"

namespace audit {

QString AuditedFile::fieldName(const InspectField &row) const
{
    const QString text = QString::fromUtf8(row.label);
    // "CA: (CA)" gives "CA". Without a colon indexOf() is -1, and left(-1) returns the whole text.
    return text.left(text.indexOf(u':'));
}

const AuditedFile *auditedFile(QStringView label)
{
    const QString wanted = rt::clip(label);
    for (const AuditedFile *file : auditedFiles())
        if (wanted.compare(QLatin1String(file->label), Qt::CaseInsensitive) == 0)
            return file;
    return nullptr;
}

} // namespace audit
