#pragma once

#include "platform/gridlib/SortOrder.h"

#include <QString>
#include <array>

namespace gridlib {

// One of the fifteen format slots of a grid (1 row title … 15 below-minimum text).
struct GridFormatSlot
{
    QString caption;
    QString picture;
    int width = 0, height = 0; // measured in a pass
    bool inUse = true;
};

// What the user chose in the grid settings dialog (the library's CR_ record), kept in
// the library's INI file between runs.
struct GridSettings
{
    // The grid these settings are for (the library's 24-character report name): each
    // grid keeps its captions in a section of its own.
    QString reportName;
    static constexpr int reportNameSize = 24;

    int copies = 1;
    int totalSetting = 0; // what InitTotal starts the grand total from
    // Five one-character sort settings: rows by title or total and which way, columns
    // the same (SortOrder), and SortMode5.
    QString sortModes = QStringLiteral("AAAAN");
    double gap = 0.5;
    double leftMargin = 0, rightMargin = 0, headerSpace = 0;
    int paperBin = 0;
    int paperSize = 99;  // 99 keeps the printer's paper
    int orientation = 2; // 2 landscape, else portrait
    bool preview = true;
    bool shrinkWidth = false, shrinkHeight = false;
    bool rowTotals = true, columnTotals = true, grandTotal = true, pageNumbers = true;
    int minCount = 0;
    QString belowMinText;
    bool showFirstValue = false;
    double titleGap = 0.06; // a little air between the title line and the grid
    double bottomMargin = 0, footerMargin = 0;
    double fontFit = 1, spacing = 1;
    std::array<GridFormatSlot, 15> formats = defaultFormats();

    // The row-total title and the totals line's label say "Total"; the rest is blank.
    static std::array<GridFormatSlot, 15> defaultFormats()
    {
        std::array<GridFormatSlot, 15> formats;
        formats[3].caption = formats[7].caption = QStringLiteral("Total");
        return formats;
    }

    QString &caption(int slot) { return formats[size_t(slot - 1)].caption; }
    const QString &caption(int slot) const { return formats[size_t(slot - 1)].caption; }

    QChar sortMode5() const { return sortModes.size() >= 5 ? sortModes.at(4) : QChar(u'N'); }
    SortOrder rowOrder() const { return orderAt(0); }
    SortOrder columnOrder() const { return orderAt(2); }
    void setRowOrder(SortOrder order) { setOrderAt(0, order); }
    void setColumnOrder(SortOrder order) { setOrderAt(2, order); }

    // The settings kept in `folder` ("GRIDLIB.INI"); `defaults` where none are kept.
    // The captions come from the section of the defaults' report name, when it has one.
    static QString fileIn(const QString &folder); // the settings file of a folder
    static GridSettings load(const QString &folder, GridSettings defaults);
    static GridSettings load(const QString &folder);
    bool save(const QString &folder) const;

private:
    SortOrder orderAt(int first) const
    {
        const auto letter = [this](int i) {
            return i < sortModes.size() ? sortModes.at(i).toLatin1() : 'A';
        };
        return SortOrder::fromLetters(letter(first), letter(first + 1));
    }
    void setOrderAt(int first, SortOrder order)
    {
        sortModes = sortModes.leftJustified(5, u'N').left(5);
        sortModes[first] = order.byTotal ? u'T' : u'A';
        sortModes[first + 1] = order.descending ? u'D' : u'A';
    }
};

} // namespace gridlib
