#include "exports/ExportLine.h"

#include "platform/files/expr/Value.h"
#include "platform/rt/Text.h"

namespace exports {

namespace {

const QChar quote = QLatin1Char('"');

QString plainText(const ExportValue &value)
{
    return value.isNumber ? value.decimal.toString() : value.string;
}

// A field name of an array ("X:TOTAL[2,3]"): "[" and "," become "_" and "]" a blank.
void cleanArrayName(QString &name)
{
    if (!name.contains(QLatin1Char('[')))
        return;
    const qsizetype end = rt::clip(name).size();
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char(',') || c == QLatin1Char('['))
            name[i] = QLatin1Char('_');
        else if (c == QLatin1Char(']'))
            name[i] = QLatin1Char(' ');
    }
}

} // namespace

void ExportLine::start()
{
    m_line.clear();
    m_firstField = true;
}

void ExportLine::addField(const ExportValue &value, bool header, const ExportPicture &picture)
{
    if (!m_firstField)
        m_line.append(QLatin1Char(','));
    switch (picture.kind()) {
    case ExportPicture::Kind::Text:
        addText(plainText(value), header);
        break;
    case ExportPicture::Kind::Number:
        m_line.append(rt::clip(rt::leftTrim(plainText(value))));
        break;
    case ExportPicture::Kind::Formatted:
        addFormatted(value, picture.picture());
        break;
    }
    m_firstField = false;
}

void ExportLine::addText(QString text, bool header)
{
    text.truncate(workAreaSize);
    if (header) {
        cleanArrayName(text);
    } else if (text.contains(quote)) {
        text.replace(quote, QStringLiteral("\"\""));
        text.truncate(workAreaSize);
    }
    m_line.append(quote);
    m_line.append(rt::clip(text));
    m_line.append(quote);
}

void ExportLine::addFormatted(const ExportValue &value, const rt::Picture &picture)
{
    QString shown;
    switch (picture.kind()) {
    case rt::Picture::Kind::Date:
    case rt::Picture::Kind::Time: {
        // A date kept in a STRING field is read as its day number.
        const rt::Decimal number =
            value.isNumber ? value.decimal : files::expr::Value::numberFromText(value.string);
        if (picture.kind() == rt::Picture::Kind::Date && number.isZero())
            break; // no date: an empty field, not a row of blanks
        shown = picture.format(number);
        break;
    }
    case rt::Picture::Kind::Invalid:
        shown = plainText(value); // a picture this runtime does not know shows the value
        break;
    default:
        shown = value.isNumber ? picture.format(value.decimal) : picture.format(value.string);
        break;
    }
    m_line.append(quote);
    m_line.append(shown);
    m_line.append(quote);
}

} // namespace exports
