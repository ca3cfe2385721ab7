/*
 * Reduces the classified entries to one point for each of A, B and C and passes them to the chart
 * control as named properties. The fixed settings go first, then the data of the points, then the
 * drawing command.
 */
#include "abc/AbcChart.h"

#include "platform/chart/ChartControl.h"

namespace abc {

namespace {

int whole(const rt::Decimal &value)
{
    return int(value.rounded(0).toInt64());
}

} // namespace

std::array<AbcChartPoint, 3> abcChartPoints(const std::vector<AbcEntry> &entries)
{
    std::array<rt::Decimal, 3> shares;
    std::array<qint64, 3> counts{0, 0, 0};
    for (const AbcEntry &e : entries) {
        const int c = e.abcClass == u'A' ? 0 : e.abcClass == u'B' ? 1 : e.abcClass == u'C' ? 2 : -1;
        if (c < 0)
            continue; // an unclassified entry counts nowhere
        shares[size_t(c)] += e.percent;
        ++counts[size_t(c)];
    }
    const qint64 total = counts[0] + counts[1] + counts[2];
    std::array<AbcChartPoint, 3> points;
    for (size_t c = 0; c < 3; ++c) {
        // Each class is rounded by itself, so the three need not add up to 100: one entry in each
        // class gives 33, 33 and 33. With nothing classified the division is skipped and the share
        // is 0.
        const int countShare =
            total == 0 ? 0 : whole(rt::Decimal(counts[c]) * rt::Decimal(100) / rt::Decimal(total));
        // The per cents are summed first and rounded once: 40.30, 30.30 and 9.30 give 79.90 and so
        // 80, where rounding each of them would give 79.
        points[c].value = whole(shares[c]);
        points[c].label =
            QStringLiteral("%1 - %2% da qtde.").arg(QChar(u'A' + int(c))).arg(countShare);
        points[c].dataLabel = QStringLiteral("%1% do valor.").arg(points[c].value);
    }
    return points;
}

void drawAbcChart(chart::ChartControl &chart, const std::array<AbcChartPoint, 3> &points,
                  int graphType)
{
    struct Setting
    {
        const char *name;
        QVariant value;
    };
    // The order counts, because FontUse, FontSize and GraphStyle occur twice: the later entry is
    // sent after the earlier one, so GraphStyle ends as 0 and not as "Default".
    const Setting settings[] = {
        {"GraphTitle", QStringLiteral("Curva ABC")},
        {"FontUse", 4},
        {"FontFamily", 0},
        {"FontSize", 100},
        {"FontStyle", 0},
        {"FontUse", 2},
        {"FontSize", 100},
        {"YAxisStyle", 2},
        {"YAxisTicks", 10},
        {"YAxisMax", 100},
        {"GridLineStyle", 0},
        {"GridStyle", 1},
        {"SmartLabels", 1},
        {"LabelStyle", 0},
        {"CageStyle", 1},
        {"CageWallColor", 15},
        {"Rotation", 10},
        {"GraphStyle", QStringLiteral("Default")},
        {"BottomTitle", QStringLiteral("% quantidade de itens")},
        {"LeftTitle", QStringLiteral("% valor")},
        {"BackGroundSty", 4},
        {"BackGround", 15},
        {"NumSets", 1},
        {"NumPoints", 3},
        {"GraphType", graphType},
        {"GraphStyle", 0},
        {"AutoInc", 0},
        {"DataLabels", 1},
    };
    for (const Setting &s : settings)
        chart.set(QString::fromLatin1(s.name), s.value);
    for (int p = 1; p <= 3; ++p) {
        const AbcChartPoint &point = points[size_t(p - 1)];
        // The properties that follow carry no index of their own, so set and point are sent ahead
        // of them. Points count from 1 here and from 0 in the array.
        chart.set(QStringLiteral("ThisSet"), 1);
        chart.set(QStringLiteral("ThisPoint"), p);
        chart.set(QStringLiteral("GraphData"), point.value);
        chart.set(QStringLiteral("LabelText"), point.label);
        chart.set(QStringLiteral("DataLabelText"), point.dataLabel);
        chart.set(QStringLiteral("LegendText"), QString());
        chart.set(QStringLiteral("ColorData"), p);
    }
    chart.set(QStringLiteral("Palette"), 0);
    chart.set(QStringLiteral("DrawMode"), 2);
}

} // namespace abc
