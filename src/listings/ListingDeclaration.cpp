/*
 * Turns a listing's declaration and the current record buffers into finished bands. detailBand and
 * groupBand share listingBand, which places boxes, then labels, then fields, taking each field's
 * text from listingValue and its font from listingFont. The texts are fixed when a band is built,
 * so a new record needs a new band, built after the record and the rows looked up for it have been
 * read.
 */
#include "listings/ListingDeclaration.h"

#include "platform/files/DataFile.h"
#include "platform/report/Band.h"
#include "platform/rt/Picture.h"
#include "platform/rt/Text.h"
#include "platform/win/browse/FieldAccess.h"

namespace listings {

namespace {

// The field's value as its picture shows it, trailing blanks off.
QString listingValue(files::DataFile &file, const ListingField &f)
{
    const files::RecordBase &record = file.record();
    // Drops the file prefix: "CLI:NOMECLIENTE" gives "NOMECLIENTE". Without a colon indexOf gives
    // -1, so mid starts at 0 and keeps the whole name.
    const QString name = f.field.mid(f.field.indexOf(u':') + 1);
    QString text;
    // Memos are tried first and skip the picture; a negative index means an ordinary field.
    if (const int memo = record.layout().memoIndex(name); memo >= 0) {
        text = rt::decodeCp1252(record.memo(memo));
    } else {
        const files::expr::Value value = win::FieldAccess::read(record, file.fieldIndex(name));
        const rt::Picture picture =
            f.picture.isEmpty() ? rt::Picture() : rt::Picture::parse(f.picture);
        if (!picture.isValid())
            text = value.isNumber() ? files::expr::Value::textFromNumber(value.toNumber())
                                    : value.toText();
        else if (value.isNumber())
            text = picture.format(value.toNumber());
        else
            text = picture.format(value.toText());
        // Blanks around a formatted number would shift it inside a right-aligned box; a text keeps
        // its leading blanks.
        if (picture.isValid() && picture.kind() == rt::Picture::Kind::Number)
            text = text.trimmed();
    }
    return rt::clip(text);
}

// Size and family override the base only when set, but bold and underline are assigned outright,
// so a bold base font does not carry over to a control that is not bold itself.
report::FontSpec listingFont(const report::FontSpec &base, double pointSize, bool bold,
                             const QString &family = {}, bool underline = false)
{
    report::FontSpec font = base;
    if (pointSize > 0)
        font.pointSize = pointSize;
    if (!family.isEmpty())
        font.family = family;
    font.bold = bold;
    font.underline = underline;
    return font;
}

} // namespace

// Returned by value, so a listing can move single items without touching another listing's header.
report::StandardPageHeader listingHeader(const QString &title)
{
    report::StandardPageHeader h;
    h.title = title;
    h.height = 1104;
    h.systemName = QPointF(2135, 115);
    h.titleAt = QPointF(2146, 719);
    h.lineY = 1042;
    h.lineX = 0;
    return h;
}

namespace {

report::Band listingBand(const QString &bandName, double height, const report::FontSpec &bandFont,
                         const std::vector<ListingLabel> &labels,
                         const std::vector<ListingField> &fields, files::DataFile &primary,
                         const std::vector<ListingBox> &boxes = {})
{
    // The width equals that of the default body in ListingDeclaration.
    report::Band band(bandName, height, 8500);
    // Under the texts: a filled box must not hide what it frames.
    for (const ListingBox &b : boxes)
        band.addBox(b.name, b.rect, b.fill).hidden = b.hidden;
    int unnamed = 0;
    for (const ListingLabel &l : labels) {
        // Only unnamed labels use up a number: unnamed, "?A", unnamed become ?String1, ?A,
        // ?String2.
        const QString name = l.name.isEmpty() ? QStringLiteral("?String%1").arg(++unnamed) : l.name;
        report::BandControl &c = band.addText(
            name, l.at, l.text, listingFont(bandFont, l.pointSize, l.bold), l.width, l.alignment);
        c.colour = l.colour;
    }
    for (const ListingField &f : fields) {
        const QString text = listingValue(f.file ? *f.file : primary, f);
        const report::FontSpec font =
            listingFont(bandFont, f.pointSize, f.bold, f.family, f.underline);
        if (f.boxHeight > 0) {
            report::BandControl box;
            box.name = u'?' + f.field;
            box.kind = report::BandControl::Kind::TextBox;
            box.rect = QRectF(f.at, QSizeF(f.width, f.boxHeight));
            box.text = text;
            box.font = font;
            box.colour = f.colour;
            band.add(box);
            continue;
        }
        report::BandControl &c =
            band.addText(u'?' + f.field, f.at, text, font, f.width, f.alignment);
        c.colour = f.colour;
    }
    return band;
}

} // namespace

report::Band detailBand(const ListingDeclaration &listing)
{
    // primary is dereferenced here, so it must be set even when each field names its own file.
    report::Band band =
        listingBand(QStringLiteral("?DETAIL1"), listing.detailHeight, listing.font, listing.labels,
                    listing.fields, *listing.primary, listing.boxes);
    int line = 0;
    for (const ListingLine &l : listing.lines)
        band.addLine(QStringLiteral("?Line%1").arg(++line), l.from, l.from + QPointF(l.length, 0));
    return band;
}

report::Band groupBand(const ListingDeclaration &listing, const ListingGroup &group)
{
    // Fields without a file of their own read the listing's primary record; what onBreak looks up
    // must already be in its buffer.
    return listingBand(group.name, group.height, group.font, group.labels, group.fields,
                       *listing.primary);
}

} // namespace listings
