#pragma once

#include "platform/report/BandControl.h"
#include "platform/report/PageItem.h"

#include <QColor>
#include <QString>
#include <vector>

namespace report {

// A band of a report layout (page header, detail, group header or footer, totals,
// page footer, a label): a height, a width and its controls.
class Band
{
public:
    explicit Band(QString name = {}, double height = 0, double width = 0);

    const QString &name() const { return m_name; }
    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    // 0: as wide as the body of the page.
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }

    // Background painted under the controls; invalid (the default) paints nothing.
    const QColor &background() const { return m_background; }
    void setBackground(const QColor &colour) { m_background = colour; }

    BandControl &add(BandControl control);
    BandControl &addText(const QString &name, QPointF at, const QString &text,
                         const FontSpec &font = {}, double width = 0,
                         Qt::Alignment alignment = Qt::AlignLeft);
    BandControl &addLine(const QString &name, QPointF from, QPointF to, double width = 0);
    BandControl &addBox(const QString &name, const QRectF &rect, const QColor &fill = {},
                        const QColor &border = Qt::black);
    BandControl &addImage(const QString &name, const QRectF &rect, const QString &fileName);
    BandControl &addBarCode(const QString &name, const QRectF &rect, const QString &data,
                            Symbology symbology = Symbology::Ean13);

    // The control of that name; nullptr when the band has none.
    BandControl *control(const QString &name);
    const BandControl *control(const QString &name) const;
    std::vector<BandControl> &controls() { return m_controls; }
    const std::vector<BandControl> &controls() const { return m_controls; }

    // Moves every control (label definitions' print adjustment).
    void shift(double dx, double dy);

    // The drawing items of the visible controls with the band at `origin`, the
    // background first; `pageNumber` fills the page-number controls.
    void appendItems(std::vector<PageItem> &items, QPointF origin, double width,
                     int pageNumber = 0) const;

private:
    QString m_name;
    double m_height;
    double m_width;
    QColor m_background;
    std::vector<BandControl> m_controls;
};

// Background of the n-th detail line (1-based) of the striped listings: odd lines
// white, even lines silver (C0C0C0h), so the first line is white.
QColor alternatingBackground(long lineNumber);

} // namespace report
