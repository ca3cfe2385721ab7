#pragma once

#include <QImage>
#include <QString>

namespace data {
struct AuditRecord;
}

namespace audit {

// What the field panel of an audit window shows for the highlighted entry, and
// which of its buttons are enabled.
struct FieldEntryDisplay
{
    static constexpr int textSize = 1024;
    static constexpr int pictureUnits = 120; // the pictures fit in 120 x 120 dialogue units

    bool fieldEntry = false;    // the value texts shown, "Recupera Campo" enabled
    bool viewEnabled = true;    // "Consulta Registro"
    bool restoreEnabled = true; // "Recupera Registro"
    QString oldValue;           // LOC:OldValue
    QString newValue;           // LOC:NewValue
    bool asPictures = false;    // BLOBs shown as pictures instead of the texts
    QImage oldPicture;
    QImage newPicture;
};

// The panel for an entry: a whole-record entry hides the values; a field entry shows
// them by FieldType (numbers, dates and times, BLOB pictures when `seeAsImage`, a
// date and time pair, or text).
FieldEntryDisplay ShowFieldEntry(const data::AuditRecord &entry, bool seeAsImage);

// The picture scaled, keeping its proportions, to fit `pixels` x `pixels`.
QImage fitPicture(const QImage &picture, int pixels);

} // namespace audit
