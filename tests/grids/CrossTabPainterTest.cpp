/*
 * Checks the printing of cross-tab grids, from the text and colour of a single cell up to finished
 * pages and the messages that end a run. The cell tests call `formatGridCell` directly. The page
 * tests load cells and settings into a `CrossTabRun`, call `prepare` to build the pass, and let
 * `runGridPasses` print with the painter. The recorded pages are then read back as texts and
 * boxes. A run gives 0 when it has printed and 1 when a message ended it; tests that expect a
 * message run under `WindowHarness`, which can answer the box.
 */
#include "grids/CrossTabPainter.h"
#include "grids/GridPasses.h"

#include "shell/run/ProcessWindow.h"

#include "platform/win/MessageBox.h"

#include "WindowHarness.h"

#include "platform/gridlib/CrossTab.h"

#include "platform/report/PageExporter.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PdfGenerator.h"
#include "platform/rt/Picture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace grids;

namespace {

// Takes the number as text so that amounts such as 10.20 are exact decimals and never pass through
// a double. The text must be a valid number.
rt::Decimal crossTabNumber(const char *text)
{
    return *rt::Decimal::parse(std::string_view(text));
}

// `cellText` is both the cell's own text and what the control holds before the call; `expected` is
// what the control holds afterwards.
struct HookCase
{
    GridKind kind;
    int cellKind;
    QString cellText, rowTitle, expected;
};

TEST(CrossTabHook, CellTexts)
{
    GridRange range;
    range.corner = QStringLiteral("MANUTENÇÃO");
    const int32_t first = rt::Picture::parse(u"@d06").deformatDate(u"01/01/2023").value();
    const int32_t last = rt::Picture::parse(u"@d06").deformatDate(u"31/12/2024").value();
    // Longer than the 50 characters that a title keeps in front of the period.
    const QString longTitle = QString(60, u'X');
    // A column title of year and month turns into month name and year, so "202412" gives
    // "DEZ/2024"; months 00 and 13 and a bare year stay as they are. Row titles of Departamento
    // and Consumidor end at the first "^", while Produto keeps the whole text. The title line
    // loses its trailing blanks, is cut to 50 characters, and then gets the period. The corner
    // text of the range replaces the title for Departamento but not for Consumidor.
    const std::vector<HookCase> cases = {
        {GridKind::Produto, ColumnTitleCell, "202301", "", "JAN/2023"},
        {GridKind::Produto, ColumnTitleCell, "202412", "", "DEZ/2024"},
        {GridKind::Compras, ColumnTitleCell, "202403", "", "MAR/2024"},
        {GridKind::Produto, ColumnTitleCell, "202413", "", "202413"},
        {GridKind::Produto, ColumnTitleCell, "202400", "", "202400"},
        {GridKind::Produto, ColumnTitleCell, "2024", "", "2024"},
        {GridKind::Departamento, RowTitleCell, "Ana^Manutenção", "Ana^Manutenção", "Ana"},
        {GridKind::Consumidor, RowTitleCell, "Bruno^X^Y", "Bruno^X^Y", "Bruno"},
        {GridKind::Consumidor, RowTitleCell, "Sem separador", "Sem separador", "Sem separador"},
        {GridKind::Produto, RowTitleCell, "P1-Parafuso^x", "P1-Parafuso^x", "P1-Parafuso^x"},
        {GridKind::Produto, TitleLineCell, "Ranking  ", "", "Ranking - DE 01/01/2023 A 31/12/2024"},
        {GridKind::Produto, TitleLineCell, longTitle, "",
         QString(50, u'X') + " - DE 01/01/2023 A 31/12/2024"},
        {GridKind::Departamento, CornerCell, "Departamento", "", "MANUTENÇÃO"},
        {GridKind::Consumidor, CornerCell, "Consumidor", "", "Consumidor"},
    };
    for (const HookCase &c : cases) {
        GridCellInput in;
        in.kind = c.kind;
        in.cellKind = c.cellKind;
        in.cellText = c.cellText;
        in.rowTitle = c.rowTitle;
        in.range = &range;
        in.data1 = first;
        in.data2 = last;
        // Starts with the cell's text, as the control of a cell that needs no change must come
        // back with the same text.
        QString control = c.cellText;
        GridCellMark mark;
        formatGridCell(in, control, mark);
        EXPECT_EQ(control, c.expected) << c.cellText.toStdString();
        EXPECT_FALSE(mark.set);
    }
}

TEST(CrossTabHook, LowestTotalsRedHighestGreen)
{
    GridRange range;
    range.minColumn = crossTabNumber("10.20");
    range.maxColumn = crossTabNumber("25.00");
    const QColor red(0xFF, 0, 0), green(0, 0x80, 0);
    // An invalid colour means that no mark is expected. 10.40 is red although the minimum is
    // 10.20, so a total need not equal the lowest one to be marked. 17.00 is near neither bound
    // and stays plain.
    const std::vector<std::pair<const char *, QColor>> totals = {
        {"10.20", red}, {"10.40", red}, {"25.00", green}, {"17.00", QColor()}};
    for (const auto &[value, colour] : totals) {
        GridCellInput in;
        in.cellKind = ColumnTotalCell;
        in.value = crossTabNumber(value);
        in.range = &range;
        QString control;
        GridCellMark mark;
        formatGridCell(in, control, mark);
        EXPECT_EQ(mark.set, colour.isValid()) << value;
        if (colour.isValid()) {
            EXPECT_EQ(mark.pen, colour) << value;
        }
        // Grand totals, cells and row totals against other bounds stay plain.
        for (int kind : {GrandTotalCell, ValueCell, ColumnTotalBelowMinCell}) {
            // The value and the range stay the same and only the kind of cell changes, so a mark
            // here could come from nothing but the kind.
            in.cellKind = kind;
            GridCellMark other;
            formatGridCell(in, control, other);
            EXPECT_FALSE(other.set);
        }
    }
    // One column: lowest and highest agree, the green mark wins.
    range.minRow = range.maxRow = crossTabNumber("7.00");
    GridCellInput in;
    // A row total is held against `minRow` and `maxRow`; the column bounds set above are still in
    // the range and must not count.
    in.cellKind = RowTotalCell;
    in.value = crossTabNumber("7.00");
    in.range = &range;
    QString control;
    GridCellMark mark;
    formatGridCell(in, control, mark);
    EXPECT_TRUE(mark.set);
    EXPECT_EQ(mark.pen, green);
}

// Runs the event loop until the task is done and returns its result. It suits only runs that end
// by themselves: nobody would press the button of a message box here, so the wait would not end.
template <typename T> T crossTabRun(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// One grid run's data, from the loaded grid to a pass over a page of the given size (the
// page set-up's own size for 0).
struct CrossTabRun
{
    gridlib::CrossTab tab;
    gridlib::GridSettings settings;
    GridRange range;
    shell::SelectionCopy selection;
    report::PageRecorder pages;
    shell::run::ProcessWindow progress{QStringLiteral("Imprimindo"), {}};
    // Declared after the objects it is built from, so it is destroyed before them.
    std::unique_ptr<GridPass> pass;
    CrossTabPainter painter{GridKind::Produto};

    // Call it once all cells are loaded and the settings are filled: the range is worked out here,
    // and cells added later would not be in it. Width and height are taken one by one, so a 0 for
    // either uses that side of the page set-up.
    GridPass &prepare(int width, int height)
    {
        tab.scanCells();
        range = gridRange(tab, false);
        tab.sort();
        pass.reset(
            new GridPass{tab, settings, range, GridKind::Produto, selection, pages, progress, {}});
        // The set-up belongs to the pass, so the sizes can be filled in only after the pass
        // exists.
        const QSizeF size = pass->setup.sizeInUnits();
        pass->pageWidth = width ? width : int(size.width());
        pass->pageHeight = height ? height : int(size.height());
        return *pass;
    }
};

// 200 lines, every fourth 150 high and the others 100, on a page whose grid area is
// 2050 high below a header line of 100: 17 lines a page (1900 with four of 150), the
// break coming after the line that leaves no room for the next.
TEST(CrossTabPainter, PagesBreakAfterTheLineThatLeavesNoRoom)
{
    CrossTabRun run;
    gridlib::CrossTab &tab = run.tab;
    // The numbers are padded to three digits, L001 to L200, so the order of the texts is also the
    // order of the numbers, and the last line of a page can be told in advance.
    for (int n = 1; n <= 200; ++n)
        tab.loadCell(1, 0, QStringLiteral("L%1").arg(n, 3, 10, QChar(u'0')),
                     QStringLiteral("202301"));
    // The lines per page are counted with the heights as measured, so neither direction may be
    // shrunk.
    run.settings.shrinkWidth = run.settings.shrinkHeight = false;
    GridPass &pass = run.prepare(8000, 3000); // header band 700, footer 250: 2050 for the grid
    CrossTabPainter &painter = run.painter;
    report::PageRecorder &pages = run.pages;
    // Fixed sizes replace the font's own, so the page breaks don't depend on the fonts installed.
    // L004 gives 4 and is 150 high, while L005 is 100. A text that starts with L but has no number
    // after it would convert to 0 and count as high too.
    painter.setMeasure([](const QString &text, const report::FontSpec &) {
        const bool tall = text.startsWith(u'L') && text.mid(1).toInt() % 4 == 0;
        return QSize(int(text.size()) * 60, tall ? 150 : 100);
    });
    ASSERT_FALSE(crossTabRun(runGridPasses(pass, painter)));
    // Eleven full pages take 11 x 17 = 187 lines, and the twelfth holds the remaining 13.
    ASSERT_EQ(pages.pageCount(), 12);
    const std::vector<std::pair<int, QString>> lastLines = {
        {0, "L017"}, {1, "L034"}, {5, "L102"}, {10, "L187"}, {11, "L200"}};
    for (const auto &[index, line] : lastLines) {
        const QStringList texts = pages.page(index)->texts();
        // A page also holds titles, values and the page number, so the grid lines are picked out
        // by their pattern.
        QStringList lines = texts.filter(QRegularExpression(QStringLiteral("^L\\d{3}$")));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.last(), line) << index;
        EXPECT_EQ(lines.size(), index == 11 ? 13 : 17) << index;
        // The column titles are repeated on each page checked, not only on the first.
        EXPECT_TRUE(texts.contains(QStringLiteral("JAN/2023"))) << index;
    }
    EXPECT_TRUE(pages.page(0)->texts().contains(QStringLiteral("Página:  1")));
    // 200 cells of 1 add up to 200,00 on the last page.
    EXPECT_TRUE(pages.page(11)->texts().contains(QStringLiteral("200,00")));
}

TEST(CrossTabPainter, PageText)
{
    // The number of the column set is left out only for set 1 with true as the last argument.
    // False brings it back, as in "3-1", and set 2 shows it even with true.
    EXPECT_EQ(CrossTabPainter::pageText(3, 1, true), QStringLiteral("Página:  3"));
    EXPECT_EQ(CrossTabPainter::pageText(3, 1, false), QStringLiteral("Página:  3-1"));
    EXPECT_EQ(CrossTabPainter::pageText(12, 2, true), QStringLiteral("Página:  12-2"));
}

// 30 months on portrait paper: several column sets, each page's text with its set, the
// row totals and the grand total only with the last set; the PDF shows the month titles.
TEST(CrossTabPainter, WideGridPrintsInColumnSets)
{
    CrossTabRun run;
    gridlib::CrossTab &tab = run.tab;
    // Counts the months on from January 2023: m = 12 gives 202401, and the last, m = 29, gives
    // 2025 and 29 % 12 + 1 = 6, so 202506.
    for (int m = 0; m < 30; ++m) {
        const QString key =
            QStringLiteral("%1%2").arg(2023 + m / 12).arg(m % 12 + 1, 2, 10, QChar(u'0'));
        // 30 months of 1.50 make the row total 45,00; the 30 of 2 below make 60,00, and both
        // together 105,00.
        tab.loadCell(crossTabNumber("1.50"), 0, QStringLiteral("PARAFUSO"), key);
        tab.loadCell(2, 0, QStringLiteral("PORCA"), key);
    }
    gridlib::GridSettings &settings = run.settings;
    settings.orientation = 1;
    settings.leftMargin = settings.rightMargin = 250;
    // As the checks below show, format 3 heads the column of row totals, 7 labels the totals line,
    // and 8 is the title above the grid.
    settings.formats[3].caption = QStringLiteral("Total");
    settings.formats[7].caption = QStringLiteral("Totais");
    settings.formats[8].caption = QStringLiteral("Ranking de saídas por produto");
    shell::SelectionCopy &selection = run.selection;
    // These dates are the period that the title line shows after its caption.
    selection.Data1 = rt::Picture::parse(u"@d06").deformatDate(u"01/01/2023").value();
    selection.Data2 = rt::Picture::parse(u"@d06").deformatDate(u"30/06/2025").value();
    report::PageRecorder &pages = run.pages;
    GridPass &pass = run.prepare(0, 0);
    CrossTabPainter &painter = run.painter;
    ASSERT_FALSE(crossTabRun(runGridPasses(pass, painter)));
    // The two rows fit on one page, so each recorded page is one column set and the page count is
    // the number of sets.
    const int sets = pages.pageCount();
    ASSERT_GE(sets, 2);
    for (int i = 0; i < sets; ++i) {
        const QStringList texts = pages.page(i)->texts();
        const bool last = i == sets - 1;
        EXPECT_TRUE(texts.contains(QStringLiteral("Página:  1-%1").arg(i + 1))) << i;
        // `contains` on a string list compares whole entries, so "Totais" on the earlier pages is
        // not taken for "Total".
        EXPECT_EQ(texts.contains(QStringLiteral("Total")), last) << i;
        EXPECT_EQ(texts.contains(QStringLiteral("105,00")), last) << i; // grand total
        EXPECT_EQ(texts.contains(QStringLiteral("45,00")), last) << i;  // a row total
        EXPECT_TRUE(texts.contains(QStringLiteral("Totais"))) << i;
        EXPECT_TRUE(texts.contains(
            QStringLiteral("Ranking de saídas por produto - DE 01/01/2023 A 30/06/2025")))
            << i;
    }
    EXPECT_TRUE(pages.page(0)->texts().contains(QStringLiteral("JAN/2023")));
    EXPECT_TRUE(pages.page(sets - 1)->texts().contains(QStringLiteral("JUN/2025")));

    QTemporaryDir dir;
    report::PdfGenerator pdf;
    pdf.setOutputFile(dir.filePath(QStringLiteral("grade.pdf")));
    ASSERT_TRUE(report::PageExporter::run(pages, {}, pdf));
    // The check needs the `pdftotext` program on the search path; the "-" makes it write the text
    // to its standard output. If it can't be started, the wait below returns false and the test
    // fails.
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), dir.filePath(QStringLiteral("grade.pdf")),
                QStringLiteral("-")});
    ASSERT_TRUE(tool.waitForFinished(testing_patience::limit));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    for (const char *word : {"JAN/2023", "DEZ/2024", "JUN/2025", "105,00", "45,00", "60,00"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word;
    // Saves the first page as an image for looking at, only when GRID_SHOT names a file.
    if (const QByteArray shot = qgetenv("GRID_SHOT"); !shot.isEmpty())
        report::PageRenderer::toImage(*pages.page(0), 100).save(QString::fromLocal8Bit(shot));
}

// The totals line of a one-page grid: each text with the colour of the ring around
// it (invalid when none).
std::vector<std::pair<QString, QColor>> crossTabTotalsLine(CrossTabRun &run)
{
    run.settings.formats[7].caption = QStringLiteral("Totais");
    GridPass &pass = run.prepare(10000, 8000);
    CrossTabPainter &painter = run.painter;
    report::PageRecorder &pages = run.pages;
    EXPECT_FALSE(crossTabRun(runGridPasses(pass, painter)));
    EXPECT_EQ(pages.pageCount(), 1);
    const report::Page page = *pages.page(0);
    // The label "Totais" gives the height of the line, and the second loop collects the other
    // texts with the same top. Without the label this stays -1, no text matches, and the result is
    // empty.
    double totalsY = -1;
    for (const report::PageItem &item : page.items)
        if (const auto *text = std::get_if<report::TextItem>(&item); text && text->text == "Totais")
            totalsY = text->box.top();
    std::vector<std::pair<QString, QColor>> line;
    for (const report::PageItem &item : page.items) {
        const auto *text = std::get_if<report::TextItem>(&item);
        if (!text || text->box.top() != totalsY || text->text == "Totais")
            continue;
        QColor ring;
        // A ring is a box that contains the centre of the text. Where several do, the last one in
        // the page's order counts.
        for (const report::PageItem &other : page.items)
            if (const auto *box = std::get_if<report::BoxItem>(&other);
                box && box->box.contains(text->box.center()))
                ring = box->border;
        line.emplace_back(text->text, ring);
    }
    return line;
}

TEST(CrossTabPainter, LowestAndHighestTotalsCarryTheirRings)
{
    const QColor red(0xFF, 0, 0), green(0, 0x80, 0);
    CrossTabRun run;
    gridlib::CrossTab &tab = run.tab;
    for (const auto &[value, column] :
         {std::pair{"5.10", "202301"}, {"5.20", "202302"}, {"12.50", "202303"}}) {
        // Rows A and B get the same values, so a column total is twice the value: 5.10 gives
        // 10,20, 5.20 gives 10,40, and 12.50 gives 25,00. That also makes two records a column,
        // just enough for the minimum count.
        tab.loadCell(crossTabNumber(value), 0, QStringLiteral("A"), QString::fromLatin1(column));
        tab.loadCell(crossTabNumber(value), 0, QStringLiteral("B"), QString::fromLatin1(column));
    }
    // One record only: below the minimum count, shown as its text and never ringed.
    tab.loadCell(crossTabNumber("10.20"), 0, QStringLiteral("A"), QStringLiteral("202304"));
    gridlib::GridSettings &settings = run.settings;
    settings.minCount = 2;
    settings.belowMinText = QStringLiteral("*");
    // The last entry is the grand total: 10.20 + 10.40 + 25.00 + 10.20 = 55,80. It includes the
    // single record, although its column shows only "*". That column's sum equals the lowest
    // total, so a ring there would mean the count was ignored.
    const std::vector<std::pair<QString, QColor>> expected = {
        {"10,20", red}, {"10,40", red}, {"25,00", green}, {"*", QColor()}, {"55,80", QColor()}};
    EXPECT_EQ(crossTabTotalsLine(run), expected);
}

TEST(CrossTabPainter, ASingleColumnTotalIsGreenOnly)
{
    CrossTabRun run;
    run.tab.loadCell(crossTabNumber("3.00"), 0, QStringLiteral("A"), QStringLiteral("202301"));
    // The first entry is the column total, lowest and highest at once. The second is the grand
    // total, which has the same value but no ring.
    const std::vector<std::pair<QString, QColor>> expected = {{"3,00", QColor(0, 0x80, 0)},
                                                              {"3,00", QColor()}};
    EXPECT_EQ(crossTabTotalsLine(run), expected);
}

// A row title that leaves no room for one month: the message, and nothing printed.
TEST(CrossTabPainter, TooWideForOneColumnSaysSo)
{
    CrossTabRun run;
    run.tab.loadCell(1, 0, QString(50, u'W'), QStringLiteral("202301"));
    GridPass &pass = run.prepare(3000, 8000);
    CrossTabPainter &painter = run.painter;
    report::PageRecorder &pages = run.pages;
    // The run stops at a message box, so it goes through the harness, which can press the button,
    // and not through `crossTabRun`.
    WindowHarness h;
    // -1 means the run has not ended yet, as its own results are 0 and 1.
    int ended = -1;
    h.start([&]() -> QCoro::Task<> { ended = co_await runGridPasses(pass, painter); });
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().caption, QStringLiteral("*ReportDAT! Express Error*"));
    EXPECT_EQ(box->message().text,
              QStringLiteral("The report is too wide. Not even 1 column will fit across!||Try "
                             "using one of: Landscape, Shrink to Page, larger Paper Size, use "
                             "smaller Picture like @S10 to reduce the row title width."));
    ASSERT_TRUE(h.press(box, box->message().defaultAnswer()));
    ASSERT_TRUE(h.waitFor([&] { return ended != -1; }));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(pages.pageCount(), 0);
}

} // namespace

namespace {

// A page's texts line by line (by their top), left to right.
QStringList crossTabLines(const report::Page &page)
{
    // Both maps sort by position, the outer one by top and the inner one by left, so walking
    // through them gives reading order whatever the order of the items. Texts share a line only
    // when their tops are exactly equal, and blank ones are skipped.
    std::map<double, std::map<double, QString>> texts;
    for (const report::PageItem &item : page.items)
        if (const auto *text = std::get_if<report::TextItem>(&item);
            text && !text->text.trimmed().isEmpty())
            texts[text->box.top()][text->box.left()] = text->text.trimmed();
    QStringList lines;
    for (const auto &[y, line] : texts) {
        QStringList words;
        for (const auto &[x, text] : line)
            words << text;
        lines << words.join(u' ');
    }
    return lines;
}

// One failure to bring about: which access to which record fails, in which run and with what code,
// and the message that has to come of it.
struct QueueFaultCase
{
    gridlib::CrossTab::Queue queue;
    gridlib::CrossTab::Access access;
    int index;
    bool sizing; // in the measuring run, else the printing run
    int skip;    // accesses of that record let through before the failing one
    int code;
    QString message;
};

// A queue that fails a read or a write back: the check's message, and the run ends
// with nothing printed.
TEST(CrossTabPainter, QueueFailuresEndTheRunWithTheirMessage)
{
    using Queue = gridlib::CrossTab::Queue;
    using Access = gridlib::CrossTab::Access;
    // The same access can fail in different routines, and `sizing` and `skip` choose between them.
    // For column 1 in the printing run, skip 0 hits the choice of the page's columns. Skip 5 lets
    // through that one, the titles and the three grid lines, 1 + 1 + 3, so the sixth read, for the
    // totals line, fails.
    const std::vector<QueueFaultCase> cases = {
        {Queue::Rows, Access::Get, 2, true, 0, 30,
         "*ReportDAT! Express ERROR* [SizeCells]. \"Get(Q_CTRows, 2)\" Entry Not Found Error "
         "No:30"},
        {Queue::Rows, Access::Get, 2, false, 0, 30,
         "*ReportDAT! Express ERROR* [Prt_CTRows]. \"Get(Q_CTRows, 2)\" Entry Not Found Error "
         "No:30"},
        // The header reads the column first, then the first grid line.
        {Queue::Columns, Access::Get, 2, true, 1, 30,
         "*ReportDAT! Express ERROR* [SizeCells]. \"Get(Q_CTCols, 2)\" Entry Not Found Error "
         "No:30"},
        {Queue::Columns, Access::Put, 1, true, 0, 8,
         "ReportDAT! Express Error in [SizeCells], Put(Q_CTCols). Error:8 Insufficient Memory"},
        {Queue::Rows, Access::Put, 1, true, 0, 8,
         "ReportDAT! Express Error in [SizeCells], Put(Q_CTRows). Error:8 Insufficient Memory"},
        // Choosing the page's columns, then their titles, then the totals line after the
        // three grid lines.
        {Queue::Columns, Access::Get, 1, false, 0, 30,
         "*ReportDAT! Express ERROR* [Prt_CTHdr]. \"Get(Q_CTCols,1)\"  Error:30 Entry Not Found"},
        {Queue::Columns, Access::Get, 2, true, 0, 30,
         "*ReportDAT! Express ERROR* [Prt_CTHdr]. \"Get(Q_CTCols, CTIdx)\" Entry Not Found30"},
        {Queue::Columns, Access::Get, 1, false, 5, 30,
         "*ReportDAT! Express ERROR* [Prt_ColTotals]. \"Get(Q_CTCols, CTIdx)\" Entry Not "
         "Found30"},
    };
    for (const QueueFaultCase &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        CrossTabRun run;
        for (const char *row : {"A", "B", "C"})
            for (const char *column : {"202301", "202302"})
                run.tab.loadCell(1, 0, QString::fromLatin1(row), QString::fromLatin1(column));
        GridPass &pass = run.prepare(10000, 8000);
        int seen = 0;
        // Set after `prepare`, so the accesses made while scanning and sorting neither fail nor
        // count. The hook also needs the pass, to tell the measuring run from the printing run.
        run.tab.setQueueFault([&pass, &c, &seen](gridlib::CrossTab::Queue queue,
                                                 gridlib::CrossTab::Access access, int index) {
            const bool hit = queue == c.queue && access == c.access && index == c.index &&
                             pass.sizing == c.sizing;
            // `seen` goes up only on a matching access, because && stops at the first false. With
            // skip 1, the first match returns 0, the second returns the code, and later ones
            // return 0 again.
            return hit && seen++ == c.skip ? c.code : 0;
        });
        WindowHarness h;
        int ended = -1;
        CrossTabPainter &painter = run.painter;
        h.start([&]() -> QCoro::Task<> { ended = co_await runGridPasses(pass, painter); });
        win::MessageBox *box = h.messageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->message().text.toStdString(), c.message.toStdString());
        ASSERT_TRUE(h.press(box, box->message().defaultAnswer()));
        ASSERT_TRUE(h.waitFor([&] { return ended != -1; }));
        EXPECT_EQ(ended, 1);
        // No page is left even when the failure comes in the printing run, after the measuring has
        // gone through.
        EXPECT_EQ(run.pages.pageCount(), 0);
    }
}

// Sort mode "M": the same row text with another second value is another line, and
// cells show their second value (the value too when the settings ask for it). Grids
// whose second values are all 0 show their values.
TEST(CrossTabPainter, SecondValuesInSortModeM)
{
    struct SecondValueCase
    {
        QChar sortMode;
        bool showFirstValue, secondValues;
        QStringList lines; // below the header line
    };
    // The totals add up the first values in all four cases: 5 + 4 + 2 = 11 for January, 6 for
    // February, and 17 together.
    const QString totals = QStringLiteral("Totais 11,00 6,00 17,00");
    // Without M, both January cells of A fall into one line, 5 + 4 = 9, with 6 for February and 15
    // in all. With M, A splits by second value: 7 has 5 and 6, total 11, and 9 has only the 4. The
    // cells then show 7 or 9, followed by the first value if asked for, while the row total still
    // adds first values. A month without a cell leaves no text, so B has one cell and its total.
    const std::vector<SecondValueCase> cases = {
        {u'N', false, true, {"A 9,00 6,00 15,00", "B 2,00 2,00", totals}},
        {u'M', false, true, {"A 7,00 7,00 11,00", "A 9,00 4,00", "B 3,00 2,00", totals}},
        {u'M',
         true,
         true,
         {"A 7,00 5,00 7,00 6,00 11,00", "A 9,00 4,00 4,00", "B 3,00 2,00 2,00", totals}},
        {u'M', false, false, {"A 9,00 6,00 15,00", "B 2,00 2,00", totals}},
    };
    for (const SecondValueCase &c : cases) {
        SCOPED_TRACE(QString(c.sortMode).toStdString());
        CrossTabRun run;
        // The mode under test is the fifth character, the one `sortMode5` reads below, so four
        // others go in front of it.
        run.settings.sortModes = QStringLiteral("AAAA") + c.sortMode;
        run.settings.showFirstValue = c.showFirstValue;
        run.settings.formats[7].caption = QStringLiteral("Totais");
        // Comes after the sort modes are set, as it reads them, and before the cells are loaded,
        // as it decides whether rows with the same text stay apart.
        run.tab.setSecondValueRows(run.settings.sortMode5() == u'M');
        // Gives 0 for all cells in the last case. Both lines of A then have the same second value
        // and become one line again, even in mode M.
        const auto second = [&c](int value) { return rt::Decimal(c.secondValues ? value : 0); };
        run.tab.loadCell(5, second(7), QStringLiteral("A"), QStringLiteral("202301"));
        run.tab.loadCell(6, second(7), QStringLiteral("A"), QStringLiteral("202302"));
        run.tab.loadCell(4, second(9), QStringLiteral("A"), QStringLiteral("202301"));
        run.tab.loadCell(2, second(3), QStringLiteral("B"), QStringLiteral("202301"));
        GridPass &pass = run.prepare(10000, 8000);
        ASSERT_FALSE(crossTabRun(runGridPasses(pass, run.painter)));
        ASSERT_EQ(run.pages.pageCount(), 1);
        QStringList lines = crossTabLines(*run.pages.page(0));
        // The title and whatever else stands above the column titles is left out of the
        // comparison. If the header line is missing, the index is -1, and the check below prints
        // the lines that were found.
        const qsizetype header = lines.indexOf(QStringLiteral("JAN/2023 FEV/2023 Total"));
        ASSERT_GE(header, 0) << lines.join(u'|').toStdString();
        // Everything below the header is compared, so an extra line after the totals would fail as
        // well.
        EXPECT_EQ(lines.mid(header + 1).join(u'|').toStdString(), c.lines.join(u'|').toStdString());
    }
}

} // namespace
