/*
 * Runs the chart window: its menu starts a selection and draws the classification, switches
 * between flat and depth, sets up the paper and prints. The window keeps its last result, chart
 * kind and page set-up between these actions, so changing the dimension or printing does not read
 * the products again. A new chart passes through Grafico_ABC and GeraCurvaABC, which fill the
 * window's result by way of the context, and then through abcChartPoints and drawAbcChart.
 */
#include "abc/Graficos.h"

#include "abc/AbcChart.h"
#include "abc/GraficosImprime1.h"
#include "shell/ProcedureWindow.h"

#include "platform/chart/ChartControl.h"
#include "platform/rt/Context.h"
#include "platform/win/DialogUnits.h"
#include "platform/win/DialogWait.h"
#include "platform/win/Message.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/Procedure.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace abc {

namespace {

// Qt's page set-up writes its choice into the printer only when run by exec(); awaited,
// the choice is read from its own paper and orientation controls.
void applyPageSetup(const QPageSetupDialog &dialog, QPrinter &printer)
{
    // Starts from the printer's present layout, so whatever the dialog's controls don't yield
    // stays as it was.
    QPageLayout layout = printer.pageLayout();
    if (auto *paper = dialog.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))) {
        const auto size = paper->currentData().value<QPageSize>();
        if (size.isValid())
            layout.setPageSize(size);
    }
    for (const char *name : {"landscape", "reverseLandscape", "portrait", "reversePortrait"}) {
        auto *choice = dialog.findChild<QRadioButton *>(QString::fromLatin1(name));
        if (choice && choice->isChecked()) {
            // The test leaves out the first letter because it is small in "landscape" and capital
            // in "reverseLandscape". The reversed choices become plain ones, as QPageLayout knows
            // just the two orientations.
            layout.setOrientation(QByteArray(name).contains("andscape") ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
            break;
        }
    }
    printer.setPageLayout(layout);
}

} // namespace

Graficos::Graficos() : WindowProcedure(QStringLiteral("Graficos")) {}

Graficos::~Graficos() = default;

void Graficos::createControls(shell::ProcedureWindow &window)
{
    window.setWindowTitle(
        QStringLiteral("Use a opção Visão e Impressão para Imprimir este Gráfico"));
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new QMenuBar(&window);
    bar->setObjectName(QStringLiteral("?MENUBAR1"));
    layout->setMenuBar(bar);
    QMenu *menu = bar->addMenu(QStringLiteral("&A-Curva ABC"));
    menu->setObjectName(QStringLiteral("?AGRAFICOS"));
    const auto add = [&](const char *name, const char *text, const char *status) {
        QAction *action = menu->addAction(QString::fromUtf8(text));
        action->setObjectName(QString::fromLatin1(name));
        action->setStatusTip(QString::fromUtf8(status));
        return action;
    };
    QAction *bars = add("?ABC_BARRAS", "&1-Gráfico de Barras", "");
    QAction *line = add("?ABC_LINHA", "&2-Gráfico de Linha", "");
    menu->addSeparator();
    QAction *flat = add("?MOSTRAEM2D", "Mostra em &2D", "Apresenta o gráfico em duas dimensões");
    QAction *depth = add("?MOSTRAEM3D", "Mostra em &3D", "Apresenta o gráfico em três dimensões");
    menu->addSeparator();
    QAction *printer = add("?CONFIGURAAIMPRESSORA", "&Configura a Impressora",
                           "Impressora, tamanho do papel etc.");
    QAction *print = add("?IMPRIMIR", "Im&primir", "Faz a impressão do gráfico da tela");

    auto *top = new QHBoxLayout;
    top->addStretch(1);
    auto *exit = new QPushButton(QStringLiteral("Saída"), &window);
    exit->setObjectName(QStringLiteral("?Saida"));
    QFont bold = exit->font();
    bold.setBold(true);
    exit->setFont(bold);
    top->addWidget(exit);
    layout->addLayout(top);
    // The chart's place is kept while it shows nothing (until the first chart), so that
    // "Saída" stays at the top.
    auto *area = new QWidget(&window);
    auto *areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_chart = new chart::ChartControl(area);
    m_chart->setObjectName(QStringLiteral("?Graph"));
    m_chart->setMinimumSize(200, 120); // the window keeps its designed size
    m_chart->setVisible(false);
    areaLayout->addWidget(m_chart);
    layout->addWidget(area, 1);
    exit->setFocus();

    window.resize(win::dialogUnits(window.fontMetrics(), designedWidth, designedHeight));

    window.on(bars, &QAction::triggered, [this]() { return newChart(1); });
    window.on(line, &QAction::triggered, [this]() { return newChart(2); });
    window.on(flat, &QAction::triggered, [this]() { showDimension(2); });
    window.on(depth, &QAction::triggered, [this]() { showDimension(3); });
    window.on(printer, &QAction::triggered, [this, &window]() { return setUpPrinter(&window); });
    window.on(print, &QAction::triggered, [this]() { return printChart(); });
    window.on(exit, &QPushButton::clicked, [this]() { close(); });
}

QCoro::Task<> Graficos::setUpPrinter(QWidget *window)
{
    // Made once and then kept, so the dialog opens again with the last accepted choice. The first
    // time it starts from the page that printChart uses when no set-up has been made.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageLayout(ChartPrinter().page.pageLayout());
    }
    // The dialog is a child of the window and can be destroyed with it during the wait. The
    // QPointer then turns null, which the test below checks, and deleting a null pointer does
    // nothing.
    QPointer<QPageSetupDialog> dialog = new QPageSetupDialog(m_printer.get(), window);
    dialog->setObjectName(QStringLiteral("PageSetupDialog"));
    const int answer = co_await win::awaitDialog(dialog, window);
    if (dialog && answer == QDialog::Accepted)
        applyPageSetup(*dialog, *m_printer);
    delete dialog;
}

QCoro::Task<> Graficos::printChart()
{
    m_chart->set(QStringLiteral("PrintStyle"), 3);
    m_chart->set(QStringLiteral("PrintInfo(1)"), QString());
    m_chart->set(QStringLiteral("PrintInfo(11)"), 1);
    m_chart->set(QStringLiteral("PrintInfo(12)"), 1);
    m_chart->set(QStringLiteral("ImageFile"), QString::fromLatin1(imageFile));
    // Sent after the file name and the print settings, and before imageError is asked.
    m_chart->set(QStringLiteral("DrawMode"), 6);
    if (!m_chart->imageError().isEmpty()) {
        // The page prints all the same: the report takes the chart from memory.
        const QString error = m_chart->imageError();
        const QString caption = QStringLiteral("Gráfico");
        co_await win::message(error, caption, win::Icon::Warning);
    }
    // Drawn from the control and not read back from the file. 1000 by 600 has the same 5 to 3
    // shape as the 250 by 150 mm that GraficosImprime1 gives the picture, so it is not distorted.
    const QImage chart = m_chart->image(imageSize);
    // The page set-up gives the paper; the printer (or a file) is the session's.
    ChartPrinter printer;
    // Without a page set-up the default of ChartPrinter stands, which is landscape A4.
    if (m_printer)
        printer.page =
            report::PageSetup::fromPageLayout(m_printer->pageLayout(), report::Unit::Millimetres);
    co_await GraficosImprime1(chart, printer);
}

// Kind 2 picks the line types and any other kind the bars; dimension 3 picks depth and any other
// value flat. Kind 2 with dimension 3 thus gives Line3D. The dimension is a parameter so that
// newChart can ask for a flat chart whatever m_dimension holds.
int Graficos::graphType(int dimension) const
{
    if (m_kind == 2)
        return dimension == 3 ? chart::ChartControl::Line3D : chart::ChartControl::Line;
    return dimension == 3 ? chart::ChartControl::Bars3D : chart::ChartControl::Bars;
}

QCoro::Task<> Graficos::newChart(int kind)
{
    // Set before the drawing below, where graphType reads it; it keeps the new value even when the
    // selection is cancelled.
    m_kind = kind;
    rt::Context &context = rt::Context::current();
    // The binding has to span the whole call, since GeraCurvaABC looks the result up after its
    // reading ends. If it never gets that far, m_result keeps the earlier entries.
    AbcResults::bind(context, &m_result);
    co_await win::call(0, Grafico_ABC);
    // The map would otherwise go on pointing at a member of this window after the window is gone.
    AbcResults::unbind(context);
    // Whatever the selection did, the chart shows the window's last classification,
    // flat.
    drawAbcChart(*m_chart, abcChartPoints(m_result.entries), graphType(2));
}

void Graficos::showDimension(int dimension)
{
    m_dimension = dimension;
    if (m_kind == 0)
        return; // before the first chart only the choice is kept
    // Changes the type alone; the points sent by drawAbcChart stay in the control, so no new
    // classification is needed. Drawing is asked for when the control reports at least one point.
    m_chart->set(QStringLiteral("GraphType"), graphType(dimension));
    if (m_chart->get(QStringLiteral("NumPoints")).toInt() > 0)
        m_chart->set(QStringLiteral("DrawMode"), 2);
}

QCoro::Task<> runGraficos()
{
    // The procedure lives in this coroutine's frame, so the window's state lasts until run() has
    // finished.
    Graficos procedure;
    co_await procedure.run();
}

void registerAbcProcedures()
{
    win::NamedProcedures::add(QStringLiteral("Graficos"), runGraficos);
}

} // namespace abc
