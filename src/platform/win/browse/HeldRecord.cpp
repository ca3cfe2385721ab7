/*
 * Looks up the record behind a held code by writing the code into the key field and calling the
 * lookup's find. The buffer is cleared first, and again when find fails, so no earlier record's
 * fields remain.
 */
#include "platform/win/browse/HeldRecord.h"

#include "platform/files/DataFile.h"
#include "platform/files/RecordBase.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/FormDeclaration.h"

namespace win {

bool isBlankValue(const files::expr::Value &value)
{
    return value.isString() ? value.toText().trimmed().isEmpty() : value.toNumber().isZero();
}

void readHeldRecord(const FormLookup &lookup, const files::expr::Value &held)
{
    files::RecordBase &record = lookup.file->record();
    record.clear();
    if (!isBlankValue(held)) {
        FieldAccess::write(record, lookup.keyField, held);
        if (!lookup.find || !lookup.find())
            record.clear();
    }
    // Runs after a cleared buffer too, not only after a successful find.
    if (lookup.reread)
        lookup.reread();
}

} // namespace win
