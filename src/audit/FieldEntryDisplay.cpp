/*
 * Decides what the field panel shows for one audit entry, turning the old and new value bytes into
 * formatted text, pictures or plain text by the field's type. The type tests run in order and
 * plain text is the last resort.
 */
#include "audit/FieldEntryDisplay.h"

#include "audit/FieldValueText.h"

#include "data/audit/AuditFieldLayout.h"
#include "data/files/Audit.h"

#include "platform/files/Cp1252.h"
#include "platform/rt/Text.h"

namespace audit {

namespace {

QString asText(const QByteArray &value)
{
    // Cut as bytes before decoding, so a large value costs no more than 1024 bytes of work.
    const QByteArray bytes = value.left(FieldEntryDisplay::textSize);
    return files::cp1252::decode(bytes.constData(), int(bytes.size()));
}

QString dateAndTime(const QByteArray &value)
{
    // Bytes 0 to 3 are the date and 4 to 7 the time, each formatted as a field of its own.
    const QByteArray date = value.left(4);
    const QByteArray time = value.mid(4, 4);
    return FormatFieldBytes({QStringLiteral("DATE"), 4}, date) + QStringLiteral(" - ") +
           FormatFieldBytes({QStringLiteral("TIME"), 4}, time);
}

} // namespace

QImage fitPicture(const QImage &picture, int pixels)
{
    // Small pictures are never enlarged, and a null one passes through. At 120 pixels, 240 x 120
    // becomes 120 x 60.
    if (picture.isNull() || (picture.width() <= pixels && picture.height() <= pixels))
        return picture;
    return picture.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

FieldEntryDisplay ShowFieldEntry(const data::AuditRecord &entry, bool seeAsImage)
{
    FieldEntryDisplay d;
    // Position 0 is a whole-record entry: the defaults keep both record buttons enabled and the
    // values empty.
    if (entry.FIELDORDINALPOS == 0)
        return d;
    d.fieldEntry = true;
    d.viewEnabled = false;
    d.restoreEnabled = false;
    const QString type = rt::upper(entry.FIELDTYPE.clipped());
    const QByteArray &oldValue = entry.OLDVALUE.bytes();
    const QByteArray &newValue = entry.NEWVALUE.bytes();
    if (isFormattedType(type)) {
        // The new value's length sets the format for both values.
        const FieldValueFormat format{type, int(newValue.size()), entry.DECLENGTH, entry.DECPLACES};
        d.oldValue = FormatFieldBytes(format, oldValue);
        d.newValue = FormatFieldBytes(format, newValue);
    } else if (type == u"BLOB" && seeAsImage) {
        d.asPictures = true;
        // Bytes that are no readable picture give a null image, not an error. A BLOB without
        // `seeAsImage` falls through to text.
        d.oldPicture = QImage::fromData(oldValue);
        d.newPicture = QImage::fromData(newValue);
    } else if (type == u"STRING" && newValue.size() == 8 &&
               data::AuditFieldIsDateTime(entry.FIELDNAME.clipped(), entry.FILENAME.clipped())) {
        d.oldValue = dateAndTime(oldValue);
        d.newValue = dateAndTime(newValue);
    } else {
        d.oldValue = asText(oldValue);
        d.newValue = asText(newValue);
    }
    return d;
}

} // namespace audit
