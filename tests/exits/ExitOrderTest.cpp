/*
 * Checks how the order of an exit is read, formatted, printed, previewed and saved as PDF. SetUp
 * stores two exits with the same pair of items, the second cancelled as a whole. The tests then
 * either read the first one without a window through orderOfFirstExit, or run the print coroutine
 * through print. That coroutine reports through answer, which stays -1 until it has ended, so the
 * tests wait for the change. Two global switches choose the preview and the second copy; they
 * outlive a test, and TearDown sets both back to 0.
 */
#include "ExitsFixture.h"
#include "PageLayoutCheck.h"
#include "Patience.h"

#include "exits/ExitGlobals.h"
#include "exits/ExitOrder.h"
#include "exits/ImprimePedidos.h"

#include "shell/run/ReportDeclaration.h"

#include "data/FileUse.h"
#include "data/files/CLIENTES.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "platform/printlib/PrintSupport.h"
#include "platform/report/OutputChooserWindow.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PrintOptions.h"
#include "platform/report/TextPage.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using data::CLIENTES;
using data::MOVVENDA;
using data::PRODUTO;
using data::VENDAS;

// The padded name fills 50 columns (14 characters and 36 blanks) and the rest adds 40, which gives
// the 90 checked below. The quantity keeps its decimal point while the price is written with a
// comma.
const QString gloveLine = QStringLiteral("LUVA NITRILICA") + QString(36, u' ') +
                          QStringLiteral(" |       2.06 | PR    |         12,50|  ");

// Exit 1 of department 10 (CEP as given) with one glove item of 2.06 at 12.50 and a
// cancelled second item; exit 2 cancelled as a whole.
class ExitOrderTest : public ExitsFixture
{
protected:
    void SetUp() override
    {
        ExitsFixture::SetUp();
        fakePrinter();
        {
            rt::Context writer;
            rt::ContextScope scope(writer);
            ASSERT_TRUE(PRODUTO.open() && CLIENTES.open());
            auto &pro = PRODUTO.rec();
            pro.clear();
            pro.CODIGOFILIAL = 1;
            pro.CODIGOPRODUTO = QStringLiteral("G1");
            pro.NOMEPRODUTO = QStringLiteral("LUVA NITRILICA");
            pro.EMBALAGEM = QStringLiteral("PR");
            // The pack size takes no part in the value the tests expect: 2.06 times 12.50 is
            // multiplied as plain decimals and gives 25.75.
            pro.QUANTEMBALAGEM = 12;
            ASSERT_TRUE(PRODUTO.add());
            CLIENTES.rec().CODIGOCLIENTE = 10;
            // The key field is filled first because the lookup goes by CHAVE_01. Department 10 has
            // to exist already from the base fixture, or SetUp stops here.
            ASSERT_TRUE(CLIENTES.get(CLIENTES.rec().CHAVE_01));
            CLIENTES.rec().CEP_R = QStringLiteral("13010000");
            CLIENTES.rec().CONTATO = QStringLiteral("CARLOS");
            ASSERT_TRUE(CLIENTES.put());
            PRODUTO.close();
            CLIENTES.close();
        }
        // Each entry reads product=quantity=price, with a trailing =C for a cancelled item.
        const QStringList items{QStringLiteral("G1=2.06=12.50"), QStringLiteral("G1=2.06=12.50=C")};
        // No number is passed, yet the tests ask for exit 1 as the live one and exit 2 as the
        // cancelled one, so these two calls must keep their order.
        addExit(rt::today(), items);
        addExit(rt::today(), items, QStringLiteral("C"));
    }
    void TearDown() override
    {
        exits::previsaoOrcamento = 0;
        exits::imprimeDuasVias = 0;
        ExitsFixture::TearDown();
    }
    // The order of exit 1 read headless.
    static exits::ExitOrder orderOfFirstExit()
    {
        rt::Context reader;
        rt::ContextScope scope(reader);
        // The files stay in use until the order has been built; the release loop below must name
        // the same five.
        for (files::DataFile *file : std::initializer_list<files::DataFile *>{
                 &VENDAS, &MOVVENDA, &PRODUTO, &CLIENTES, &data::HISTORIC})
            data::FileUse::take(*file);
        // ExitOrder::read takes no argument, so the record VENDAS stands on decides which exit is
        // read. In stored order the exit that SetUp added first comes first, and a single next
        // reaches it.
        VENDAS.setRecordOrder();
        VENDAS.next();
        exits::ExitOrder order = exits::ExitOrder::read();
        for (files::DataFile *file : std::initializer_list<files::DataFile *>{
                 &VENDAS, &MOVVENDA, &PRODUTO, &CLIENTES, &data::HISTORIC})
            data::FileUse::release(*file);
        return order;
    }
    // Starts the print without waiting for it. The answer goes back to -1 first, or a second print
    // in the same test would look finished at once. The coroutine copies resposta itself, because
    // the value is read from the context that is current while it runs.
    void print(qint32 number)
    {
        answer = -1;
        harness.start([this, number]() -> QCoro::Task<> {
            co_await exits::ImprimePedidos(1, number, QString(32, u' '));
            answer = rt::Context::current().resposta;
        });
    }

    // Stays -1 while no print has ended; the tests then expect 1 for a printed order and 2 when
    // there was nothing to print.
    int answer = -1;
};

TEST_F(ExitOrderTest, TheOrderListsTheItemsNotCancelledWithTheirValuesAndTotal)
{
    const exits::ExitOrder order = orderOfFirstExit();
    // Two items are stored but one line is expected: the item marked =C is left out.
    ASSERT_EQ(order.lines, QStringList{gloveLine});
    EXPECT_EQ(order.lines.front().size(), 90);
    EXPECT_EQ(exits::ExitOrder::valueText(order.values.front()).trimmed(), QStringLiteral("25,75"));
    EXPECT_EQ(exits::ExitOrder::totalText(order.total).trimmed(), QStringLiteral("25,75"));
    EXPECT_EQ(order.cep, QStringLiteral("13010-000"));
    EXPECT_EQ(order.contact, QStringLiteral("CARLOS"));
    EXPECT_EQ(order.consumer, QStringLiteral("JOAO"));
    EXPECT_EQ(order.number, QStringLiteral("1"));
}

TEST_F(ExitOrderTest, FiguresPrintInTheirPictures)
{
    struct OrderTextCase
    {
        const char *cep, *printed;
    };
    // Eight plain digits get a dash after the fifth, an empty code comes out as zeros, and a code
    // that already has its dash stays as it is.
    for (const OrderTextCase &c :
         {OrderTextCase{"13010000", "13010-000"}, OrderTextCase{"", "00000-000"},
          OrderTextCase{"13010-000", "13010-000"}})
        EXPECT_EQ(exits::ExitOrder::cepText(QString::fromLatin1(c.cep)),
                  QString::fromLatin1(c.printed));
    // A zero item value prints as blanks, while a zero total still prints 0,00.
    EXPECT_EQ(exits::ExitOrder::valueText(rt::Decimal(0)).trimmed(), QString());
    EXPECT_EQ(exits::ExitOrder::totalText(rt::Decimal(0)).trimmed(), QStringLiteral("0,00"));
    EXPECT_EQ(exits::ExitOrder::totalText(rt::Decimal(1234567)).trimmed(),
              QStringLiteral("1.234.567,00"));
}

TEST_F(ExitOrderTest, WithoutThePreviewTheOrderGoesToThePrinterOnceOrTwice)
{
    for (uint8_t copies : {uint8_t(0), uint8_t(1)}) {
        // Both rounds share one list of pages. Without this the second round would count three
        // glove lines, one from the first round and two of its own.
        printedPages.clear();
        exits::imprimeDuasVias = copies;
        print(1);
        ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
        EXPECT_EQ(answer, 1);
        ASSERT_FALSE(printedPages.isEmpty());
        // The pages are joined before counting, so the result does not depend on whether the two
        // copies stand on separate pages.
        const QString all = printedPages.join(u'\n');
        EXPECT_EQ(all.count(gloveLine), copies ? 2 : 1) << copies;
        EXPECT_EQ(all.count(QStringLiteral("TOTAL>")), copies ? 2 : 1);
        EXPECT_TRUE(all.contains(QStringLiteral("CENTRAL")));
        EXPECT_TRUE(all.contains(QStringLiteral("13010-000")));
    }
}

// The printed order as the text output writes it: every text at its column on paper.
TEST_F(ExitOrderTest, TheOrdersTextOutputKeepsEveryColumn)
{
    print(1);
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    ASSERT_FALSE(printedPageItems.empty());
    const report::Page &page = printedPageItems.front();
    // The order's left column stands within five millimetres of the paper's edge.
    PageLayoutCheck check;
    check.exceptions = {u"outside the margin: "_qs};
    // Comparing with an empty text makes a failure print the faults themselves, followed by the
    // lines of the page.
    EXPECT_EQ(check.faults(page).join(u'\n').toStdString(), "")
        << report::TextPage::lines(page).join(u'\n').toStdString();
}

TEST_F(ExitOrderTest, ACancelledExitPrintsNothing)
{
    struct NothingCase
    {
        uint8_t preview;
        const char *note;
    };
    // Both ways end with answer 2 and no page; what differs is the message.
    for (const NothingCase &c :
         {NothingCase{0, "Nada a Imprimir."}, NothingCase{1, "Sem Previsão."}}) {
        recorder.messages.clear();
        exits::previsaoOrcamento = c.preview;
        print(2);
        // With the preview on, the output chooser has to be answered before the print can go on to
        // its message and end.
        if (c.preview) {
            auto *chooser =
                harness.find<report::OutputChooserWindow>(QStringLiteral("OutputChooserWindow"));
            ASSERT_TRUE(chooser);
            chooser->choose(0);
        }
        ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
        EXPECT_EQ(answer, 2);
        EXPECT_TRUE(printedPages.isEmpty());
        QStringList texts;
        for (const win::Message &m : recorder.messages)
            texts << m.text;
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.note))) << texts.join(u'|').toStdString();
    }
}

TEST_F(ExitOrderTest, WithThePreviewAPdfCarriesTheOrderAndItsSubject)
{
    exits::previsaoOrcamento = 1;
    QTemporaryDir out;
    print(1);
    auto *chooser =
        harness.find<report::OutputChooserWindow>(QStringLiteral("OutputChooserWindow"));
    ASSERT_TRUE(chooser);
    bool chosen = false;
    // The entry is found by its text, so the position of PDF in the list may change.
    for (int i = 0; i < chooser->list()->count(); ++i)
        if (chooser->list()->item(i)->text() == u"PDF") {
            chooser->choose(i);
            chosen = true;
            break;
        }
    ASSERT_TRUE(chosen);
    QWidget *preview = harness.find(QStringLiteral("ITPreviewer1"));
    ASSERT_TRUE(preview);
    // The print goes on to the save dialog once the preview is closed.
    preview->close();
    QFileDialog *dialog = nullptr;
    // The predicate stores what it finds, so dialog is set as soon as the wait succeeds.
    ASSERT_TRUE(harness.waitFor(
        [&] { return (dialog = harness.find<QFileDialog>(QStringLiteral("ReportSaveDialog"))); }));
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(QStringLiteral("ReciboComissao.PDF")));
    // The proposed name is kept but moved to the temporary folder, which is removed with its
    // contents when the test ends.
    const QString file = out.filePath(QStringLiteral("ReciboComissao.PDF"));
    dialog->selectFile(file);
    // QFileDialog keeps accept protected while QDialog has it public. The call is virtual, so the
    // file dialog's own version still runs.
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_TRUE(printedPages.isEmpty());
    ASSERT_TRUE(harness.waitFor([&] { return QFileInfo(file).size() > 0; }));
    QProcess text;
    // The final dash sends the text to standard output, and -layout keeps the columns. Without
    // pdftotext on the machine the text stays empty and the checks below fail.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    text.waitForFinished(testing_patience::limit);
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains(QStringLiteral("LUVA NITRILICA"))) << pdf.left(400).toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("25,75")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("13010-000")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("PEDIDO N")));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    info.waitForFinished(testing_patience::limit);
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QStringLiteral("ReciboComissao_1")));
}

} // namespace

namespace {

TEST_F(ExitOrderTest, PreviewScreenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    exits::previsaoOrcamento = 1;
    print(1);
    auto *chooser =
        harness.find<report::OutputChooserWindow>(QStringLiteral("OutputChooserWindow"));
    ASSERT_TRUE(chooser);
    chooser->choose(0);
    QWidget *preview = harness.find(QStringLiteral("ITPreviewer1"));
    ASSERT_TRUE(preview);
    preview->window()->showNormal();
    preview->window()->resize(1000, 800);
    harness.settle(800);
    EXPECT_TRUE(
        preview->window()->grab().save(QDir(dir).filePath(QStringLiteral("PedidoPrevisao.png"))));
    // The print is still waiting on the preview; closing it lets the coroutine end before the
    // fixture is torn down.
    preview->close();
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
}

} // namespace
