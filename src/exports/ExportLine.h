#pragma once

#include "exports/ExportPicture.h"
#include "exports/ExportValue.h"

#include <QString>

namespace exports {

// One line of an export file, assembled field by field: fields separated by one ","
// with nothing around it; texts quoted with inner quotes doubled, numbers bare, other
// pictures formatted and quoted.
class ExportLine
{
public:
    static constexpr int workAreaSize = 4000; // the most of one text field

    void start();
    // header: a line of field names; picture: the field's picture ("@s50" for names).
    void addField(const ExportValue &value, bool header, const ExportPicture &picture);
    void addField(const ExportValue &value, bool header, const QString &picture)
    {
        addField(value, header, ExportPicture(picture));
    }

    const QString &text() const { return m_line; }

private:
    void addText(QString text, bool header);
    void addFormatted(const ExportValue &value, const rt::Picture &picture);

    QString m_line;
    bool m_firstField = true;
};

} // namespace exports
