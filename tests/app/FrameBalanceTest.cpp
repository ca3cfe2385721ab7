/*
 * Prints the product balance from the frame's menu and checks the texts that reach a capturing
 * printer. The test writes stock positions and adjustments that agree with each other, closes the
 * files, sets the room and date ranges and only then opens the frame and walks through menu, range
 * window and preview question. The printed texts are cut into one block per product, and each
 * block must hold that product's own figures. The capturing printer has to be installed before the
 * report runs and removed afterwards.
 */
#include "PrintedTexts.h"
#include "ProgramFrameFixture.h"

#include "data/files/ACERTBAL.h"
#include "data/files/FILIAIS.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/DayDate.h"
#include "platform/win/MessageBox.h"
#include "shell/ProgramGlobals.h"
#include "shell/frame/MainFrame.h"
#include "shell/run/ReportDeclaration.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <algorithm>

namespace {

// "Balanço dos Produtos" opened from the frame's menu by its letters, the program started as
// its start-up runs it, the product range left as the program starts it.
class FrameBalanceTest : public ProgramFrameFixture
{
protected:
    void SetUp() override
    {
        ProgramFrameFixture::SetUp();
        // Only the first four files get rows; the others are placed but left as they come.
        ASSERT_NO_FATAL_FAILURE(
            placeDataFiles({"FILIAIS", "PRODUTO", "ACERTBAL", "POSESTOK", "ABERTURA", "COMPRAS",
                            "MOVENTRA", "VENDAS", "MOVVENDA", "EPI"}));
        ASSERT_NO_FATAL_FAILURE(enterFolder(folder()));
        registerStartProcedures();
        printed.install();
    }
    void TearDown() override
    {
        ProgramFrameFixture::TearDown();
        // The printer is set outside the fixture while `printed` dies with it, so it is reset
        // here, after the base has taken the program down.
        shell::run::setReportPrinter({});
    }

    PrintedTexts printed;
};

// A code in small letters and one that begins with an accented letter, 15 characters each,
// names of 50: each product's adjustments print on their days, every day adding up.
TEST_F(FrameBalanceTest, TheDefaultRangePrintsSmallLetterAndAccentedCodes)
{
    // makeDate takes the month first. Dates are day counts, so day2 is two days on and the day
    // between has no movement.
    const int32_t day1 = rt::makeDate(12, 15, 2026), day2 = day1 + 2;
    struct Product
    {
        QString code, name;
        const char *before, *in, *out, *after; // before day1, +in on day1, -out on day2
    };
    const Product products[] = {
        {u"alc-gel-0000005"_qs, u"ÁLCOOL EM GEL ANTISSÉPTICO 70% FRASCO 500 ML C/ 12"_qs, "12", "3",
         "4", "11"},
        {u"ÓCULOS-00000001"_qs, u"ÓCULOS DE PROTEÇÃO INCOLOR ANTIEMBAÇANTE C/ CORDÃO"_qs, "5", "2",
         "1", "6"},
    };
    auto decimal = [](const char *text) {
        return rt::Decimal::parse(QString::fromLatin1(text)).value();
    };
    {
        // The block ends the context and its scope before the frame is opened.
        rt::Context setup;
        rt::ContextScope scope(setup);
        using namespace data;
        for (files::DataFile *file :
             std::initializer_list<files::DataFile *>{&FILIAIS, &PRODUTO, &ACERTBAL, &POSESTOK})
            ASSERT_TRUE(file->open()) << qPrintable(file->label());
        FILIAIS.rec().clear();
        FILIAIS.rec().CODIGOFILIAL = 1;
        FILIAIS.rec().NOMEFILIAL = u"DEPOSITO CENTRAL"_qs;
        ASSERT_TRUE(FILIAIS.add()) << qPrintable(files::error());
        for (const Product &p : products) {
            // QString counts UTF-16 units, so an accented letter counts as one here.
            ASSERT_EQ(p.code.size(), 15);
            ASSERT_EQ(p.name.size(), 50);
            auto &pro = PRODUTO.rec();
            pro.clear();
            pro.CODIGOFILIAL = 1;
            pro.CODIGOPRODUTO = p.code;
            pro.NOMEPRODUTO = p.name;
            pro.SITUACAO = u"ATIVO"_qs;
            ASSERT_TRUE(PRODUTO.add()) << qPrintable(files::error());
            auto position = [&](int32_t day, const char *balance) {
                auto &pose = POSESTOK.rec();
                pose.clear();
                pose.CODIGOFILIAL = 1;
                pose.CODIGOPRODUTO = p.code;
                pose.ULTIMAATUALIZACAO = day;
                pose.SALDO = decimal(balance);
                ASSERT_TRUE(POSESTOK.add()) << qPrintable(files::error());
            };
            auto adjustment = [&](int32_t day, const char *type, const char *quantity) {
                auto &ace = ACERTBAL.rec();
                ace.clear();
                ace.CODIGOFILIAL = 1;
                ace.CODIGOPRODUTO = p.code;
                ace.DATAMOVIMENTO = day;
                ace.TIPOMOVIMENTO = QString::fromLatin1(type);
                ace.QUANTIDADE = decimal(quantity);
                ASSERT_TRUE(ACERTBAL.add()) << qPrintable(files::error());
            };
            // For the first product: 12 four days before the range, 3 in gives 15 on day1, 4 out
            // gives 11 on day2. For the second: 5, then 7, then 6. A changed figure in `products`
            // must keep this sum.
            position(day1 - 4, p.before);
            adjustment(day1, "E", p.in);
            // The temporary byte array lives until the call has returned, so the pointer passed is
            // valid throughout it.
            position(day1, (decimal(p.before) + decimal(p.in)).toString().toLatin1());
            adjustment(day2, "S", p.out);
            position(day2, p.after);
        }
        for (files::DataFile *file :
             std::initializer_list<files::DataFile *>{&FILIAIS, &PRODUTO, &ACERTBAL, &POSESTOK})
            file->close();
    }
    using shell::SelectionRanges;
    SelectionRanges::Numero1 = SelectionRanges::Numero2 = 1;
    SelectionRanges::Data1 = day1;
    SelectionRanges::Data2 = day2;
    // The product limits are checked, not set, as they are the point of the test. By plain
    // character value both 'a' and 'Ó' come after 'Z', so a simple comparison with fifteen Z would
    // leave out both codes.
    ASSERT_TRUE(SelectionRanges::Produto1.isEmpty());
    ASSERT_EQ(SelectionRanges::Produto2, QString(15, u'Z'));

    shell::MainFrame *frame = openFrame();
    ASSERT_TRUE(frame);
    // C-Relatórios/Listagens, 2-Relatórios de Estoque, 4-Balanço dos Produtos.
    QTest::keyClick(frame->windowHandle(), Qt::Key_C, Qt::AltModifier);
    QWidget *reports = nullptr;
    ASSERT_TRUE(h.waitFor([&] { return (reports = QApplication::activePopupWidget()); }));
    QTest::keyClick(reports, Qt::Key_2);
    QWidget *stock = nullptr;
    // The first menu may still be the active popup for a moment; waiting for a different one keeps
    // the 4 from going to it.
    ASSERT_TRUE(h.waitFor([&] {
        stock = QApplication::activePopupWidget();
        return stock && stock != reports;
    }));
    QTest::keyClick(stock, Qt::Key_4);
    ASSERT_TRUE(h.find(u"BalancoDosProdutos"_qs));
    ASSERT_TRUE(h.click(u"?OkButton"_qs));
    // "Previsão": no, straight to the printer.
    ASSERT_TRUE(h.waitFor([&] {
        // The text is compared so that the answer goes to the preview question and not to some
        // other box.
        win::MessageBox *box = h.messageBox(0);
        return box && box->message().text == u"Deseja uma PREVISÃO deste Relatório ?"_qs;
    }));
    ASSERT_TRUE(h.answer(2));
    // A box at this point means the report did not print as expected; waiting for it too lets the
    // test fail with the box's own text.
    ASSERT_TRUE(h.waitFor([&] { return printed.firstPage.has_value() || h.messageBox(0); }));
    if (win::MessageBox *box = h.messageBox(0))
        FAIL() << box->message().text.toStdString();
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty())
        EXPECT_TRUE(printed.saveFirstPage(QDir(dir).filePath(u"balanco-codigos-pagina.pdf"_qs)));
    const QString page = printed.texts.join(u'\n');
    for (const Product &p : products) {
        SCOPED_TRACE(p.code.toStdString());
        // Exactly one match also makes the indexOf below an unambiguous start of the block.
        ASSERT_EQ(printed.texts.count(p.code), 1) << page.toStdString();
        // The product's block, up to the other product's code: both adjustments beside
        // "ACE", the stock before the first and after the last.
        const qsizetype from = printed.texts.indexOf(p.code);
        qsizetype to = from + 1;
        // The last product printed has no code after it, so its block runs to the end of the
        // texts.
        while (to < printed.texts.size() &&
               std::none_of(std::begin(products), std::end(products),
                            [&](const Product &other) { return other.code == printed.texts[to]; }))
            ++to;
        const QStringList block = printed.texts.mid(from, to - from);
        EXPECT_EQ(block.count(u"ACE"_qs), 2) << page.toStdString();
        // The four values of a product differ from one another (12, 3, 4, 11 and 5, 2, 1, 6), so
        // one printed figure cannot satisfy two checks. contains compares whole texts, hence the
        // same two-argument format as the page: "1" would not match inside "11".
        for (const char *value : {p.before, p.in, p.out, p.after})
            EXPECT_TRUE(block.contains(decimal(value).toString(2)))
                << value << " in " << block.join(u'|').toStdString();
    }
}

} // namespace
