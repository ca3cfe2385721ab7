/*
 * Draws a product's bar code from a string of modules. setCode works out the modules and the text
 * and asks for a repaint; paintEvent only draws what was stored, so the code is not worked out
 * again on each paint.
 */
#include "catalogue/ProductBars.h"

#include "catalogue/ProductBarCode.h"

#include "platform/report/BarCode.h"

#include <QPainter>

namespace catalogue {

ProductBars::ProductBars(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("?TRANSLATEDDATA"));
    // paintEvent fills just the black modules, so the gaps between bars are this white background.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void ProductBars::setCode(const QString &code)
{
    // A code such as "12345" arrives here as "000000012345".
    const report::BarPattern pattern =
        report::barPattern(report::Symbology::Ean13, barcode::drawnDigits(code));
    m_modules = pattern.modules;
    m_text = pattern.text;
    update();
}

QSize ProductBars::sizeHint() const
{
    return {220, 64};
}

QSize ProductBars::minimumSizeHint() const
{
    // One pixel a module, the margins, and bars above the digits as tall as the text.
    return {95 + 16, 2 * fontMetrics().height() + 8};
}

void ProductBars::paintEvent(QPaintEvent *)
{
    if (m_modules.isEmpty())
        return;
    QPainter painter(this);
    const int textHeight = fontMetrics().height();
    // Eight pixels stay free on each side. At the hinted width of 220, 95 modules get 204 / 95,
    // about 2.15 pixels each; the fraction is kept so that the bars fill the width. The early
    // return above rules out a division by zero.
    const qreal module = qreal(width() - 16) / qreal(m_modules.size());
    const int barsHeight = std::max(8, height() - textHeight - 6);
    for (qsizetype i = 0; i < m_modules.size(); ++i)
        if (m_modules.at(i) == u'1')
            painter.fillRect(QRectF(8 + qreal(i) * module, 2, module, barsHeight), Qt::black);
    painter.drawText(QRect(0, barsHeight + 3, width(), textHeight), Qt::AlignHCenter, m_text);
}

} // namespace catalogue
