#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace rt {

// The text of one Windows-style INI file: sections "[name]" holding "key=value"
// lines. Edits touch only the lines they must, so comments, blank lines and
// unrelated entries keep their place and spelling. Section and key names match
// ignoring case; the first section and the first key of a name win.
class IniDocument
{
public:
    enum class Encoding
    {
        Cp1252,
        Utf8, // no byte-order mark: what a shell's printf or a Linux editor writes
        Utf8Bom,
        Utf16LeBom
    };

    IniDocument() = default;
    // UTF-8 or UTF-16LE after a byte-order mark; else UTF-8 when the bytes are valid
    // UTF-8 beyond plain ASCII, Windows-1252 otherwise.
    static IniDocument fromBytes(const QByteArray &bytes);
    // The file image with CRLF line ends, in the encoding it was read in, except that a
    // Windows-1252 file given a character Windows-1252 lacks is written whole in UTF-8
    // (which the next read recognises). Never nullopt today: kept for other encodings.
    std::optional<QByteArray> toBytes() const;

    std::optional<QString> value(QStringView section, QStringView key) const;
    // The value with the blanks at its end kept, as a name may end in one (a folder
    // "dados "); blanks after "=" and one pair of quotes still go.
    std::optional<QString> valueAsWritten(QStringView section, QStringView key) const;

    // Whether a section or key name, or a value, can be written at all: a line
    // break would add lines of its own, "]" would end a section name early and
    // "=" would end a key early.
    static bool isWritableName(QStringView name, bool isSection);
    static bool isWritableValue(QStringView value);

    // nullopt removes the key; anything else writes "key=value", adding the
    // section at the end when it is missing. Returns whether the text changed.
    // The caller checks the names and the value first (isWritable...).
    bool setValue(QStringView section, QStringView key, const std::optional<QString> &value);

    Encoding encoding() const { return m_encoding; }
    qsizetype lineCount() const { return m_lines.size(); }

private:
    enum class Kind
    {
        Other,
        Section,
        Entry
    };
    struct Line
    {
        QString text;
        Kind kind = Kind::Other;
        QString name; // section or key name, trimmed
    };

    static Line parseLine(QString text);
    static QString lookupKey(QStringView section, QStringView key);
    static QString entryText(QStringView key, QStringView value);
    // [first, end) line range of the first section named `section`; first = -1 when none.
    std::pair<qsizetype, qsizetype> sectionRange(QStringView section) const;
    void rebuildIndex();
    QStringView writtenValue(QStringView section, QStringView key) const;

    QList<Line> m_lines;
    Encoding m_encoding = Encoding::Cp1252;
    QHash<QString, qsizetype> m_index; // folded "section\nkey" -> line of its first entry
};

} // namespace rt
