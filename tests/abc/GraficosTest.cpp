/*
 * Drives the ABC chart window as a clerk would, choosing menu items, answering the stock room
 * selection and reading back the chart, the recorded print jobs and the written PDFs. The base
 * fixture fills the data files and starts windows; the print fixture adds a company record, a logo
 * and a report printer that keeps the first page of each job before writing it to a numbered PDF.
 * Most tests go through open(), choose() and select() in that order and then wait, because
 * windows, selections and reports finish asynchronously. The selected stock room, the report
 * printer and the tick interval are global, so the fixtures set and reset them.
 */
#include "PageLayoutCheck.h"
#include "Patience.h"
#include "PdfPages.h"
#include "SaveDialogAnswer.h"
#include "ShellFixture.h"
#include "StationPrinters.h"

#include "abc/AbcRun.h"
#include "abc/Graficos.h"
#include "platform/chart/ChartControl.h"
#include "shell/ProcedureWindow.h"

#include "data/files/CLIENTES.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "data/files/USUARIO.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PrintOptions.h"
#include "platform/report/PrinterOutput.h"
#include "platform/report/TextPage.h"
#include "platform/rt/Context.h"
#include "platform/win/Frame.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/ReportDeclaration.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace data;

namespace {

// Stock rooms 1 and 2 with products; room 1's priced ones give A {80}, B {10, 6}, C {4}.
class GraficosTest : public ShellFixture
{
protected:
    // Closes each data file again once it is filled, so the window under test starts from records
    // on disk. A failed ASSERT here ends the set-up at once.
    void SetUp() override
    {
        ShellFixture::SetUp();
        shell::bindProgramGlobals();
        for (files::DataFile *f :
             std::initializer_list<files::DataFile *>{&PRODUTO, &FILIAIS, &CLIENTES, &FORNECE}) {
            f->setName(pathOf(f->label()));
            f->createIfMissing();
        }
        rt::Context context;
        rt::ContextScope scope(context);
        ASSERT_TRUE(FILIAIS.open());
        for (int room : {1, 2}) {
            FILIAIS.rec().clear();
            FILIAIS.rec().CODIGOFILIAL = room;
            FILIAIS.rec().NOMEFILIAL = QStringLiteral("ALMOXARIFADO %1").arg(room);
            ASSERT_TRUE(FILIAIS.add());
        }
        FILIAIS.close();
        ASSERT_TRUE(PRODUTO.open());
        struct Product
        {
            int room;
            const char *code, *cost, *average, *stock, *status;
        };
        // Cost times average cost gives 4, 80, 6 and 10 for the first four rows, a total of 100,
        // so each value is also its percentage. They are out of order, so the classes cannot come
        // from the order of entry. Products 005 and 006 would each add 450 and stock room 2 would
        // add 810, so counting any of them by mistake moves the share of A away from 80.
        const Product products[] = {
            {1, "004", "2.00", "2.00", "3", "ATIVO"},
            {1, "001", "10.00", "8.00", "5", "ATIVO"},
            {1, "003", "3.00", "2.00", "1", "ATIVO"},
            {1, "002", "5.00", "2.00", "2", "ATIVO"},
            {1, "005", "50.00", "9.00", "0", "ATIVO"}, // no stock
            {1, "006", "50.00", "9.00", "4", "DESATIVO"},
            {2, "001", "90.00", "9.00", "4", "ATIVO"}, // another stock room
        };
        for (const Product &p : products) {
            auto &r = PRODUTO.rec();
            r.clear();
            r.CODIGOFILIAL = p.room;
            r.CODIGOPRODUTO = QString::fromLatin1(p.code);
            r.PRECOCUSTO = rt::Decimal::parse(QString::fromLatin1(p.cost)).value();
            r.PRECOCUSTOMEDIO = rt::Decimal::parse(QString::fromLatin1(p.average)).value();
            r.ESTOQUEATUAL = rt::Decimal::parse(QString::fromLatin1(p.stock)).value();
            r.SITUACAO = QString::fromLatin1(p.status);
            ASSERT_TRUE(PRODUTO.add());
        }
        PRODUTO.close();
        // Tests that call select(nullptr) type no room and rely on this global to give stock room
        // 1.
        shell::SelectionRanges::Numero1 = 1;
    }
    // Closes the windows first, because their coroutines still use the fixture and the files the
    // base class takes down. EXPECT rather than ASSERT lets the rest of the clean-up run when a
    // window refuses to close.
    void TearDown() override
    {
        EXPECT_TRUE(h.closeAll());
        shell::SelectionRanges::Numero1 = 0;
        ShellFixture::TearDown();
    }

    // Starts a window in its own coroutine and returns once its widget exists. The window object
    // is local to that coroutine, so the pointer is good only until run() returns. Comparing with
    // the earlier pointer makes a second call wait for the new window instead of accepting the one
    // already open; on the first call the same comparison keeps a null pointer from being
    // followed. The result is returned so that the test can assert on it, as ASSERT cannot be used
    // in a function that returns a value.
    abc::Graficos *open()
    {
        abc::Graficos *before = graficos;
        h.start([this]() -> QCoro::Task<> {
            abc::Graficos window;
            graficos = &window;
            co_await window.run();
        });
        h.waitFor([&] { return graficos != before && graficos->window(); });
        h.find(QStringLiteral("?Saida"));
        return graficos;
    }
    // Goes to the window opened last; a test with two windows passes the one it means.
    void choose(const char *item) { choose(graficos, item); }
    // Finds the menu action by its object name among the window's children. A disabled action
    // ignores trigger(), so a choice made while the window is blocked shows up as a later wait
    // that fails.
    void choose(abc::Graficos *window, const char *item)
    {
        auto *action = window->window()->findChild<QAction *>(QString::fromLatin1(item));
        ASSERT_TRUE(action) << item;
        action->trigger();
    }
    // The selection: OK (after typing a stock room) or Cancel.
    void select(const char *room, bool ok = true)
    {
        // A null room leaves the entry as it stands. The final wait returns only when the entry is
        // gone, so the next step cannot act on a selection that is still closing.
        auto *entry = h.find<QLineEdit>(QStringLiteral("?Numero1"));
        ASSERT_TRUE(entry);
        if (room) {
            ASSERT_TRUE(h.type(entry, QString::fromLatin1(room)));
        }
        ASSERT_TRUE(h.click(ok ? QStringLiteral("?OkButton") : QStringLiteral("?CancelButton")));
        ASSERT_TRUE(h.waitFor([&] { return !h.find(QStringLiteral("?Numero1"), 0); }));
    }
    // Writes the three points of series 1 as "value|label|data label", for example "80|A - 25% da
    // qtde.|80% do valor.". The first arg() fills %1 alone; the two texts then go in together, so
    // a percent sign in the label cannot be taken for a place marker.
    QString points() const
    {
        QStringList parts;
        for (int p = 1; p <= 3; ++p)
            parts << QStringLiteral("%1|%2|%3")
                         .arg(graficos->chart()->data(1, p))
                         .arg(graficos->chart()->label(p), graficos->chart()->dataLabel(1, p));
        return parts.join(u' ');
    }

    abc::Graficos *graficos = nullptr;
};

// Printing: the company's record, the logo in the program's folder, and a printer that
// keeps what each print job was given.
class GraficosPrintTest : public GraficosTest
{
protected:
    void SetUp() override
    {
        GraficosTest::SetUp();
        enterFolder(folder());
        USUARIO.setName(pathOf(u"USUARIO"_qs));
        USUARIO.createIfMissing();
        {
            rt::Context context;
            rt::ContextScope scope(context);
            ASSERT_TRUE(USUARIO.open());
            USUARIO.rec().clear();
            USUARIO.rec().USUARIOEMPRESA = u"EMPRESA DE TESTE"_qs;
            ASSERT_TRUE(USUARIO.add());
            USUARIO.close();
        }
        QImage logo(172, 100, QImage::Format_RGB32);
        logo.fill(QColor(0, 90, 160));
        ASSERT_TRUE(logo.save(pathOf(u"LOGO.BMP"_qs), "BMP"));
        // Stands in for the printer while still producing real output: the job is noted, then
        // printed to job1.pdf, job2.pdf and so on in the test folder. The number is taken before
        // push_back, hence the + 1. The function captures this fixture, so TearDown must remove
        // it.
        shell::run::setReportPrinter(
            [this](const report::PageRecorder &pages, const report::PrintOptions &options) {
                PrintJob job;
                job.pages = pages.pageCount();
                if (auto page = pages.page(0)) {
                    job.page = *page;
                    job.landscape = page->setup.landscape;
                    for (const report::PageItem &item : page->items)
                        if (auto *image = std::get_if<report::ImageItem>(&item))
                            job.images << image->fileName + u' ' + QString::number(image->box.x()) +
                                              u',' + QString::number(image->box.y());
                    // Only an item that carries pixels counts as the chart, and the last such item
                    // on the page wins.
                    for (const report::PageItem &item : page->items)
                        if (auto *image = std::get_if<report::ImageItem>(&item);
                            image && !image->image.isNull())
                            job.chart = image->image;
                }
                report::PrintOptions toFile = options;
                toFile.outputFile = pathOf(QStringLiteral("job%1.pdf").arg(jobs.size() + 1));
                jobs.push_back(job);
                return report::PrinterOutput::print(pages, toFile);
            });
    }
    // Removes the printer before the base class closes the windows, and puts back the tick
    // interval that the test with two windows raises.
    void TearDown() override
    {
        shell::run::setReportPrinter({});
        shell::run::reportTickInterval = 50;
        GraficosTest::TearDown();
    }

    // What one print job was given. Everything but the page count comes from the first page, so a
    // job with no pages keeps the defaults and an empty page.
    struct PrintJob
    {
        int pages = 0;
        bool landscape = false;
        QStringList images; // file and place of each image item
        QImage chart;
        std::optional<report::Page> page;
    };
    std::vector<PrintJob> jobs;
};

TEST_F(GraficosPrintTest, PrintGoesStraightToThePrinterWithTheLogoAndTheChart)
{
    ASSERT_TRUE(open());
    choose("?ABC_BARRAS");
    select(nullptr);
    ASSERT_TRUE(h.waitFor([&] { return graficos->chart()->isVisible(); }));
    choose("?IMPRIMIR");
    ASSERT_TRUE(h.waitFor([&] { return jobs.size() == 1; }));
    EXPECT_FALSE(h.messageBox(300)); // no question, no note
    const PrintJob &job = jobs.front();
    EXPECT_EQ(job.pages, 1);
    EXPECT_TRUE(job.landscape);
    // Millimetres: the header at 11, 1 and the body at 11, 17.
    EXPECT_EQ(job.images, (QStringList{u"LOGO.BMP 16,4"_qs, u"GRAFICO.PNG 16,21"_qs}));
    EXPECT_EQ(job.chart.size(), abc::Graficos::imageSize);
    // Its heading as the text output writes it: every text at its column on paper.
    ASSERT_TRUE(job.page);
    EXPECT_EQ(PageLayoutCheck().faults(*job.page).join(u'\n').toStdString(), "")
        << report::TextPage::lines(*job.page).join(u'\n').toStdString();

    // A PNG file begins with the byte 0x89 followed by the letters PNG. The hex escape stops
    // before the P because P is not a hex digit.
    QFile written(pathOf(u"GRAFICO.PNG"_qs));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(8).startsWith("\x89PNG"));
    if (const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !shots.isEmpty())
        QFile::copy(pathOf(u"job1.pdf"_qs), QDir(shots).filePath(u"GraficosImprime1.pdf"_qs));
    // Needs the pdfimages and pdfinfo tools on the path; if one cannot start, waitForFinished
    // returns false and the test fails. Four lines are the two headings plus one each for the logo
    // and the chart.
    QProcess list;
    list.start(u"pdfimages"_qs, {u"-list"_qs, pathOf(u"job1.pdf"_qs)});
    ASSERT_TRUE(list.waitForFinished(testing_patience::limit));
    const QStringList lines =
        QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString(); // two heading lines
    QProcess info;
    info.start(u"pdfinfo"_qs, {pathOf(u"job1.pdf"_qs)});
    ASSERT_TRUE(info.waitForFinished(testing_patience::limit));
    const QString pdf = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains(QRegularExpression(u"Pages:\\s+1\\n"_qs))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(u"842 x 595 pts (A4)"_qs)) << pdf.toStdString(); // A4 across
}

// A station whose company profile was never filled in (no company record) prints its
// chart all the same: the page names no company.
TEST_F(GraficosPrintTest, WithoutTheCompanyRecordTheChartStillPrints)
{
    // Replaces the file that SetUp filled with a new one that has no records.
    USUARIO.setName(pathOf(u"USUARIO_VAZIO"_qs));
    USUARIO.createIfMissing();
    ASSERT_TRUE(open());
    choose("?ABC_BARRAS");
    select(nullptr);
    ASSERT_TRUE(h.waitFor([&] { return graficos->chart()->isVisible(); }));
    choose("?IMPRIMIR");
    // A message box also ends the wait, so a refusal to print is reported by the next line instead
    // of by a timeout.
    ASSERT_TRUE(h.waitFor([&] { return jobs.size() == 1 || h.messageBox(0); }));
    ASSERT_EQ(h.messageBox(0), nullptr) << "a note in place of the chart";
    EXPECT_EQ(jobs.front().pages, 1);
    EXPECT_EQ(jobs.front().chart, graficos->chart()->image(abc::Graficos::imageSize));
}

// "Configura a Impressora": the page set-up is awaited while the window waits, and the
// paper and orientation chosen there are the ones the chart prints on.
TEST_F(GraficosPrintTest, ThePageSetUpChoosesThePaperTheChartPrintsOn)
{
    ASSERT_TRUE(open());
    choose("?CONFIGURAAIMPRESSORA");
    auto *dialog = h.find<QPageSetupDialog>(u"PageSetupDialog"_qs);
    ASSERT_TRUE(dialog);
    // The exit button is disabled while the set-up is open, so its return to enabled is used below
    // as the sign that the answer has been taken.
    QWidget *exit = h.find(u"?Saida"_qs);
    EXPECT_FALSE(exit->isEnabled()); // the window waits for the answer
    auto *paper = dialog->findChild<QComboBox *>(u"pageSizeCombo"_qs);
    auto *portrait = dialog->findChild<QRadioButton *>(u"portrait"_qs);
    ASSERT_TRUE(paper && portrait);
    // findData returns -1 when the paper is not offered, and setting that index would merely clear
    // the choice.
    const int letter = paper->findData(QVariant::fromValue(QPageSize(QPageSize::Letter)));
    ASSERT_GE(letter, 0);
    paper->setCurrentIndex(letter);
    portrait->click();
    dialog->accept();
    ASSERT_TRUE(h.waitFor([&] { return exit->isEnabled(); }));

    choose("?IMPRIMIR");
    ASSERT_TRUE(h.waitFor([&] { return jobs.size() == 1; }));
    EXPECT_FALSE(jobs.front().landscape);
    QProcess info;
    info.start(u"pdfinfo"_qs, {pathOf(u"job1.pdf"_qs)});
    ASSERT_TRUE(info.waitForFinished(testing_patience::limit));
    const QString pdf = QString::fromUtf8(info.readAllStandardOutput());
    // Letter is 8.5 by 11 inches, at 72 points to the inch 612 by 792, upright as chosen.
    EXPECT_TRUE(pdf.contains(u"612 x 792 pts (letter)"_qs)) << pdf.toStdString();

    // A cancelled set-up changes nothing.
    choose("?CONFIGURAAIMPRESSORA");
    // The second set-up is looked up anew, since the earlier pointer belongs to the dialog already
    // accepted. Landscape is clicked and then rejected, so the second job must still be upright as
    // accepted the first time.
    dialog = h.find<QPageSetupDialog>(u"PageSetupDialog"_qs);
    ASSERT_TRUE(dialog);
    dialog->findChild<QRadioButton *>(u"landscape"_qs)->click();
    dialog->reject();
    ASSERT_TRUE(h.waitFor([&] { return exit->isEnabled(); }));
    choose("?IMPRIMIR");
    ASSERT_TRUE(h.waitFor([&] { return jobs.size() == 2; }));
    EXPECT_FALSE(jobs.back().landscape);
}

// A station without a printer: "Imprimir" writes the chart to the PDF the clerk names,
// before and after the page set-up, and one box says where.
TEST_F(GraficosPrintTest, WithoutAPrinterTheChartIsSavedAsPdf)
{
    // Takes out the recording printer that SetUp installed, so the job goes the way of a station
    // with no printer.
    shell::run::setReportPrinter({});
    const StationPrinters none;
    SaveDialogAnswer save(h);
    ASSERT_TRUE(open());
    choose("?ABC_BARRAS");
    select(nullptr);
    ASSERT_TRUE(h.waitFor([&] { return graficos->chart()->isVisible(); }));
    QWidget *exit = h.find(u"?Saida"_qs);
    // The first pass prints with no set-up made, the second after one was accepted. Each pass
    // saves under its own name, so the page count of the second cannot be read from the file of
    // the first.
    for (const bool setUp : {false, true}) {
        if (setUp) {
            choose("?CONFIGURAAIMPRESSORA");
            auto *dialog = h.find<QPageSetupDialog>(u"PageSetupDialog"_qs);
            ASSERT_TRUE(dialog);
            dialog->accept();
            ASSERT_TRUE(h.waitFor([&] { return exit->isEnabled(); }));
        }
        choose("?IMPRIMIR");
        ASSERT_TRUE(save.dialog()) << setUp;
        EXPECT_EQ(save.proposed(), u"GraficosImprime1.PDF"_qs);
        const QString file = pathOf(setUp ? u"depois.pdf"_qs : u"grafico.pdf"_qs);
        ASSERT_TRUE(save.saveAs(file));
        win::MessageBox *box = h.messageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->message().text,
                  u"Relatório gravado em "_qs + QDir::toNativeSeparators(file));
        ASSERT_TRUE(h.press(box, win::Button::Ok));
        EXPECT_EQ(pdfPageCount(file), 1) << setUp;
        EXPECT_EQ(h.messageBox(200), nullptr);
    }
}

// Both windows write their picture to the same GRAFICO.PNG, so a report that read the file late
// would print the other window's chart. Each job must instead carry the picture of the window that
// started it.
TEST_F(GraficosPrintTest, EachWindowPrintsItsOwnChartWhenTwoPrintTogether)
{
    abc::Graficos *first = open();
    ASSERT_TRUE(first);
    choose(first, "?ABC_BARRAS");
    select(nullptr);
    ASSERT_TRUE(h.waitFor([&] { return first->chart()->isVisible(); }));
    // This call moves the fixture's pointer to the second window, which is why the first is kept
    // in its own variable and named in each choose().
    abc::Graficos *second = open(); // no chart yet: an empty frame prints
    ASSERT_TRUE(second);
    ASSERT_NE(first, second);
    // The first report reaches its detail band only after the second window has
    // written its image over the file.
    shell::run::reportTickInterval = 400;
    choose(first, "?IMPRIMIR");
    choose(second, "?IMPRIMIR");
    ASSERT_TRUE(h.waitFor([&] { return jobs.size() == 2; }));
    // QImage treats pictures of different formats as unequal, so the loaded file is converted
    // before the comparison. It must hold the second window's chart, which shows that the
    // overwriting really took place.
    EXPECT_EQ(QImage(pathOf(u"GRAFICO.PNG"_qs)).convertToFormat(QImage::Format_ARGB32),
              second->chart()->image(abc::Graficos::imageSize));
    EXPECT_EQ(jobs[0].chart, first->chart()->image(abc::Graficos::imageSize));
    EXPECT_EQ(jobs[1].chart, second->chart()->image(abc::Graficos::imageSize));
    // Without this, two identical charts would satisfy the comparisons above even if the jobs had
    // been mixed up.
    EXPECT_NE(jobs[0].chart, jobs[1].chart);
}

TEST_F(GraficosTest, ABarChartShowsTheValueAndItemSharesOfTheChosenStockRoom)
{
    ASSERT_TRUE(open());
    EXPECT_FALSE(graficos->chart()->isVisible());
    choose("?ABC_BARRAS");
    select(nullptr);
    ASSERT_TRUE(h.waitFor([&] { return graficos->chart()->isVisible(); }));
    EXPECT_EQ(graficos->chart()->graphType(), chart::ChartControl::Bars);
    // Of the four products counted, A has one (25%), B two (50%) and C one (25%); their values are
    // 80, 10 + 6 = 16 and 4 out of 100.
    EXPECT_EQ(points(), u"80|A - 25% da qtde.|80% do valor. 16|B - 50% da qtde.|16% do valor. "
                        u"4|C - 25% da qtde.|4% do valor.");

    const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        h.settle(300);
        EXPECT_TRUE(graficos->window()->grab().save(QDir(shots).filePath(u"Graficos.png"_qs)));
    }
}

TEST_F(GraficosTest, DepthFollowsTheKindAndANewChartIsAlwaysFlat)
{
    ASSERT_TRUE(open());
    choose("?MOSTRAEM3D"); // before any chart: only kept
    EXPECT_EQ(graficos->dimension(), 3);
    EXPECT_FALSE(graficos->chart()->isVisible());
    struct DepthCase
    {
        const char *item;
        bool selects; // a chart kind: the selection opens
        int type;
    };
    // The cases run in order on one window, each starting from the kind the last one left. The
    // first expects a flat line although 3D was chosen before it, and Bars after Line3D shows the
    // same reset. Depth items open no selection, so select() is skipped for them; it would fail to
    // find its entry.
    const DepthCase cases[] = {
        {"?ABC_LINHA", true, chart::ChartControl::Line},
        {"?MOSTRAEM3D", false, chart::ChartControl::Line3D},
        {"?ABC_BARRAS", true, chart::ChartControl::Bars},
        {"?MOSTRAEM3D", false, chart::ChartControl::Bars3D},
        {"?MOSTRAEM2D", false, chart::ChartControl::Bars},
    };
    for (const DepthCase &c : cases) {
        choose(c.item);
        if (c.selects)
            select(nullptr);
        ASSERT_TRUE(h.waitFor([&] { return graficos->chart()->graphType() == c.type; }))
            << c.item << " " << graficos->chart()->graphType();
        // Under Xvfb with TREV_SCREENSHOT_DIR set: each kind as the window shows it.
        if (const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !shots.isEmpty()) {
            h.settle(300);
            EXPECT_TRUE(graficos->window()->grab().save(
                QDir(shots).filePath(QStringLiteral("Graficos-tipo-%1.png").arg(c.type))));
        }
    }
}

TEST_F(GraficosTest, ACancelledSelectionDrawsTheWindowsLastClassificationAgain)
{
    ASSERT_TRUE(open());
    choose("?ABC_BARRAS");
    select(nullptr, false); // nothing classified yet: an empty curve
    ASSERT_TRUE(h.waitFor([&] { return graficos->chart()->isVisible(); }));
    EXPECT_EQ(points(), u"0|A - 0% da qtde.|0% do valor. 0|B - 0% da qtde.|0% do valor. "
                        u"0|C - 0% da qtde.|0% do valor.");
    choose("?ABC_BARRAS");
    select(nullptr);
    // The chart is already visible from the cancelled round, so the wait looks for the new value
    // instead.
    ASSERT_TRUE(h.waitFor([&] { return graficos->chart()->data(1, 1) == 80; }));
    choose("?ABC_LINHA");
    // Stock room 2 holds a single product, which would make A 100. Finding 80 and the old label of
    // B shows that the typed room was not classified, while the change to a line shows that the
    // chart was drawn again.
    select("2", false); // stock room 2 typed, then cancelled
    ASSERT_TRUE(
        h.waitFor([&] { return graficos->chart()->graphType() == chart::ChartControl::Line; }));
    EXPECT_EQ(graficos->chart()->data(1, 1), 80);
    EXPECT_EQ(graficos->chart()->label(2), u"B - 50% da qtde.");
}

TEST_F(GraficosTest, TheChartWindowOpensAtItsDesignedSizeAndTheSelectionKeepsItsButtons)
{
    ASSERT_TRUE(open());
    QWidget *window = graficos->window();
    // 433 x 285 dialog units: a quarter of the average character across, an eighth of
    // the font's height down.
    const QFontMetrics metrics(window->font());
    // Multiplies before dividing, since whole-number division drops the remainder: with an average
    // width of 7 and a height of 16 this gives 3031 / 4 = 757 by 4560 / 8 = 570.
    const QSize designed(433 * metrics.averageCharWidth() / 4, 285 * metrics.height() / 8);
    EXPECT_EQ(window->size(), designed);
    // "Saída" at the top before the first chart, where it stays once the chart shows.
    QWidget *exit = h.find(QStringLiteral("?Saida"));
    const QRect exitPlace = exit->geometry();
    EXPECT_LT(exitPlace.top(), window->height() / 8);

    choose("?ABC_BARRAS");
    // These buttons belong to the selection, so they are examined before select() closes it.
    auto *ok = h.find<QPushButton>(QStringLiteral("?OkButton"));
    auto *cancel = h.find<QPushButton>(QStringLiteral("?CancelButton"));
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->text(), u"OK"_qs);
    EXPECT_EQ(cancel->text(), u"Cancela"_qs);
    // "OK" in bold green letters, "Cancela" in red ones, as drawn.
    const auto lettersOf = [](QPushButton *button, auto wanted) {
        const QImage image = button->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += wanted(QColor(image.pixel(x, y)));
        return n;
    };
    // The margins demand a clear lead over both other channels, so black, white and grey pixels,
    // whose channels are equal, count as neither colour. A green of 0, 128, 0 passes with a lead
    // of 128.
    const auto green = [](QColor c) {
        return c.green() > c.red() + 60 && c.green() > c.blue() + 60;
    };
    const auto red = [](QColor c) { return c.red() > c.green() + 80 && c.red() > c.blue() + 80; };
    EXPECT_TRUE(ok->font().bold());
    EXPECT_FALSE(cancel->font().bold());
    // The number of coloured pixels depends on the font, so only a lower bound is asked, while the
    // other colour must be wholly absent.
    EXPECT_GT(lettersOf(ok, green), 10);
    EXPECT_EQ(lettersOf(ok, red), 0);
    EXPECT_GT(lettersOf(cancel, red), 10);
    EXPECT_EQ(lettersOf(cancel, green), 0);
    select(nullptr);
    ASSERT_TRUE(h.waitFor([&] { return graficos->chart()->isVisible(); }));
    EXPECT_EQ(window->size(), designed); // the chart fits the window, not the reverse
    EXPECT_EQ(exit->geometry(), exitPlace);
}

// Inside the frame, as the menu opens it, with no placement saved: the window's child
// frame takes the designed size, not the few lines its controls ask before the first
// chart.
TEST_F(GraficosTest, InsideTheFrameTheChartWindowOpensAtItsDesignedSize)
{
    win::Frame frame;
    // Leaves ample room, so that the frame's own size does not limit the window.
    frame.resize(1280, 900);
    frame.open();
    ASSERT_TRUE(open());
    QWidget *window = graficos->window();
    const QFontMetrics metrics(window->font());
    const QSize designed(433 * metrics.averageCharWidth() / 4, 285 * metrics.height() / 8);
    auto *shown = qobject_cast<win::Window *>(window);
    // A sub-window shows that the chart window was placed inside the frame and not opened on its
    // own.
    ASSERT_TRUE(shown && shown->subWindow());
    EXPECT_TRUE(h.waitFor([&] { return window->size() == designed; }))
        << window->width() << "x" << window->height() << ", designed " << designed.width() << "x"
        << designed.height();
    // The frame is local to the test and is gone before TearDown runs, so the windows inside it
    // are closed here, ahead of the frame.
    EXPECT_TRUE(h.closeAll());
    frame.close();
    ASSERT_TRUE(h.waitFor([&] { return frame.isClosed(); }));
}

} // namespace
