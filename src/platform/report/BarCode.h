#pragma once

#include "platform/report/PageItem.h"
#include "platform/report/PageSetup.h"

#include <QString>
#include <optional>

namespace report {

// Bars of a bar code as modules: '1' a dark module, '0' a light one.
struct BarPattern
{
    QString modules;
    QString text; // the human-readable text under the bars
    bool isEmpty() const { return modules.isEmpty(); }
};

// EAN-13 check digit of twelve digits; nullopt when the text is not twelve digits.
std::optional<QChar> ean13CheckDigit(QStringView twelveDigits);

// The bars for the data: EAN-13 takes twelve digits (the check digit is added) or
// thirteen with a right check digit; Code 39 takes digits, capitals and "-. $/+%".
// Data the symbology cannot carry gives an empty pattern.
BarPattern barPattern(Symbology symbology, QStringView data);

// What a scanner needs of a symbol besides its bars: the light margins on either side,
// in modules, and the narrowest module it still reads (EAN-13 at 80 per cent, 0.264 mm;
// Code 39, 0.19 mm).
struct SymbolNeeds
{
    int leftQuietZone;
    int rightQuietZone;
    double narrowestModuleInches;
};
SymbolNeeds symbolNeeds(Symbology symbology);

// How wide the narrowest symbol of `modules` modules is with its quiet zones, in `unit`.
double narrowestSymbolWidth(Symbology symbology, int modules, Unit unit);

// The bars' box moved and narrowed so that bars and quiet zones lie between `left` and
// `right` (a label's edges), keeping its place and width where they already do; never
// narrower than the narrowest module. nullopt where even that does not fit: bars that
// no scanner reads are not drawn.
std::optional<QRectF> fitBars(const BarCodeItem &item, double left, double right, Unit unit);

} // namespace report
