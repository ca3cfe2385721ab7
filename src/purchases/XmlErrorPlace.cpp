#include "purchases/XmlErrorPlace.h"

#include "purchases/XmlErrorReason.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <optional>

namespace purchases {

namespace {

const QByteArray utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// The encoding the XML declaration names; UTF-8 when it names none.
QByteArray declaredEncoding(const QByteArray &bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^(?:\x{FEFF})?<\?xml[^>]*?\sencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    const QString head = QString::fromLatin1(bytes.left(256));
    const QRegularExpressionMatch found = declaration.match(head);
    return found.hasMatch() ? found.captured(1).toLatin1() : QByteArrayLiteral("UTF-8");
}

bool isUtf8(const QByteArray &name)
{
    return name.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
           name.compare("UTF8", Qt::CaseInsensitive) == 0;
}

// The length of the valid UTF-8 sequence at `at`; 0 when the byte there starts none.
qsizetype utf8Sequence(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    return length;
}

std::optional<qsizetype> firstBadUtf8(const QByteArray &bytes, qsizetype from)
{
    for (qsizetype at = from; at < bytes.size();) {
        const qsizetype length = utf8Sequence(bytes, at);
        if (length == 0)
            return at;
        at += length;
    }
    return std::nullopt;
}

// Other encodings byte by byte: the first byte after which the decoder saw an error.
std::optional<qsizetype> firstBadByte(const QByteArray &bytes, const QByteArray &encoding)
{
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid())
        return std::nullopt; // an encoding the reader does not know: its own place holds
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        (void)decoder.decode(QByteArrayView(bytes).sliced(at, 1));
        if (decoder.hasError())
            return at;
    }
    return std::nullopt;
}

// Line and column of the byte at `offset`, as the reader counts them: lines from 1, a
// line ending with LF, CR LF or CR; the column the count of characters before it on its
// line, plus one.
NfePlace placeOfByte(const QByteArray &bytes, qsizetype offset, const QByteArray &encoding)
{
    QStringDecoder decoder(encoding.constData());
    const QString before = decoder.isValid() ? QString(decoder.decode(bytes.left(offset)))
                                             : QString::fromLatin1(bytes.left(offset));
    NfePlace place{1, 1};
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QChar c = before[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 == before.size() || before[i + 1] != u'\n'))) {
            ++place.line;
            place.column = 1;
        } else if (c != u'\r' && c != QChar(0xFEFF)) {
            ++place.column;
        }
    }
    return place;
}

bool encodingError(const QXmlStreamReader &xml)
{
    return xml.error() == QXmlStreamReader::NotWellFormedError &&
           xml.errorString().contains(QLatin1String("encod"), Qt::CaseInsensitive);
}

bool isWindows1252(const QByteArray &name)
{
    for (const char *alias : {"windows-1252", "cp1252", "x-cp1252"})
        if (name.compare(alias, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The bytes Windows-1252 leaves undefined: the reader's decoder takes each as the C1
// control of its value, an invisible character in a product's name.
bool undefinedIn1252(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

bool blank(const QByteArray &bytes)
{
    const QByteArray text = bytes.startsWith(utf8Bom) ? bytes.mid(utf8Bom.size()) : bytes;
    return text.trimmed().isEmpty();
}

} // namespace

std::optional<NfeRefusal> xmlBytesRefusal(const QByteArray &bytes)
{
    // The reader would place it at column 0 of line 1, a place the file does not have.
    if (blank(bytes))
        return NfeRefusal{QStringLiteral("o arquivo está vazio"), {}, false};
    const QByteArray encoding = declaredEncoding(bytes);
    if (!isWindows1252(encoding))
        return std::nullopt;
    for (qsizetype at = 0; at < bytes.size(); ++at)
        if (undefinedIn1252(static_cast<unsigned char>(bytes[at])))
            return NfeRefusal{xmlEncodingReason(), placeOfByte(bytes, at, encoding), true};
    return std::nullopt;
}

NfePlace xmlErrorPlace(const QXmlStreamReader &xml, const QByteArray &bytes)
{
    const NfePlace readerPlace{xml.lineNumber(), xml.columnNumber()};
    if (!encodingError(xml))
        return readerPlace;
    const QByteArray encoding = declaredEncoding(bytes);
    const std::optional<qsizetype> bad =
        isUtf8(encoding) ? firstBadUtf8(bytes, bytes.startsWith(utf8Bom) ? utf8Bom.size() : 0)
                         : firstBadByte(bytes, encoding);
    return bad ? placeOfByte(bytes, *bad, encoding) : readerPlace;
}

} // namespace purchases
