#include "InventoryFixture.h"
#include "ReportsFixture.h"

#include "inventory/InventoryBalance.h"

#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"
#include "data/files/EPI.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/WORK_3.h"
#include "inventory/CatalogueCopy.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"
#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"
#include "shell/run/IndexWindow.h"
#include "shell/run/ProcessDeclaration.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <map>
#include <optional>

using namespace data;

namespace {

rt::Decimal balanceRunDecimal(const char *text)
{
    return rt::Decimal::parse(QString::fromLatin1(text)).value();
}

// Stores on a context of its own, the file held open while `fill` adds.
template <class F> void balanceRunStore(files::DataFile &file, F fill)
{
    rt::Context context;
    rt::ContextScope scope(context);
    ASSERT_TRUE(file.open());
    fill();
    file.close();
}

// Room 1 "Central" with Arruela (A1), Bucha (B2) and Cola (C3); two days of movements,
// 10/03 and 11/03/2026, with the positions the postings would have left.
class InventoryBalanceRunTest : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        shell::run::processTickInterval = 1;
        for (files::DataFile *file :
             {static_cast<files::DataFile *>(&POSESTOK), static_cast<files::DataFile *>(&WORK_3),
              static_cast<files::DataFile *>(&EPI), static_cast<files::DataFile *>(&ABERTURA)}) {
            file->setName(pathOf(file->label()));
            ASSERT_TRUE(file->createIfMissing());
        }
        shell::ShellGlobals::loginHandle = loginWithRights(u"BalancoDosProdutos"_qs, 3);
        addRoom(1, u"Central"_qs);
        addProduct(1, u"A1"_qs, u"Arruela"_qs);
        addProduct(1, u"B2"_qs, u"Bucha"_qs);
        addProduct(1, u"C3"_qs, u"Cola"_qs);
    }
    void TearDown() override
    {
        shell::run::processTickInterval = 50;
        shell::SelectionRanges::Produto1.clear();
        shell::SelectionRanges::Produto2 = QString(15, u'Z');
        ReportsFixture::TearDown();
    }

    void addAdjustment(const char *product, int32_t day, const char *type, const char *quantity)
    {
        balanceRunStore(ACERTBAL, [&] {
            auto &ace = ACERTBAL.rec();
            ace.clear();
            ace.CODIGOFILIAL = 1;
            ace.CODIGOPRODUTO = QString::fromUtf8(product);
            ace.DATAMOVIMENTO = day;
            ace.TIPOMOVIMENTO = QString::fromLatin1(type);
            ace.QUANTIDADE = balanceRunDecimal(quantity);
            ASSERT_TRUE(ACERTBAL.add()) << qPrintable(files::error());
        });
    }
    void addPosition(const char *product, int32_t day, const char *balance)
    {
        balanceRunStore(POSESTOK, [&] {
            auto &pose = POSESTOK.rec();
            pose.clear();
            pose.CODIGOFILIAL = 1;
            pose.CODIGOPRODUTO = QString::fromUtf8(product);
            pose.ULTIMAATUALIZACAO = day;
            pose.SALDO = balanceRunDecimal(balance);
            ASSERT_TRUE(POSESTOK.add()) << qPrintable(files::error());
        });
    }

    // An opening of room 1; a deletion's names the days it kept the balance of.
    void addOpening(const char *product, int32_t day, const char *quantity,
                    AberturaRecord::Origin origin, int32_t from = 0, int32_t to = 0)
    {
        balanceRunStore(ABERTURA, [&] {
            auto &abe = ABERTURA.rec();
            abe.clear();
            abe.CODIGOFILIAL = 1;
            abe.CODIGOPRODUTO = QString::fromUtf8(product);
            abe.DATA = day;
            abe.QUANTIDADE = balanceRunDecimal(quantity);
            abe.ORIGEM = origin;
            abe.DATADE = from;
            abe.DATAATE = to;
            ASSERT_TRUE(ABERTURA.add()) << qPrintable(files::error());
        });
    }

    // The report's preview question after the steps, answered "straight to the printer";
    // true once the run has ended with its page printed.
    bool printedWithoutPreview()
    {
        win::MessageBox *question = h.messageBox();
        if (!question)
            return false;
        EXPECT_EQ(question->message().text, u"Deseja uma PREVISÃO deste Relatório ?"_qs);
        return h.press(question, 2) && h.waitFor([&] { return ended; }) && pagesPrinted == 1;
    }

    void enter(const QString &control, const QString &text)
    {
        ASSERT_TRUE(typeInto(h, h.find<QLineEdit>(control), text)) << qPrintable(control);
    }

    // The window opened, stock room 1 typed as both bounds, the days from 10/03/2026 to `last`.
    void openOverRoomOne(const QString &last)
    {
        h.start([this]() -> QCoro::Task<> {
            co_await inventory::BalancoDosProdutos();
            answer = rt::Context::current().resposta;
            ended = true;
        });
        ASSERT_TRUE(typeRoom(h, h.find<QLineEdit>(u"?Numero1"_qs), u"1"_qs, u"?LOC:FILIAL_1"_qs,
                             u"Central"_qs));
        ASSERT_TRUE(typeRoom(h, h.find<QLineEdit>(u"?Numero2"_qs), u"1"_qs, u"?LOC:FILIAL_2"_qs,
                             u"Central"_qs));
        enter(u"?Data1"_qs, u"10/03/2026"_qs);
        enter(u"?Data2"_qs, last);
    }

    bool ended = false;
};

TEST_F(InventoryBalanceRunTest, OkRunsTheFourStepsAndPrintsTheDaysWithTheirStockAndTotals)
{
    const int32_t day2 = day1 + 1;
    // Stock before the period: A1 10, B2 10, C3 1.
    addPosition("A1", day1 - 5, "10");
    addPosition("B2", day1 - 3, "10");
    addPosition("C3", day1 - 3, "1");
    // 10/03: A1 +4 and -1.5; B2 -3 (a cancelled exit of B2 left out); C3 outside the
    // product range.
    storePurchase(1, 12, day1, day1, {{u"A1", "4"}, {u"C3", "2"}});
    addExit({.number = 13, .date = day1}, {{"A1", "0", false, "1.5"}, {"B2", "0", true, "4"}});
    addExit({.number = 31, .date = day1}, {{"B2", "0", false, "3"}});
    addExit({.number = 32, .date = day1, .cancelled = true}, {{"B2", "0", false, "9"}});
    addPosition("A1", day1, "12.5");
    addPosition("B2", day1, "7");
    addPosition("C3", day1, "3");
    // 11/03: adjustments, A1 +5 and B2 -2; a purchase issued the day before the period
    // and posted inside it is left out.
    addAdjustment("A1", day2, "E", "5");
    addAdjustment("B2", day2, "S", "2");
    storePurchase(1, 40, day1 - 1, day2, {{u"A1", "100"}});
    addPosition("A1", day2, "117.5");
    addPosition("B2", day2, "5");
    // A movement after the period.
    addAdjustment("A1", day2 + 1, "E", "1");
    addPosition("A1", day2 + 1, "118.5");

    h.start([this]() -> QCoro::Task<> {
        co_await inventory::BalancoDosProdutos();
        answer = rt::Context::current().resposta;
        ended = true;
    });
    auto *first = h.find<QLineEdit>(u"?Numero1"_qs);
    ASSERT_TRUE(first);
    EXPECT_TRUE(typeRoom(h, first, u"1"_qs, u"?LOC:FILIAL_1"_qs, u"Central"_qs));
    EXPECT_TRUE(typeRoom(h, h.find<QLineEdit>(u"?Numero2"_qs), u"1"_qs, u"?LOC:FILIAL_2"_qs,
                         u"Central"_qs));
    enter(u"?Data1"_qs, u"10/03/2026"_qs);
    enter(u"?Data2"_qs, u"11/03/2026"_qs);
    enter(u"?Produto1"_qs, u"A1"_qs);
    enter(u"?Produto2"_qs, u"B2"_qs);
    h.waitFor([] { return shell::SelectionRanges::Produto2 == u"B2"_qs; });
    ASSERT_EQ(shell::SelectionRanges::Data1, day1);
    ASSERT_EQ(shell::SelectionRanges::Data2, day2);
    ASSERT_EQ(shell::SelectionRanges::Produto2, u"B2"_qs);

    ASSERT_TRUE(h.click(u"?OkButton"_qs));
    ASSERT_TRUE(printedWithoutPreview());

    EXPECT_NE(header().find("10/03/2026"), std::string::npos) << header();
    EXPECT_NE(header().find("11/03/2026"), std::string::npos) << header();
    // A day's first row carries the stock before it, its last the stock at its end; exits
    // print no series.
    EXPECT_EQ(printed(), "Trevolandime: 001 Central\n"
                         "Código: A1\n"
                         "D.Movimento: 10/03/2026\n"
                         "Arruela 10.00 4.00 1 1 12 10/03/2026\n"
                         "Arruela 1.50 2 12.50 13 10/03/2026\n"
                         "4.00 1.50\n"
                         "D.Movimento: 11/03/2026\n"
                         "Arruela 12.50 5.00 ACE 117.50\n"
                         "5.00\n"
                         "Código: B2\n"
                         "D.Movimento: 10/03/2026\n"
                         "Bucha 10.00 3.00 2 7.00 31 10/03/2026\n"
                         "3.00\n"
                         "D.Movimento: 11/03/2026\n"
                         "Bucha 7.00 2.00 ACE 5.00\n"
                         "2.00");
    // The selection window closed after the report.
    EXPECT_EQ(h.find(u"BalancoDosProdutos"_qs, 200), nullptr);
}

// The range left as the program starts it, "" to fifteen "Z", takes in a code in small
// letters and one that begins with an accented letter: every movement of both prints, and
// each day adds up from the stock before it to the stock after it.
TEST_F(InventoryBalanceRunTest, TheDefaultRangePrintsEveryMovementOfSmallLetterAndAccentedCodes)
{
    const int32_t day2 = day1 + 1;
    addProduct(1, u"alc-gel-0000005"_qs, u"Álcool em gel 70%"_qs);
    addProduct(1, u"ÓCULOS-0000001"_qs, u"Óculos de proteção"_qs);
    // alc-gel: 5 before; 10/03 +10 bought, 2 out; 11/03 the +3 adjustment.
    addPosition("alc-gel-0000005", day1 - 3, "5");
    storePurchase(1, 12, day1, day1, {{u"alc-gel-0000005", "10"}});
    addExit({.number = 13, .date = day1}, {{"alc-gel-0000005", "0", false, "2"}});
    addPosition("alc-gel-0000005", day1, "13");
    addAdjustment("alc-gel-0000005", day2, "E", "3");
    addPosition("alc-gel-0000005", day2, "16");
    // ÓCULOS: the room's opening of 4 on 10/03; 11/03 +6 bought, 1 out.
    addOpening("ÓCULOS-0000001", day1, "4", AberturaRecord::Arrival);
    addPosition("ÓCULOS-0000001", day1, "4");
    storePurchase(1, 40, day2, day2, {{u"ÓCULOS-0000001", "6"}});
    addExit({.number = 41, .date = day2}, {{"ÓCULOS-0000001", "0", false, "1"}});
    addPosition("ÓCULOS-0000001", day2, "9");
    shell::SelectionRanges::Produto1.clear();
    shell::SelectionRanges::Produto2 = QString(15, u'Z');

    ASSERT_NO_FATAL_FAILURE(openOverRoomOne(u"11/03/2026"_qs));
    h.waitFor([&] { return shell::SelectionRanges::Data2 == day2; });
    ASSERT_EQ(shell::SelectionRanges::Produto2, QString(15, u'Z'));
    ASSERT_TRUE(h.click(u"?OkButton"_qs));
    ASSERT_TRUE(printedWithoutPreview());
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
        !dir.isEmpty() && firstPage)
        writeHtmlAndPdf(*firstPage, QDir(dir).filePath(u"balanco-codigos"_qs));
    EXPECT_EQ(printed(), "Trevolandime: 001 Central\n"
                         "Código: alc-gel-0000005\n"
                         "D.Movimento: 10/03/2026\n"
                         "Álcool em gel 70% 5.00 10.00 1 1 12 10/03/2026\n"
                         "Álcool em gel 70% 2.00 2 13.00 13 10/03/2026\n"
                         "10.00 2.00\n"
                         "D.Movimento: 11/03/2026\n"
                         "Álcool em gel 70% 13.00 3.00 ACE 16.00\n"
                         "3.00\n"
                         "Código: ÓCULOS-0000001\n"
                         "D.Movimento: 10/03/2026\n"
                         "Óculos de proteção 4.00 ABE 4.00 10/03/2026\n"
                         "4.00\n"
                         "D.Movimento: 11/03/2026\n"
                         "Óculos de proteção 4.00 6.00 1 1 40 11/03/2026\n"
                         "Óculos de proteção 1.00 2 9.00 41 11/03/2026\n"
                         "6.00 1.00");
}

// Texts of the printed row that holds `text`, by where each starts.
std::map<double, QString> balanceRowOf(const report::Page &page, const QString &text)
{
    std::optional<double> top;
    for (const report::PageItem &item : page.items)
        if (const auto *t = std::get_if<report::TextItem>(&item); t && t->text == text)
            top = t->box.top();
    std::map<double, QString> row;
    for (const report::PageItem &item : page.items)
        if (const auto *t = std::get_if<report::TextItem>(&item);
            t && top && t->box.top() == *top && !t->text.trimmed().isEmpty())
            row[t->box.left()] = t->text.trimmed();
    return row;
}

// Where the page prints a column's title.
double balanceColumnOf(const report::Page &page, const QString &title)
{
    for (const report::PageItem &item : page.items)
        if (const auto *t = std::get_if<report::TextItem>(&item); t && t->text == title)
            return t->box.left();
    return -1;
}

// Each opening prints as the change it makes: a deletion's kept 10, where no position came
// before, is itself the stock before its day (nothing enters, no "ABE", the deletion named
// under it); a catalogue copy brings 20 the next day (10 more entering); then a copy that
// lowers the stock to 4 (16 leaving, "ABE"). Every day adds up: before + entries - exits =
// after, with its totals.
TEST_F(InventoryBalanceRunTest, AnOpeningPrintsAsTheChangeItMakesAndItsDayAddsUp)
{
    const int32_t day2 = day1 + 1, day3 = day1 + 2;
    addPosition("A1", day1, "10");
    addPosition("A1", day2, "20");
    addPosition("A1", day3, "4");
    addOpening("A1", day1, "10", AberturaRecord::PeriodDeletion, day1 - 9, day1 - 1);
    addOpening("A1", day2, "20", AberturaRecord::Arrival);
    addOpening("A1", day3, "4", AberturaRecord::Arrival);

    ASSERT_NO_FATAL_FAILURE(openOverRoomOne(u"12/03/2026"_qs));
    enter(u"?Produto1"_qs, u"A1"_qs);
    enter(u"?Produto2"_qs, u"A1"_qs);
    h.waitFor([] { return shell::SelectionRanges::Produto2 == u"A1"_qs; });
    ASSERT_TRUE(h.click(u"?OkButton"_qs));
    ASSERT_TRUE(printedWithoutPreview());
    EXPECT_EQ(printed(), "Trevolandime: 001 Central\n"
                         "Código: A1\n"
                         "D.Movimento: 10/03/2026\n"
                         "Arruela 10.00 10.00 10/03/2026\n"
                         "Saldo mantido pela Exclusão de Estoque de 01/03/2026 a 09/03/2026\n"
                         "D.Movimento: 11/03/2026\n"
                         "Arruela 10.00 10.00 ABE 20.00 11/03/2026\n"
                         "10.00\n"
                         "D.Movimento: 12/03/2026\n"
                         "Arruela 20.00 16.00 ABE 4.00 12/03/2026\n"
                         "16.00");
    ASSERT_TRUE(firstPage);
    struct Row
    {
        const char *day;
        const char *before, *entries, *inOperation, *exits, *outOperation, *after;
    };
    const Row rows[] = {{"10/03/2026", "10.00", "", "", "", "", "10.00"},
                        {"11/03/2026", "10.00", "10.00", "ABE", "", "", "20.00"},
                        {"12/03/2026", "20.00", "", "", "16.00", "ABE", "4.00"}};
    const char *titles[] = {"Estoque Anterior:", "Entradas:", "Oper.",
                            "Saídas:",           "Oper.",     "Estoque Atual:"};
    // The titles' columns, the two "Oper." in page order.
    std::vector<double> columns;
    for (const char *title : titles) {
        double at = -1;
        for (const report::PageItem &item : firstPage->items)
            if (const auto *t = std::get_if<report::TextItem>(&item);
                t && t->text == QString::fromUtf8(title) &&
                std::find(columns.begin(), columns.end(), t->box.left()) == columns.end()) {
                at = t->box.left();
                break;
            }
        ASSERT_GE(at, 0) << title;
        columns.push_back(at);
    }
    for (const Row &r : rows) {
        SCOPED_TRACE(r.day);
        const std::map<double, QString> row = balanceRowOf(*firstPage, QString::fromLatin1(r.day));
        const char *expected[] = {r.before, r.entries,      r.inOperation,
                                  r.exits,  r.outOperation, r.after};
        for (size_t c = 0; c < columns.size(); ++c) {
            // Each value's field starts where its column's title does.
            const QString found = row.count(columns[c]) ? row.at(columns[c]) : QString();
            EXPECT_EQ(found.toStdString(), expected[c]) << titles[c];
        }
    }
}

// A catalogue copy into a room where the product had no stock: the balance over the copy's
// day shows nothing before, the copied 8 entering beside "ABE", 8 after and the day's total.
TEST_F(InventoryBalanceRunTest, ACatalogueCopysDayShowsTheCopiedStockEntering)
{
    addRoom(2, u"Filial"_qs);
    balanceRunStore(PRODUTO, [] {
        auto &pro = PRODUTO.rec();
        pro.CODIGOFILIAL = 1u;
        pro.CODIGOPRODUTO = u"A1"_qs;
        ASSERT_TRUE(PRODUTO.get(pro.CHAVE_01));
        pro.ESTOQUEATUAL = balanceRunDecimal("8");
        ASSERT_TRUE(PRODUTO.put()) << qPrintable(files::error());
    });
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Numero2 = 2;
    bool copied = false;
    h.start([&copied]() -> QCoro::Task<> {
        co_await inventory::copyCatalogue();
        copied = true;
    });
    ASSERT_TRUE(h.waitFor([&] { return copied; }));
    const QString today = rt::Picture::parse(u"@d06").format(rt::today()).trimmed();

    h.start([this]() -> QCoro::Task<> {
        co_await inventory::BalancoDosProdutos();
        answer = rt::Context::current().resposta;
        ended = true;
    });
    ASSERT_TRUE(
        typeRoom(h, h.find<QLineEdit>(u"?Numero1"_qs), u"2"_qs, u"?LOC:FILIAL_1"_qs, u"Filial"_qs));
    ASSERT_TRUE(
        typeRoom(h, h.find<QLineEdit>(u"?Numero2"_qs), u"2"_qs, u"?LOC:FILIAL_2"_qs, u"Filial"_qs));
    enter(u"?Data1"_qs, today);
    enter(u"?Data2"_qs, today);
    enter(u"?Produto1"_qs, u"A1"_qs);
    enter(u"?Produto2"_qs, u"A1"_qs);
    h.waitFor([] { return shell::SelectionRanges::Produto2 == u"A1"_qs; });
    ASSERT_TRUE(h.click(u"?OkButton"_qs));
    ASSERT_TRUE(printedWithoutPreview());
    EXPECT_EQ(printed(), ("Trevolandime: 002 Filial\n"
                          "Código: A1\n"
                          "D.Movimento: " +
                          today + "\nArruela 8.00 ABE 8.00 " + today + "\n8.00")
                             .toStdString());
    ASSERT_TRUE(firstPage);
    const std::map<double, QString> row = balanceRowOf(*firstPage, u"ABE"_qs);
    const double entries = balanceColumnOf(*firstPage, u"Entradas:"_qs),
                 before = balanceColumnOf(*firstPage, u"Estoque Anterior:"_qs);
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty())
        writeHtmlAndPdf(*firstPage, QDir(dir).filePath(u"balanco-copia-catalogo"_qs));
    // Nothing stands under "Estoque Anterior:"; the 8 stands under "Entradas:".
    for (const auto &[left, text] : row)
        if (text == u"8.00"_qs && left < entries)
            ADD_FAILURE() << "8.00 before the entries, at " << left << " (stock before at "
                          << before << ")";
}

// A step whose run-time index cannot be built ends the chain: no later step runs, the
// report never asks or prints, and the message names the step's file and the cause.
// Without the fault the same balance prints.
TEST_F(InventoryBalanceRunTest, AStepWhoseIndexCannotBeBuiltEndsTheChainWithNothingPrinted)
{
    addPosition("A1", day1 - 5, "10");
    storePurchase(1, 12, day1, day1, {{u"A1", "4"}});
    addExit({.number = 13, .date = day1}, {{"A1", "0", false, "1"}});
    addPosition("A1", day1, "13");
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Numero2 = 1;
    shell::SelectionRanges::Data1 = day1;
    shell::SelectionRanges::Data2 = day1;
    const QString processAgain =
        u"O processo foi interrompido: é preciso processá-lo novamente."_qs;
    const QString printAgain = u"Nada foi impresso: é preciso emitir o relatório novamente."_qs;
    struct StepCase
    {
        const char *run;
        const char *file;
        bool report;
    };
    const StepCase cases[] = {{"GeraBalancoCompras", "COMPRAS", false},
                              {"GeraBalancoSaidas", "VENDAS", false},
                              {"FinalizaBalanco", "WORK_3", false},
                              {"BalancoDosProdutos_7", "WORK_3", true}};
    const auto runBalance = [this] {
        ended = false;
        answer = -1;
        h.start([this]() -> QCoro::Task<> {
            co_await inventory::runInventoryBalance();
            answer = rt::Context::current().resposta;
            ended = true;
        });
    };
    for (const StepCase &c : cases) {
        QStringList asked;
        shell::run::indexBuildFault = [&c, &asked](const QString &run) {
            asked << run;
            files::setError(files::FileSystemError, u"Disco ou pasta temporária cheio"_qs);
            return run == QLatin1String(c.run);
        };
        runBalance();
        win::MessageBox *box = h.messageBox();
        ASSERT_TRUE(box) << c.run;
        if (c.report) {
            EXPECT_EQ(box->message().text, u"Deseja uma PREVISÃO deste Relatório ?"_qs);
            ASSERT_TRUE(h.press(box, 2));
            ASSERT_TRUE(h.waitFor([&] { return h.messageBox() && h.messageBox() != box; }));
            box = h.messageBox();
        }
        EXPECT_EQ(box->message().text, u"Não foi possível classificar o arquivo "_qs +
                                           QLatin1String(c.file) +
                                           u": Disco ou pasta temporária cheio.|"_qs +
                                           (c.report ? printAgain : processAgain))
            << c.run;
        ASSERT_TRUE(h.press(box, box->message().defaultAnswer()));
        ASSERT_TRUE(h.waitFor([&] { return ended; })) << c.run;
        shell::run::indexBuildFault = {};
        EXPECT_EQ(asked.back(), QLatin1String(c.run)) << "no later step ran";
        EXPECT_EQ(pagesPrinted, 0) << c.run;
        EXPECT_EQ(answer, 2) << c.run;
    }

    runBalance();
    ASSERT_TRUE(printedWithoutPreview());
    EXPECT_EQ(answer, 1);
}

} // namespace
