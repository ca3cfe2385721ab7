/*
 * Writes the old value of one audited field back into its live record. The record is found through
 * the primary key bytes kept in the audit entry, changed in the file's buffer, then stored in one
 * transaction with its cascade and, if asked, a history row. Child files are taken before the
 * transaction and released after it, and outcome boxes are shown only once it has ended. Each
 * failure ends the restore with false.
 */
#include "audit/FieldRestore.h"

#include "audit/AuditedFile.h"
#include "audit/RecoverRecord.h"
#include "audit/RestoreHistory.h"
#include "platform/files/BorrowedFile.h"
#include "platform/rt/CoroutineFrameWarning.h"

#include "data/audit/AuditFieldLayout.h"
#include "data/files/Audit.h"
#include "data/files/AuditRec.h"
#include "data/integrity/CascadeMemberTable.h"
#include "data/integrity/CascadeRoutines.h"
#include "data/integrity/SavedLinkKeys.h"
#include "data/opening/SaveErrorAndRollback.h"
#include "data/opening/ShowFileWarning.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Text.h"
#include "platform/win/Message.h"

#include <cstring>

TREV_COROUTINE_FRAMES_BEGIN

namespace audit {

namespace {

constexpr int lockTimeoutSeconds = 2;
constexpr int transactionWarning = 34;
const QString caption = QStringLiteral("Mensagem...");

// A copy of the audit entry's values, so the restore no longer depends on the audit buffer once it
// starts waiting and writing.
struct FieldEntry
{
    int number = 0;
    QString fileName;
    QString fieldName;
    QString pkName;
    int cardinal = 0;
    QByteArray oldValue;
    QByteArray pkValue;
};

QCoro::Task<> fail(QString text)
{
    co_await win::message(text, caption, win::Icon::Question);
}

QString withCode(const QString &text, int code)
{
    return text + QStringLiteral(" arquivo...|Código do Erro: ") + QString::number(code);
}

// The field's old value in the buffer; false, with the buffer as it was, when it would
// change a department code to or from 0, the consumers' "no department".
bool putOldValue(const AuditedFile &file, files::RecordBase &rec, int memo, int field,
                 const FieldEntry &entry)
{
    const auto &layout = rec.layout();
    if (memo >= 0) {
        const int size = layout.memos[memo].size;
        // A memo with a declared size is cut to it; size 0 or less means no limit here.
        rec.setMemo(memo, size > 0 ? entry.oldValue.left(size) : entry.oldValue);
        return true;
    }
    // Kept for the comparison below and for undoing the change if it is refused.
    const QByteArray before = rec.image();
    if (entry.oldValue.isEmpty()) {
        rec.clearField(field);
    } else {
        const auto &info = layout.fields[field];
        const int size = int(entry.oldValue.size());
        // The field's end including all its array elements bounds the copy. With offset 40, size 4
        // and dim 3 the end is 52: element 2 goes to 44, while an element 4 would start at 52,
        // leaving no room, and nothing is copied.
        const int end = info.offset + info.size * info.dim;
        const int at = info.offset + (entry.cardinal > 1 ? (entry.cardinal - 1) * size : 0);
        const int room = std::max(0, std::min(size, end - at));
        if (room > 0)
            std::memcpy(rec.data() + at, entry.oldValue.constData(), room);
    }
    // `refused` is optional per file. Only a change in its answer stops the restore, so a record
    // that already had the reserved code can still have other fields restored.
    if (file.refused && file.refused(before) != file.refused(rec.image())) {
        rec.setImage(before);
        return false;
    }
    return true;
}

// A form on this context keeps the link keys it read: the restore's own must not
// replace them, or the form's next store would carry the wrong key to the children.
struct KeptLinkKeys
{
    // Copied on construction and put back by the destructor, so every way out of the restore
    // returns the form's keys.
    data::SavedLinkKeys saved = data::SavedLinkKeys::ofCurrentContext();
    ~KeptLinkKeys() { data::SavedLinkKeys::ofCurrentContext() = saved; }
};

// With no failure text, warning 0 and `cascaded` false, the write succeeded. `cascaded` is set
// only when the cascade went wrong, not whenever one ran.
struct Written
{
    QString failure;              // a box of this operation
    int warning = 0;              // or a numbered warning
    data::CascadeOutcome cascade; // or the cascade's outcome
    bool cascaded = false;
};

// One transaction: the update (with its cascade, or a watched PUT for a file
// without one) and the AuditRec row. Shows nothing.
Written write(files::DataFile &file, const FieldEntry &entry, bool record)
{
    // AuditRec joins the same transaction, so the restored value and its history row are committed
    // or rolled back together.
    auto covered = data::UpdateTransactionFiles(file);
    if (record)
        covered.push_back(&data::AuditRec);
    if (!files::logout(lockTimeoutSeconds, covered)) {
        data::SaveErrorAndRollback();
        Written w;
        w.warning = transactionWarning;
        return w;
    }
    Written w;
    if (data::CascadeMemberTable::instance().updateMember(file)) {
        w.cascade = data::CascadeUpdateWithin(file, 0);
        // Result 0 is success; anything else undoes the whole transaction and is passed up for the
        // caller to show.
        if (w.cascade.result != 0) {
            files::rollback();
            w.cascaded = true;
            return w;
        }
    } else if (!file.put()) {
        // The text is built before the rollback, so it carries the error code of the failed write.
        w.failure = withCode(QStringLiteral("Erro gravando registro em ") + file.label(),
                             files::errorCode());
        files::rollback();
        return w;
    }
    RecoverFlags flags;
    // The record is already updated at this point, so a history row that cannot be added must take
    // the update back too.
    if (record && !AddRestoreHistory(entry.number, flags)) {
        w.failure =
            withCode(QStringLiteral("Erro gravando registro em AuditRec"), files::errorCode());
        files::rollback();
        return w;
    }
    if (!files::commit()) {
        w.failure = withCode(QStringLiteral("Erro gravando registro em ") + file.label(),
                             files::errorCode());
        files::rollback();
    }
    return w;
}

} // namespace

QCoro::Task<bool> RestoreFieldEntry(const data::AuditRecord &aud, bool record)
{
    FieldEntry entry;
    entry.number = aud.INTERNALNUMBER;
    entry.fileName = aud.FILENAME.clipped();
    entry.fieldName = aud.FIELDNAME.clipped();
    entry.pkName = aud.PKNAME.clipped();
    entry.cardinal = aud.FIELDCARDINALPOS;
    entry.oldValue = aud.OLDVALUE.bytes();
    entry.pkValue = aud.PKVALUE.bytes();

    // An unknown file name ends here, before any file is opened, and is reported with the
    // file-not-found code.
    const AuditedFile *audited = auditedFile(entry.fileName);
    if (!audited) {
        co_await fail(
            withCode(QStringLiteral("Erro abrindo ") + entry.fileName, files::FileNotFound));
        co_return false;
    }
    files::DataFile &file = *audited->file;
    files::BorrowedFile borrowed(file);
    // Taken before SaveLinkKeys below replaces the context's keys.
    const KeptLinkKeys linkKeys;
    if (!borrowed.open()) {
        co_await fail(
            withCode(QStringLiteral("Erro abrindo ") + entry.fileName, files::errorCode()));
        co_return false;
    }
    const auto &layout = file.layout();
    const int memo = layout.memoIndex(entry.fieldName);
    // A memo name wins, and -1 then marks the field as unused; with both negative, the layout no
    // longer has the name.
    const int field = memo >= 0 ? -1 : layout.fieldIndex(entry.fieldName);
    if (memo < 0 && field < 0) {
        co_await fail(QStringLiteral("Campo ") + entry.fieldName +
                      QStringLiteral(" não foi localizado no arquivo ") + entry.fileName +
                      QStringLiteral("|Operação de recuperação não é possível."));
        co_return false;
    }

    auto &rec = file.record();
    rec.clear();
    const files::Key &primary = audited->primaryKey();
    int at = 0;
    const auto components = layout.expandedComponents(primary.info());
    int total = 0;
    for (const auto &c : components)
        total += data::AuditFieldSize(layout, c.field + 1, false);
    // The stored key must be exactly as long as today's key components together: components of 4
    // and 20 bytes need 24. This also keeps the copy below from reading past the stored bytes.
    if (total != entry.pkValue.size()) {
        co_await fail(entry.pkName + QStringLiteral(" estrutura da chave primária foi alterada..."
                                                    "|Operação de recuperação não e possível."));
        co_return false;
    }
    // Stored key bytes lie end to end in component order; `at` walks through them while each piece
    // goes to its field's own offset in the cleared buffer.
    for (const auto &c : components) {
        const int size = data::AuditFieldSize(layout, c.field + 1, false);
        std::memcpy(rec.data() + data::AuditFieldOffset(layout, c.field + 1),
                    entry.pkValue.constData() + at, size);
        at += size;
    }
    // Has to precede the read, so that the later PUT can notice a change made by another station
    // in between.
    file.watch();
    if (!file.get(primary)) {
        co_await fail(withCode(QStringLiteral("Erro localizado registro em ") + entry.fileName,
                               files::errorCode()));
        co_return false;
    }
    // Saved between the read and the change, so these are the keys as stored, even when the
    // restored field is itself a link key.
    data::SaveLinkKeys(file);
    if (!putOldValue(*audited, rec, memo, field, entry)) {
        co_await fail(QStringLiteral("O código 0 é reservado para consumidores sem departamento."));
        co_return false;
    }

    // Asked for before the transaction starts, so any waiting happens outside it. From here on,
    // each exit after a successful take must release the children.
    const bool ready = co_await data::TakeUpdateChildren(file);
    if (!ready)
        co_return false;
    files::BorrowedFile history(data::AuditRec);
    // AuditRec is opened only when the restore is recorded, and before the transaction that will
    // cover it.
    if (record && !history.open()) {
        data::ReleaseUpdateChildren(file);
        co_await fail(withCode(QStringLiteral("Erro abrindo AuditRec"), files::errorCode()));
        co_return false;
    }
    const Written written = write(file, entry, record);
    // Released before any box appears, so the children are not held while the user reads it.
    data::ReleaseUpdateChildren(file);
    if (written.warning != 0)
        co_await data::ShowFileWarning(written.warning, QStringLiteral("Update"), file.label());
    else if (written.cascaded)
        co_await data::ShowCascadeOutcome(written.cascade);
    else if (!written.failure.isEmpty())
        co_await fail(written.failure);
    else {
        co_await win::message(QStringLiteral("Campo recuperado com sucesso..."), caption);
        co_return true;
    }
    co_return false;
}

} // namespace audit

TREV_COROUTINE_FRAMES_END
