/*
 * Publishes the fields of a file's record to the filter language under the file's prefix, and
 * withdraws them again.
 */
#include "platform/files/view/DataFileBinding.h"

#include "platform/files/DataFile.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/view/RecordFieldValue.h"

namespace files {

void DataFileBinding::bind(DataFile &file)
{
    const RecordBase *record = &file.record();
    std::vector<expr::BoundRecord::Field> fields;
    for (const FieldInfo &f : file.layout().fields)
        fields.push_back({f.name, RecordFieldValue::kindOf(f.type)});
    // The reader holds a pointer to the live record, so the file must outlast the binding. Fields
    // are pushed in layout order, which makes their index the layout's field number.
    expr::BoundNames::current().bindRecord(
        std::make_shared<expr::BoundRecord>(file.prefix(), std::move(fields), [record](int field) {
            return RecordFieldValue::read(*record, field);
        }));
}

void DataFileBinding::unbind(DataFile &file)
{
    expr::BoundNames::current().unbindRecord(file.prefix());
}

} // namespace files
