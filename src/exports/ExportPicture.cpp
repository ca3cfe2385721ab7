/*
 * Sorts a picture by its second character into text, number or formatted, and parses it only where
 * formatting will need it.
 */
#include "exports/ExportPicture.h"

#include "platform/rt/Text.h"

namespace exports {

QChar ExportPicture::kindLetter(const QString &picture)
{
    const QString clipped = rt::clip(picture.left(30));
    return clipped.size() >= 2 ? clipped.at(1) : QChar();
}

ExportPicture::ExportPicture(const QString &text) : m_text(rt::clip(text.left(30)))
{
    const QChar letter = kindLetter(m_text).toUpper();
    if (letter == QLatin1Char('S'))
        m_kind = Kind::Text;
    else if (letter == QLatin1Char('N'))
        m_kind = Kind::Number;
    else {
        // An empty picture ends here, as does "@D06"; "@n06" does not.
        m_kind = Kind::Formatted;
        m_picture = rt::Picture::parse(m_text);
    }
}

} // namespace exports
