#pragma once

#include "abc/AbcRun.h"
#include "shell/WindowProcedure.h"

#include <QSize>
#include <memory>

class QAction;
class QPrinter;

namespace chart {
class ChartControl;
}

namespace abc {

// The ABC curve of one stock room as a bar or line chart, flat or in depth.
class Graficos : public shell::WindowProcedure
{
public:
    // Rewritten at every print, in the current folder.
    static constexpr const char *imageFile = "GRAFICO.PNG";
    static constexpr QSize imageSize{1000, 600};
    // The window's designed size, in dialog units.
    static constexpr int designedWidth = 433;
    static constexpr int designedHeight = 285;

    Graficos();
    ~Graficos() override;

    chart::ChartControl *chart() const { return m_chart; }
    int chartKind() const { return m_kind; }      // 0 none yet, 1 bars, 2 line
    int dimension() const { return m_dimension; } // 0 not chosen, 2, 3

protected:
    void createControls(shell::ProcedureWindow &window) override;

private:
    QCoro::Task<> newChart(int kind);
    QCoro::Task<> printChart();
    QCoro::Task<> setUpPrinter(QWidget *window);
    void showDimension(int dimension);
    int graphType(int dimension) const;

    chart::ChartControl *m_chart = nullptr;
    AbcResult m_result;
    int m_kind = 0;
    int m_dimension = 0;
    // The printer and paper of the page set-up, made at its first use; the chart print
    // goes there.
    std::unique_ptr<QPrinter> m_printer;
};

QCoro::Task<> runGraficos();

// Makes "Graficos" callable by name (the menu's "&6-Curva ABC").
void registerAbcProcedures();

} // namespace abc
