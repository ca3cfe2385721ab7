/*
 * Paints each icon in code on a transparent 32 by 32 pixmap. drawn() sets up the pixmap and
 * painter and hands the painter to a drawing function; the two printer icons share printer(), so
 * they differ just in the red digit.
 */
#include "ui/preview/PreviewIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace ui {

namespace {

QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(pixmap);
}

void sheet(QPainter &p, QRectF r)
{
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1.5));
    // For the printer's sheet, which spans y 2 to 16, this draws two text lines, at 7 and 11.
    for (double y = r.top() + 5; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
}

void printer(QPainter &p)
{
    // The sheet comes first so that the printer's body, from y 13 down, covers its lower edge; the
    // white slip is painted last, over the body.
    sheet(p, QRectF(9, 2, 14, 14));
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    p.setBrush(QColor(0x70, 0x78, 0x88));
    p.drawRoundedRect(QRectF(3, 13, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 21, 14, 8));
}

} // namespace

QIcon PreviewIcons::mark()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(0x1e, 0x7d, 0x32), 2));
        p.setBrush(QColor(0xe8, 0xf5, 0xe9));
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 4, 4);
        QPainterPath tick;
        tick.moveTo(8, 16);
        tick.lineTo(14, 22);
        tick.lineTo(24, 9);
        p.setPen(QPen(QColor(0x1e, 0x7d, 0x32), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // drawPath would also fill the open path with the box's brush, so the brush is cleared and
        // just the stroke is painted.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    });
}

QIcon PreviewIcons::unmark()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 2));
        p.setBrush(Qt::white);
        // The same box as in mark(), so switching between the two icons does not shift the
        // outline.
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 4, 4);
    });
}

QIcon PreviewIcons::print()
{
    return drawn(printer);
}

QIcon PreviewIcons::printOne()
{
    return drawn([](QPainter &p) {
        printer(p);
        p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 2));
        QFont font = p.font();
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(9, 19, 14, 11), Qt::AlignCenter, QStringLiteral("1"));
    });
}

QIcon PreviewIcons::search()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 3));
        p.setBrush(QColor(0xdd, 0xee, 0xff));
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 5, Qt::SolidLine, Qt::RoundCap));
        // The lens has its centre at 12 and a radius of 8, so its rim crosses the diagonal near
        // 17.7; the handle starts there.
        p.drawLine(QPointF(18, 18), QPointF(27, 27));
    });
}

} // namespace ui
