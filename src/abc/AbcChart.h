#pragma once

#include "abc/AbcClassifier.h"

#include <array>

namespace chart {
class ChartControl;
}

namespace abc {

// One point of the ABC curve: a class's share of the value (its per cents summed and
// rounded to whole) and its share of the items in the labels.
struct AbcChartPoint
{
    int value = 0;
    QString label;     // "A - 25% da qtde."
    QString dataLabel; // "80% do valor."
};

std::array<AbcChartPoint, 3> abcChartPoints(const std::vector<AbcEntry> &entries);

// The chart of the three points: "Curva ABC", axis from 0 to 100 in tens; graph type
// 3 bars, 4 bars in depth, 6 line, 14 line in depth.
void drawAbcChart(chart::ChartControl &chart, const std::array<AbcChartPoint, 3> &points,
                  int graphType);

} // namespace abc
