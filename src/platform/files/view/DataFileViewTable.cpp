#include "platform/files/view/DataFileViewTable.h"

#include "platform/files/Connection.h"
#include "platform/files/ContextFiles.h"
#include "platform/files/DataFile.h"
#include "platform/files/FileName.h"
#include "platform/files/Instance.h"
#include "platform/files/TableSchema.h"
#include "platform/files/view/RecordFieldValue.h"

#include <algorithm>
#include <sqlite3.h>

namespace files {

DataFileViewTable::DataFileViewTable(DataFile &file) : m_file(file)
{
    const Layout &layout = file.layout();
    for (int i = 0; i < int(layout.fields.size()); ++i) {
        const FieldInfo &f = layout.fields[size_t(i)];
        // Columns exist for plain fields only: groups, arrays and fields laid over
        // others (with all their members) are read from the record buffer instead.
        if (f.over >= 0) {
            if (f.type == FieldType::Group)
                i += f.totalMembers;
            continue;
        }
        if (f.type == FieldType::Group && f.dim > 1) {
            i += f.totalMembers;
            continue;
        }
        if (f.type == FieldType::Group || f.dim > 1)
            continue;
        ViewField v;
        v.name = f.name.toUpper();
        v.column = f.name;
        v.kind = RecordFieldValue::kindOf(f.type);
        v.places = f.type == FieldType::Decimal ? f.places : 0;
        v.width = f.type == FieldType::String ? f.size : 0;
        v.numberAsText = f.type == FieldType::Decimal && f.digits > 18;
        m_fields.push_back(v);
        m_layoutFields.push_back(i);
    }
    for (const KeyInfo &key : layout.keys) {
        // Run-time INDEX keys get their components when built: a view reads them
        // through the same order string instead. They keep their number here.
        ViewKey v;
        v.name = key.name;
        v.noCase = key.flags & NoCase;
        v.opt = key.flags & Opt;
        bool usable = true;
        const auto components =
            key.flags & Index ? std::vector<KeyComponent>() : layout.expandedComponents(key);
        for (const KeyComponent &c : components) {
            const int field = viewField(c.field);
            usable = usable && field >= 0;
            v.parts.push_back({field, c.descending});
        }
        if (!usable || v.parts.empty())
            v.parts.clear(); // kept so that key numbers match the declaration
        m_keys.push_back(v);
    }
}

int DataFileViewTable::viewField(int layoutField) const
{
    for (size_t i = 0; i < m_layoutFields.size(); ++i)
        if (m_layoutFields[i] == layoutField)
            return int(i);
    return -1;
}

QString DataFileViewTable::prefix() const
{
    return m_file.prefix().toUpper();
}

sqlite3 *DataFileViewTable::connection()
{
    if (!m_file.isOpen())
        return nullptr;
    Connection *c =
        ContextFiles::current().connection(FileName::resolve(m_file.name()).database, false);
    return c ? c->db() : nullptr;
}

QString DataFileViewTable::tableName() const
{
    return FileName::resolve(m_file.name()).table;
}

bool DataFileViewTable::load(qint64 position, bool watch)
{
    if (watch)
        m_file.watch();
    return m_file.getPosition(position);
}

// While the file's reads are narrowed, only the columns of their fields: a scan that wants
// a few values of many rows decodes no whole record. Such a row is loaded as read in part.
QString DataFileViewTable::recordColumns(const QString &qualifier)
{
    // Every opening of a view asks: the list is made again only for another table.
    const QString table = tableName();
    std::vector<int> narrowed =
        m_file.isOpen() ? m_file.instance().narrowedColumns() : std::vector<int>();
    if (!m_schema || m_schema->table() != table || qualifier != m_columnsQualifier ||
        narrowed != m_readColumns) {
        m_schema = TableSchema::of(m_file.layout(), table);
        m_readColumns = std::move(narrowed);
        const QByteArray q = qualifier.toUtf8();
        QByteArray list;
        if (m_readColumns.empty()) {
            list = m_schema->columnList(q);
        } else {
            list = q + "_position," + q + "_changes";
            for (int c : m_readColumns)
                list += ',' + q + m_schema->columns()[size_t(c)].name;
            m_blank = m_file.instance().narrowBlank();
        }
        m_columns = QString::fromUtf8(list);
        m_columnsQualifier = qualifier;
    }
    return m_columns;
}

int DataFileViewTable::recordColumnCount() const
{
    if (!m_schema)
        return 0;
    return m_readColumns.empty() ? m_schema->columnListSize() : 2 + int(m_readColumns.size());
}

void DataFileViewTable::readRecord(sqlite3_stmt *statement, StoredRow &row) const
{
    // A row slot read again keeps its image when no one else holds it.
    if (m_readColumns.empty())
        m_schema->readStoredRow(statement, row, nullptr, {});
    else
        m_schema->readStoredRow(statement, row, &m_readColumns, m_blank);
}

int DataFileViewTable::recordColumnOf(int field) const
{
    if (!m_schema || field < 0 || field >= int(m_fields.size()))
        return -1;
    const QByteArray name = TableSchema::quote(m_fields[size_t(field)].column);
    const auto &columns = m_schema->columns();
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].name != name)
            continue;
        if (m_readColumns.empty())
            return 2 + int(c); // after the position and the change counter
        const auto read = std::find(m_readColumns.begin(), m_readColumns.end(), int(c));
        return read == m_readColumns.end() ? -1 : 2 + int(read - m_readColumns.begin());
    }
    return -1;
}

bool DataFileViewTable::loadRecord(const StoredRow &row)
{
    return m_file.load(row);
}

const uint64_t *DataFileViewTable::writeCounter()
{
    return m_file.writeCounter();
}

std::vector<PartialIndex> DataFileViewTable::partialIndexes()
{
    std::vector<PartialIndex> partial;
    if (!m_file.isOpen())
        return partial;
    // The view asked for its record columns first: the schema is at hand then.
    const auto schema = m_schema ? m_schema : TableSchema::of(m_file.layout(), tableName());
    for (const TableSchema::KeySql *key : m_file.instance().partialIndexes()) {
        PartialIndex index{QString::fromUtf8(key->optCondition), {}};
        for (int column : key->columns) {
            const QByteArray &name = schema->columns()[size_t(column)].name;
            int field = -1;
            for (size_t f = 0; f < m_fields.size() && field < 0; ++f)
                if (TableSchema::quote(m_fields[f].column) == name)
                    field = int(f);
            if (field < 0)
                break;
            index.fields.push_back(field);
        }
        if (index.fields.size() == key->columns.size())
            partial.push_back(std::move(index));
    }
    return partial;
}

void DataFileViewTable::clearRecord()
{
    m_file.record().clear();
}

expr::Value DataFileViewTable::bufferValue(int field) const
{
    return RecordFieldValue::read(m_file.record(), m_layoutFields[size_t(field)]);
}

} // namespace files
