#pragma once

#include <QImage>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <vector>

class QAbstractSeries;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;

namespace chart {

// A chart driven by named properties ("GraphType", "ThisPoint", "GraphData", …): the
// window assigns them one by one and "DrawMode" 2 draws with what was assigned,
// "DrawMode" 6 writes the chart as an image to the file named by "ImageFile".
// Kinds: 3 bars, 4 bars in depth, 6 line, 14 line in depth.
class ChartControl : public QWidget
{
    Q_OBJECT

public:
    enum Kind
    {
        Bars = 3,
        Bars3D = 4,
        Line = 6,
        Line3D = 14
    };
    static constexpr int maxIndex = 40; // sets and points

    explicit ChartControl(QWidget *parent = nullptr);

    // False for a name the control does not know, or a value it cannot take.
    bool set(const QString &name, const QVariant &value);
    QVariant get(const QString &name) const;

    QChart *chart() const;
    // The chart as drawn last, at the given size (the widget's when empty).
    QImage image(QSize size = {}) const;
    // What the last "DrawMode" 6 left: empty when the file was written.
    QString imageError() const { return m_imageError; }

    int graphType() const { return m_values.value(QStringLiteral("GRAPHTYPE")).toInt(); }
    bool inDepth() const { return graphType() == Bars3D || graphType() == Line3D; }
    double data(int set, int point) const;
    QString label(int point) const { return m_labels.value(point); }
    QString dataLabel(int set, int point) const { return m_dataLabels.value({set, point}); }

signals:
    void drawn();

private:
    void draw();
    void placeLabels();
    void placeBesideLine(QGraphicsSimpleTextItem *item, QPointF at,
                         const std::vector<QRectF> &taken) const;
    void writeImage();
    QColor colour(int index) const;

    QChartView *m_view;
    QMap<QString, QVariant> m_values; // by upper-case name
    QMap<std::pair<int, int>, double> m_data;
    QMap<int, QString> m_labels;
    QMap<std::pair<int, int>, QString> m_dataLabels;
    QMap<int, QString> m_legends;
    QMap<int, int> m_colours; // by point
    QString m_imageError;
    // Data labels, kept over their bars, or beside their points clear of the line, when
    // the plot area moves.
    struct PlacedLabel
    {
        QGraphicsSimpleTextItem *item;
        QAbstractSeries *series;
        QPointF at;
        bool onLine = false;
    };
    std::vector<PlacedLabel> m_labelItems;
};

} // namespace chart
