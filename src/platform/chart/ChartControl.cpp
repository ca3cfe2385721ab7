/*
 * Collects named properties and turns them into a Qt chart on request. Each assignment goes
 * through set(), which checks it, stores it by upper-case name and, for per-point values, also
 * files it under the current ThisSet and ThisPoint. Nothing appears until DrawMode 2 calls draw(),
 * which rebuilds the axes, series and labels from the stored values. Data labels are graphics
 * items outside the series, so they are positioned by placeLabels() after each draw and whenever
 * the plot area changes.
 */
#include "platform/chart/ChartControl.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QLinearGradient>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <optional>

namespace chart {

namespace {

// Sets the marker size, the square reserved around each point and the distance of labels from it,
// so the three stay in step.
constexpr double markerRadius = 6;

// The names the control takes; "PrintInfo(n)" stands for each of its indexes.
const QStringList &knownNames()
{
    static const QStringList names = {
        "GRAPHTITLE",    "GRAPHTYPE",  "NUMSETS",       "NUMPOINTS",  "THISSET",    "THISPOINT",
        "GRAPHDATA",     "LABELTEXT",  "DATALABELTEXT", "LEGENDTEXT", "COLORDATA",  "DATALABELS",
        "BOTTOMTITLE",   "LEFTTITLE",  "YAXISSTYLE",    "YAXISTICKS", "YAXISMAX",   "GRIDSTYLE",
        "GRIDLINESTYLE", "FONTUSE",    "FONTFAMILY",    "FONTSIZE",   "FONTSTYLE",  "SMARTLABELS",
        "LABELSTYLE",    "CAGESTYLE",  "CAGEWALLCOLOR", "ROTATION",   "GRAPHSTYLE", "AUTOINC",
        "BACKGROUNDSTY", "BACKGROUND", "PALETTE",       "PRINTSTYLE", "IMAGEFILE",  "DRAWMODE"};
    return names;
}

// Expects a name already trimmed and in upper case; "PRINTINFO(3)" passes through the pattern,
// "PRINTINFO()" does not.
bool knownName(const QString &upper)
{
    static const QRegularExpression printInfo(QStringLiteral("^PRINTINFO\\(\\d+\\)$"));
    return knownNames().contains(upper) || printInfo.match(upper).hasMatch();
}

// The sixteen colours the colour numbers name (0 black … 15 white).
const QColor sixteen[] = {
    QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128),
    QColor(128, 0, 0),     QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192),
    QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(0, 255, 255),
    QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255)};

} // namespace

ChartControl::ChartControl(QWidget *parent) : QWidget(parent), m_view(new QChartView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->chart()->legend()->hide();
    connect(m_view->chart(), &QChart::plotAreaChanged, this, [this] { placeLabels(); });
    // Both cursors start at 1, so data assigned before any index goes to set 1, point 1.
    m_values.insert(QStringLiteral("THISSET"), 1);
    m_values.insert(QStringLiteral("THISPOINT"), 1);
    m_values.insert(QStringLiteral("NUMSETS"), 1);
    m_values.insert(QStringLiteral("NUMPOINTS"), 0);
    m_values.insert(QStringLiteral("YAXISMAX"), 100);
    m_values.insert(QStringLiteral("YAXISTICKS"), 10);
}

QChart *ChartControl::chart() const
{
    return m_view->chart();
}

// A refused name, index or kind returns before anything is stored, leaving the earlier value in
// force. The cursors have to be assigned before the data they address: ThisSet 1, ThisPoint 3,
// then GraphData 25 files 25 under {1, 3}.
bool ChartControl::set(const QString &name, const QVariant &value)
{
    const QString key = name.trimmed().toUpper();
    if (!knownName(key))
        return false;
    const int set = m_values.value(QStringLiteral("THISSET")).toInt();
    const int point = m_values.value(QStringLiteral("THISPOINT")).toInt();
    if (key == u"THISSET" || key == u"THISPOINT" || key == u"NUMSETS" || key == u"NUMPOINTS") {
        bool ok = false;
        const int n = value.toInt(&ok);
        // The cursors accept 1 to 40, while the counts also accept 0.
        if (!ok || n < (key.startsWith(u"THIS") ? 1 : 0) || n > maxIndex)
            return false;
    }
    if (key == u"GRAPHTYPE") {
        const int kind = value.toInt();
        if (kind != Bars && kind != Bars3D && kind != Line && kind != Line3D)
            return false;
    }
    // Stored under its name as well as in the maps below, so get() returns the last value
    // assigned, whichever point it was for. Legends and colours are filed by point alone and
    // therefore shared by all sets.
    m_values.insert(key, value);
    if (key == u"GRAPHDATA")
        m_data.insert({set, point}, value.toDouble());
    else if (key == u"LABELTEXT")
        m_labels.insert(point, value.toString());
    else if (key == u"DATALABELTEXT")
        m_dataLabels.insert({set, point}, value.toString());
    else if (key == u"LEGENDTEXT")
        m_legends.insert(point, value.toString());
    else if (key == u"COLORDATA")
        m_colours.insert(point, value.toInt());
    else if (key == u"DRAWMODE" && value.toInt() == 2)
        draw();
    else if (key == u"DRAWMODE" && value.toInt() == 6)
        writeImage();
    return true;
}

// A name that was never assigned gives an invalid QVariant, which draw() reads as 0 or as empty
// text.
QVariant ChartControl::get(const QString &name) const
{
    return m_values.value(name.trimmed().toUpper());
}

double ChartControl::data(int set, int point) const
{
    return m_data.value({set, point}, 0);
}

// Out-of-range numbers take the nearest end: -1 gives black and 20 gives white.
QColor ChartControl::colour(int index) const
{
    return sixteen[qBound(0, index, 15)];
}

// Starts from an empty chart each time, so it can be called repeatedly as values change.
// Properties that were never assigned fall back to defaults or to zero and empty text.
void ChartControl::draw()
{
    QChart *c = chart();
    // The labels go before the series because each one holds a pointer to its series, and
    // removeAllSeries deletes those. A plotAreaChanged during the rebuild then finds no label that
    // would map through a deleted series.
    for (const PlacedLabel &label : m_labelItems)
        delete label.item;
    m_labelItems.clear();
    c->removeAllSeries();
    for (QAbstractAxis *axis : c->axes())
        c->removeAxis(axis);
    c->setTitle(get(QStringLiteral("GraphTitle")).toString());
    c->setBackgroundBrush(colour(get(QStringLiteral("BackGround")).toInt()));
    c->setDropShadowEnabled(inDepth());

    const int points = get(QStringLiteral("NumPoints")).toInt();
    // A NumSets of 0 still draws one set.
    const int sets = std::max(1, get(QStringLiteral("NumSets")).toInt());
    const bool dataLabels = get(QStringLiteral("DataLabels")).toInt() != 0;
    QStringList categories;
    for (int p = 1; p <= points; ++p)
        categories << m_labels.value(p);

    auto *x = new QBarCategoryAxis;
    x->append(categories);
    x->setTitleText(get(QStringLiteral("BottomTitle")).toString());
    auto *y = new QValueAxis;
    const double yMax = get(QStringLiteral("YAxisMax")).toDouble();
    const int ticks = std::max(1, get(QStringLiteral("YAxisTicks")).toInt());
    y->setRange(0, yMax > 0 ? yMax : 100);
    // YAxisTicks is the step between ticks, not their number, and the extra one is the tick at
    // zero: a maximum of 250 with a step of 50 gives 250 / 50 + 1 = 6 ticks, from 0 to 250.
    y->setTickCount(int((yMax > 0 ? yMax : 100) / ticks) + 1);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(get(QStringLiteral("LeftTitle")).toString());
    const bool grid = get(QStringLiteral("GridStyle")).toInt() != 0;
    x->setGridLineVisible(grid);
    y->setGridLineVisible(grid);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);

    const bool bars = graphType() == Bars || graphType() == Bars3D;
    for (int s = 1; s <= sets; ++s) {
        if (bars) {
            // One bar set a point, valued only in its own category: each bar keeps its
            // own colour; its data label stands above it.
            auto *series = new QStackedBarSeries;
            for (int p = 1; p <= points; ++p) {
                auto *bar = new QBarSet(m_labels.value(p));
                // For values 5, 8, 2 the second bar holds 0, 8, 0. The zeros add no height to the
                // stack, so each category shows only its own bar.
                for (int q = 1; q <= points; ++q)
                    *bar << (q == p ? data(s, p) : 0.0);
                // A point without an assigned colour uses its own number as the colour: point 3
                // takes colour 3.
                const QColor base = colour(m_colours.value(p, p));
                if (inDepth()) {
                    QLinearGradient depth(0, 0, 1, 0);
                    depth.setCoordinateMode(QGradient::ObjectMode);
                    depth.setColorAt(0, base.lighter(150));
                    depth.setColorAt(1, base.darker(170));
                    bar->setBrush(depth);
                    bar->setPen(QPen(base.darker(220), 2));
                } else {
                    bar->setColor(base);
                }
                series->append(bar);
            }
            series->setBarWidth(0.6);
            c->addSeries(series);
            series->attachAxis(x);
            series->attachAxis(y);
            if (dataLabels)
                for (int p = 1; p <= points; ++p)
                    m_labelItems.push_back(
                        {new QGraphicsSimpleTextItem(m_dataLabels.value({s, p}), c), series,
                         QPointF(p - 1, data(s, p))});
            continue;
        }
        // Line: categories at 0.5, 1.5, … on a value axis hidden under the categories.
        auto *hidden = new QValueAxis;
        // The range makes each category one unit wide: with four points, point 1 at 0.5 lies in
        // the middle of the first quarter, over its category. At least 1 keeps the range from
        // being empty when there are no points.
        hidden->setRange(0, std::max(points, 1));
        hidden->setVisible(false);
        c->addAxis(hidden, Qt::AlignBottom);
        if (inDepth()) {
            // The same line moved slightly right and down by 2% of the axis maximum: at a maximum
            // of 100, a value of 40 is shadowed at 38. It is added before the line so that the
            // line is drawn over it.
            auto *shadow = new QLineSeries;
            for (int p = 1; p <= points; ++p)
                shadow->append(p - 0.5 + 0.06, data(s, p) - yMax * 0.02);
            shadow->setPen(QPen(QColor(90, 90, 90, 160), 7));
            c->addSeries(shadow);
            shadow->attachAxis(hidden);
            shadow->attachAxis(y);
        }
        auto *line = new QLineSeries;
        for (int p = 1; p <= points; ++p)
            line->append(p - 0.5, data(s, p));
        line->setPen(QPen(colour(9), inDepth() ? 5 : 3));
        c->addSeries(line);
        line->attachAxis(hidden);
        line->attachAxis(y);
        for (int p = 1; p <= points; ++p) {
            // setColor applies to a whole series, so each point gets a series of its own to have
            // its own colour.
            auto *marker = new QScatterSeries;
            marker->append(p - 0.5, data(s, p));
            marker->setColor(colour(m_colours.value(p, p)));
            marker->setMarkerSize(2 * markerRadius);
            c->addSeries(marker);
            marker->attachAxis(hidden);
            marker->attachAxis(y);
            // Placed beside the point where the line leaves it readable.
            if (dataLabels)
                m_labelItems.push_back({new QGraphicsSimpleTextItem(m_dataLabels.value({s, p}), c),
                                        line, QPointF(p - 0.5, data(s, p)), true});
        }
    }
    // Called directly because the new labels need positions even when the rebuild leaves the plot
    // area unchanged.
    placeLabels();
    setVisible(true);
    // Emitted last, so a receiver finds the chart complete and its labels placed.
    emit drawn();
}

// Works in two passes. The first puts bar labels above their bars and reserves a square around
// every line point; the second places the line labels, which can only avoid all markers once every
// square is known.
void ChartControl::placeLabels()
{
    // The title and the markers of the line's points: no label covers them.
    std::vector<QRectF> taken;
    const QRectF plot = chart()->plotArea();
    const double title = QFontMetricsF(chart()->titleFont()).horizontalAdvance(chart()->title());
    // The title's strip is centred on the plot with 4 pixels to spare on each side: a title 200
    // wide over a centre at 500 reserves 396 to 604, from the chart's top down to the plot.
    taken.emplace_back(plot.center().x() - title / 2 - 4, 0, title + 8, plot.top());
    for (const PlacedLabel &label : m_labelItems) {
        const QPointF at = chart()->mapToPosition(label.at, label.series);
        if (label.onLine) {
            const QPointF corner(markerRadius, markerRadius);
            taken.emplace_back(at - corner, at + corner);
            continue;
        }
        const QRectF box = label.item->boundingRect();
        // Centred over the bar, with the label's bottom edge 2 pixels above the bar's top.
        label.item->setPos(at.x() - box.width() / 2, at.y() - box.height() - 2);
    }
    for (const PlacedLabel &label : m_labelItems) {
        if (!label.onLine)
            continue;
        placeBesideLine(label.item, chart()->mapToPosition(label.at, label.series), taken);
        // Reserving each placed label makes the order matter: earlier labels get the better places
        // and later ones move around them.
        taken.push_back(label.item->mapRectToParent(label.item->boundingRect()));
    }
}

// The first place around the point, above it first, that lies above the category axis
// between the value axis and the plot's right edge, clear of the line (and its shadow),
// the markers, the title and the labels placed before.
void ChartControl::placeBesideLine(QGraphicsSimpleTextItem *item, QPointF at,
                                   const std::vector<QRectF> &taken) const
{
    std::vector<QLineF> segments;
    for (QAbstractSeries *series : chart()->series()) {
        auto *line = qobject_cast<QLineSeries *>(series);
        // Markers are scatter series and fail the cast. The type check also leaves out classes
        // derived from QLineSeries, such as splines, whose drawn path is not the straight segments
        // built here.
        if (!line || line->type() != QAbstractSeries::SeriesTypeLine)
            continue;
        const QList<QPointF> points = line->points();
        for (qsizetype i = 1; i < points.size(); ++i)
            segments.emplace_back(chart()->mapToPosition(points[i - 1], line),
                                  chart()->mapToPosition(points[i], line));
    }
    const QSizeF size = item->boundingRect().size();
    const double w = size.width(), h = size.height(), gap = markerRadius + 3;
    // Top-left corners relative to the point, in order of preference: above, upper right, upper
    // left, right, left, below, lower right, lower left. For a 40 by 14 label the gap is 9, so the
    // first is (-20, -23), leaving 9 pixels between label and point.
    const QPointF offsets[] = {{-w / 2, -gap - h}, {gap, -gap - h},    {-gap - w, -gap - h},
                               {gap, -h / 2},      {-gap - w, -h / 2}, {-w / 2, gap},
                               {gap, gap},         {-gap - w, gap}};
    const QRectF plot = chart()->plotArea();
    // The room begins at the chart's top, not the plot's, so the label of a point near the maximum
    // can stand in the margin above the plot.
    const QRectF room(plot.left(), 0, plot.width(), plot.bottom());
    // The thickest pen drawn (the shadow's) around each segment.
    const auto clear = [&](const QRectF &box) {
        // The shadow's pen is 7 wide and reaches 3.5 to each side of its segment, which the 4
        // pixels cover.
        const QRectF wide = box.adjusted(-4, -4, 4, 4);
        const QLineF edges[] = {{wide.topLeft(), wide.topRight()},
                                {wide.bottomLeft(), wide.bottomRight()},
                                {wide.topLeft(), wide.bottomLeft()},
                                {wide.topRight(), wide.bottomRight()}};
        for (const QLineF &segment : segments) {
            // An end inside the box settles it at once. A segment that passes right through has
            // both ends outside and is found only by the edge tests below.
            if (wide.contains(segment.p1()) || wide.contains(segment.p2()))
                return false;
            for (const QLineF &edge : edges)
                if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection)
                    return false;
        }
        for (const QRectF &other : taken)
            if (other.intersects(box))
                return false;
        return true;
    };
    // Holds the first place that fits the room until a clear one replaces it and ends the search.
    // If no place fits, the spot above the point is used even though it leaves the room.
    std::optional<QPointF> chosen;
    for (const QPointF &offset : offsets) {
        const QRectF box(at + offset, size);
        if (!room.contains(box))
            continue;
        if (clear(box)) {
            chosen = box.topLeft();
            break;
        }
        if (!chosen)
            chosen = box.topLeft(); // nothing clear: at least in its room
    }
    item->setPos(chosen.value_or(at + offsets[0]));
}

QImage ChartControl::image(QSize size) const
{
    // Without a requested size the view's own is used, or 1000 by 600 while the view has none.
    if (size.isEmpty())
        size = m_view->size().isEmpty() ? QSize(1000, 600) : m_view->size();
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole viewport is scaled with its proportions kept, so a target of another shape keeps
    // white margins from the fill.
    m_view->render(&painter, QRectF(QPointF(0, 0), size), m_view->viewport()->rect());
    return picture;
}

// Reports only through m_imageError, as set() returns true for DrawMode 6 either way. Clearing it
// first keeps an earlier failure from outlasting a successful write.
void ChartControl::writeImage()
{
    m_imageError.clear();
    const QString file = get(QStringLiteral("ImageFile")).toString().trimmed();
    if (file.isEmpty()) {
        m_imageError = QStringLiteral("Nenhum arquivo de imagem informado.");
        return;
    }
    if (!image(QSize(1000, 600)).save(file, "PNG"))
        m_imageError =
            QStringLiteral("Não foi possível gravar a imagem do gráfico em %1.").arg(file);
}

} // namespace chart
