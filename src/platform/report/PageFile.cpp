/*
 * Stores a page as a header, its items, and then the tables of fonts and colours that the items
 * name by index. Encoding collects the tables while it writes the items, then goes back to fill in
 * the header's offset to them. Decoding reads the header, jumps to the tables and only then reads
 * the items, which need them. ItemWriter and readItem must agree field by field. When a read runs
 * out of bytes or an index has no entry, decoding returns no page at all, not a partial one.
 */
#include "platform/report/PageFile.h"

#include "platform/report/PageBytes.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

namespace report {

namespace {

constexpr quint32 magic = 0x54525047; // "TRPG"
// Decoding accepts this exact number only, so change it whenever the layout changes.
constexpr quint16 formatVersion = 3;

// The first byte of each item. The values follow from position, so inserting a kind in the middle
// renumbers those after it.
enum ItemKind : uint8_t
{
    Text,
    TextBox,
    Line,
    Box,
    ImageFile,
    BarCode,
    Check,
    ImageInMemory
};

// Bits that share one byte: bold and underlined is 1 + 4 = 5.
enum FontStyle : uint8_t
{
    Bold = 1,
    Italic = 2,
    Underline = 4
};

// The fonts and colours of a page, each stored once; items name them by their place.
template <typename T> struct ValueTable
{
    std::vector<T> values;
    // Gives the place of an equal value and appends the value when there is none, so the table is
    // in order of first use. Black, red, black gives 0, 1, 0 and a table of two.
    uint64_t indexOf(const T &value)
    {
        // A page uses a handful; the last one found is the likeliest.
        if (!values.empty() && values[last] == value)
            return last;
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == value)
                return last = i;
        values.push_back(value);
        return last = values.size() - 1;
    }
    // Names no entry while the table is empty, hence the test for empty before it is used.
    size_t last = 0;
};

// Width and height are stored, not the right and bottom edges, so no subtraction can alter them on
// the way back.
void writeRect(ByteWriter &out, const QRectF &r)
{
    const double values[] = {r.x(), r.y(), r.width(), r.height()};
    out.coordinates(values, 4);
}

QRectF readRect(ByteReader &in)
{
    // Needs no initial values: the reader fills all four, with zeros after a failure.
    double v[4];
    in.coordinates(v, 4);
    return QRectF(v[0], v[1], v[2], v[3]);
}

// Colours other than plain RGB (none that the reports make) keep Qt's own form.
void writeColour(ByteWriter &out, const QColor &colour)
{
    // The spec byte decides what follows: nothing, eight bytes, or a counted stream.
    out.byte(uint8_t(colour.spec()));
    if (colour.spec() == QColor::Invalid)
        return;
    if (colour.spec() == QColor::Rgb) {
        // Sixteen bits per channel, alpha included, so the colour read back equals the one
        // written.
        out.fixed<quint64>(colour.rgba64());
        return;
    }
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << colour;
    out.varint(uint64_t(bytes.size()));
    out.raw(bytes.constData(), bytes.size());
}

QColor readColour(ByteReader &in)
{
    const auto kind = QColor::Spec(in.byte());
    if (kind == QColor::Invalid)
        return QColor();
    if (kind == QColor::Rgb)
        return QColor(QRgba64::fromRgba64(in.fixed<quint64>()));
    const QByteArrayView bytes = in.raw(qsizetype(in.varint()));
    // The stream reads from a QByteArray and not from a view, hence the copy.
    QByteArray copy = bytes.toByteArray();
    QDataStream stream(copy);
    QColor colour;
    stream >> colour;
    return colour;
}

void writeFont(ByteWriter &out, const FontSpec &font)
{
    out.text(font.family);
    out.fixed<double>(font.pointSize);
    out.byte(uint8_t((font.bold ? Bold : 0) | (font.italic ? Italic : 0) |
                     (font.underline ? Underline : 0)));
}

FontSpec readFont(ByteReader &in)
{
    FontSpec font;
    font.family = in.text();
    font.pointSize = in.fixed<double>();
    const uint8_t style = in.byte();
    font.bold = style & Bold;
    font.italic = style & Italic;
    font.underline = style & Underline;
    return font;
}

// Both image functions leave the stream at its default version, so writer and reader have to run
// with the same one.
QByteArray imageBytes(const QImage &image)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << image;
    return bytes;
}

QImage imageFrom(QByteArrayView bytes)
{
    QByteArray copy = bytes.toByteArray();
    QDataStream stream(copy);
    QImage image;
    stream >> image;
    return image;
}

// Visitor with one overload per item type, each writing the kind and then the fields in the order
// readItem takes them. An item type without an overload does not compile. The tables are
// references, so all items of a page share one numbering.
struct ItemWriter
{
    ByteWriter &out;
    ValueTable<FontSpec> &fonts;
    ValueTable<QColor> &colours;

    void text(ItemKind kind, const QRectF &box, const QString &text, const FontSpec &font,
              const QColor &colour, Qt::Alignment alignment)
    {
        out.byte(kind);
        writeRect(out, box);
        out.text(text);
        out.varint(fonts.indexOf(font));
        out.varint(colours.indexOf(colour));
        // Going through 32 bits keeps a value with its top bit set to five bytes; sign extension
        // to 64 would make it ten.
        out.varint(uint32_t(alignment.toInt()));
    }
    void operator()(const TextItem &i) { text(Text, i.box, i.text, i.font, i.colour, i.alignment); }
    void operator()(const TextBoxItem &i)
    {
        text(TextBox, i.box, i.text, i.font, i.colour, i.alignment);
    }
    void operator()(const LineItem &i)
    {
        out.byte(Line);
        const double ends[] = {i.line.x1(), i.line.y1(), i.line.x2(), i.line.y2()};
        out.coordinates(ends, 4);
        out.varint(colours.indexOf(i.colour));
        out.coordinate(i.width);
    }
    void operator()(const BoxItem &i)
    {
        out.byte(Box);
        writeRect(out, i.box);
        out.varint(colours.indexOf(i.border));
        out.varint(colours.indexOf(i.fill));
        out.coordinate(i.borderWidth);
        // Rounded is 1, ellipse 2, both 3.
        out.byte(uint8_t((i.rounded ? 1 : 0) | (i.ellipse ? 2 : 0)));
    }
    void operator()(const ImageItem &i)
    {
        // The kind tells the reader whether counted image bytes follow the file name. An image
        // without pixels of its own is stored by name alone.
        out.byte(i.image.isNull() ? ImageFile : ImageInMemory);
        writeRect(out, i.box);
        out.text(i.fileName);
        if (i.image.isNull())
            return;
        const QByteArray bytes = imageBytes(i.image);
        out.varint(uint64_t(bytes.size()));
        out.raw(bytes.constData(), bytes.size());
    }
    void operator()(const BarCodeItem &i)
    {
        out.byte(BarCode);
        writeRect(out, i.box);
        out.text(i.data);
        out.byte(uint8_t(i.symbology));
        out.byte(i.showText);
    }
    void operator()(const CheckItem &i)
    {
        out.byte(Check);
        writeRect(out, i.box);
        out.text(i.label);
        out.byte(uint8_t((i.checked ? 1 : 0) | (i.radio ? 2 : 0)));
        out.varint(fonts.indexOf(i.font));
        out.varint(colours.indexOf(i.colour));
    }
};

struct Tables
{
    std::vector<FontSpec> fonts;
    std::vector<QColor> colours;

    // False when the item names a font or colour the page does not have.
    bool font(ByteReader &in, FontSpec &font) const { return take(in, fonts, font); }
    bool colour(ByteReader &in, QColor &colour) const { return take(in, colours, colour); }

    template <typename T> static bool take(ByteReader &in, const std::vector<T> &table, T &value)
    {
        // A failed read gives index 0, which may well exist, so true does not prove that the read
        // worked; decode tests the reader after each item as well.
        const uint64_t index = in.varint();
        if (index >= table.size())
            return false;
        value = table[index];
        return true;
    }
};

// Serves both text kinds, which ItemWriter::text writes with the same layout.
template <typename T> std::optional<PageItem> readText(ByteReader &in, const Tables &tables)
{
    T item;
    item.box = readRect(in);
    item.text = in.text();
    if (!tables.font(in, item.font) || !tables.colour(in, item.colour))
        return std::nullopt;
    item.alignment = Qt::Alignment::fromInt(int(in.varint()));
    return item;
}

// Returns nothing for an unknown kind or a missing table entry. Past the end the kind reads as 0,
// which is Text, so the caller must also test the reader for failure.
std::optional<PageItem> readItem(ByteReader &in, const Tables &tables)
{
    const uint8_t kind = in.byte();
    switch (kind) {
    case Text:
        return readText<TextItem>(in, tables);
    case TextBox:
        return readText<TextBoxItem>(in, tables);
    case Line: {
        LineItem i;
        double ends[4];
        in.coordinates(ends, 4);
        i.line = QLineF(ends[0], ends[1], ends[2], ends[3]);
        if (!tables.colour(in, i.colour))
            return std::nullopt;
        i.width = in.coordinate();
        return i;
    }
    case Box: {
        BoxItem i;
        i.box = readRect(in);
        // The operands run from left to right, so the border is read before the fill, as it was
        // written.
        if (!tables.colour(in, i.border) || !tables.colour(in, i.fill))
            return std::nullopt;
        i.borderWidth = in.coordinate();
        const uint8_t shape = in.byte();
        i.rounded = shape & 1;
        i.ellipse = shape & 2;
        return i;
    }
    case ImageFile:
    case ImageInMemory: {
        ImageItem i;
        i.box = readRect(in);
        i.fileName = in.text();
        if (kind == ImageInMemory)
            i.image = imageFrom(in.raw(qsizetype(in.varint())));
        return i;
    }
    case BarCode: {
        BarCodeItem i;
        i.box = readRect(in);
        i.data = in.text();
        i.symbology = Symbology(in.byte());
        i.showText = in.byte();
        return i;
    }
    case Check: {
        CheckItem i;
        i.box = readRect(in);
        i.label = in.text();
        // The marks come before the font and the colour, in the order they were written.
        const uint8_t marks = in.byte();
        i.checked = marks & 1;
        i.radio = marks & 2;
        if (!tables.font(in, i.font) || !tables.colour(in, i.colour))
            return std::nullopt;
        return i;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

// The result is a view into `buffer`, good until the buffer is changed or destroyed. Passing the
// same buffer for page after page reuses its memory.
QByteArrayView PageFile::encode(const Page &page, QByteArray &buffer)
{
    ByteWriter out(buffer);
    const PageSetup &s = page.setup;
    out.fixed(magic);
    out.fixed(formatVersion);
    out.fixed<qint32>(s.paperCode);
    out.fixed<qint32>(s.userWidthTenthsMm);
    out.fixed<qint32>(s.userHeightTenthsMm);
    out.byte(s.landscape);
    out.byte(uint8_t(s.unit));
    out.fixed<quint64>(page.items.size());
    // The tables follow the items: where they start is known once the items are out.
    const qsizetype tablesOffsetAt = out.size();
    // Holds the place for the real offset. It has a fixed width because a varint's length would
    // depend on the value still unknown here.
    out.fixed<quint64>(0);
    ValueTable<FontSpec> fonts;
    ValueTable<QColor> colours;
    ItemWriter writer{out, fonts, colours};
    // Visiting the items also fills both tables, so neither table can be written before this loop
    // ends.
    for (const PageItem &item : page.items)
        std::visit(writer, item);
    out.fixedAt<quint64>(tablesOffsetAt, quint64(out.size()));
    out.varint(fonts.values.size());
    for (const FontSpec &font : fonts.values)
        writeFont(out, font);
    out.varint(colours.values.size());
    for (const QColor &colour : colours.values)
        writeColour(out, colour);
    return out.bytes();
}

QByteArray PageFile::encode(const Page &page)
{
    QByteArray buffer;
    // Copies the bytes out before the local buffer goes away.
    return encode(page, buffer).toByteArray();
}

std::optional<Page> PageFile::decode(QByteArrayView bytes)
{
    ByteReader head(bytes);
    if (head.fixed<quint32>() != magic || head.fixed<quint16>() != formatVersion)
        return std::nullopt;
    Page page;
    PageSetup &s = page.setup;
    s.paperCode = head.fixed<qint32>();
    s.userWidthTenthsMm = head.fixed<qint32>();
    s.userHeightTenthsMm = head.fixed<qint32>();
    s.landscape = head.byte();
    // Every value other than the one for millimetres reads as thousandths.
    s.unit = head.byte() == uint8_t(Unit::Millimetres) ? Unit::Millimetres : Unit::Thousandths;
    const auto count = head.fixed<quint64>();
    const auto tablesAt = head.fixed<quint64>();
    // The header takes 36 bytes. With tables at 100, the items have 64 bytes and `count` may be at
    // most 32; a larger one is refused before memory is reserved for it. The offset is compared
    // with this start first, so the subtraction cannot wrap.
    const qsizetype itemsAt = bytes.size() - head.remaining();
    // Every item takes at least two bytes.
    if (head.failed() || tablesAt < quint64(itemsAt) || tablesAt > quint64(bytes.size()) ||
        count > (tablesAt - quint64(itemsAt)) / 2)
        return std::nullopt;

    ByteReader tableBytes(bytes.sliced(qsizetype(tablesAt)));
    Tables tables;
    // The count itself is not checked, but the loop ends at the first failed read, so a huge one
    // costs no more than the bytes present.
    const uint64_t fontCount = tableBytes.varint();
    for (uint64_t i = 0; i < fontCount && !tableBytes.failed(); ++i)
        tables.fonts.push_back(readFont(tableBytes));
    const uint64_t colourCount = tableBytes.varint();
    for (uint64_t i = 0; i < colourCount && !tableBytes.failed(); ++i)
        tables.colours.push_back(readColour(tableBytes));
    // Bytes left over mean that the counts and the data disagree, so they are refused like missing
    // ones.
    if (tableBytes.failed() || !tableBytes.atEnd())
        return std::nullopt;

    // This reader ends where the tables start, so an item cannot run on into them.
    ByteReader in(bytes.sliced(itemsAt, qsizetype(tablesAt) - itemsAt));
    page.items.reserve(size_t(count));
    for (quint64 i = 0; i < count; ++i) {
        std::optional<PageItem> item = readItem(in, tables);
        if (!item || in.failed())
            return std::nullopt;
        page.items.push_back(std::move(*item));
    }
    if (!in.atEnd())
        return std::nullopt;
    return page;
}

bool PageFile::write(const QString &fileName, const Page &page, QByteArray &buffer)
{
    QFile file(fileName);
    // One write of the whole page, straight from the buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    // Encoded only once the file is open, so a path that cannot be opened costs no encoding.
    const QByteArrayView bytes = encode(page, buffer);
    const bool written = file.write(bytes.data(), bytes.size()) == bytes.size();
    file.close();
    // Asked after close, so an error while closing counts as a failed write too.
    return written && file.error() == QFileDevice::NoError;
}

std::optional<Page> PageFile::read(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The bytes live until decode returns, and the page keeps copies, not views into them. An
    // empty file fails the magic test and gives the same result as a missing one.
    return decode(file.readAll());
}

} // namespace report
