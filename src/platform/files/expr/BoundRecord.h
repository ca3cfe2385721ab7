#pragma once

#include "platform/files/expr/Binding.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace files::expr {

// A file's record buffer made known to filters: each field as "PREFIX:FIELD", any
// case. Reading goes through `read`, so a filter sees the buffer's current value.
class BoundRecord
{
public:
    struct Field
    {
        QString name; // without prefix
        Value::Kind kind;
    };

    BoundRecord(QString prefix, std::vector<Field> fields, std::function<Value(int field)> read);

    const QString &prefix() const { return m_prefix; } // in capitals
    const std::vector<Field> &fields() const { return m_fields; }
    // Index of a field by its name without prefix, any case; -1 when absent.
    int indexOf(const QString &name) const;
    // Binding of "PREFIX:FIELD" (`name` in capitals), nullopt when it is not this record's.
    std::optional<Binding> find(const QString &name) const;
    Value read(int field) const { return m_read(field); }

private:
    QString m_prefix;
    std::vector<Field> m_fields;
    std::function<Value(int)> m_read;
};

} // namespace files::expr
