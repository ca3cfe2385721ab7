/*
 * Collects the positions of the child records linked to a parent by walking the child key from the
 * parent's values until the key leaves them. The scan uses the child's own record buffer and
 * overwrites what it held.
 */
#include "data/integrity/ChildScan.h"

#include "data/integrity/Relation.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"

namespace data {

std::vector<LinkValue> ChildScan::parentValues(const Relation &relation)
{
    std::vector<LinkValue> values;
    for (int field : relation.parentFields)
        values.push_back(LinkValue::read(relation.parent->record(), field));
    return values;
}

bool ChildScan::positions(const Relation &relation, const std::vector<LinkValue> &values,
                          std::vector<qint64> &out)
{
    out.clear();
    files::DataFile &child = *relation.child;
    files::RecordBase &rec = child.record();
    const files::Key &key = relation.childKey();
    const bool noCase = key.info().flags & files::NoCase;

    rec.clear(-1); // the key's other components from their lowest values
    for (size_t i = 0; i < values.size(); ++i)
        if (!values[i].write(rec, relation.childFields[i])) {
            // The positions stay empty and the result is true: no match is not an error.
            files::clearError();
            return true;
        }
    child.set(key);
    for (;;) {
        // Running off the end of the key is the normal finish; any other code is a read error and
        // gives false.
        if (!child.next())
            return files::errorCode() == files::RecordNotAvailable;
        bool inKeyRange = true;
        bool linked = true;
        for (size_t i = 0; i < values.size() && inKeyRange; ++i) {
            const auto read = LinkValue::read(rec, relation.childFields[i]);
            // sameInKey decides when to stop, exact equality what to collect. For "A1" under a
            // NOCASE key, "a1" is passed over and "A2" ends the scan.
            inKeyRange = read.sameInKey(values[i], noCase);
            linked = linked && read == values[i];
        }
        if (!inKeyRange)
            break;
        // A NOCASE key also holds "a1" among "A1": only the exact value links.
        if (linked)
            out.push_back(child.pointer());
    }
    files::clearError();
    return true;
}

} // namespace data
