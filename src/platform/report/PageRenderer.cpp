/*
 * Draws a page's items through a QPainter, in the order they were recorded. A Painting object is
 * built for each paint call: it takes its scales from the painter's device and the page's unit,
 * then is visited with the items, one overload per item type. Shapes are drawn in device pixels,
 * while texts and check marks go through a finer text space that is scaled back down. Images
 * loaded from files are shared by all calls through one static cache.
 */
#include "platform/report/PageRenderer.h"

#include "platform/report/BarCode.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <optional>

namespace report {

namespace {

QHash<QString, QImage> &imageCache()
{
    static QHash<QString, QImage> cache;
    return cache;
}

// A file that fails to load is kept as a null image, so it is not tried again until the cache is
// emptied. The reference lasts until the cache next changes, so draw with it at once.
const QImage &cachedImage(const QString &fileName)
{
    auto &cache = imageCache();
    auto it = cache.find(fileName);
    if (it == cache.end()) {
        // Emptying the whole cache past this size bounds its memory; images still needed are
        // simply loaded again.
        if (cache.size() > 256)
            cache.clear();
        it = cache.insert(fileName, QImage(fileName));
    }
    return *it;
}

// The resolution texts are laid out at: the PDF's.
constexpr double textDpi = 1200;

// Holds the scales and the last resolved font for one paint call. The same object must visit all
// the items, or the font would be resolved anew for each.
class Painting
{
public:
    Painting(QPainter &painter, const Page &page, QPointF origin)
        : m_painter(painter), m_device(painter.device()), m_origin(origin)
    {
        double dpi = m_device ? m_device->logicalDpiX() : 96;
        // Device pixels per page unit: at 96 dpi with thousandths of an inch this is 0.096, so x =
        // 1000 lands 96 pixels from the origin.
        m_scaleX = dpi / unitsPerInch(page.setup.unit);
        double dpiY = m_device ? m_device->logicalDpiY() : 96;
        m_scaleY = dpiY / unitsPerInch(page.setup.unit);
        // One pixel up to 96 dpi, then growing with the resolution so that the line stays visible:
        // 12.5 pixels at 1200 dpi.
        m_hairline = std::max(1.0, dpi / 96.0);
        // Device pixels per text space unit, 0.08 on a 96 dpi screen.
        m_textScaleX = dpi / textDpi;
        m_textScaleY = dpiY / textDpi;
    }

    QPointF point(QPointF p) const
    {
        return {m_origin.x() + p.x() * m_scaleX, m_origin.y() + p.y() * m_scaleY};
    }
    QRectF rect(const QRectF &r) const
    {
        return QRectF(point(r.topLeft()), QSizeF(r.width() * m_scaleX, r.height() * m_scaleY));
    }
    double width(double w) const { return w > 0 ? w * m_scaleX : m_hairline; }

    // Consecutive items mostly share a font; resolving one costs more than drawing.
    // Fonts are sized for text space, where the device's pixels are the text
    // resolution's (see inTextSpace).
    const QFont &font(const FontSpec &wanted)
    {
        // The optional is tested first because a default FontSpec could equal the wanted one
        // before any font has been resolved.
        if (!m_font || !(m_fontSpec == wanted)) {
            m_fontSpec = wanted;
            QFont font = toQFont(wanted);
            // The painter's scale shrinks the text again, so the size is raised by the same
            // factor: 10 points at a scale of 0.08 become 125, drawn as 10.
            font.setPointSizeF(font.pointSizeF() / m_textScaleY);
            m_font = m_device ? QFont(font, m_device) : font;
            m_metrics.emplace(*m_font);
        }
        return *m_font;
    }
    // Call font() first: the metrics are empty until then, and afterwards belong to the font last
    // asked for.
    const QFontMetricsF &metrics() const { return *m_metrics; }

    // Texts are laid out at the resolution of the PDF and scaled to the device: glyphs
    // hinted to a coarse screen grow wider than on paper, so a name that fits its field
    // in the PDF would be cut in a zoomed-out preview. `draw` gets the device rectangle
    // mapped into text space.
    template <typename Draw> void inTextSpace(const QRectF &deviceBox, Draw draw)
    {
        // The save and restore also undo the clip, font and pen that `draw` sets, so a text's clip
        // cannot reach the next item.
        m_painter.save();
        m_painter.scale(m_textScaleX, m_textScaleY);
        draw(QRectF(deviceBox.left() / m_textScaleX, deviceBox.top() / m_textScaleY,
                    deviceBox.width() / m_textScaleX, deviceBox.height() / m_textScaleY));
        m_painter.restore();
    }

    void operator()(const TextItem &item)
    {
        if (item.text.isEmpty())
            return;
        inTextSpace(rect(item.box), [&](QRectF box) {
            m_painter.setFont(font(item.font));
            m_painter.setPen(item.colour);
            const QFontMetricsF &metrics = this->metrics();
            if (box.width() > 0) {
                // A box lower than the line of text is raised to its height, so the clip cuts the
                // text at the sides but not at the bottom.
                box.setHeight(std::max(box.height(), metrics.height()));
                m_painter.setClipRect(box, Qt::IntersectClip);
                m_painter.drawText(
                    box, horizontal(item.alignment) | Qt::AlignTop | Qt::TextSingleLine, item.text);
                return;
            }
            // Without a width, x is the anchor: a centred text 200 wide at x = 500 starts at 400.
            double textWidth = metrics.horizontalAdvance(item.text);
            double x = box.left();
            if (item.alignment & Qt::AlignRight)
                x -= textWidth;
            else if (item.alignment & Qt::AlignHCenter)
                x -= textWidth / 2;
            // This form of drawText takes the baseline, so the ascent is added to keep the box's
            // top as the top of the text.
            m_painter.drawText(QPointF(x, box.top() + metrics.ascent()), item.text);
        });
    }

    void operator()(const TextBoxItem &item)
    {
        if (item.text.isEmpty())
            return;
        inTextSpace(rect(item.box), [&](const QRectF &box) {
            m_painter.setFont(font(item.font));
            m_painter.setPen(item.colour);
            m_painter.setClipRect(box, Qt::IntersectClip);
            m_painter.drawText(box, horizontal(item.alignment) | Qt::AlignTop | Qt::TextWordWrap,
                               item.text);
        });
    }

    void operator()(const LineItem &item)
    {
        QPen pen(item.colour, width(item.width));
        // A flat cap ends the line exactly at its end points; Qt's default square cap would
        // lengthen it by half the pen's width at each end.
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
        m_painter.drawLine(QLineF(point(item.line.p1()), point(item.line.p2())));
    }

    void operator()(const BoxItem &item)
    {
        QRectF box = rect(item.box);
        if (item.border.isValid()) {
            QPen pen(item.border, width(item.borderWidth));
            pen.setJoinStyle(Qt::MiterJoin);
            m_painter.setPen(pen);
        } else {
            m_painter.setPen(Qt::NoPen);
        }
        m_painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        if (item.ellipse) {
            m_painter.drawEllipse(box);
        } else if (item.rounded) {
            // The corner radius is an eighth of the shorter side, so it follows the zoom with the
            // box.
            double radius = std::min(box.width(), box.height()) / 8;
            m_painter.drawRoundedRect(box, radius, radius);
        } else {
            m_painter.drawRect(box);
        }
        // Brushes are reset after use, since the painter's state passes from one item to the next.
        m_painter.setBrush(Qt::NoBrush);
    }

    void operator()(const ImageItem &item)
    {
        if (!item.image.isNull()) {
            m_painter.drawImage(rect(item.box), item.image);
            return;
        }
        if (item.fileName.trimmed().isEmpty())
            return;
        const QImage &image = cachedImage(item.fileName);
        if (image.isNull())
            return;
        m_painter.drawImage(rect(item.box), image);
    }

    void operator()(const BarCodeItem &item)
    {
        BarPattern pattern = barPattern(item.symbology, item.data);
        if (pattern.isEmpty())
            return;
        QRectF box = rect(item.box);
        double textHeight = item.showText ? box.height() * 0.22 : 0;
        double module = box.width() / pattern.modules.size();
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Qt::black);
        int start = -1;
        // Neighbouring dark modules are joined into one rectangle, so antialiasing leaves no seams
        // between them. The loop runs one step past the end to close a run that reaches it: "1101"
        // draws modules 0 to 1 at i = 2 and module 3 at i = 4.
        for (int i = 0; i <= pattern.modules.size(); ++i) {
            bool dark = i < pattern.modules.size() && pattern.modules[i] == u'1';
            if (dark && start < 0)
                start = i;
            if (!dark && start >= 0) {
                m_painter.drawRect(QRectF(box.left() + start * module, box.top(),
                                          (i - start) * module, box.height() - textHeight));
                start = -1;
            }
        }
        m_painter.setBrush(Qt::NoBrush);
        if (item.showText && textHeight > 0) {
            // A copy, so the pixel size set here does not alter the cached font. The digits are
            // drawn in device pixels, sized to fill 90% of their strip.
            QFont f = font(FontSpec{QStringLiteral("Arial"), 10});
            f.setPixelSize(std::max(1, int(textHeight * 0.9)));
            m_painter.setFont(f);
            m_painter.setPen(Qt::black);
            m_painter.drawText(
                QRectF(box.left(), box.bottom() - textHeight, box.width(), textHeight),
                Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, pattern.text);
        }
    }

    void operator()(const CheckItem &item)
    {
        inTextSpace(rect(item.box), [&](const QRectF &box) {
            const QFont &f = font(item.font);
            const QFontMetricsF &metrics = this->metrics();
            double side = metrics.ascent() * 0.8;
            // The mark is 80% of the ascent high and stands on the baseline, in line with its
            // label.
            QRectF mark(box.left(), box.top() + (metrics.ascent() - side), side, side);
            // Divided by the text scale because the painter multiplies it back: 1 / 0.08 = 12.5
            // units, one pixel on a 96 dpi screen.
            m_painter.setPen(QPen(item.colour, m_hairline / m_textScaleX));
            if (item.radio) {
                m_painter.drawEllipse(mark);
                if (item.checked) {
                    m_painter.setBrush(item.colour);
                    m_painter.drawEllipse(mark.adjusted(side / 4, side / 4, -side / 4, -side / 4));
                    m_painter.setBrush(Qt::NoBrush);
                }
            } else {
                m_painter.drawRect(mark);
                if (item.checked) {
                    m_painter.drawLine(mark.topLeft(), mark.bottomRight());
                    m_painter.drawLine(mark.topRight(), mark.bottomLeft());
                }
            }
            if (!item.label.isEmpty()) {
                m_painter.setFont(f);
                m_painter.drawText(QPointF(mark.right() + side / 2, box.top() + metrics.ascent()),
                                   item.label);
            }
        });
    }

private:
    static Qt::Alignment horizontal(Qt::Alignment a)
    {
        if (a & Qt::AlignRight)
            return Qt::AlignRight;
        if (a & Qt::AlignHCenter)
            return Qt::AlignHCenter;
        return Qt::AlignLeft;
    }

    QPainter &m_painter;
    QPaintDevice *m_device;
    QPointF m_origin;
    double m_scaleX = 1;
    double m_scaleY = 1;
    double m_hairline = 1;
    double m_textScaleX = 1;
    double m_textScaleY = 1;
    FontSpec m_fontSpec;
    std::optional<QFont> m_font;
    std::optional<QFontMetricsF> m_metrics;
};

} // namespace

void PageRenderer::paint(QPainter &painter, const Page &page, QPointF origin)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    Painting painting(painter, page, origin);
    for (const PageItem &item : page.items)
        std::visit(painting, item);
    painter.restore();
}

QSize PageRenderer::pixelSize(const Page &page, double screenDpi)
{
    QSizeF size = page.setup.sizeInUnits() * (screenDpi / unitsPerInch(page.setup.unit));
    return size.toSize();
}

QImage PageRenderer::toImage(const Page &page, int zoomPercent, double screenDpi)
{
    // A zoom below 1 counts as 1 percent. At 150 percent, 96 dpi becomes 144.
    double dpi = screenDpi * std::max(1, zoomPercent) / 100.0;
    QImage image(pixelSize(page, dpi), QImage::Format_RGB32);
    // Painting reads its scale from the image's resolution, so this must be set before painting;
    // otherwise the page would not fill the image at other zooms.
    const int dotsPerMeter = int(dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, page);
    return image;
}

void PageRenderer::clearImageCache()
{
    imageCache().clear();
}

} // namespace report
