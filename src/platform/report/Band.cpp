/*
 * Keeps a list of controls and turns them into page items when the band is printed. The add
 * functions fill a BandControl for their kind and hand it to add(); appendItems() later places the
 * controls from a given origin, in the order they were added. It reads them as they stand at that
 * moment, so changes made through control() or controls() show from the next printing on.
 */
#include "platform/report/Band.h"

namespace report {

Band::Band(QString name, double height, double width)
    : m_name(std::move(name)), m_height(height), m_width(width)
{}

// The reference points into the vector, so it holds only until the next add, which may move the
// controls.
BandControl &Band::add(BandControl control)
{
    m_controls.push_back(std::move(control));
    return m_controls.back();
}

BandControl &Band::addText(const QString &name, QPointF at, const QString &text,
                           const FontSpec &font, double width, Qt::Alignment alignment)
{
    BandControl c;
    c.name = name;
    c.kind = BandControl::Kind::Text;
    c.rect = QRectF(at, QSizeF(width, 0));
    c.text = text;
    c.font = font;
    c.alignment = alignment;
    return add(std::move(c));
}

BandControl &Band::addLine(const QString &name, QPointF from, QPointF to, double width)
{
    BandControl c;
    c.name = name;
    c.kind = BandControl::Kind::Line;
    // The rectangle may have a negative width or height and must not be normalized: a line from
    // (10, 5) to (2, 5) has width -8, and toItem() gets both ends back from its corners.
    c.rect = QRectF(from, to);
    c.lineWidth = width;
    return add(std::move(c));
}

BandControl &Band::addBox(const QString &name, const QRectF &rect, const QColor &fill,
                          const QColor &border)
{
    BandControl c;
    c.name = name;
    c.kind = BandControl::Kind::Box;
    c.rect = rect;
    c.fill = fill;
    c.border = border;
    return add(std::move(c));
}

BandControl &Band::addImage(const QString &name, const QRectF &rect, const QString &fileName)
{
    BandControl c;
    c.name = name;
    c.kind = BandControl::Kind::Image;
    c.rect = rect;
    c.text = fileName;
    return add(std::move(c));
}

BandControl &Band::addBarCode(const QString &name, const QRectF &rect, const QString &data,
                              Symbology symbology)
{
    BandControl c;
    c.name = name;
    c.kind = BandControl::Kind::BarCode;
    c.rect = rect;
    c.text = data;
    c.symbology = symbology;
    return add(std::move(c));
}

BandControl *Band::control(const QString &name)
{
    // The first match wins when two names differ only in case.
    for (BandControl &c : m_controls)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const BandControl *Band::control(const QString &name) const
{
    return const_cast<Band *>(this)->control(name);
}

void Band::shift(double dx, double dy)
{
    for (BandControl &c : m_controls)
        c.rect.translate(dx, dy);
}

void Band::appendItems(std::vector<PageItem> &items, QPointF origin, double width,
                       int pageNumber) const
{
    if (m_background.isValid())
        items.push_back(BoxItem{QRectF(origin, QSizeF(width, m_height)), QColor(), m_background});
    for (const BandControl &c : m_controls) {
        if (c.hidden)
            continue;
        // A copy takes the number, so the stored control keeps its own text for the next page.
        // Page 7 with three digits prints 007; 1234 is not cut.
        if (c.pageNumberDigits > 0) {
            BandControl numbered = c;
            numbered.text =
                QStringLiteral("%1").arg(pageNumber, c.pageNumberDigits, 10, QLatin1Char('0'));
            items.push_back(numbered.toItem(origin));
            continue;
        }
        items.push_back(c.toItem(origin));
    }
}

QColor alternatingBackground(long lineNumber)
{
    return lineNumber % 2 == 0 ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xFF, 0xFF, 0xFF);
}

} // namespace report
