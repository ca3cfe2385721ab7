#pragma once

#include "audit/MemoEntry.h"

#include <QByteArray>

namespace data {
struct AuditRecord;
}

namespace audit {

constexpr int entryImageSize = 4000;

// The readable images of an audit entry: the record image (4000 bytes on blanks) and
// its five memo texts (8000 characters each on blanks).
struct EntryImages
{
    QByteArray image;
    MemoEntry memos;
    bool damaged = false; // a compressed part did not inflate
};

// The entry's images, its memos under `memoId`. Compression flag 1: the parts are
// inflated (and checked); any other value: taken as stored.
EntryImages LoadEntryImages(const data::AuditRecord &entry, int memoId);

} // namespace audit
