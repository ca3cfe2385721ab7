/*
 * Reads numbered entries of one audit file and either shows them in the record contents window or
 * writes their values back to the audited file. Showing and restoring both borrow the audit file,
 * position it with readEntry and work from its shared record buffer, so the backward search for an
 * earlier image must read the entry again before its own images are loaded. Showing fills the memo
 * queue and the context's inspect queue before the window opens. Restoring hands over to
 * RecoverRecord or RestoreFieldEntry.
 */
#include "audit/AuditedRecordView.h"

#include "audit/EarlierImage.h"
#include "audit/FieldRestore.h"
#include "audit/InspectQueue.h"
#include "audit/InspectRecord.h"
#include "audit/NothingRestored.h"
#include "audit/RecordContentsWindow.h"
#include "audit/RecoverRecord.h"
#include "audit/RestoreHistory.h"
#include "platform/files/BorrowedFile.h"

#include "data/files/Audit.h"
#include "data/files/AuditRec.h"
#include "data/files/Messages.h"

#include "platform/files/Cp1252.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Text.h"
#include "platform/seclib/SecLib.h"
#include "platform/win/Message.h"
#include "platform/win/Termination.h"

namespace audit {

namespace {

const QString damagedEntry =
    QStringLiteral("Entrada de auditoria danificada.|Operação de recuperação não é possível.");
constexpr int securityRight = 1 << 12;

bool isMessageEntry(const data::AuditRecord &aud)
{
    return aud.FILENAME.clipped() == u"Message";
}

// Counts memo rows from 1 in queue order and leaves other rows alone: field, memo, field, memo
// gives the memos 1 and 2. The rows must already be in the queue.
void numberMemoRows()
{
    int number = 0;
    for (auto &row : InspectQueue::ofCurrentContext().rows())
        if (row.isMemo)
            row.memoNumber = ++number;
}

} // namespace

AuditedRecordView::AuditedRecordView(files::File<data::AuditRecord> &file) : m_file(file) {}

bool AuditedRecordView::recordsRestores() const
{
    // Compares the file object itself, not its label, so a view built on a different file object
    // records nothing.
    return &m_file == &data::Audit;
}

bool AuditedRecordView::mayRestore(int userHandle)
{
    return (seclib::ds_Allowed(userHandle, QStringLiteral("Menu Principal")) & securityRight) != 0;
}

bool AuditedRecordView::readEntry(int number)
{
    // Uses the record buffer as the search key: a successful read replaces its contents, and on
    // failure the caller still has the file error to report.
    auto &aud = m_file.rec();
    aud.INTERNALNUMBER = number;
    return m_file.get(aud.BYINTNUMBER);
}

QCoro::Task<std::optional<EntryImages>> AuditedRecordView::FindEarlierImage()
{
    auto &aud = m_file.rec();
    // Number, file name and search key are copied out because previous() reads other entries into
    // the same buffer.
    const int number = aud.INTERNALNUMBER;
    const QString fileName = aud.FILENAME.text();
    const QString searchKey = aud.SEARCHKEY.text();
    // Fallback when neither search below finds an earlier image: the entry's own.
    EntryImages earlier = LoadEntryImages(aud, 2);

    // Starting one below the entry keeps the entry itself out of the backward read; for entry 57
    // the search starts at 56.
    aud.INTERNALNUMBER = number - 1;
    m_file.set(aud.BYINTNUMBER);
    if (m_file.previous() && aud.OPERATION.text() == u"LE") {
        earlier = LoadEntryImages(aud, 2);
    } else {
        // The failed attempt may have left another entry in the buffer, so the key fields are
        // filled again from the copies before the search by record.
        aud.SEARCHKEY = searchKey;
        aud.FILENAME = fileName;
        aud.INTERNALNUMBER = number - 1;
        m_file.set(aud.BYSEARCHKEY);
        std::vector<FieldChange> changes;
        while (m_file.previous() && aud.FILENAME == fileName && aud.SEARCHKEY == searchKey) {
            // Position 0 marks a whole-record entry, the base for the replay. Field changes were
            // collected newest first and are reversed, so the latest value of a field is written
            // last: with a whole entry 50 and field entries 53 and 55, the list 55, 53 is replayed
            // as 53, 55. If no whole entry turns up, the collected changes are dropped.
            if (aud.FIELDORDINALPOS == 0) {
                earlier = LoadEntryImages(aud, 2);
                std::reverse(changes.begin(), changes.end());
                ReplayFieldChanges(earlier, fileName, changes);
                break;
            }
            changes.push_back(
                {aud.FIELDNAME.clipped(), aud.FIELDCARDINALPOS, aud.NEWVALUE.bytes()});
        }
    }
    // Memo id 2 holds the earlier texts; the caller puts the entry's own under id 1.
    m_memos.put(earlier.memos);
    if (!readEntry(number)) {
        const QString text = QStringLiteral("Examine NEXT: (") +
                             QString::number(files::errorCode()) + QStringLiteral(") ") +
                             files::error() + QStringLiteral(" (") + files::fileErrorCode() +
                             QStringLiteral(") ") + files::fileError();
        co_await win::stop(text);
        co_return std::nullopt;
    }
    co_return earlier;
}

QCoro::Task<> AuditedRecordView::ShowRecordContents(int number)
{
    files::BorrowedFile audit(m_file);
    m_memos.clear();
    auto &queue = InspectQueue::ofCurrentContext();
    bool change = false;
    if (audit.open() && readEntry(number)) {
        auto &aud = m_file.rec();
        const QString operation = aud.OPERATION.text();
        change = operation == u"AL";
        if (isMessageEntry(aud)) {
            const EntryImages entry = LoadEntryImages(aud, 1);
            co_await showMessageEntry(entry.image);
            m_memos.clear();
            queue.clear();
            co_return;
        }
        std::optional<EntryImages> earlier;
        // Must come before the entry's images are loaded, since the search moves the buffer and
        // ends by reading the entry again.
        if (change) {
            earlier = co_await FindEarlierImage();
            if (!earlier)
                co_return;
        }
        EntryImages entry = LoadEntryImages(aud, 1);
        m_memos.put(entry.memos);
        if (entry.damaged) {
            InspectRow row;
            row.nombre = QStringLiteral("(imagem danificada)");
            queue.append(row);
        } else {
            // Three cases: a readable earlier image is compared as it is; a damaged one is
            // replaced by the entry's own image, so both sides are equal; an entry other than "AL"
            // has no earlier image and is compared with 4000 blanks.
            const QByteArray before = earlier && !earlier->damaged ? earlier->image
                                      : earlier                    ? entry.image
                                                : QByteArray(entryImageSize, ' ');
            co_await InspectRecord(aud.FILENAME.text(), m_memos, operation, entry.image, before);
        }
        numberMemoRows();
    }
    // Reached even when the audit file or the entry could not be read. Memos and rows are cleared
    // only after the window has closed, because it is built on them.
    RecordContentsWindow window(change, queue.rows(), m_memos);
    window.open();
    co_await window.closed();
    m_memos.clear();
    queue.clear();
}

QCoro::Task<> AuditedRecordView::showMessageEntry(QByteArray image)
{
    QString text = files::cp1252::decode(image.constData(), int(image.size()));
    files::BorrowedFile messages(data::Messages);
    if (messages.open()) {
        auto &nmf = data::Messages.rec();
        // The first 8 bytes of the image are the message number. The answer's parts are cut from
        // the decoded image before the assignment replaces it; if the number is not found, the
        // decoded image is shown as it stands.
        nmf.MESSAGEID = image.left(8).trimmed().toInt();
        if (data::Messages.get(nmf.XMESSAGEID))
            text = nmf.MESSAGE.clipped() + QStringLiteral("|Respondido: ") +
                   rt::clip(rt::sub(text, 13, 20)) + QStringLiteral(" (botão ") +
                   rt::sub(text, 10, 2) + u')';
    }
    co_await win::message(text, QStringLiteral("Mensagem..."), win::Icon::None);
}

QCoro::Task<> AuditedRecordView::RestoreWholeRecord(int number)
{
    files::BorrowedFile audit(m_file);
    if (!audit.open() || !readEntry(number)) {
        co_await tellNothingRestored(m_file.label());
        co_return;
    }
    auto &aud = m_file.rec();
    m_memos.clear();
    const EntryImages entry = LoadEntryImages(aud, 1);
    // Stops before anything is written: a damaged part was replaced by blanks, which would
    // otherwise overwrite good data.
    if (entry.damaged) {
        co_await win::message(damagedEntry, QStringLiteral("Mensagem..."), win::Icon::Question);
        co_return;
    }
    m_memos.put(entry.memos);
    const QString label = aud.FILENAME.text();
    RecoverFlags flags;
    RecoverStep step;
    // Declared outside the if so that AuditRec stays borrowed until RecoverRecord has finished.
    std::optional<files::BorrowedFile> history;
    if (recordsRestores()) {
        history.emplace(data::AuditRec);
        if (!history->open()) {
            const QString text =
                QStringLiteral("Erro abrindo AuditRec arquivo...|Código do Erro: ") +
                QString::number(files::errorCode());
            co_await win::message(text, QStringLiteral("Mensagem..."), win::Icon::Question);
            co_return;
        }
        // The history row travels as an extra step with its file, for RecoverRecord to run. When
        // restores are not recorded, the step stays empty.
        step.files = {&data::AuditRec};
        step.run = [number](const RecoverFlags &f) { return AddRestoreHistory(number, f); };
    }
    co_await RecoverRecord(label, flags, m_memos, entry.image, std::move(step));
}

QCoro::Task<> AuditedRecordView::RestoreFieldValue(int number)
{
    files::BorrowedFile audit(m_file);
    if (!audit.open() || !readEntry(number)) {
        co_await tellNothingRestored(m_file.label());
        co_return;
    }
    // The borrowed audit file stays in scope across the await, because the field entry is passed
    // as a reference to its buffer.
    co_await RestoreFieldEntry(m_file.rec(), recordsRestores());
}

} // namespace audit
