#pragma once

#include "audit/EntryImages.h"
#include "audit/MemoQueue.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <optional>

namespace data {
struct AuditRecord;
}
namespace files {
template <class T> class File;
}

namespace audit {

// The reading and restoring side of one audit file (Audit or AuditBck) for the audit
// windows: an entry's images, its earlier image, the record contents window, and the
// restore of a whole record or of one field. Runs on the owning window's context,
// with that context's instances; the audit file's buffer and position are given back
// as found. Restores from Audit are recorded in AuditRec; from AuditBck they are not.
class AuditedRecordView
{
public:
    explicit AuditedRecordView(files::File<data::AuditRecord> &file);

    files::File<data::AuditRecord> &file() const { return m_file; }
    MemoQueue &memos() { return m_memos; }
    bool recordsRestores() const;

    // The earlier image of the "AL" entry in the audit buffer: the "LE" entry just
    // before it, else the last whole-record entry of its record with the field entries
    // after it replayed, else the entry's own image. Adds the memo row 2. Ends read on
    // the entry again; when that fails, STOP and nullopt.
    QCoro::Task<std::optional<EntryImages>> FindEarlierImage();

    // "Consulta Registro": the record contents window of entry `number` (a "Message"
    // entry shows its message instead), until the user closes it.
    QCoro::Task<> ShowRecordContents(int number);
    // "Recupera Registro": the entry's image written back through RecoverRecord.
    QCoro::Task<> RestoreWholeRecord(int number);
    // "Recupera Campo": the field entry's old value written back into its record.
    QCoro::Task<> RestoreFieldValue(int number);

    // Restores change master files: they need the "Segurança" right (bit 12 of
    // "Menu Principal").
    static bool mayRestore(int userHandle);

private:
    bool readEntry(int number);
    QCoro::Task<> showMessageEntry(QByteArray image);

    files::File<data::AuditRecord> &m_file;
    MemoQueue m_memos;
};

} // namespace audit
