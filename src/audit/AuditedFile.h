#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <span>

namespace files {
class DataFile;
class Key;
} // namespace files

namespace audit {

// One row of an audited file's field list. The field is named by the label's text
// before its colon; its place and kind come from the file's declaration.
struct InspectField
{
    const char *label;
    const char *picture = nullptr; // nullptr: "@s" and the text's width
    int memo = 0;                  // memo rows: the memo's slot in the memo queue (1 to 5)
    int memoSize = 0;              // memo rows: the file's memo size
};

// What gives a renumbered record its new key, inside the restore's transaction.
enum class NextKey
{
    Found,
    NoneFree, // no key left: refused
    Failed,   // reading the file failed (error state set)
};

// An audited file as the audit windows know it: its field list, its primary key and
// how a restored image gets the next free key.
struct AuditedFile
{
    const char *label;
    files::DataFile *file;
    std::span<const InspectField> rows;
    const files::Key &(*primaryKey)();
    // Reads the file for the next free key and puts it into `image`.
    NextKey (*renumber)(QByteArray &image);
    // The key field of a department that must not be 0 (empty: none).
    bool (*refused)(const QByteArray &image) = nullptr;

    QString fieldName(const InspectField &row) const; // the label's text before ':'
};

// CLIENTES, EMPRESAS, FORNECE or PRODUTO (case and trailing blanks ignored); nullptr
// for any other label.
const AuditedFile *auditedFile(QStringView label);

} // namespace audit
