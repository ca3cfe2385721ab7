/*
 * Paints labelled texts behind the MDI windows and turns clicks on some of them into event
 * numbers. Items and hot spots are separate lists joined by upper-case label. placeText computes
 * an item's rectangle from the current client size, and both painting and mouse handling call it,
 * so the clickable area follows the text after a resize. The viewport's event filter keeps the
 * banner as large as the area and at the bottom of the stack.
 */
#include "ui/FrameBannerClass.h"

#include "ui/WindowsColor.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

FrameBannerClass::FrameBannerClass(QMdiArea *area) : QWidget(area->viewport()), m_area(area)
{
    setObjectName(QStringLiteral("frameBanner"));
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(area->viewport()->rect());
    // The viewport is the parent, but Qt does not resize children by itself; the filter does it.
    area->viewport()->installEventFilter(this);
    lower(); // under every MDI window
    show();
}

void FrameBannerClass::setTextMargins(int top, int left, int right, int bottom)
{
    // QMargins takes left before top, unlike this method's parameters.
    m_margins = QMargins(left, top, right, bottom);
    update();
}

void FrameBannerClass::setText(const QString &label, const BannerText &text)
{
    const QString key = label.toUpper();
    // A replaced text keeps its place in the list and so its turn in the drawing order.
    for (Item &item : m_items)
        if (item.label == key) {
            item.text = text;
            update();
            return;
        }
    m_items.append({key, text, QRect()});
    update();
}

void FrameBannerClass::addHotSpot(const QString &label, int eventId)
{
    const QString key = label.toUpper();
    for (const HotSpot &spot : m_hotSpots)
        if (spot.label == key)
            return;
    // The item need not exist yet: until it does, placeText returns a null rectangle, which
    // contains no point.
    m_hotSpots.append({key, eventId});
}

void FrameBannerClass::setUpStandard(const QString &versionLine)
{
    setTextMargins(5, 5, 5, 5);
    BannerText title;
    title.text = QStringLiteral("Controle de Trevolandime");
    title.fontName = QStringLiteral("Verdana");
    title.fontSize = 30;
    title.bold = true;
    title.fontColor = 0;
    title.lightColor = 16777215;
    title.darkColor = 12632256;
    title.lightOffset = title.darkOffset = 1;
    title.align = 6;
    title.yOffset = 20;
    setText(QStringLiteral("String1"), title);
    // Copied once the title is complete, so colours, shadows and alignment carry over. With margin
    // 5 and light offset 1 the top is 6, which puts the title at y 26 and this line at 86.
    BannerText version = title;
    version.text = versionLine;
    version.fontSize = 20;
    version.bold = false;
    version.yOffset = 80;
    setText(QStringLiteral("String2"), version);
    addHotSpot(QStringLiteral("String1"), titleEvent);
}

const FrameBannerClass::Item *FrameBannerClass::find(const QString &label) const
{
    // The result points into m_items and is good only until that list changes.
    const QString key = label.toUpper();
    for (const Item &item : m_items)
        if (item.label == key)
            return &item;
    return nullptr;
}

QRect FrameBannerClass::itemRect(const QString &label) const
{
    const Item *item = find(label);
    return item ? item->drawn : QRect();
}

QFont FrameBannerClass::fontOf(const BannerText &text) const
{
    // Measuring and drawing both take their font from here, which keeps the rectangle true to the
    // text.
    QFont font(text.fontName);
    font.setPointSize(text.fontSize);
    font.setWeight(text.bold ? QFont::Bold : QFont::Medium);
    font.setItalic(text.italic);
    font.setUnderline(text.underline);
    return font;
}

QRect FrameBannerClass::placeText(const QString &label) const
{
    const Item *item = find(label);
    if (!item)
        return QRect();
    const BannerText &t = item->text;
    // A colour of -1 switches a shadow off, and then its offset takes no room either.
    const int light = t.lightColor == -1 ? 0 : t.lightOffset;
    const int dark = t.darkColor == -1 ? 0 : t.darkOffset;
    const QRect client = rect();
    const int left = client.left() + light + m_margins.left();
    const int top = client.top() + light + m_margins.top();
    // In a client 800 wide with dark offset 1 and margin 5, right is 794. A centred text 200 wide
    // then starts at 794 / 2 - 200 / 2 = 297, before its own offset.
    const int right = client.left() + client.width() - dark - m_margins.right();
    const int bottom = client.top() + client.height() - dark - m_margins.bottom();
    const QSize size = QFontMetrics(fontOf(t)).size(Qt::TextSingleLine, t.text);
    const int cx = size.width(), cy = size.height();
    int x = 0, y = 0;
    switch (t.align) {
    // These two use the text's own position and ignore the margins.
    case 1:
    case 2:
        x = t.x;
        y = t.y;
        break;
    case 3:
        x = left;
        y = top;
        break;
    case 4:
        x = left;
        // Centring halves the bottom edge itself, not the span between top and bottom, so the top
        // margin has no part in it.
        y = bottom / 2 - cy / 2;
        break;
    case 5:
        x = left;
        y = bottom - cy;
        break;
    case 6:
        x = right / 2 - cx / 2;
        y = top;
        break;
    case 7:
        x = right / 2 - cx / 2;
        y = bottom / 2 - cy / 2;
        break;
    case 8:
        x = right / 2 - cx / 2;
        y = bottom - cy;
        break;
    case 9:
        x = right - cx;
        y = top;
        break;
    case 10:
        x = right - cx;
        y = bottom / 2 - cy / 2;
        break;
    case 11:
        x = right - cx;
        y = bottom - cy;
        break;
    // Other values leave the text at the origin, moved only by its offsets.
    default:
        break;
    }
    return QRect(x + t.xOffset, y + t.yOffset, cx, cy);
}

bool FrameBannerClass::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_area && watched == m_area->viewport()) {
        setGeometry(m_area->viewport()->rect());
        // Lowered again so that the banner stays beneath the MDI windows.
        lower();
    }
    return QWidget::eventFilter(watched, event);
}

void FrameBannerClass::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (Item &item : m_items) {
        const BannerText &t = item.text;
        const QRect at = placeText(item.label);
        painter.setFont(fontOf(t));
        // Call order is stacking order: the light copy up and to the left, the dark copy down and
        // to the right, then the text over both.
        auto draw = [&](const QPoint &offset, int64_t color) {
            painter.setPen(WindowsColor::toQColor(color));
            painter.drawText(at.translated(offset),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t.text);
        };
        if (t.lightColor != -1)
            draw(QPoint(-t.lightOffset, -t.lightOffset), t.lightColor);
        if (t.darkColor != -1)
            draw(QPoint(t.darkOffset, t.darkOffset), t.darkColor);
        draw(QPoint(), t.fontColor);
        // Kept for itemRect; hit tests compute the place afresh instead.
        item.drawn = at;
    }
}

void FrameBannerClass::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Any button sets the mark, and overlapping hot spots are all marked.
    for (HotSpot &spot : m_hotSpots)
        if (placeText(spot.label).contains(at))
            spot.mouseDown = true;
    QWidget::mousePressEvent(event);
}

void FrameBannerClass::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Every button other than the right one is reported as 129.
    const int keyCode = event->button() == Qt::RightButton ? 130 : 129;
    for (HotSpot &spot : m_hotSpots)
        if (spot.mouseDown && placeText(spot.label).contains(at)) {
            // Cleared before the signal, so a slot that runs its own event loop finds the hot spot
            // already reset.
            spot.mouseDown = false;
            emit eventPosted(spot.eventId, keyCode);
        }
    QWidget::mouseReleaseEvent(event);
}

} // namespace ui
