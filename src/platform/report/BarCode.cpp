/*
 * Turns data into the dark and light modules of an EAN-13 or Code 39 symbol, and works out where
 * its bars may stand on a label. barPattern() picks the encoder; data that cannot be encoded gives
 * an empty pattern, not an error, and fitBars() then hands the box back unchanged. The size limits
 * start in symbolNeeds(), in inches, and both fitBars() and narrowestSymbolWidth() turn them into
 * the caller's unit.
 */
#include "platform/report/BarCode.h"

#include <algorithm>

namespace report {

namespace {

// Seven modules per digit, indexed by the digit's value. Each eanR code is the eanL code with dark
// and light swapped, and each eanG code is the eanR code read backwards, so the three tables must
// stay in step.
const char *const eanL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                              "0110001", "0101111", "0111011", "0110111", "0001011"};
const char *const eanG[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                              "0111001", "0000101", "0010001", "0001001", "0010111"};
const char *const eanR[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                              "1001110", "1010000", "1000100", "1001000", "1110100"};
// Parity of the left half, chosen by the first digit.
const char *const eanParity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                   "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

// Only ASCII 0 to 9 pass, which keeps digitValue() within the ten-entry tables. An empty text
// passes too, so the callers check the length themselves.
bool allDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

BarPattern ean13(QStringView data)
{
    QString digits = data.trimmed().toString();
    if (!allDigits(digits) || (digits.size() != 12 && digits.size() != 13))
        return {};
    // Dereferenced without a test: at least twelve ASCII digits are certain here, so the first
    // twelve always give a check digit.
    QChar check = *ean13CheckDigit(QStringView(digits).left(12));
    if (digits.size() == 13 && digits[12] != check)
        return {};
    if (digits.size() == 12)
        digits += check;

    QString modules = QStringLiteral("101");
    // The first digit has no bars of its own; it picks the L or G codes of the next six. A leading
    // 4 gives LGLLGG, so the second of those six comes from eanG. The whole symbol is 3 + 42 + 5 +
    // 42 + 3 = 95 modules.
    const char *parity = eanParity[digits[0].digitValue()];
    for (int i = 1; i <= 6; ++i) {
        int d = digits[i].digitValue();
        modules += QLatin1String(parity[i - 1] == 'L' ? eanL[d] : eanG[d]);
    }
    modules += QStringLiteral("01010");
    for (int i = 7; i <= 12; ++i)
        modules += QLatin1String(eanR[digits[i].digitValue()]);
    modules += QStringLiteral("101");
    return {modules, digits};
}

// Bars and spaces alternate, starting with a bar; 'w' is wide (three modules).
const char *code39Widths(QChar c)
{
    static const struct
    {
        char c;
        const char *widths;
    } table[] = {
        {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"},
        {'4', "nnnwwnnnw"}, {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"},
        {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"}, {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"},
        {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"}, {'F', "nnwnwwnnn"},
        {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
        {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"},
        {'O', "wnnnwnnwn"}, {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"},
        {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"}, {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"},
        {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"}, {'Z', "nwwnwnnnn"},
        {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'*', "nwnnwnwnn"},
        {'$', "nwnwnwnnn"}, {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"},
    };
    for (const auto &entry : table)
        if (c == QLatin1Char(entry.c))
            return entry.widths;
    return nullptr;
}

BarPattern code39(QStringView data)
{
    const QString text = data.trimmed().toString();
    // The asterisk is the start and stop character, so within the data it would end the symbol
    // early.
    if (text.isEmpty() || text.contains(u'*'))
        return {};
    QString modules;
    const QString framed = u'*' + text + u'*';
    for (QChar c : framed) {
        // Lower-case letters are not in the table. One unknown character gives up the whole
        // symbol, as skipping it would encode different data.
        const char *widths = code39Widths(c);
        if (!widths)
            return {};
        // Each character begins and ends with a bar, so without a light module between them two
        // bars would merge.
        if (!modules.isEmpty())
            modules += u'0'; // narrow gap between characters
        for (int i = 0; i < 9; ++i) {
            QChar module = i % 2 == 0 ? u'1' : u'0';
            modules += QString(widths[i] == 'w' ? 3 : 1, module);
        }
    }
    return {modules, text};
}

} // namespace

std::optional<QChar> ean13CheckDigit(QStringView twelveDigits)
{
    if (twelveDigits.size() != 12 || !allDigits(twelveDigits))
        return std::nullopt;
    // Weights are 1 and 3 in turn. 123456789012 gives 26 + 3 * 22 = 92, so the check digit is 8;
    // the outer % 10 turns 10 into 0 when the sum ends in 0.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelveDigits[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    return QChar(u'0' + (10 - sum % 10) % 10);
}

BarPattern barPattern(Symbology symbology, QStringView data)
{
    return symbology == Symbology::Ean13 ? ean13(data) : code39(data);
}

SymbolNeeds symbolNeeds(Symbology symbology)
{
    constexpr double mm = 1 / 25.4;
    if (symbology == Symbology::Code39)
        return {10, 10, 0.19 * mm};
    return {11, 7, 0.264 * mm};
}

double narrowestSymbolWidth(Symbology symbology, int modules, Unit unit)
{
    // For an EAN-13 in millimetres: (11 + 95 + 7) * 0.264 = 29.832.
    const SymbolNeeds needs = symbolNeeds(symbology);
    return (needs.leftQuietZone + modules + needs.rightQuietZone) * needs.narrowestModuleInches *
           unitsPerInch(unit);
}

std::optional<QRectF> fitBars(const BarCodeItem &item, double left, double right, Unit unit)
{
    const qsizetype modules = barPattern(item.symbology, item.data).modules.size();
    if (modules == 0)
        return item.box; // nothing is drawn
    const SymbolNeeds needs = symbolNeeds(item.symbology);
    const int span = needs.leftQuietZone + int(modules) + needs.rightQuietZone;
    // A hair of slack: the narrowest symbol on a label exactly as wide still fits.
    const double narrowest = needs.narrowestModuleInches * unitsPerInch(unit) * (1 - 1e-9);
    // The box's own module width, capped so that bars and quiet zones together fill the label at
    // most. An EAN-13 box 38 wide on a label 40 wide gets min(38 / 95, 40 / 113) = 0.354.
    double module = std::min(item.box.width() / double(modules), (right - left) / span);
    if (module < narrowest)
        return std::nullopt;
    // Pushed right to clear the left quiet zone, then back left if the right one would cross the
    // edge. The cap on the module leaves room for both, so the second move does not undo the
    // first.
    double x = std::max(item.box.left(), left + needs.leftQuietZone * module);
    if (x + (modules + needs.rightQuietZone) * module > right)
        x = right - (modules + needs.rightQuietZone) * module;
    return QRectF(x, item.box.top(), modules * module, item.box.height());
}

} // namespace report
