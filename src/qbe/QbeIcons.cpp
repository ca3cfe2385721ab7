/*
 * Draws the 16 by 16 marker icons of the match types from a table of code, glyph and colour. Both
 * public methods turn the type into a table index through shapeIndex, so a number outside the
 * table gives an empty string or a null icon. Each icon is drawn once and then served from a cache
 * that lasts as long as the process.
 */
#include "qbe/QbeIcons.h"

#include "qbe/QbeTypes.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace qbe {

namespace {

struct QbeIconShape
{
    const char *code;
    const char *glyph;
    QRgb colour;
};

// Indexed by match type; the last entry is MV.
const QbeIconShape qbeIconShapes[] = {
    {"IG", "", 0xffb0b0b0},    {"EQ", "=", 0xff2060c0},   {"NEQ", "≠", 0xffc03030},
    {"GT", ">", 0xff2060c0},   {"LT", "<", 0xff2060c0},   {"GE", "≥", 0xff2060c0},
    {"LE", "≤", 0xff2060c0},   {"IR", "[]", 0xff208040},  {"OR", "][", 0xffc03030},
    {"BW", "a…", 0xff208040},  {"EW", "…a", 0xff208040},  {"CO", "*", 0xff208040},
    {"NCO", "!*", 0xffc03030}, {"EM", "M", 0xff806000},   {"ED", "D", 0xff806000},
    {"EY", "A", 0xff806000},   {"EMD", "MD", 0xff806000}, {"EYM", "AM", 0xff806000},
    {"MV", "≡", 0xff7030a0},
};

int shapeIndex(int type)
{
    // SeveralCriteria is 100, far past the table, so it is mapped to the last of the 19 entries,
    // index 18. Types 0 to 17 are their own index; a plain 18 gives -1.
    if (type == SeveralCriteria)
        return int(std::size(qbeIconShapes)) - 1;
    return type >= 0 && type <= SameYearMonth ? type : -1;
}

} // namespace

QString QbeIcons::code(int type)
{
    const int i = shapeIndex(type);
    return i < 0 ? QString() : QString::fromLatin1(qbeIconShapes[i].code);
}

QIcon QbeIcons::icon(int type)
{
    static QHash<int, QIcon> cache;
    const int i = shapeIndex(type);
    if (i < 0)
        return {};
    if (const auto it = cache.constFind(i); it != cache.constEnd())
        return *it;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromRgba(qbeIconShapes[i].colour);
    if (i == IgnoreField) {
        // "Ignored" must read as a marker, not a speck.
        p.setPen(QPen(colour, 2));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    } else {
        QFont font;
        // The length is taken after decoding: "≠" is three bytes but one character and gets 13
        // pixels, while "[]" has two and gets 9 to fit.
        font.setPixelSize(QString::fromUtf8(qbeIconShapes[i].glyph).size() > 1 ? 9 : 13);
        font.setBold(true);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(qbeIconShapes[i].glyph));
    }
    // Painting has to end before the pixmap is copied into the icon.
    p.end();
    const QIcon icon(pixmap);
    cache.insert(i, icon);
    return icon;
}

} // namespace qbe
