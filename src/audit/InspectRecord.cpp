/*
 * Builds the field list of one audited record, row by row in the order the file's declaration
 * gives. Fields are read from the two record images through ImageField, memos from the memo queue,
 * and each finished row goes to the InspectQueue of the current context. Only a change entry
 * compares the two sides; other entries show their values without highlight.
 */
#include "audit/InspectRecord.h"

#include "audit/AuditedFile.h"
#include "audit/ImageField.h"
#include "audit/InspectQueue.h"
#include "audit/MemoQueue.h"

#include "platform/files/DataFile.h"
#include "platform/rt/Picture.h"
#include "platform/rt/Text.h"
#include "platform/win/Termination.h"

namespace audit {

namespace {

QString memoText(const MemoQueue &memos, int id, int slot)
{
    // A missing entry reads as an empty text, so a memo without an earlier copy compares against
    // nothing.
    const MemoEntry *entry = memos.find(id);
    return entry ? entry->field(slot) : QString();
}

InspectRow memoRow(const InspectField &field, const MemoQueue &memos, bool change)
{
    InspectRow row;
    row.isMemo = true;
    row.nombre = QString::fromUtf8(field.label).left(InspectRow::labelSize);
    row.cont = memoText(memos, 1, field.memo).left(field.memoSize);
    if (change) {
        const QString earlier = memoText(memos, 2, field.memo);
        const bool changed = rt::clip(earlier) != rt::clip(row.cont);
        row.highlight(changed);
        if (changed)
            row.o = earlier.left(InspectRow::valueSize);
    }
    return row;
}

InspectRow fieldRow(const AuditedFile &file, const InspectField &field, const QByteArray &image,
                    const QByteArray &earlier, bool change)
{
    const auto &layout = file.file->layout();
    const auto &info = layout.fields[layout.fieldIndex(file.fieldName(field))];
    const ImageField value(info);
    InspectRow row;
    // A field without a picture is shown as text of its own size: 30 bytes give "@s30".
    row.m =
        field.picture ? QString::fromLatin1(field.picture) : QStringLiteral("@s%1").arg(info.size);
    const auto picture = rt::Picture::parse(row.m);
    // The stored values are compared, not the formatted ones, so a difference the picture hides or
    // the cut to 120 characters removes still marks the row.
    const bool changed = change && !value.same(image, earlier);
    row.highlight(changed);
    if (changed)
        row.o = value.format(earlier, picture).left(InspectRow::valueSize);
    row.nombre = QString::fromUtf8(field.label).left(InspectRow::labelSize);
    row.cont = value.format(image, picture).left(InspectRow::valueSize);
    return row;
}

} // namespace

// `memos` is a reference while the other arguments are copies: the queue must live until the
// coroutine has finished.
QCoro::Task<> InspectRecord(QString label, const MemoQueue &memos, QString operation,
                            QByteArray image, QByteArray earlier)
{
    const AuditedFile *file = auditedFile(label);
    if (!file)
        co_return;
    const int size = file->file->layout().recordSize;
    // Both images are brought to the full record size, because ImageField reads at fixed offsets.
    // An empty earlier image becomes all zeros.
    const QByteArray entry = recordPart(image, size);
    const QByteArray before = recordPart(earlier, size);
    const bool change = operation == QStringLiteral("AL");
    for (const InspectField &field : file->rows) {
        // Memo numbers count from 1, so 0 marks an ordinary field.
        InspectRow row = field.memo ? memoRow(field, memos, change)
                                    : fieldRow(*file, field, entry, before, change);
        const auto failure = InspectQueue::ofCurrentContext().append(std::move(row));
        if (failure) {
            const QString text = QStringLiteral("Adding to the Inspect queue: ") + *failure;
            co_await win::stop(text);
        }
    }
}

} // namespace audit
