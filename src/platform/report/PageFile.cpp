#include "platform/report/PageFile.h"

#include <QDataStream>
#include <QFile>

namespace report {

namespace {

constexpr quint32 magic = 0x54525047; // "TRPG"
constexpr quint16 formatVersion = 2;

QDataStream &operator<<(QDataStream &out, const FontSpec &font)
{
    return out << font.family << font.pointSize << font.bold << font.italic << font.underline;
}

QDataStream &operator>>(QDataStream &in, FontSpec &font)
{
    return in >> font.family >> font.pointSize >> font.bold >> font.italic >> font.underline;
}

quint32 alignmentBits(Qt::Alignment a)
{
    return quint32(a.toInt());
}

struct Writer
{
    QDataStream &out;
    void operator()(const TextItem &i)
    {
        out << quint8(0) << i.box << i.text << i.font << i.colour << alignmentBits(i.alignment);
    }
    void operator()(const TextBoxItem &i)
    {
        out << quint8(1) << i.box << i.text << i.font << i.colour << alignmentBits(i.alignment);
    }
    void operator()(const LineItem &i) { out << quint8(2) << i.line << i.colour << i.width; }
    void operator()(const BoxItem &i)
    {
        out << quint8(3) << i.box << i.border << i.fill << i.borderWidth << i.rounded << i.ellipse;
    }
    void operator()(const ImageItem &i)
    {
        if (i.image.isNull())
            out << quint8(4) << i.box << i.fileName;
        else
            out << quint8(7) << i.box << i.fileName << i.image;
    }
    void operator()(const BarCodeItem &i)
    {
        out << quint8(5) << i.box << i.data << quint8(i.symbology) << i.showText;
    }
    void operator()(const CheckItem &i)
    {
        out << quint8(6) << i.box << i.label << i.checked << i.radio << i.font << i.colour;
    }
};

std::optional<PageItem> readItem(QDataStream &in)
{
    quint8 kind = 0;
    in >> kind;
    quint32 align = 0;
    switch (kind) {
    case 0: {
        TextItem i;
        in >> i.box >> i.text >> i.font >> i.colour >> align;
        i.alignment = Qt::Alignment::fromInt(int(align));
        return i;
    }
    case 1: {
        TextBoxItem i;
        in >> i.box >> i.text >> i.font >> i.colour >> align;
        i.alignment = Qt::Alignment::fromInt(int(align));
        return i;
    }
    case 2: {
        LineItem i;
        in >> i.line >> i.colour >> i.width;
        return i;
    }
    case 3: {
        BoxItem i;
        in >> i.box >> i.border >> i.fill >> i.borderWidth >> i.rounded >> i.ellipse;
        return i;
    }
    case 4: {
        ImageItem i;
        in >> i.box >> i.fileName;
        return i;
    }
    case 7: {
        ImageItem i;
        in >> i.box >> i.fileName >> i.image;
        return i;
    }
    case 5: {
        BarCodeItem i;
        quint8 symbology = 0;
        in >> i.box >> i.data >> symbology >> i.showText;
        i.symbology = Symbology(symbology);
        return i;
    }
    case 6: {
        CheckItem i;
        in >> i.box >> i.label >> i.checked >> i.radio >> i.font >> i.colour;
        return i;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

QByteArray PageFile::encode(const Page &page)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    const PageSetup &s = page.setup;
    out << magic << formatVersion << qint32(s.paperCode) << qint32(s.userWidthTenthsMm)
        << qint32(s.userHeightTenthsMm) << s.landscape << quint8(s.unit)
        << quint32(page.items.size());
    Writer writer{out};
    for (const PageItem &item : page.items)
        std::visit(writer, item);
    return bytes;
}

std::optional<Page> PageFile::decode(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 fileMagic = 0;
    quint16 version = 0;
    in >> fileMagic >> version;
    if (fileMagic != magic || version != formatVersion)
        return std::nullopt;
    Page page;
    qint32 paperCode = 0, width = 0, height = 0;
    quint8 unit = 0;
    quint32 count = 0;
    in >> paperCode >> width >> height >> page.setup.landscape >> unit >> count;
    page.setup.paperCode = paperCode;
    page.setup.userWidthTenthsMm = width;
    page.setup.userHeightTenthsMm = height;
    page.setup.unit = unit == 1 ? Unit::Millimetres : Unit::Thousandths;
    if (in.status() != QDataStream::Ok || count > 10'000'000)
        return std::nullopt;
    page.items.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        auto item = readItem(in);
        if (!item || in.status() != QDataStream::Ok)
            return std::nullopt;
        page.items.push_back(std::move(*item));
    }
    return page;
}

bool PageFile::write(const QString &fileName, const Page &page)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = encode(page);
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

std::optional<Page> PageFile::read(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode(file.readAll());
}

} // namespace report
