#pragma once

#include "platform/files/FieldBase.h"

#include <QByteArray>

namespace files {

// GROUP: a named run of the `members` fields declared right after it (a nested
// GROUP counts as one member). Its value is its bytes.
//   files::GroupField GRUPO_01{this, "GRUPO_01", 2};
//   files::ULongField CODIGOFILIAL{this, "CODIGOFILIAL"};
//   files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
class GroupField : public FieldBase
{
public:
    GroupField(RecordBase *record, const char *name, int members, FieldOptions options = {});
    GroupField(const GroupField &) = default;

    int size() const { return info().size; }
    QByteArray bytesValue() const { return QByteArray(bytes(), size()); }
    operator QByteArray() const { return bytesValue(); }
    GroupField &operator=(const QByteArray &image); // cut or zero-padded to the size
    GroupField &operator=(const GroupField &other) { return *this = other.bytesValue(); }
    friend bool operator==(const GroupField &a, const GroupField &b)
    {
        return a.bytesValue() == b.bytesValue();
    }
};

} // namespace files
