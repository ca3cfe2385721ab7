/*
 * Turns the bytes of an INI file into classified lines, answers lookups, applies edits and
 * produces the bytes again. fromBytes() settles the encoding, splits the text, runs parseLine() on
 * each line and builds the index. Lookups go through that index, while setValue() scans the lines
 * and rebuilds the index after a change, because it stores line positions. Each line keeps its
 * full text beside the parsed name, so toBytes() can write untouched lines with their own spacing
 * and spelling.
 */
#include "platform/rt/IniDocument.h"

#include "platform/rt/Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace rt {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE");

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Strips spaces and tabs only. The result is a view into the caller's text and must not outlive
// it.
QStringView trimmed(QStringView text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isBlank(text[first]))
        ++first;
    while (end > first && isBlank(text[end - 1]))
        --end;
    return text.sliced(first, end - first);
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// Windows drops one pair of quotes around a value when reading it.
QStringView unquoted(QStringView value)
{
    // The size test keeps a lone quote from counting as a pair. Both ends must match, so "a' stays
    // whole, and only the outer pair goes: ""a"" becomes "a".
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

// Text written as UTF-8 without a mark, told from Windows-1252 by its bytes: beyond
// ASCII, Windows-1252 text is almost never valid UTF-8.
std::optional<QString> plainUtf8(const QByteArray &bytes)
{
    // Pure ASCII reads the same either way and is left to the Windows-1252 branch, so an accented
    // letter added later is written in that encoding.
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of being held
    // back for a next call.
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The conversion runs when the result becomes a QString, so hasError() means something only
    // after this line.
    QString text = decode(bytes);
    if (decode.hasError())
        return std::nullopt;
    return text;
}

} // namespace

IniDocument IniDocument::fromBytes(const QByteArray &bytes)
{
    IniDocument doc;
    QString text;
    // The marks are tested before plainUtf8(), which would accept EF BB BF as valid UTF-8 and
    // record the file as having no mark.
    if (bytes.startsWith(kUtf8Bom)) {
        doc.m_encoding = Encoding::Utf8Bom;
        text =
            QString::fromUtf8(bytes.constData() + kUtf8Bom.size(), bytes.size() - kUtf8Bom.size());
    } else if (bytes.startsWith(kUtf16LeBom)) {
        doc.m_encoding = Encoding::Utf16LeBom;
        QStringDecoder decode(QStringConverter::Utf16LE);
        text = decode(QByteArrayView(bytes).sliced(kUtf16LeBom.size()));
    } else if (std::optional<QString> utf8 = plainUtf8(bytes)) {
        doc.m_encoding = Encoding::Utf8;
        text = std::move(*utf8);
    } else {
        text = decodeCp1252(bytes);
    }

    QStringView rest(text);
    // A final line break adds no empty line: "a\r\nb\r\n" gives two lines. A last line without a
    // break also counts, and gains one in toBytes().
    while (!rest.isEmpty()) {
        qsizetype end = rest.indexOf(u'\n');
        QStringView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QStringView() : rest.sliced(end + 1);
        if (line.endsWith(u'\r'))
            line.chop(1);
        doc.m_lines.append(parseLine(line.toString()));
    }
    doc.rebuildIndex();
    return doc;
}

std::optional<QByteArray> IniDocument::toBytes() const
{
    QString text;
    for (const Line &line : m_lines) {
        text += line.text;
        text += QLatin1String("\r\n");
    }
    switch (m_encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8Bom:
        return kUtf8Bom + text.toUtf8();
    case Encoding::Utf16LeBom: {
        QStringEncoder encode(QStringConverter::Utf16LE);
        // The encoder writes no mark by default, so it is put in front here, matching the two
        // bytes fromBytes() skips.
        return kUtf16LeBom + QByteArray(encode(text));
    }
    case Encoding::Cp1252:
        break;
    }
    if (std::optional<QByteArray> bytes = encodeCp1252(text))
        return bytes;
    return text.toUtf8();
}

IniDocument::Line IniDocument::parseLine(QString text)
{
    Line line;
    const QStringView body = trimmed(text);
    if (body.startsWith(u'[')) {
        const qsizetype close = body.indexOf(u']');
        // Without a "]" the line stays Other: it is kept in the text but opens no section.
        // Anything after the first "]" is ignored for the name, so "[ Geral ] x" opens "Geral".
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimmed(body.sliced(1, close - 1)).toString();
        }
    } else if (!body.startsWith(u';') && !body.startsWith(u'#')) {
        // The first "=" divides the line, so "a=b=c" is key "a" with value "b=c".
        const qsizetype equals = body.indexOf(u'=');
        if (equals >= 0) {
            line.kind = Kind::Entry;
            line.name = trimmed(body.first(equals)).toString();
        }
    }
    // The move comes last because body is a view into text; the name has been copied out by now.
    line.text = std::move(text);
    return line;
}

QString IniDocument::lookupKey(QStringView section, QStringView key)
{
    QString joined;
    joined.reserve(section.size() + key.size() + 1);
    joined += trimmed(section);
    // Lines are split at line feeds, so no parsed name contains one and the pairs "ab", "c" and
    // "a", "bc" get different keys.
    joined += u'\n';
    joined += trimmed(key);
    return joined.toCaseFolded();
}

void IniDocument::rebuildIndex()
{
    m_index.clear();
    const QString *section = nullptr; // entries before the first header belong nowhere
    for (const Line &line : m_lines) {
        if (line.kind == Kind::Section) {
            section = &line.name;
        } else if (line.kind == Kind::Entry && section) {
            const qsizetype at = &line - m_lines.constData();
            m_index.insert(lookupKey(*section, line.name), at); // keeps the first
        }
    }
}

// An absent entry and an empty value both give an empty view, so callers check the index first.
// The view points into the stored line and is good only until the document is edited.
QStringView IniDocument::writtenValue(QStringView section, QStringView key) const
{
    const auto it = m_index.constFind(lookupKey(section, key));
    if (it == m_index.cend())
        return {};
    const QString &text = m_lines[*it].text;
    // Indexed lines are entries, which have an "=" by definition, so indexOf() finds one.
    return QStringView(text).sliced(text.indexOf(u'=') + 1);
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    if (!m_index.contains(lookupKey(section, key)))
        return std::nullopt;
    return unquoted(trimmed(writtenValue(section, key))).toString();
}

std::optional<QString> IniDocument::valueAsWritten(QStringView section, QStringView key) const
{
    if (!m_index.contains(lookupKey(section, key)))
        return std::nullopt;
    QStringView value = writtenValue(section, key);
    while (!value.isEmpty() && isBlank(value.front()))
        value = value.sliced(1);
    // Quotes are looked for with both ends trimmed, so blanks after the closing quote do not hide
    // the pair. A differing size means a pair was dropped, and the text inside is the value;
    // otherwise the end blanks stay, as in "Dir= dados " giving "dados ".
    const QStringView inQuotes = unquoted(trimmed(value));
    if (inQuotes.size() != trimmed(value).size())
        return inQuotes.toString();
    return value.toString();
}

bool IniDocument::isWritableName(QStringView name, bool isSection)
{
    for (QChar c : name) {
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            return false;
        if (isSection ? c == u']' : c == u'=')
            return false;
    }
    // A key that opens like a section header or a comment would not read back.
    const QStringView body = trimmed(name);
    return isSection || !(body.startsWith(u'[') || body.startsWith(u';') || body.startsWith(u'#'));
}

bool IniDocument::isWritableValue(QStringView value)
{
    for (QChar c : value) {
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            return false;
    }
    return true;
}

QString IniDocument::entryText(QStringView key, QStringView value)
{
    // Quote a value that reading would otherwise change: one with blanks at its
    // ends, or one that is itself in quotes.
    const bool quote = !value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()) ||
                                            unquoted(value).size() != value.size());
    QString text;
    text.reserve(key.size() + value.size() + 3);
    text += trimmed(key);
    text += u'=';
    // A value "x" that has its own quotes is written as ""x"", and reading removes just the outer
    // pair.
    if (quote)
        text += u'"';
    text += value;
    if (quote)
        text += u'"';
    return text;
}

std::pair<qsizetype, qsizetype> IniDocument::sectionRange(QStringView section) const
{
    const QStringView wanted = trimmed(section);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind != Kind::Section || line.name.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        // The range runs to the next header or the end of the file, so it includes the comments
        // and blank lines that trail the section.
        qsizetype end = i + 1;
        while (end < m_lines.size() && m_lines[end].kind != Kind::Section)
            ++end;
        return {i, end};
    }
    return {-1, -1};
}

bool IniDocument::setValue(QStringView section, QStringView key,
                           const std::optional<QString> &value)
{
    const QStringView wantedKey = trimmed(key);
    auto [header, end] = sectionRange(section);
    bool changed = false;

    if (!value) {
        if (header < 0)
            return false;
        // Every entry of the key in the section goes, so no later duplicate shows through.
        for (qsizetype i = end - 1; i > header; --i) {
            const Line &line = m_lines[i];
            if (line.kind == Kind::Entry &&
                line.name.compare(wantedKey, Qt::CaseInsensitive) == 0) {
                // Going backwards, a removal shifts only lines already visited. The reference line
                // must not be used after it.
                m_lines.removeAt(i);
                changed = true;
            }
        }
    } else {
        const QString text = entryText(wantedKey, *value);
        if (header < 0) {
            m_lines.append(parseLine(u'[' + trimmed(section).toString() + u']'));
            m_lines.append(parseLine(text));
            changed = true;
        } else {
            // Starting at the header puts the first key of an empty section right below it.
            // Otherwise the new key follows the last entry, ahead of trailing blanks: with the
            // header at 0, entries at 1 and 2 and a blank at 3, it goes in at 3.
            qsizetype lastEntry = header;
            qsizetype existing = -1;
            for (qsizetype i = header + 1; i < end && existing < 0; ++i) {
                const Line &line = m_lines[i];
                if (line.kind != Kind::Entry)
                    continue;
                lastEntry = i;
                if (line.name.compare(wantedKey, Qt::CaseInsensitive) == 0)
                    existing = i;
            }
            if (existing >= 0) {
                // The whole line is compared, so "KEY = 1" is rewritten as "Key=1" and counts as a
                // change although the value is equal.
                if (m_lines[existing].text != text) {
                    m_lines[existing] = parseLine(text);
                    changed = true;
                }
            } else {
                m_lines.insert(lastEntry + 1, parseLine(text));
                changed = true;
            }
        }
    }
    if (changed)
        rebuildIndex();
    return changed;
}

} // namespace rt
