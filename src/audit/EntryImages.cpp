/*
 * Turns the stored parts of an audit entry into fixed-size images: the record as bytes, the memos
 * as decoded text. One compression flag governs all the parts.
 */
#include "audit/EntryImages.h"

#include "data/audit/AuditCompression.h"
#include "data/files/Audit.h"

#include "platform/files/Cp1252.h"

namespace audit {

namespace {

// `size` bytes on blanks: the part inflated (flag 1) or as stored.
QByteArray readPart(const QByteArray &stored, bool compressed, int size, bool &damaged)
{
    // Starting from blanks gives every result exactly `size` bytes: a 10-byte record part is
    // followed by 3990 blanks, and a longer one is cut.
    QByteArray out(size, ' ');
    QByteArray bytes = stored;
    if (compressed && !stored.isEmpty()) {
        const auto inflated = data::inflateAuditImage(stored, size);
        if (!inflated) {
            // Only ever set, never reset, so one bad part marks the whole entry damaged while the
            // other parts are still read. The bad part itself comes back blank.
            damaged = true;
            return out;
        }
        bytes = *inflated;
    }
    out.replace(0, std::min<qsizetype>(bytes.size(), size), bytes.left(size));
    return out;
}

} // namespace

EntryImages LoadEntryImages(const data::AuditRecord &entry, int memoId)
{
    EntryImages images;
    const bool compressed = entry.COMPRESSIONFLAG == 1;
    images.image = readPart(entry.STOREDRECORD.bytes(), compressed, entryImageSize, images.damaged);
    images.memos.id = memoId;
    const files::BlobField *memoBlobs[] = {&entry.MEMOFIELD1, &entry.MEMOFIELD2, &entry.MEMOFIELD3,
                                           &entry.MEMOFIELD4, &entry.MEMOFIELD5};
    for (int n = 0; n < MemoEntry::memoSlots; ++n) {
        const QByteArray text =
            readPart(memoBlobs[n]->bytes(), compressed, MemoEntry::textSize, images.damaged);
        images.memos.memo[n] = files::cp1252::decode(text.constData(), int(text.size()));
    }
    return images;
}

} // namespace audit
