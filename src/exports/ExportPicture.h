#pragma once

#include "platform/rt/Picture.h"

#include <QString>

namespace exports {

// A field's picture as the line uses it: only its kind letter chooses the treatment,
// so it is looked at once per run, not once per value.
class ExportPicture
{
public:
    enum class Kind
    {
        Text,     // "@S": quoted, inner quotes doubled
        Number,   // "@N": bare plain text
        Formatted // anything else: the picture's text, quoted
    };

    explicit ExportPicture(const QString &text = QStringLiteral("@s50"));

    const QString &text() const { return m_text; }
    Kind kind() const { return m_kind; }
    const rt::Picture &picture() const { return m_picture; }

    // The kind letter: the second character of the picture without trailing blanks.
    static QChar kindLetter(const QString &picture);

private:
    QString m_text;
    Kind m_kind = Kind::Text;
    rt::Picture m_picture;
};

} // namespace exports
