/*
 * Gives the report tests their data files, their selection ranges and a printer that records pages
 * as text. SetUp creates the files in the test's folder and installs the printer callback, and the
 * add functions fill the files through ReportsStore, which opens and closes a file around each
 * write. runReport then starts a report, answers its questions and waits for its end, leaving the
 * lines in the fixture and the result in `answer`. The ranges, tick interval and printer are
 * global, so TearDown has to put them back.
 */
#include "ReportsFixture.h"

#include "reports/ExitReports.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/ReportDeclaration.h"

#include "data/files/ACERTBAL.h"
#include "data/files/CLIENTES.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/USUARIO.h"
#include "data/files/VENDAS.h"
#include "platform/files/Files.h"
#include "platform/report/HtmlGenerator.h"
#include "platform/report/PageExporter.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PdfGenerator.h"
#include "platform/report/PrintOptions.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/win/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <map>

using namespace data;

namespace {

// SetUp names and creates exactly these; a helper that writes another file needs it listed here
// first.
std::vector<files::DataFile *> reportsFiles()
{
    return {&VENDAS,  &MOVVENDA, &PRODUTO, &FILIAIS,  &CLIENTES, &HISTORIC,
            &USUARIO, &ACERTBAL, &COMPRAS, &MOVENTRA, &FORNECE};
}

// A context of its own that holds a file open while it writes.
struct ReportsStore
{
    // The order of the members matters: the context is current before the constructor opens the
    // file, and the destructor closes the file before scope and context go.
    rt::Context context;
    rt::ContextScope scope{context};
    files::DataFile &file;
    // EXPECT, because a fatal assertion returns from its function and cannot be used in a
    // constructor.
    explicit ReportsStore(files::DataFile &f) : file(f) { EXPECT_TRUE(file.open()); }
    ~ReportsStore() { file.close(); }
};

// The text must be a valid number, since value() is taken without a check.
rt::Decimal reportsDecimal(const char *text)
{
    return rt::Decimal::parse(QString::fromLatin1(text)).value();
}

// The body starts under the page header.
constexpr double reportsBodyTop = 1400;

} // namespace

void ReportsFixture::SetUp()
{
    ShellFixture::SetUp();
    shell::bindProgramGlobals();
    for (files::DataFile *file : reportsFiles()) {
        file->setName(pathOf(file->label()));
        ASSERT_TRUE(file->createIfMissing());
    }
    // Month, day, year: the reports print it as 10/03/2026.
    day1 = rt::makeDate(3, 10, 2026);
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Numero2 = 999;
    shell::SelectionRanges::Numero3 = 0;
    shell::SelectionRanges::Numero4 = 999999;
    shell::SelectionRanges::Data1 = day1;
    shell::SelectionRanges::Data2 = day1 + 30;
    // Shortened for the tests; TearDown puts back 50.
    shell::run::reportTickInterval = 1;
    // Called by the report in place of a real printer. It captures the fixture, so it must be
    // removed before the fixture goes.
    shell::run::setReportPrinter(
        [this](const report::PageRecorder &pages, const report::PrintOptions &options) {
            lastPrint = options;
            // An empty list of pages means all of them.
            QList<int> wanted = options.pages;
            if (wanted.isEmpty())
                for (int p = 0; p < pages.pageCount(); ++p)
                    wanted << p;
            for (int p : wanted) {
                const std::optional<report::Page> page = pages.page(p);
                if (!page)
                    continue;
                // The list of page files may be shorter than the number of pages, so the index is
                // checked first.
                if (p < pages.pageFiles().size() && QFileInfo::exists(pages.pageFiles()[p]))
                    ++pageFilesPrinted;
                // Kept from the first page printed on, across later runs, until a test resets it.
                if (!firstPage)
                    firstPage = page;
                // Texts by line (their top) and place; the fill drawn under a line.
                std::map<double, std::map<double, QString>> texts;
                // Both maps are keyed by exact position and sort themselves, so rows come out from
                // top to bottom and texts from left to right whatever order they were drawn in.
                // Texts at left 900 and 200 of one row are read as 200, 900. A second text at the
                // same place replaces the first.
                std::map<double, QColor> fills;
                for (const report::PageItem &item : page->items) {
                    if (const auto *t = std::get_if<report::TextItem>(&item)) {
                        if (!t->text.trimmed().isEmpty())
                            texts[t->box.top()][t->box.left()] = t->text.trimmed();
                    } else if (const auto *b = std::get_if<report::BoxItem>(&item)) {
                        fills[b->box.top()] = b->fill;
                    }
                }
                for (const auto &[y, row] : texts) {
                    QStringList line;
                    for (const auto &[x, text] : row)
                        line << text;
                    // Rows above the body are headings. They are kept from page 0 only and dropped
                    // on later pages, so `lines` runs on from page to page without them.
                    if (y < reportsBodyTop) {
                        if (p == 0)
                            headerLines << line.join(u' ');
                        continue;
                    }
                    lines << line.join(u' ');
                    // A fill counts for a row only if its box has exactly the same top. Rows
                    // without one get an invalid QColor, so that each line added has its
                    // background added too.
                    const auto fill = fills.find(y);
                    backgrounds.push_back(fill == fills.end() ? QColor() : fill->second);
                }
            }
            // Goes up once for each call of the printer, however many pages that call covers.
            ++pagesPrinted;
            return true;
        });
}

void ReportsFixture::TearDown()
{
    // Goes first, because the callback holds a pointer to this fixture.
    shell::run::setReportPrinter({});
    shell::run::reportTickInterval = 50;
    shell::SelectionRanges::Numero1 = shell::SelectionRanges::Numero2 = 0;
    shell::SelectionRanges::Numero3 = shell::SelectionRanges::Numero4 = 0;
    shell::SelectionRanges::Data1 = shell::SelectionRanges::Data2 = 0;
    ShellFixture::TearDown();
}

void ReportsFixture::addRoom(uint16_t code, const QString &name)
{
    ReportsStore store(FILIAIS);
    FILIAIS.rec().clear();
    FILIAIS.rec().CODIGOFILIAL = code;
    FILIAIS.rec().NOMEFILIAL = name;
    ASSERT_TRUE(FILIAIS.add()) << qPrintable(files::error());
}

void ReportsFixture::addDepartment(uint32_t code, const QString &name)
{
    ReportsStore store(CLIENTES);
    CLIENTES.rec().clear();
    CLIENTES.rec().CODIGOCLIENTE = code;
    CLIENTES.rec().NOMECLIENTE = name;
    ASSERT_TRUE(CLIENTES.add()) << qPrintable(files::error());
}

void ReportsFixture::addConsumer(uint16_t department, uint16_t code, const QString &name)
{
    ReportsStore store(HISTORIC);
    HISTORIC.rec().clear();
    HISTORIC.rec().GRUPOHISTORICO = department;
    HISTORIC.rec().CODIGOHISTORICO = code;
    HISTORIC.rec().NOMEHISTORICO = name;
    ASSERT_TRUE(HISTORIC.add()) << qPrintable(files::error());
}

void ReportsFixture::addProduct(uint32_t room, const QString &code, const QString &name,
                                const QString &pack, uint32_t perPack)
{
    ReportsStore store(PRODUTO);
    PRODUTO.rec().clear();
    PRODUTO.rec().CODIGOFILIAL = room;
    PRODUTO.rec().CODIGOPRODUTO = code;
    PRODUTO.rec().NOMEPRODUTO = name;
    PRODUTO.rec().EMBALAGEM = pack;
    PRODUTO.rec().QUANTEMBALAGEM = perPack;
    ASSERT_TRUE(PRODUTO.add()) << qPrintable(files::error());
}

// Writes the exit to VENDAS in an inner block, so that file is closed and its context gone before
// MOVVENDA is opened for the items. Items repeat the exit's stock room, department and number. The
// total is stored as given, not summed.
void ReportsFixture::addExit(const Exit &exit, const std::vector<Item> &items)
{
    {
        ReportsStore store(VENDAS);
        auto &ven = VENDAS.rec();
        ven.clear();
        ven.CODIGOFILIAL = exit.room;
        ven.CODIGOCLIENTE = exit.department;
        ven.NUMERONOTAF = exit.number;
        ven.SERIE = QString::fromLatin1(exit.series);
        ven.DATAMOVIMENTO = exit.date;
        // An issue date of 0 means the same day as the movement.
        ven.DATAEMISSAO = exit.issued ? exit.issued : exit.date;
        ven.VALORNOTAFISCAL = reportsDecimal(exit.total);
        ven.CODIGOVENDED = exit.consumer;
        if (exit.cancelled)
            ven.CANCELADA = QStringLiteral("C");
        ASSERT_TRUE(VENDAS.add()) << qPrintable(files::error());
    }
    ReportsStore store(MOVVENDA);
    for (const Item &item : items) {
        auto &movv = MOVVENDA.rec();
        movv.clear();
        movv.CODIGOFILIAL = exit.room;
        movv.CODIGOCLIENTE = exit.department;
        movv.NUMERONOTAF = exit.number;
        movv.SERIE = QString::fromLatin1(exit.itemSeries ? exit.itemSeries : exit.series);
        movv.CODIGOPRODUTO = QString::fromUtf8(item.product);
        movv.QUANTIDADE = reportsDecimal(item.quantity);
        // Without a price the item's value is stored as its price as well: {"P1", "10"} gives
        // PRECO 10 and VALORTOTAL 10.
        movv.PRECO = reportsDecimal(item.price ? item.price : item.value);
        movv.VALORTOTAL = reportsDecimal(item.value);
        if (item.cancelled)
            movv.CANCELADA = QStringLiteral("C");
        ASSERT_TRUE(MOVVENDA.add()) << qPrintable(files::error());
    }
}

// Adds a record and does not change an existing one, so it is meant for one call in a test.
void ReportsFixture::setStripes(bool striped)
{
    ReportsStore store(USUARIO);
    USUARIO.rec().clear();
    USUARIO.rec().USUARIOEMPRESA = QStringLiteral("Almoxarifado Central");
    USUARIO.rec().EMITE_ZEBRAS = striped ? 1 : 0;
    ASSERT_TRUE(USUARIO.add()) << qPrintable(files::error());
}

void ReportsFixture::run(reports::ExitGrouping grouping)
{
    runReport([grouping] { return reports::runExitReport(grouping); });
}

void ReportsFixture::runReport(std::function<QCoro::Task<>()> report)
{
    // Stands for "still running": the waits below rely on no report ending with resposta -1.
    answer = -1;
    h.start([this, report]() -> QCoro::Task<> {
        co_await report();
        answer = rt::Context::current().resposta;
    });
    ASSERT_TRUE(h.answer(2)); // no preview: straight to the printer
    // The report either ends or stops at a message. A message is kept in `note` and answered, as
    // the coroutine would otherwise never finish.
    ASSERT_TRUE(h.waitFor([&] { return answer != -1 || h.messageBox(0); }));
    if (win::MessageBox *box = h.messageBox(0)) {
        note = box->message().text;
        ASSERT_TRUE(h.answer(1));
        ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    }
}

// The exporter takes a recorder, so the page is put into a new one. `base` is a path without an
// ending; .htm and .pdf are added to it.
void ReportsFixture::writeHtmlAndPdf(const report::Page &page, const QString &base)
{
    report::PageRecorder pages;
    pages.addPage(page);
    report::HtmlGenerator html;
    html.setOutputFile(base + u".htm"_qs);
    EXPECT_TRUE(report::PageExporter::run(pages, {}, html));
    report::PdfGenerator pdf;
    pdf.setOutputFile(base + u".pdf"_qs);
    EXPECT_TRUE(report::PageExporter::run(pages, {}, pdf));
}
