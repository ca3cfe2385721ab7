/*
 * Paints one page image on a grey desk and reports clicks on it. showPage() stores the rectangle
 * that both the painting and the click test use.
 */
#include "ui/preview/PageView.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("?BorderRegion"));
    // paintEvent fills the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

void PageView::showPage(const QImage &image, int x, QSize area)
{
    m_image = image;
    m_page = QRect(QPoint(x, 0), image.size());
    // QRect::right() is left + width - 1, hence the + 1.
    resize(std::max(area.width(), m_page.right() + 1), std::max(area.height(), m_page.height()));
    update();
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xd4, 0xd4, 0xd4));
    if (m_page.isEmpty())
        return;
    painter.drawImage(m_page.topLeft(), m_image);
    painter.setPen(QColor(0x80, 0x80, 0x80)); // the sheet's border
    painter.setBrush(Qt::NoBrush);
    // The pen draws right and bottom edges one pixel outside the rectangle, so it is shrunk to
    // keep the border on the sheet.
    painter.drawRect(m_page.adjusted(0, 0, -1, -1));
}

void PageView::mousePressEvent(QMouseEvent *event)
{
    // Only the sheet zooms; the desk around it does not.
    if (m_page.contains(event->position().toPoint()) &&
        (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        emit pageClicked(event->button());
    QWidget::mousePressEvent(event);
}

} // namespace ui
