/*
 * Works out the size and byte offset of a record's fields from its layout. AuditFileByName chooses
 * one of four files, and the overloads without a layout use that choice, which is kept per
 * context; with no file chosen they give 0. Fields are numbered from 1.
 */
#include "data/audit/AuditFieldLayout.h"

#include "data/files/CLIENTES.h"
#include "data/files/EMPRESAS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Context.h"

namespace data {

namespace {

struct AuditSelection
{
    files::DataFile *file = nullptr;
};

files::DataFile *&selected()
{
    return rt::Context::current().slot<AuditSelection>().file;
}

const files::Layout *selectedLayout()
{
    auto *file = selected();
    return file ? &file->layout() : nullptr;
}

const files::FieldInfo *fieldAt(const files::Layout &layout, int field)
{
    if (field < 1 || field > int(layout.fields.size()))
        return nullptr;
    return &layout.fields[field - 1];
}

} // namespace

// A label that matches none of the four leaves the earlier choice in place. Case and trailing
// blanks do not count.
void AuditFileByName(QStringView label)
{
    QString name = label.toString();
    while (name.endsWith(u' '))
        name.chop(1);
    for (files::DataFile *file :
         {static_cast<files::DataFile *>(&CLIENTES), static_cast<files::DataFile *>(&EMPRESAS),
          static_cast<files::DataFile *>(&FORNECE), static_cast<files::DataFile *>(&PRODUTO)}) {
        if (name.compare(file->label(), Qt::CaseInsensitive) == 0) {
            selected() = file;
            return;
        }
    }
}

files::DataFile *AuditSelectedFile()
{
    return selected();
}

int AuditFieldSize(const files::Layout &layout, int field, bool withDimension)
{
    const auto *info = fieldAt(layout, field);
    if (!info)
        return 0;
    // A Decimal is packed two digits to a byte: 7 digits give 7 / 2 + 1 = 4 bytes, 8 digits give
    // 5.
    const int size = info->type == files::FieldType::Decimal ? info->digits / 2 + 1 : info->size;
    return withDimension && info->dim >= 2 ? size * info->dim : size;
}

int AuditFieldOffset(const files::Layout &layout, int field)
{
    int offset = 0;
    for (int i = 1; i <= field - 1; ++i) {
        const auto *info = fieldAt(layout, i);
        if (!info)
            break;
        const bool group = info->type == files::FieldType::Group;
        // A field laid over another adds no bytes. With a 4-byte field and a 7-digit Decimal
        // before it, field 3 starts at 4 + 4 = 8.
        if (info->over < 0) {
            if (group && info->dim < 2)
                continue; // its members follow and count one by one
            offset += AuditFieldSize(layout, i, true);
        }
        // The members of a dimensioned group are already in its size, and those of an overlaid
        // group take no room of their own.
        if (group)
            i += info->totalMembers;
    }
    return offset;
}

int AuditFieldSize(int field, bool withDimension)
{
    const auto *layout = selectedLayout();
    return layout ? AuditFieldSize(*layout, field, withDimension) : 0;
}

int AuditFieldOffset(int field)
{
    const auto *layout = selectedLayout();
    return layout ? AuditFieldOffset(*layout, field) : 0;
}

bool AuditFieldIsDateTime(QStringView fieldName, QStringView label)
{
    // This also changes the selection that later calls without a layout use.
    AuditFileByName(label);
    // The files have no DATE or TIME field types: their dates and times are LONGs.
    Q_UNUSED(fieldName);
    return false;
}

} // namespace data
