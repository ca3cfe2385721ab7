#pragma once

#include "platform/files/view/ViewTable.h"

#include <memory>
#include <vector>

namespace files {

class DataFile;
class TableSchema;

// A data file of the engine as a view reads it, in the current context: its table
// and connection, its fields with a column of their own, its declared keys (run-time
// INDEX keys are read through their order string instead), its record buffer.
class DataFileViewTable : public ViewTable
{
public:
    explicit DataFileViewTable(DataFile &file);

    QString prefix() const override;
    const std::vector<ViewField> &fields() const override { return m_fields; }
    const std::vector<ViewKey> &keys() const override { return m_keys; }
    sqlite3 *connection() override;
    QString tableName() const override;
    bool load(qint64 position, bool watch) override;
    void clearRecord() override;
    QString recordColumns(const QString &qualifier) override;
    int recordColumnCount() const override;
    void readRecord(sqlite3_stmt *statement, StoredRow &row) const override;
    bool loadRecord(const StoredRow &row) override;
    int recordColumnOf(int field) const override;
    const uint64_t *writeCounter() override;
    std::vector<PartialIndex> partialIndexes() override;
    expr::Value bufferValue(int field) const override;

    // The view field of a layout field, -1 when it has no column of its own.
    int viewField(int layoutField) const;

private:
    DataFile &m_file;
    std::vector<ViewField> m_fields;
    std::vector<int> m_layoutFields; // layout field of each view field
    std::vector<ViewKey> m_keys;
    std::shared_ptr<const TableSchema> m_schema; // of the table recordColumns() named
    QString m_columns, m_columnsQualifier;       // what it gave last
    // The columns it named while the file's reads were narrowed (none: all of them), and
    // the cleared record their rows start from.
    std::vector<int> m_readColumns;
    QByteArray m_blank;
};

} // namespace files
