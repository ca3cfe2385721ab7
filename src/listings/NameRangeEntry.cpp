/*
 * Builds a selection entry that ties a numeric global to a code field of a file, with the check,
 * the lookup window and the name shown beside the code.
 */
#include "listings/NameRangeEntry.h"

#include "platform/files/DataFile.h"

namespace listings {

shell::SelectionEntry codeRangeEntry(const QString &control, const QString &prompt,
                                     const QString &tip, int32_t &global, files::DataFile &file,
                                     int codeField, int nameField, std::function<bool()> find,
                                     win::Procedure lookup, const QString &picture, int nameWidth)
{
    shell::SelectionEntry e;
    e.field.name = control;
    e.field.prompt = prompt;
    e.field.tip = tip;
    e.field.picture = picture;
    e.field.autoEntry = false;
    // The closures keep the address, not the number: they read and write the global itself, which
    // must outlive the entry.
    int32_t *bound = &global;
    e.field.get = [bound] { return files::expr::Value::number(rt::Decimal(*bound)); };
    e.field.set = [bound](const files::expr::Value &v) {
        *bound = int32_t(v.toNumber().toInt64());
    };
    win::FormLookup l;
    l.file = &file;
    l.keyField = codeField;
    l.find = std::move(find);
    l.browse = std::move(lookup);
    e.field.lookup = l;
    e.nameField = nameField;
    e.nameWidth = nameWidth;
    return e;
}

} // namespace listings
