#pragma once

#include <QString>

class QHeaderView;

namespace ui {

// A list's column format kept in "GALVERO.INI", section "Preferences": the column
// widths as "w1,w2,...". The user's format is applied only while the designed
// format it was made for (the key with "_Default") is still the list's design, so a
// changed design drops stale widths.
class ListFormat
{
public:
    // At opening, with the header laid out as designed.
    static void restore(QHeaderView *header, const QString &key);
    // At closing.
    static void save(QHeaderView *header, const QString &key);

    static QString of(const QHeaderView *header);
    // False (nothing changed) when the text does not fit the header's columns.
    static bool apply(QHeaderView *header, const QString &format);
};

} // namespace ui
