/*
 * Paints a flat progress bar in configurable colours on top of an existing QProgressBar. The
 * static factory copies the control's place and size, picks the colours by process name, hides the
 * control and lets its valueChanged signal drive the position and text of the new bar. The setters
 * only store state and ask for a repaint. Painting then builds the whole picture as an image from
 * that state and copies it to the widget.
 */
#include "ui/ProgressBarClass.h"

#include "ui/WindowsColor.h"

#include <QPainter>
#include <QProgressBar>

namespace ui {

// Names match in any letter case. A colour of -1 is passed on as it is and resolved to a system
// colour only when the bar is drawn.
ProgressBarClass::Colors ProgressBarClass::colorsFor(const QString &processName)
{
    static const QStringList onRed = {"ExcluiComprasPeriodo", "ExcluiSaidasPeriodo",
                                      "ExcluiAcertosPeriodo", "ExcluiProdutosDestino"};
    if (processName.compare("ExcluiSaldos", Qt::CaseInsensitive) == 0)
        return {WindowsColor::red, WindowsColor::black};
    if (processName.compare("AtualizaSaldosProdutos", Qt::CaseInsensitive) == 0)
        return {-1, WindowsColor::black};
    if (onRed.contains(processName, Qt::CaseInsensitive))
        return {-1, WindowsColor::red};
    // The rebuilding, transfer, stocktaking and grid processes and the ABC work data.
    return {WindowsColor::green, WindowsColor::black};
}

ProgressBarClass::ProgressBarClass(QWidget *parent) : QWidget(parent)
{
    // render() fills the whole rectangle, so Qt need not erase it first. A change that leaves
    // pixels unpainted would break this promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ProgressBarClass *ProgressBarClass::overlay(QProgressBar *control, const QString &processName)
{
    if (!control || !control->parentWidget())
        return nullptr; // no window to lay the bar on
    // The bar is a sibling of the control, because a child would vanish together with it at
    // hide().
    auto *bar = new ProgressBarClass(control->parentWidget());
    bar->setObjectName(control->objectName() + QStringLiteral("_bar"));
    bar->setGeometry(control->geometry());
    const Colors colors = colorsFor(processName);
    bar->setBarColor(colors.bar);
    bar->setBackColor(colors.background);
    bar->setRange(0, 100);
    control->hide();
    bar->show();
    QPointer<QProgressBar> source(control);
    // Passing the bar as context ends the connection when the bar is destroyed.
    connect(control, &QProgressBar::valueChanged, bar, [bar, source](int value) {
        bar->setPosition(value);
        if (source)
            bar->drawText(source->text(), true);
    });
    // The signal reports changes only, so the value the control already has is taken over here.
    bar->setPosition(control->value());
    return bar;
}

void ProgressBarClass::setBarColor(int64_t color)
{
    m_barColor = color;
    update();
}

void ProgressBarClass::setBackColor(int64_t color)
{
    m_backColor = color;
    update();
}

void ProgressBarClass::setRange(int from, int to)
{
    m_from = from;
    m_to = to;
    update();
}

void ProgressBarClass::setPosition(int position)
{
    m_position = position;
    update();
}

void ProgressBarClass::drawText(const QString &text, bool replace)
{
    // The cut comes before the comparison, so texts that differ only after the limit count as the
    // same and cause no repaint.
    const QString clipped = text.left(maxTextLength);
    if (replace && clipped == m_text)
        return;
    m_text = clipped;
    update();
}

QColor ProgressBarClass::barColor() const
{
    const QColor own = WindowsColor::toQColor(m_barColor);
    return own.isValid() ? own
                         : WindowsColor::toQColor(WindowsColor::system(WindowsColor::highlight));
}

QColor ProgressBarClass::backColor() const
{
    const QColor own = WindowsColor::toQColor(m_backColor);
    return own.isValid() ? own
                         : WindowsColor::toQColor(WindowsColor::system(WindowsColor::buttonFace));
}

QImage ProgressBarClass::render() const
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(backColor());
    QPainter painter(&image);
    const int span = m_to - m_from;
    // Position 50 in the range 0 to 100 gives 0.5; on a width of 101 that is 50.5, and the added
    // half rounds it to 51 pixels. An empty or reversed range draws no bar, and positions outside
    // the range are clamped.
    const double share = span > 0 ? std::clamp(double(m_position - m_from) / span, 0.0, 1.0) : 0.0;
    painter.fillRect(QRect(0, 0, int(width() * share + 0.5), height()), barColor());
    if (!m_text.isEmpty()) {
        // Text in the bar colour, combined as NOT (text XOR underlying): over the bar
        // it comes out white, over the background in the bar's complement.
        QFont font = this->font();
        font.setWeight(QFont::Normal);
        font.setItalic(false);
        // Smoothed glyph edges would be blended colours, which the bitwise combination below would
        // turn into stray tints.
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(barColor());
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    }
    return image;
}

void ProgressBarClass::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, render());
}

} // namespace ui
