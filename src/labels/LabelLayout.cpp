/*
 * Puts together one label's band and fills it with values record after record. The methods that
 * add a variable field place a control on the band and store, under the control's name, the
 * function that yields its text; fill() later goes through these pairs and finds each control
 * again by that name. Captions get their text once and have no such pair. The two width methods
 * measure the finished band.
 */
#include "labels/LabelLayout.h"

#include "platform/report/BarCode.h"
#include "platform/rt/Picture.h"

#include <algorithm>

namespace labels {

namespace {

report::FontSpec arial(double points)
{
    report::FontSpec font;
    font.family = QStringLiteral("Arial");
    font.pointSize = points;
    return font;
}

} // namespace

LabelLayout::LabelLayout() : m_band(QStringLiteral("Detail")) {}

void LabelLayout::field(const char *name, std::function<QString()> value, const char *picture,
                        double x, double y, double width, double height, double points)
{
    report::BandControl &c =
        m_band.addText(QString::fromLatin1(name), QPointF(x, y), QString(), arial(points), width);
    c.rect.setHeight(height);
    // The source holds the control's name, not a pointer, so it stays good while further controls
    // are added.
    m_sources.push_back({c.name, std::move(value), QString::fromLatin1(picture)});
}

void LabelLayout::caption(const char *text, double x, double y, double width, double height)
{
    report::BandControl &c =
        m_band.addText(QString(), QPointF(x, y), QString::fromUtf8(text), arial(8), width);
    c.rect.setHeight(height);
}

void LabelLayout::textBox(const char *name, std::function<QString()> value, double x, double y,
                          double width, double height)
{
    report::BandControl c;
    c.name = QString::fromLatin1(name);
    c.kind = report::BandControl::Kind::TextBox;
    c.rect = QRectF(x, y, width, height);
    c.font = arial(8);
    m_band.add(c);
    m_sources.push_back({c.name, std::move(value), QString()});
}

void LabelLayout::barCode(const char *name, std::function<QString()> digits, double x, double y,
                          double width, double height)
{
    m_band.addBarCode(QString::fromLatin1(name), QRectF(x, y, width, height), QString(),
                      report::Symbology::Ean13);
    m_sources.push_back({QString::fromLatin1(name), std::move(digits), QString()});
}

double LabelLayout::neededWidth() const
{
    // A control of width 0 is sized by its text and has no right edge to count yet. A box at 521
    // that is 2552 wide needs 3073.
    double needed = 0;
    for (const report::BandControl &c : m_band.controls())
        if (c.rect.width() > 0)
            needed = std::max(needed, c.rect.right());
    return needed;
}

double LabelLayout::barCodesWidth() const
{
    double needed = 0;
    for (const report::BandControl &c : m_band.controls())
        if (c.kind == report::BandControl::Kind::BarCode) {
            // Every EAN-13 has the same 95 modules, whatever its digits.
            const qsizetype modules =
                report::barPattern(c.symbology, u"000000000000").modules.size();
            needed = std::max(needed, report::narrowestSymbolWidth(c.symbology, int(modules),
                                                                   report::Unit::Thousandths));
        }
    return needed;
}

void LabelLayout::fill()
{
    // This must come before the values are read: the product label uses it to fetch the supplier
    // whose name one of its fields then shows.
    if (m_before)
        m_before();
    for (const Source &s : m_sources) {
        report::BandControl *c = m_band.control(s.control);
        if (!c)
            continue;
        // Without a picture, as with text boxes and bar codes, the value goes in unformatted.
        QString text = s.value();
        if (!s.picture.isEmpty())
            text = rt::Picture::parse(s.picture).format(text);
        c->text = text;
    }
}

} // namespace labels
