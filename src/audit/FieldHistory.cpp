/*
 * Lists how one field of one record changed, by walking the record's audit entries upwards and
 * comparing the field between whole-record images. A separate helper reads a record number from
 * the search key.
 */
#include "audit/FieldHistory.h"

#include "audit/EntryImages.h"
#include "audit/ImageField.h"
#include "platform/files/BorrowedFile.h"

#include "data/files/Audit.h"

#include "platform/files/DataFile.h"
#include "platform/rt/Picture.h"
#include "platform/rt/Text.h"

namespace audit {

namespace {

constexpr int valueSize = 250;

QString twentyOf(const QString &text)
{
    // Cuts or pads to 20 characters, so the loop's comparison with the key fields matches:
    // "CLIENTES" gains 12 blanks.
    return text.left(20).leftJustified(20, u' ');
}

} // namespace

std::vector<FieldHistoryRow> FieldHistory(const QString &label, const QString &searchKey,
                                          const files::DataFile &file, int field,
                                          const QString &picture)
{
    std::vector<FieldHistoryRow> rows;
    const auto &layout = file.layout();
    if (field < 0 || field >= int(layout.fields.size()))
        return rows;
    files::BorrowedFile borrowed(data::Audit);
    if (!borrowed.open())
        return rows;
    const ImageField value(layout.fields[size_t(field)]);
    const rt::Picture shown = rt::Picture::parse(picture);
    const int size = layout.recordSize;
    const QString fileName = twentyOf(label);
    const QString key = twentyOf(searchKey);

    auto &aud = data::Audit.rec();
    aud.clear();
    aud.SEARCHKEY = key;
    aud.FILENAME = fileName;
    // Number 0 starts the walk ahead of the record's first entry; the loop ends as soon as search
    // key or file name changes.
    aud.INTERNALNUMBER = 0;
    data::Audit.set(aud.BYSEARCHKEY);
    QByteArray before;
    bool first = true;
    while (data::Audit.next() && aud.SEARCHKEY == key && aud.FILENAME == fileName) {
        if (aud.FIELDORDINALPOS != 0)
            continue; // a field entry names no whole record
        const EntryImages images = LoadEntryImages(aud, 1);
        // Skipped without touching `before`, so the next readable entry is compared with the last
        // one listed.
        if (images.damaged)
            continue;
        const QByteArray image = recordPart(images.image, size);
        // Only this field is compared, so changes elsewhere in the record add no row. Values 5, 5,
        // 7, 5 give the rows 5, 7, 5; `first` lets the first entry through when there is nothing
        // to compare with.
        if (!first && value.same(before, image))
            continue;
        first = false;
        before = image;
        FieldHistoryRow row;
        row.entry = aud.INTERNALNUMBER;
        row.operation = aud.OPERATION.text();
        row.value = rt::clip(value.format(image, shown).left(valueSize));
        row.date = aud.DATE;
        row.time = aud.TIME;
        row.user = aud.USER;
        row.station = aud.STATION.clipped();
        row.procedure = aud.PROCEDURENAME.clipped();
        rows.push_back(std::move(row));
    }
    return rows;
}

qint64 RecordIdOf(const QString &searchKey)
{
    const QString text = searchKey.trimmed();
    qsizetype end = 0;
    // Takes an optional sign and the digits that follow, 15 characters at most, which always fits
    // a qint64. "-12A" gives -12, and text without leading digits gives 0.
    if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+'))
        ++end;
    while (end < text.size() && text.at(end).isDigit() && end < 15)
        ++end;
    return text.left(end).toLongLong();
}

} // namespace audit
