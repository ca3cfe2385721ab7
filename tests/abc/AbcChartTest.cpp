/*
 * Checks the ABC chart from the computed shares down to the painted pixels. Entries are
 * classified, reduced to three points by abcChartPoints() and handed by drawAbcChart() to a
 * ChartControl, which is then inspected through its properties, its Qt Charts objects or a grabbed
 * image. The layout settles only while events are processed, so the tests that measure positions
 * show the control and poll until the geometry holds before they compare anything.
 */
#include "Patience.h"

#include "abc/AbcChart.h"
#include "platform/chart/ChartControl.h"

#include <QAbstractBarSeries>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

// Costs times averages of stock room 1's products with stock.
std::vector<abc::AbcEntry> stockRoomOne()
{
    // Cost times average gives 80, 10, 6 and 4. They add up to 100, so each value is also its
    // percentage of the total.
    const std::pair<const char *, const char *> prices[] = {
        {"10.00", "8.00"}, {"5.00", "2.00"}, {"3.00", "2.00"}, {"2.00", "2.00"}};
    std::vector<abc::AbcEntry> entries;
    int n = 0;
    for (const auto &[cost, average] : prices) {
        abc::AbcEntry e;
        e.stockRoom = 1;
        // Zero-filled to three digits: 001 to 004.
        e.product = QStringLiteral("%1").arg(++n, 3, 10, QChar(u'0'));
        e.cost = rt::Decimal::parse(QString::fromLatin1(cost)).value();
        e.averageCost = rt::Decimal::parse(QString::fromLatin1(average)).value();
        entries.push_back(e);
    }
    // Works in place: the value and the class that the tests read are filled in here.
    abc::classify(entries);
    return entries;
}

QString pointsText(const std::array<abc::AbcChartPoint, 3> &points)
{
    // One text per point, so a single comparison covers all nine fields and a failure shows them
    // together.
    QStringList parts;
    for (const abc::AbcChartPoint &p : points)
        parts << QStringLiteral("%1|%2|%3").arg(p.value).arg(p.label, p.dataLabel);
    return parts.join(u' ');
}

TEST(AbcChartTest, TheThreePointsCarryTheValueAndItemSharesOfEachClass)
{
    const std::vector<abc::AbcEntry> entries = stockRoomOne();
    QStringList classes;
    for (const abc::AbcEntry &e : entries)
        classes << QString(e.abcClass) + u':' + e.value.toString(2);
    // The running shares are 80, 90, 96 and 100 per cent, which fall into A, B, B and C.
    EXPECT_EQ(classes.join(u' '), u"A:80.00 B:10.00 B:6.00 C:4.00");
    // A has 1 of 4 items and 80 of the value, B has 2 of 4 and 10 + 6 = 16, C has 1 of 4 and 4.
    EXPECT_EQ(pointsText(abc::abcChartPoints(entries)),
              u"80|A - 25% da qtde.|80% do valor. 16|B - 50% da qtde.|16% do valor. "
              u"4|C - 25% da qtde.|4% do valor.");

    // A lone product is worth 3 x 7 = 21, the whole total. It must land in A although its running
    // share is 100, the same figure that puts the last product above in C.
    std::vector<abc::AbcEntry> single(1);
    single[0].cost = 3;
    single[0].averageCost = 7;
    abc::classify(single);
    EXPECT_EQ(pointsText(abc::abcChartPoints(single)),
              u"100|A - 100% da qtde.|100% do valor. 0|B - 0% da qtde.|0% do valor. "
              u"0|C - 0% da qtde.|0% do valor.");
    // Without entries both the total and the item count are zero; the three points must still come
    // out with 0 %, not with the result of a division by zero.
    EXPECT_EQ(pointsText(abc::abcChartPoints({})),
              u"0|A - 0% da qtde.|0% do valor. 0|B - 0% da qtde.|0% do valor. "
              u"0|C - 0% da qtde.|0% do valor.");
    // Thirds: 2 of 3 items is 66.67 %, shown whole.
    std::vector<abc::AbcEntry> thirds(3);
    for (abc::AbcEntry &e : thirds)
        e.cost = 1, e.averageCost = 1;
    abc::classify(thirds);
    // Equal values run to 33.3, 66.7 and 100 per cent, and the first two items are A. 67 rather
    // than 66 shows that the share is rounded, not cut.
    EXPECT_EQ(abc::abcChartPoints(thirds)[0].label, u"A - 67% da qtde.");
}

TEST(ChartControlTest, EachGraphTypeDrawsItsKindOnAnAxisFromZeroToAHundred)
{
    struct KindCase
    {
        int type;
        bool bars, depth;
    };
    // Types 3 and 4 are bars, 6 and 14 are lines; 4 and 14 are the ones with depth.
    const KindCase cases[] = {
        {3, true, false}, {4, true, true}, {6, false, false}, {14, false, true}};
    // One control serves all the types, so the counts below also prove that a new drawing replaces
    // the series of the one before.
    chart::ChartControl control;
    const std::array<abc::AbcChartPoint, 3> points = abc::abcChartPoints(stockRoomOne());
    for (const KindCase &c : cases) {
        abc::drawAbcChart(control, points, c.type);
        EXPECT_EQ(control.graphType(), c.type);
        EXPECT_EQ(control.inDepth(), c.depth) << c.type;
        int bars = 0, lines = 0;
        for (QAbstractSeries *s : control.chart()->series()) {
            bars += qobject_cast<QAbstractBarSeries *>(s) != nullptr;
            lines += s->type() == QAbstractSeries::SeriesTypeLine;
        }
        EXPECT_EQ(bars, c.bars ? 1 : 0) << c.type;
        // A line with depth counts twice, because its shadow is a line series of its own.
        EXPECT_EQ(lines, c.bars ? 0 : (c.depth ? 2 : 1)) << c.type;
        EXPECT_EQ(control.chart()->title(), u"Curva ABC");
        QValueAxis *y = nullptr;
        for (QAbstractAxis *axis : control.chart()->axes(Qt::Vertical))
            y = qobject_cast<QValueAxis *>(axis);
        // Stops the test here if there is no value axis, as the next lines dereference it.
        ASSERT_TRUE(y) << c.type;
        EXPECT_EQ(y->min(), 0);
        EXPECT_EQ(y->max(), 100);
        // Eleven ticks from 0 to 100 put one at every 10.
        EXPECT_EQ(y->tickCount(), 11);
        EXPECT_EQ(y->titleText(), u"% valor");
    }
    // Points count from 1: point 2 is B with 16, label 3 is C's.
    EXPECT_EQ(control.data(1, 2), 16);
    EXPECT_EQ(control.label(3), u"C - 25% da qtde.");
    EXPECT_EQ(control.dataLabel(1, 1), u"80% do valor.");
}

// Where a value of the chart lands in the control's own pixels.
QPoint pixelOf(chart::ChartControl &control, QAbstractSeries *series, QPointF value)
{
    QChart *c = control.chart();
    QGraphicsView *view = c->scene()->views().value(0);
    // The value goes from the series to the chart, the scene, the viewport and at last the
    // control, whose pixels are those of the grabbed image. The scene must have a view, or the
    // pointer above is null.
    const QPointF scene = c->mapToScene(c->mapToPosition(value, series));
    return view->viewport()->mapTo(&control, view->mapFromScene(scene));
}

int distance(QColor a, QColor b)
{
    // Sum of the channel differences, from 0 for equal colours to 765 for black against white;
    // alpha is ignored. The expected colours below lie at least 127 apart, so a limit of 40 allows
    // for smoothing without confusing two of them.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// Each kind paints the three values where the axes put them, inside the plot area: a
// bar of its point's colour from the axis up to the value, or the line through
// markers of the points' colours.
TEST(ChartControlTest, EachKindPaintsItsValuesInsideThePlotArea)
{
    const QColor pointColours[] = {QColor(0, 0, 128), QColor(0, 128, 0), QColor(0, 128, 128)};
    const QColor lineColour(0, 0, 255);
    chart::ChartControl control;
    control.resize(800, 500);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    const std::array<abc::AbcChartPoint, 3> points = abc::abcChartPoints(stockRoomOne());
    for (const int kind : {3, 4, 6, 14}) {
        abc::drawAbcChart(control, points, kind);
        QChart *c = control.chart();
        // The layout settles on the event loop: until the values sit inside the plot.
        QAbstractSeries *bars = nullptr;
        // Filled in the order of the chart's series; the checks below take the first marker as
        // point 1.
        std::vector<QAbstractSeries *> markers;
        QLineSeries *line = nullptr;
        for (QAbstractSeries *s : c->series()) {
            if (qobject_cast<QAbstractBarSeries *>(s))
                bars = s;
            else if (s->type() == QAbstractSeries::SeriesTypeScatter)
                markers.push_back(s);
            else if (auto *l = qobject_cast<QLineSeries *>(s))
                line = l; // the last one: the line over its shadow
        }
        // The series whose axes turn values into positions: the bars if there are any, else the
        // line.
        QAbstractSeries *values = bars ? bars : line;
        ASSERT_TRUE(values) << kind;
        const auto inside = [&] {
            const QRectF plot = c->plotArea();
            for (int p = 1; p <= 3; ++p) {
                // Bars stand at 0, 1 and 2 on the category axis, line points at 0.5, 1.5 and 2.5.
                const double at = bars ? p - 1 : p - 0.5;
                // One pixel of slack on each side, so a value on the border is not lost to
                // rounding.
                if (!plot.adjusted(-1, -1, 1, 1)
                         .contains(c->mapToPosition(QPointF(at, points[p - 1].value), values)))
                    return false;
            }
            // The size is checked too: a small plot from an unfinished layout could already
            // contain its values.
            return plot.width() > 400 && plot.height() > 250;
        };
        ASSERT_TRUE(QTest::qWaitFor(inside, testing_patience::limit))
            << kind << " plot " << c->plotArea().width() << "x" << c->plotArea().height();
        // Taken only after the wait, so the picture and the positions computed from the chart
        // belong to the same layout.
        const QImage shown = control.grab().toImage();
        for (int p = 1; p <= 3; ++p) {
            const double value = points[p - 1].value;
            QPoint where;
            QColor wanted = pointColours[p - 1];
            // Half the value keeps clear of the bar's top edge: C with 4 is sampled at 2.
            if (bars) { // half-way up the bar
                where = pixelOf(control, values, QPointF(p - 1, value / 2));
            } else {
                // Guards the index into markers on the next line.
                ASSERT_EQ(markers.size(), 3u) << kind;
                where = pixelOf(control, markers[size_t(p - 1)], QPointF(p - 0.5, value));
            }
            EXPECT_LT(distance(shown.pixelColor(where), wanted), 40)
                << "kind " << kind << " point " << p << " at " << where.x() << "," << where.y()
                << ": " << qPrintable(shown.pixelColor(where).name());
            if (!bars && p < 3) { // the line between two points
                const double next = points[p].value;
                // Points p and p + 1 stand at p - 0.5 and p + 0.5, so the middle is at p: between
                // 80 and 16 that is 48 at position 1.
                const QPoint middle = pixelOf(control, values, QPointF(p, (value + next) / 2));
                EXPECT_LT(distance(shown.pixelColor(middle), lineColour), 40)
                    << "kind " << kind << " line after point " << p << ": "
                    << qPrintable(shown.pixelColor(middle).name());
            }
        }
    }
}

// The data labels as the clerk reads them, in the chart's own coordinates.
std::vector<QRectF> dataLabelBoxes(QChart *chart)
{
    std::vector<QRectF> boxes;
    // The ending tells data labels from the category labels, which end in "da qtde.". Only direct
    // children of the chart are looked at, so mapping a box to its parent gives chart coordinates.
    for (QGraphicsItem *item : chart->childItems())
        if (auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(item);
            text && text->isVisible() && text->text().endsWith(u"do valor."))
            boxes.push_back(text->mapRectToParent(text->boundingRect()));
    return boxes;
}

// Every data label is whole inside the chart (a line's above the category axis, between
// the plot's sides), over no other label, and, on a line, clear of the line and its shadow: shares
// where the line climbs into a point from the upper left (83 then 16), a point at the top, three
// level points.
TEST(ChartControlTest, EveryDataLabelIsWholeAndClearOfTheLineAndTheOtherLabels)
{
    chart::ChartControl control;
    control.resize(610, 400); // the chart's place in the window at its designed size
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    const std::array<int, 3> shareCases[] = {{83, 16, 2}, {80, 16, 4}, {100, 0, 0}, {34, 33, 33}};
    for (const std::array<int, 3> &shares : shareCases) {
        std::array<abc::AbcChartPoint, 3> points;
        for (size_t p = 0; p < 3; ++p) {
            points[p].value = shares[p];
            points[p].label = QStringLiteral("%1 - 33% da qtde.").arg(QChar(u'A' + int(p)));
            points[p].dataLabel = QStringLiteral("%1% do valor.").arg(shares[p]);
        }
        for (const int kind : {3, 4, 6, 14}) {
            SCOPED_TRACE(QStringLiteral("kind %1, shares %2 %3 %4")
                             .arg(kind)
                             .arg(shares[0])
                             .arg(shares[1])
                             .arg(shares[2])
                             .toStdString());
            abc::drawAbcChart(control, points, kind);
            QChart *c = control.chart();
            const bool line = kind == 6 || kind == 14;
            std::vector<QRectF> boxes;
            // The layout settles on the event loop.
            const auto settled = [&] {
                // Filled anew at each poll; after the wait it holds the boxes of the settled
                // layout, which the checks below use.
                boxes = dataLabelBoxes(c);
                if (boxes.size() != 3 || c->plotArea().width() < 400)
                    return false;
                // A line's labels above the category axis, between the plot's sides.
                const QRectF plot = c->plotArea();
                // For a line the room starts at the chart's top, not the plot's, so the label of a
                // point at 100 may stand above the plot. For bars it is the whole chart.
                const QRectF room = line ? QRectF(plot.left(), 0, plot.width(), plot.bottom())
                                         : QRectF(QPointF(), c->size());
                for (const QRectF &box : boxes)
                    if (!room.contains(box))
                        return false;
                return true;
            };
            ASSERT_TRUE(QTest::qWaitFor(settled, testing_patience::limit))
                << boxes.size() << " labels inside";
            // Starting b after a compares each pair once and never a label with itself.
            for (size_t a = 0; a < boxes.size(); ++a)
                for (size_t b = a + 1; b < boxes.size(); ++b)
                    EXPECT_FALSE(boxes[a].intersects(boxes[b])) << "labels " << a << " " << b;
            if (!line)
                continue;
            // Visits each line series, so the shadow of kind 14 is checked as well as the line
            // itself.
            for (QAbstractSeries *s : c->series()) {
                auto *path = qobject_cast<QLineSeries *>(s);
                if (!path)
                    continue;
                const QList<QPointF> at = path->points();
                // Segment i joins points i - 1 and i, hence the start at 1.
                for (qsizetype i = 1; i < at.size(); ++i) {
                    const QLineF segment(c->mapToPosition(at[i - 1], s),
                                         c->mapToPosition(at[i], s));
                    for (size_t l = 0; l < boxes.size(); ++l) {
                        const QRectF &box = boxes[l];
                        const QLineF edges[] = {{box.topLeft(), box.topRight()},
                                                {box.bottomLeft(), box.bottomRight()},
                                                {box.topLeft(), box.bottomLeft()},
                                                {box.topRight(), box.bottomRight()}};
                        // A segment lying wholly inside a box meets no edge, so its ends are
                        // tested first; the four edges then catch one that passes through.
                        bool crosses = box.contains(segment.p1()) || box.contains(segment.p2());
                        for (const QLineF &edge : edges)
                            crosses = crosses || segment.intersects(edge, nullptr) ==
                                                     QLineF::BoundedIntersection;
                        EXPECT_FALSE(crosses) << "label " << l << " crosses segment " << i;
                    }
                }
            }
        }
    }
}

TEST(ChartControlTest, UnknownNamesAndIndexesOutOfRangeAreRefused)
{
    chart::ChartControl control;
    struct PropertyCase
    {
        const char *name;
        QVariant value;
        bool taken;
    };
    // set() answers whether it took the value. Names match in either case, a point index of 40
    // passes and 41 does not, sets start above 0, and an index or number that is not numeric is
    // refused.
    const PropertyCase cases[] = {
        {"GraphType", 3, true},           {"graphtype", 14, true},    {"GraphType", 5, false},
        {"ThisPoint", 40, true},          {"ThisPoint", 41, false},   {"ThisSet", 0, false},
        {"PrintInfo(11)", 1, true},       {"PrintInfo(x)", 1, false}, {"Transparencia", 1, false},
        {"NumPoints", u"três"_qs, false},
    };
    for (const PropertyCase &c : cases)
        EXPECT_EQ(control.set(QString::fromLatin1(c.name), c.value), c.taken) << c.name;
}

TEST(ChartControlTest, DrawModeSixWritesTheChartAsAPngImage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    chart::ChartControl control;
    control.resize(640, 400);
    abc::drawAbcChart(control, abc::abcChartPoints(stockRoomOne()), 3);
    const QString file = dir.filePath(u"GRAFICO.PNG"_qs);
    // The file name must come first: setting DrawMode to 6 is what writes the image.
    control.set(u"ImageFile"_qs, file);
    control.set(u"DrawMode"_qs, 6);
    EXPECT_TRUE(control.imageError().isEmpty()) << qPrintable(control.imageError());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(8).startsWith("\x89PNG\r\n\x1a\n"));
    // A folder that cannot be written is told, not crashed on.
    control.set(u"ImageFile"_qs, dir.filePath(u"falta/GRAFICO.PNG"_qs));
    // DrawMode is 6 already, so setting the same value must write again and renew imageError().
    control.set(u"DrawMode"_qs, 6);
    EXPECT_FALSE(control.imageError().isEmpty());

    const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    // Pictures are kept only when the variable names a folder; otherwise the test ends with the
    // checks above.
    if (!shots.isEmpty()) {
        control.show();
        EXPECT_TRUE(control.grab().save(QDir(shots).filePath(u"AbcChart.png"_qs)));
        abc::drawAbcChart(control, abc::abcChartPoints(stockRoomOne()), 14);
        EXPECT_TRUE(control.grab().save(QDir(shots).filePath(u"AbcChartLine3D.png"_qs)));
    }
}

} // namespace
