#include "EpiFixture.h"
#include "PageLayoutCheck.h"
#include "Patience.h"
#include "PdfPages.h"

#include "epi/ImpressaoEPI.h"
#include "epi/SupplyFormStatement.h"

#include "data/files/USUARIO.h"
#include "platform/files/Files.h"
#include "platform/report/OutputChooserWindow.h"
#include "platform/report/Page.h"
#include "platform/report/PageExporter.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PdfGenerator.h"
#include "platform/report/PrintOptions.h"
#include "platform/report/TextMeasure.h"
#include "platform/report/TextPage.h"
#include "platform/rt/Context.h"
#include "shell/run/ReportDeclaration.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using epi::DeliveryTags;

namespace {

// The answers to "Deseja uma PREVISÃO do relatório ?" by position.
constexpr int supplyPreview = 1, supplyPrinter = 2, supplyCancel = 3;

// Runs of whitespace made one blank. A hyphen standing alone goes too: pdftotext drops
// one that ends a line as if it split a word.
QString oneBlank(QString text)
{
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    return text.replace(QStringLiteral(" - "), QStringLiteral(" ")).trimmed();
}

QCoro::Task<> printFor(int department, int consumer, DeliveryTags tags, int *answer)
{
    co_await epi::ImpressaoEPI(department, consumer, tags);
    *answer = rt::Context::current().resposta;
}

} // namespace

// Consumer 1 of department 10 has three deliveries (one cancelled) and one of a CA no
// product of the working stock room has; consumer 2 of department 20 has one.
class SupplyFormTest : public EpiFixture
{
protected:
    void SetUp() override
    {
        EpiFixture::SetUp();
        addPeople();
        addProduct(QStringLiteral("P1"), QStringLiteral("LUVA DE VAQUETA"), 1234, 1, "10");
        addProduct(QStringLiteral("P2"), QStringLiteral("CAPACETE"), 777, 1, "10");
        const StoredDelivery deliveries[] = {
            {10, 1, dayOf(5, 3, 2026), 1234, 3, 12, dayOf(5, 3, 2027), 0, {}},
            {10, 1, dayOf(6, 3, 2026), 777, 1, 24, 0, dayOf(7, 3, 2026), QStringLiteral("C")},
            {10, 1, dayOf(8, 3, 2026), 555, 2, 6, 0, 0, {}}, // no such product
            {20, 2, dayOf(9, 3, 2026), 1234, 1, 12, 0, 0, {}},
        };
        for (const StoredDelivery &s : deliveries)
            addDelivery(s);
        {
            rt::Context writer;
            rt::ContextScope scope(writer);
            ASSERT_TRUE(data::USUARIO.open());
            data::USUARIO.rec().clear();
            data::USUARIO.rec().USUARIOEMPRESA = QStringLiteral("METALURGICA EXEMPLO LTDA");
            data::USUARIO.rec().USUARIOCIDADE = QStringLiteral("JOINVILLE");
            ASSERT_TRUE(data::USUARIO.add());
            data::USUARIO.close();
        }
        capturePrints();
    }
    // Runs the print for a consumer with the preview question answered.
    int run(int department, int consumer, const DeliveryTags &tags, int previewAnswer)
    {
        recorder.answers[QStringLiteral("Previsão")] = previewAnswer;
        int answer = -1;
        harness.start([department, consumer, tags, &answer]() {
            return printFor(department, consumer, tags, &answer);
        });
        EXPECT_TRUE(harness.waitFor([&] { return answer >= 0; }));
        return answer;
    }
    static DeliveryTags tagging(std::initializer_list<epi::DeliveryTag> tags)
    {
        DeliveryTags out;
        for (const epi::DeliveryTag &t : tags)
            out.toggle(t);
        return out;
    }
    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto &m : recorder.messages)
            out << m.text;
        return out;
    }
};

TEST_F(SupplyFormTest, TheTaggedConsumersFormListsHisDeliveriesNotCancelled)
{
    const DeliveryTags tags = tagging({{10, 1, dayOf(6, 3, 2026), 777}});
    EXPECT_EQ(run(10, 1, tags, supplyPrinter), 1);
    ASSERT_EQ(printedPages.size(), 1);
    const QStringList &page = printedPages[0];
    // The heading once, with the consumer's and the company's data.
    EXPECT_EQ(page.count(u"TERMO DE RESPONSABILIDADE"_qs), 1);
    for (const char *text : {"CONTROLE DE TREVOLANDIME", "METALURGICA EXEMPLO LTDA", "000001",
                             "JOAO DA SILVA", "000010", "MANUTENCAO", "JOINVILLE"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(page.contains(epi::supplyFormStatement()));
    // Two delivery lines: the cancelled one is left out; a CA without a product prints
    // a blank name and 00000.
    EXPECT_TRUE(page.contains(u"05/03/2026"_qs));
    EXPECT_FALSE(page.contains(u"06/03/2026"_qs));
    EXPECT_TRUE(page.contains(u"08/03/2026"_qs));
    EXPECT_EQ(page.count(u"003"_qs), 1);
    EXPECT_TRUE(page.contains(u"LUVA DE VAQUETA"_qs));
    EXPECT_FALSE(page.contains(u"CAPACETE"_qs));
    EXPECT_TRUE(page.contains(u"01234"_qs));
    EXPECT_TRUE(page.contains(u"00000"_qs));
    EXPECT_TRUE(page.contains(u"012"_qs));
    EXPECT_TRUE(page.contains(u"006"_qs));
    EXPECT_TRUE(page.contains(u"05/03/2027"_qs));
    // The foot, after the lines.
    EXPECT_TRUE(page.contains(u"Página:"_qs));
    EXPECT_TRUE(page.contains(u"0001"_qs));
    EXPECT_LT(page.indexOf(u"05/03/2026"_qs), page.indexOf(u"Página:"_qs));
}

// The supply form as the text output writes it: every text at its column on paper, the
// statement whole.
TEST_F(SupplyFormTest, TheFormsTextOutputKeepsEveryColumn)
{
    addProduct(QStringLiteral("P3"), QStringLiteral("RESPIRADOR SEMIFACIAL PFF2 COM VALVULA"), 4321,
               1, "10");
    addDelivery({10, 1, dayOf(10, 3, 2026), 4321, 100, 120, dayOf(10, 3, 2036), 0, {}});
    EXPECT_EQ(run(10, 1, {}, supplyPrinter), 1);
    ASSERT_FALSE(printedPageItems.empty());
    const report::Page &page = printedPageItems.front();
    // On paper, as placed by design: the name's field cuts a long name, and the page
    // number stands a hair inside "Página:".
    PageLayoutCheck check;
    check.exceptions = {u"cut: \"RESPIRADOR"_qs, u"overlap: \"Página:\" and \"0001\""_qs};
    const QStringList lines = report::TextPage::lines(page);
    EXPECT_EQ(check.faults(page).join(u'\n').toStdString(), "") << lines.join(u'\n').toStdString();
    // The statement whole, in order, more lines of it than its box holds on paper; the
    // signature and the deliveries below it.
    const QString text = oneBlank(lines.join(u' '));
    const qsizetype statement = text.indexOf(oneBlank(epi::supplyFormStatement()));
    EXPECT_GE(statement, 0) << lines.join(u'\n').toStdString();
    EXPECT_GT(text.indexOf(u"Assinatura do Funcionário"_qs), statement);
    EXPECT_TRUE(text.contains(u"Página: 0001"_qs));
}

namespace {

// The page as a PDF rendered in grey at 600 dpi.
QImage supplyAt600Dpi(const report::Page &page, const QString &folder)
{
    report::PageRecorder pages;
    pages.addPage(page);
    report::PdfGenerator pdf;
    pdf.setOutputFile(folder + u"/ficha.pdf"_qs);
    if (!report::PageExporter::run(pages, {}, pdf))
        return {};
    pdfToolOutput(u"pdftoppm"_qs, {u"-r"_qs, u"600"_qs, u"-gray"_qs, u"-png"_qs, u"-singlefile"_qs,
                                   pdf.outputFile(), folder + u"/ficha"_qs});
    QImageReader::setAllocationLimit(512); // a letter page at 600 dpi
    return QImage(folder + u"/ficha.png"_qs);
}

// The text item of the page that reads `text`.
const report::TextItem *supplyText(const report::Page &page, const QString &text)
{
    for (const report::PageItem &item : page.items)
        if (const auto *t = std::get_if<report::TextItem>(&item); t && t->text == text)
            return t;
    return nullptr;
}

// The first vertical line right of x whose span covers y.
double supplyLineAfter(const report::Page &page, double x, double y)
{
    double found = 1e9;
    for (const report::PageItem &item : page.items)
        if (const auto *l = std::get_if<report::LineItem>(&item);
            l && l->line.x1() == l->line.x2() && l->line.x1() > x &&
            std::min(l->line.y1(), l->line.y2()) <= y && std::max(l->line.y1(), l->line.y2()) >= y)
            found = std::min(found, l->line.x1());
    return found;
}

} // namespace

// A CA stored with six digits prints whole beside a name that fills its field, as five
// do: the digits stand in the CA's own column with the room the layout leaves five
// digits before the column line, and after the name's field, which gives way. At 600 dpi
// the "7" keeps clear of the line as a five-digit CA does.
TEST_F(SupplyFormTest, ASixDigitCaHoldsItsColumnWithTheRoomFiveDigitsHave)
{
    addProduct(QStringLiteral("P9"), QStringLiteral("OCULOS DE PROTECAO AMPLA VISAO"), 101007, 1,
               "10");
    addDelivery({10, 1, dayOf(10, 3, 2026), 101007, 1, 12, 0, 0, {}});
    EXPECT_EQ(run(10, 1, {}, supplyPrinter), 1);
    ASSERT_FALSE(printedPageItems.empty());
    const report::Page &page = printedPageItems.front();
    const report::TextItem *five = supplyText(page, u"01234"_qs);
    const report::TextItem *six = supplyText(page, u"101007"_qs);
    const report::TextItem *name = supplyText(page, u"OCULOS DE PROTECAO AMPLA VISAO"_qs);
    ASSERT_TRUE(five && six && name);
    const report::TextItem *fiveName = nullptr;
    for (const report::PageItem &item : page.items)
        if (const auto *t = std::get_if<report::TextItem>(&item);
            t && t->box.top() == five->box.top() && t->box.right() <= five->box.left() &&
            (!fiveName || t->box.left() > fiveName->box.left()))
            fiveName = t;
    ASSERT_TRUE(fiveName);
    const auto width = [](const report::TextItem *t) {
        return report::textWidth(t->text, t->font, report::Unit::Thousandths);
    };
    const double fiveRoom = supplyLineAfter(page, five->box.left(), five->box.center().y()) -
                            five->box.left() - width(five);
    const double sixRoom = supplyLineAfter(page, six->box.left(), six->box.center().y()) -
                           six->box.left() - width(six);
    EXPECT_GE(sixRoom, fiveRoom - 1) << sixRoom << " against " << fiveRoom;
    EXPECT_LE(six->box.left() + width(six), six->box.right()); // nothing clipped
    // The name's field gives way: it ends before the CA at least as far as before a
    // five-digit one, after its last whole letter (no half letter against the digits).
    EXPECT_GE(six->box.left() - name->box.right(), five->box.left() - fiveName->box.right() - 1e-6);
    EXPECT_LT(name->box.right(), fiveName->box.right());
    EXPECT_LT(name->box.width() -
                  report::textWidth(report::visibleText(*name, report::Unit::Thousandths),
                                    name->font, report::Unit::Thousandths),
              2);
    EXPECT_GE(report::visibleText(*name, report::Unit::Thousandths).size(), 20);

    // On paper, 600 dpi: white columns between the last digit and the column line, as many
    // as five digits leave.
    QTemporaryDir folder;
    const QImage image = supplyAt600Dpi(page, folder.path());
    ASSERT_FALSE(image.isNull());
    const auto clearBeforeLine = [&](const report::TextItem *t) {
        const double line = supplyLineAfter(page, t->box.left(), t->box.center().y());
        const int lineX = int(std::lround(line * 0.6));
        const int top = int(t->box.top() * 0.6) + 4, bottom = int((t->box.top() + 110) * 0.6);
        const int middle = (top + bottom) / 2;
        int edge = lineX; // the line's own left edge
        while (edge > lineX - 20 && qGray(image.pixel(edge - 1, middle)) < 160)
            --edge;
        int x = edge - 1;
        for (; x > edge - 200; --x) {
            bool ink = false;
            for (int y = top; y <= bottom && !ink; ++y)
                ink = qGray(image.pixel(x, y)) < 160;
            if (ink)
                break;
        }
        return edge - 1 - x;
    };
    const int fiveClear = clearBeforeLine(five), sixClear = clearBeforeLine(six);
    EXPECT_GT(fiveClear, 20); // the line itself is not taken for the digits
    // (a "7" and a "4" leave their cells' right sides a few pixels apart)
    EXPECT_GE(sixClear, fiveClear - 6) << sixClear << " px against " << fiveClear;
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty())
        image.copy(QRect(0, int(six->box.top() * 0.6) - 200, image.width(), 400))
            .save(dir + u"/ImpressaoEPI-CA-101007-600dpi.png"_qs);
}

TEST_F(SupplyFormTest, TagsOfAnotherConsumerPrintNothing)
{
    struct SupplySelectionCase
    {
        const char *what;
        DeliveryTags tags;
        int preview;
        int answer;
        int pages;
        const char *note;
    };
    const SupplySelectionCase cases[] = {
        {"tags only on another consumer", tagging({{20, 2, dayOf(9, 3, 2026), 1234}}),
         supplyPrinter, 2, 0, "Nada a Imprimir."},
        {"no tags: the consumer prints", DeliveryTags(), supplyPrinter, 1, 1, nullptr},
        {"cancelled at the question", DeliveryTags(), supplyCancel, 2, 0, nullptr},
    };
    for (const SupplySelectionCase &c : cases) {
        SCOPED_TRACE(c.what);
        printedPages.clear();
        recorder.messages.clear();
        EXPECT_EQ(run(10, 1, c.tags, c.preview), c.answer);
        EXPECT_EQ(printedPages.size(), c.pages);
        const QStringList texts = messageTexts();
        ASSERT_GE(texts.size(), 1);
        EXPECT_EQ(texts[0], u"Deseja uma PREVISÃO do relatório ?");
        if (c.note)
            EXPECT_TRUE(texts.contains(QString::fromUtf8(c.note)))
                << texts.join(u'|').toStdString();
        else
            EXPECT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
    }
}

TEST_F(SupplyFormTest, ThePdfHoldsTheStatementAsWritten)
{
    QTemporaryDir out;
    recorder.answers[QStringLiteral("Previsão")] = supplyPreview;
    int answer = -1;
    const DeliveryTags tags;
    harness.start([tags, &answer]() { return printFor(10, 1, tags, &answer); });
    auto *chooser = harness.find<report::OutputChooserWindow>(u"OutputChooserWindow"_qs);
    ASSERT_TRUE(chooser);
    int pdfRow = -1;
    for (int i = 0; i < chooser->list()->count(); ++i)
        if (chooser->list()->item(i)->text() == u"PDF")
            pdfRow = i;
    ASSERT_GE(pdfRow, 0);
    chooser->choose(pdfRow);
    QWidget *preview = harness.find(QStringLiteral("ITPreviewer1"));
    ASSERT_TRUE(preview);
    harness.settle(300);
    screenshot(preview->window(), QStringLiteral("ImpressaoEPI.png"));
    preview->close();
    QFileDialog *dialog = nullptr;
    ASSERT_TRUE(harness.waitFor(
        [&] { return (dialog = harness.find<QFileDialog>(u"ReportSaveDialog"_qs)); }));
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(u"ImpressaoEPI.PDF"_qs));
    const QString file = out.filePath(u"ImpressaoEPI.PDF"_qs);
    dialog->selectFile(file);
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_TRUE(harness.waitFor([&] { return answer >= 0 && QFileInfo(file).size() > 0; }));
    const QString info = pdfToolOutput(u"pdfinfo"_qs, {file});
    EXPECT_TRUE(info.contains(QRegularExpression(u"Creator:\\s+trevolandime"_qs)))
        << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(u"Producer:\\s+ImpressaoEPI"_qs)))
        << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(u"Subject:\\s+ImpressaoEPI"_qs)))
        << qPrintable(info);
    const QString text = pdfToolOutput(u"pdftotext"_qs, {file, u"-"_qs});
    EXPECT_TRUE(oneBlank(text).contains(oneBlank(epi::supplyFormStatement()))) << qPrintable(text);
    EXPECT_EQ(text.count(u'–'), 3);
    EXPECT_TRUE(text.contains(u'º'));
}

TEST(SupplyFormStatementTest, HoldsFourParagraphsWithTheirDashesAndOrdinal)
{
    const QString &statement = epi::supplyFormStatement();
    EXPECT_EQ(statement.size(), 1436);
    EXPECT_EQ(statement.split(u"\r\n\r\n"_qs).size(), 4);
    EXPECT_TRUE(statement.contains(u"do Trabalho. \r\n"_qs));
    EXPECT_EQ(statement.count(u"(CLT) – Capítulo V – Seção I – Art. 158o."_qs), 1);
    EXPECT_EQ(statement.count(u"nº 3.214/78"_qs), 1);
    EXPECT_TRUE(statement.startsWith(u"Declaro sob minha inteira responsabilidade"_qs));
    EXPECT_TRUE(statement.endsWith(u"com a periodicidade normal requerida."_qs));
}

// A department name of 30 capitals stands where the layout leaves it less room than that:
// it is cut at "Função:", which prints whole; no text of the consumer's lines prints over
// another.
TEST_F(SupplyFormTest, AWideDepartmentNameIsCutBeforeTheNextTextOfItsLine)
{
    const QString department = u"WWWWW MANUTENCAO MECANICA WWWW"_qs;
    ASSERT_EQ(department.size(), 30);
    addDepartment(30, department);
    addConsumer(30, 65535, u"WALDEMAR DE ALBUQUERQUE CAVALCANTI NETOS"_qs);
    addDelivery({30, 65535, dayOf(10, 3, 2026), 1234, 1, 12, 0, 0, {}});
    EXPECT_EQ(run(30, 65535, {}, supplyPrinter), 1);
    ASSERT_FALSE(printedPageItems.empty());
    const report::Page &page = printedPageItems.front();
    const report::TextItem *name = supplyText(page, department);
    const report::TextItem *function = supplyText(page, u"Função:"_qs);
    ASSERT_TRUE(name && function);
    const auto drawnRight = [](const report::TextItem &t) {
        return t.box.left() + report::textWidth(report::visibleText(t, report::Unit::Thousandths),
                                                t.font, report::Unit::Thousandths);
    };
    EXPECT_LE(drawnRight(*name), function->box.left());
    // Cut after its last whole letter: no half letter stands against "Função:".
    EXPECT_LT(name->box.right() - drawnRight(*name), 2);
    EXPECT_TRUE(department.startsWith(report::visibleText(*name, report::Unit::Thousandths)));
    EXPECT_EQ(report::visibleText(*function, report::Unit::Thousandths), u"Função:");
    // The consumer's lines: the department's and the one of his papers.
    const report::TextItem *papers = supplyText(page, u"CTPS:"_qs);
    ASSERT_TRUE(papers);
    for (const report::PageItem &a : page.items) {
        const auto *t = std::get_if<report::TextItem>(&a);
        if (!t || (t->box.top() != name->box.top() && t->box.top() != papers->box.top()))
            continue;
        for (const report::PageItem &b : page.items)
            if (const auto *u = std::get_if<report::TextItem>(&b);
                u && u != t && u->box.top() == t->box.top() && u->box.left() > t->box.left())
                EXPECT_LE(drawnRight(*t), u->box.left() + 1e-6)
                    << t->text.toStdString() << " over " << u->text.toStdString();
    }
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QTemporaryDir folder;
        const QImage image = supplyAt600Dpi(page, folder.path());
        image.copy(QRect(0, int(name->box.top() * 0.6) - 300, image.width(), 600))
            .save(dir + u"/ImpressaoEPI-departamento-30-600dpi.png"_qs);
    }
}
