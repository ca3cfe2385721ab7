/*
 * Prints the purchase report from small data files and compares the recorded lines, and works its
 * selection window by keyboard and mouse to check the lookups and the values its entries remember.
 * SetUp stores stock rooms, products and suppliers, addPurchase adds an invoice with its items,
 * and runPurchases sends the report to the fixture's recording printer. The selection ranges are
 * global, so a test narrows them before the run and TearDown widens the product range again. Tests
 * that open the window start it as a coroutine that writes to their local variables, so they wait
 * for `ended` before they return.
 */
#include "PageLayoutCheck.h"

#include "ReportsFixture.h"
#include "platform/report/TextPage.h"

#include "purchases/NfeImport.h"
#include "reports/MovementReports.h"
#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"
#include "suppliers/SuppliersProcedures.h"

#include "data/files/COMPRAS.h"
#include "data/files/FORNECE.h"
#include "data/files/MOVENTRA.h"
#include "platform/autoentry/AutoEntry.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"
#include "platform/win/NamedProcedures.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace data;

namespace {

// Kept outside the test because the registered lookup is a plain function; the test that uses it
// starts it at zero.
int purchaseProductLookups = 0;

// Counts the call and returns without choosing: neither a record nor resposta is touched.
QCoro::Task<> standInProducts()
{
    ++purchaseProductLookups;
    co_return;
}

} // namespace

class PurchaseReportTest : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        addRoom(1, QStringLiteral("Central"));
        addRoom(2, QStringLiteral("Oficina"));
        addProduct(1, QStringLiteral("A1"), QStringLiteral("Arruela"));
        addProduct(1, QStringLiteral("B2"), QStringLiteral("Bucha"));
        // On file in stock room 2 alone, so the code is unknown while room 1 is selected.
        addProduct(2, QStringLiteral("Z9"), QStringLiteral("Só na oficina"));
        // Codes 15 and 30 leave 20 free for the test of an unknown supplier. The supplier created
        // by the NF-e import comes out as 31.
        addSupplier(15, QStringLiteral("Ferragens Quinze"));
        addSupplier(30, QStringLiteral("Distribuidora Trinta"));
        // By default every supplier and product stored here is in range: fifteen Z's match the
        // length of the longest codes in these tests. A test that sets nothing gets the whole
        // report.
        shell::SelectionRanges::Numero3 = 0;
        shell::SelectionRanges::Numero4 = 999999;
        shell::SelectionRanges::Produto1.clear();
        shell::SelectionRanges::Produto2 = QString(15, u'Z');
    }
    void TearDown() override
    {
        // Without this a lower bound such as "B" would stay in the global range after the test.
        shell::SelectionRanges::Produto1.clear();
        shell::SelectionRanges::Produto2 = QString(15, u'Z');
        ReportsFixture::TearDown();
    }
    // Works in a context of its own, current until the function returns, and closes the file
    // again. The record is cleared first so that no field of an earlier supplier is carried into
    // the new one.
    static void addSupplier(uint32_t code, const QString &name)
    {
        rt::Context context;
        rt::ContextScope scope(context);
        ASSERT_TRUE(FORNECE.open());
        FORNECE.rec().clear();
        FORNECE.rec().CODIGOFORNE = code;
        FORNECE.rec().NOMEFORNE = name;
        ASSERT_TRUE(FORNECE.add()) << qPrintable(files::error());
        FORNECE.close();
    }
    // One item line: `value` is the line's total as text with a decimal point, and `cancelled`
    // stores "C" in the item alone, not in its invoice.
    struct PurchaseItem
    {
        const char *product;
        const char *value;
        bool cancelled = false;
    };
    // Writes one invoice to COMPRAS and its items to MOVENTRA under the same stock room, supplier,
    // number and series, the fields the two have in common. `day` counts from day1. `total` is
    // stored as given, not summed from the items, so the two may differ. `itemSeries`, if not
    // null, replaces the series in the items only.
    void addPurchase(uint32_t supplier, uint32_t number, int32_t day, const char *total,
                     const std::vector<PurchaseItem> &items, bool cancelled = false,
                     const char *series = "1", const char *itemSeries = nullptr)
    {
        rt::Context context;
        rt::ContextScope scope(context);
        ASSERT_TRUE(COMPRAS.open());
        ASSERT_TRUE(MOVENTRA.open());
        auto &com = COMPRAS.rec();
        com.clear();
        com.CODIGOFILIAL = 1;
        com.NUMERONOTAF = number;
        com.SERIE = QString::fromLatin1(series);
        com.FORNECE = supplier;
        com.DATAMOVIMENTO = day1 + day;
        com.VALORTOTALNF = rt::Decimal::parse(QString::fromLatin1(total)).value();
        if (cancelled)
            com.CANCELADA = QStringLiteral("C");
        ASSERT_TRUE(COMPRAS.add()) << qPrintable(files::error());
        for (const PurchaseItem &i : items) {
            auto &item = MOVENTRA.rec();
            // The same record is filled again for each item; without clearing, the "C" of a
            // cancelled item would pass to the next one.
            item.clear();
            item.CODIGOFILIAL = 1;
            item.FORNECEDOR = supplier;
            item.NUMERONOTAF = number;
            item.SERIE = QString::fromLatin1(itemSeries ? itemSeries : series);
            item.CODIGOPRODUTO = QString::fromUtf8(i.product);
            // The same for every item, hence the 2.00 in all expected item lines.
            item.QUANTIDADE = 2;
            item.VALORTOTAL = rt::Decimal::parse(QString::fromLatin1(i.value)).value();
            if (i.cancelled)
                item.CANCELADA = QStringLiteral("C");
            ASSERT_TRUE(MOVENTRA.add()) << qPrintable(files::error());
        }
        COMPRAS.close();
        MOVENTRA.close();
    }
    // Starts the report itself, without its selection window, so it takes the ranges just as the
    // test left them.
    void runPurchases() { runReport(reports::RelatorioComprasConf_1); }
};

TEST_F(PurchaseReportTest, InvoicesBySupplierUnderOneDateAndOnlyTheItemsInRange)
{
    // Stored before the invoice of supplier 15, yet expected after it: the report orders a day's
    // invoices by supplier, not by entry.
    addPurchase(30, 100, 0, "50", {{"A1", "20"}, {"B2", "30"}});
    // With the range from "B", invoice 200 has no item left and is not printed, while invoice 100
    // keeps B2 alone: day total 30, stored total 50. With the whole range the cancelled item of 5
    // and the cancelled invoice 300 stay out, so the day is 4 + 20 + 30 = 54.
    addPurchase(15, 200, 0, "9", {{"A1", "4"}, {"A1", "5", true}});
    addPurchase(15, 300, 0, "7", {{"A1", "7"}}, true);
    // Only B2 and up: A1 lines and values are left out, "Total NF:" stays stored.
    shell::SelectionRanges::Produto1 = QStringLiteral("B");
    runPurchases();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(printed(),
              "Trevolandime: 001 Central\n"
              "Data: 10/03/2026\n"
              "Nota Fiscal: 100 1 Fornecedor: 000030 Distribuidora Trinta Total NF: 50,00\n"
              "B2 Bucha UN 1 2.00 30,00\n"
              "Total Data: 30,00\n"
              "Total Trevolandime: 30,00");
    // The printer appends to `lines`, so the first run's text has to go before the second run is
    // compared.
    lines.clear();
    shell::SelectionRanges::Produto1.clear();
    runPurchases();
    EXPECT_EQ(printed(),
              "Trevolandime: 001 Central\n"
              "Data: 10/03/2026\n"
              "Nota Fiscal: 200 1 Fornecedor: 000015 Ferragens Quinze Total NF: 9,00\n"
              "A1 Arruela UN 1 2.00 4,00\n"
              "Nota Fiscal: 100 1 Fornecedor: 000030 Distribuidora Trinta Total NF: 50,00\n"
              "A1 Arruela UN 1 2.00 20,00\n"
              "B2 Bucha UN 1 2.00 30,00\n"
              "Total Data: 54,00\n"
              "Total Trevolandime: 54,00");
}

// Codes compare without case, an accented letter as its base letter: the range left as the
// program starts it takes in "alc-gel…" and "ÓCULOS…", and a range typed in capitals without
// accents takes in the code it names.
TEST_F(PurchaseReportTest, CodeRangesTakeCodesInSmallLettersAndAccented)
{
    addProduct(1, QStringLiteral("alc-gel-0000005"), QStringLiteral("Álcool em gel"));
    addProduct(1, QStringLiteral("ÓCULOS-0000001"), QStringLiteral("Óculos"));
    addPurchase(30, 100, 0, "60",
                {{"A1", "20"}, {"alc-gel-0000005", "15"}, {"ÓCULOS-0000001", "25"}});
    const char *codes[] = {"A1", "alc-gel-0000005", "ÓCULOS-0000001"};
    struct RangeCase
    {
        // UTF-16 literals, so the accented bounds reach QString unchanged.
        const char16_t *low, *high;
        bool printed[3]; // each of `codes`
    };
    // Both bounds belong to the range: in the second case each bound names a code that is printed,
    // and A1 falls below because a digit sorts before a letter. In the third, A1 lies between "a"
    // and "alc-gel-0000005", while ÓCULOS, read as OCULOS, lies above. In the last, the upper
    // bound ends in 0 and so stops just short of the code ending in 1, and the other two start
    // below B.
    const RangeCase cases[] = {
        {u"", u"ZZZZZZZZZZZZZZZ", {true, true, true}},
        {u"ALC-GEL-0000005", u"OCULOS-0000001", {false, true, true}},
        {u"a", u"alc-gel-0000005", {true, true, false}},
        {u"B", u"óculos-0000000", {false, false, false}},
    };
    for (const RangeCase &c : cases) {
        shell::SelectionRanges::Produto1 = QString::fromUtf16(c.low);
        shell::SelectionRanges::Produto2 = QString::fromUtf16(c.high);
        lines.clear();
        runPurchases();
        const std::string text = printed();
        // The line break before and the blank after the code tie the match to the start of an item
        // line, so a code inside a name or heading does not count.
        for (size_t i = 0; i < std::size(codes); ++i)
            EXPECT_EQ(text.find(std::string("\n") + codes[i] + " ") != std::string::npos,
                      c.printed[i])
                << codes[i] << " in " << QString::fromUtf16(c.low).toStdString() << " - "
                << QString::fromUtf16(c.high).toStdString() << ":\n"
                << text;
    }
}

// The items' key ignores the series' case, so the invoice's items are the ones it reads.
TEST_F(PurchaseReportTest, ItemsWhoseSeriesDiffersOnlyInCaseArePrintedUnderTheirInvoice)
{
    // The invoice has series "a" and its items "A"; the heading is expected to show the invoice's
    // own spelling.
    addPurchase(30, 100, 0, "50", {{"A1", "20"}, {"B2", "30"}}, false, "a", "A");
    runPurchases();
    EXPECT_EQ(printed(),
              "Trevolandime: 001 Central\n"
              "Data: 10/03/2026\n"
              "Nota Fiscal: 100 a Fornecedor: 000030 Distribuidora Trinta Total NF: 50,00\n"
              "A1 Arruela UN 1 2.00 20,00\n"
              "B2 Bucha UN 1 2.00 30,00\n"
              "Total Data: 50,00\n"
              "Total Trevolandime: 50,00");
}

// The same code may be known in one stock room and unknown in another. The test goes through room
// 2 and back to room 1 before it types Z9, so the check has to follow the room now selected and
// not merely find the code somewhere.
TEST_F(PurchaseReportTest, AProductOfAnotherStockRoomOpensTheProductLookup)
{
    purchaseProductLookups = 0;
    win::NamedProcedures::add(QStringLiteral("PesquisaProdutos"), standInProducts);
    shell::ShellGlobals::loginHandle =
        loginWithRights(QStringLiteral("RelatorioComprasConf"), 0b11);
    shell::SelectionRanges::Numero1 = 1;
    bool ended = false;
    h.start([&]() -> QCoro::Task<> {
        co_await reports::RelatorioComprasConf();
        ended = true;
    });
    ASSERT_TRUE(h.find(QStringLiteral("RelatorioComprasConf")));
    for (const char *entry : {"?Produto1", "?Produto2"})
        for (int i = 1; i <= 7; ++i) // kept by earlier runs
            autoentry::AutoEntry::remember(QStringLiteral("RelatorioComprasConf"),
                                           QString::fromLatin1(entry),
                                           QStringLiteral("P%1").arg(i));
    // Selecting all first makes the typed text replace what the entry held, and Return completes
    // the entry. The window is activated so that it can hold the keyboard focus.
    auto type = [&](const char *entry, const QString &text) {
        auto *line = h.find<QLineEdit>(QString::fromLatin1(entry));
        ASSERT_TRUE(line);
        line->activateWindow();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    };
    using shell::SelectionRanges;
    // Entries are handled as events, so after each one the test waits for the value to arrive in
    // the range before it types the next.
    type("?Numero1", QStringLiteral("2")); // stock room 2 read: its name shows
    ASSERT_TRUE(h.waitFor([] { return SelectionRanges::Numero1 == 2; }));
    type("?Numero1", QStringLiteral("1")); // then stock room 1, the last one read
    ASSERT_TRUE(h.waitFor([] { return SelectionRanges::Numero1 == 1; }));
    type("?Produto1", QStringLiteral("A1"));
    ASSERT_TRUE(h.waitFor([] { return SelectionRanges::Produto1.trimmed() == u"A1"; }));
    // A1 exists in room 1, so the count is still zero and the call awaited below can only come
    // from Z9.
    EXPECT_EQ(purchaseProductLookups, 0);
    type("?Produto1", QStringLiteral("Z9")); // only in stock room 2
    ASSERT_TRUE(h.waitFor([] { return purchaseProductLookups > 0; }));
    // Z9 is still in the entry when the focus leaves it for Cancel. That must not open the lookup
    // again, which the count of 1 at the end confirms.
    h.find<QWidget>(QStringLiteral("?CancelButton"))->setFocus();
    QTest::mouseClick(h.find<QWidget>(QStringLiteral("?CancelButton")), Qt::LeftButton);
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_EQ(purchaseProductLookups, 1); // read once the window has ended: none came late
}

// An unknown supplier code opens the real supplier lookup; the chosen supplier's code
// goes into the range and its name under the entry.
TEST_F(PurchaseReportTest, AnUnknownSupplierOpensTheSupplierLookupAndTakesTheChoice)
{
    // The window calls its lookup by name, so the suppliers' procedures have to be registered
    // before it opens.
    suppliers::registerProcedures();
    // loginWithRights takes one name, but this test needs rights to both the window and the
    // lookup. So the first user logs in, grants ANA the two and logs out, and ANA's session
    // becomes the shell's.
    const int16_t ana = addUserWithPassword(QStringLiteral("ANA"), QStringLiteral("segredo"));
    const int32_t admin = loginFirstUser();
    for (const char *access : {"RelatorioComprasConf", "PesquisaFornecedor"})
        ASSERT_TRUE(security().setRights(admin, ana, QString::fromLatin1(access), 0b11));
    security().logout(admin);
    shell::ShellGlobals::loginHandle =
        security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
    bool ended = false;
    h.start([&]() -> QCoro::Task<> {
        co_await reports::RelatorioComprasConf();
        ended = true;
    });
    ASSERT_TRUE(h.find(QStringLiteral("RelatorioComprasConf")));
    auto *supplier = h.find<QLineEdit>(QStringLiteral("?Numero3"));
    ASSERT_TRUE(supplier);
    supplier->activateWindow();
    supplier->setFocus();
    supplier->selectAll();
    QTest::keyClicks(supplier, QStringLiteral("20")); // no supplier 20
    QTest::keyClick(supplier, Qt::Key_Return);
    ASSERT_TRUE(h.find(QStringLiteral("PesquisaFornecedor")));
    // Finding the window does not mean that Select is there and enabled, so both are polled; the
    // button is looked up afresh on each try.
    ASSERT_TRUE(h.waitFor([&] {
        auto *select = h.find<QPushButton>(QStringLiteral("?Select"), 0);
        return select && select->isEnabled();
    }));
    ASSERT_TRUE(h.click(QStringLiteral("?Select")));
    // Which supplier is taken depends on the row selected when the lookup opens, so either code
    // will do and the expected name follows from it.
    ASSERT_TRUE(h.waitFor([] {
        return shell::SelectionRanges::Numero3 == 15 || shell::SelectionRanges::Numero3 == 30;
    }));
    const QString name = shell::SelectionRanges::Numero3 == 15
                             ? QStringLiteral("Ferragens Quinze")
                             : QStringLiteral("Distribuidora Trinta");
    // Searches all labels of the window by text, so the test does not depend on the name of the
    // label that shows the supplier.
    const auto shown = [&] {
        for (auto *label : supplier->window()->findChildren<QLabel *>())
            if (label->text().trimmed() == name)
                return true;
        return false;
    };
    // The range can change before the entry and the label do. The result of the wait is not
    // checked, because the two expectations after it tell which of them is missing.
    h.waitFor([&] {
        return supplier->text().trimmed().toInt() == shell::SelectionRanges::Numero3 && shown();
    });
    EXPECT_EQ(supplier->text().trimmed().toInt(), shell::SelectionRanges::Numero3);
    EXPECT_TRUE(shown()) << qPrintable(name);
    QTest::mouseClick(h.find<QWidget>(QStringLiteral("?CancelButton")), Qt::LeftButton);
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
}

// A long product name, a fifteen-character code and an eight-digit invoice: nothing
// over anything else, nothing beyond the margin, no field cut where it has room; in the
// text output both totals end under the items' values.
TEST_F(PurchaseReportTest, TheFirstPageKeepsItsTextsApartInsideTheMarginAndWhole)
{
    shell::ShellGlobals::reportHeaderName =
        QStringLiteral("ALMOXARIFADO CENTRAL TREVOLANDIME LTDA");
    addProduct(1, QStringLiteral("OBR-EPI-0000003"),
               QStringLiteral("BOTINA SEGURANCA BIQUEIRA ACO ABA FRONTAL"));
    addSupplier(123456, QStringLiteral("EPI SEGURANCA E PROTECAO INDIVIDUAL LTDA"));
    // The single item equals the invoice total, so item value, day total and stock room total are
    // the same figure and have the same width. That lets their ends be compared.
    addPurchase(123456, 12345678, 0, "123456.78", {{"OBR-EPI-0000003", "123456.78"}});
    runPurchases();
    // Cleared straight after the run and before the first ASSERT, which could end the test and
    // leave the long name in the global.
    shell::ShellGlobals::reportHeaderName.clear();
    ASSERT_TRUE(firstPage);
    const QStringList text = report::TextPage::lines(*firstPage);
    // Each fault is a line of text, so an empty string means none, and a failure shows the faults
    // next to the page.
    EXPECT_EQ(PageLayoutCheck().faults(*firstPage).join(u'\n').toStdString(), "")
        << text.join(u'\n').toStdString();
    // Returns the length of the first line that starts with the given text, indentation included,
    // and so the column where it ends. It returns -1 if there is none; the check that `values` is
    // above zero keeps three missing lines from passing as equal.
    const auto endOf = [&text](const QString &start) {
        for (const QString &line : text)
            if (line.trimmed().startsWith(start))
                return line.size();
        return qsizetype(-1);
    };
    const qsizetype values = endOf(u"OBR-EPI-0000003"_qs);
    EXPECT_GT(values, 0);
    EXPECT_EQ(endOf(u"Total Data:"_qs), values) << text.join(u'\n').toStdString();
    EXPECT_EQ(endOf(u"Total Trevolandime:"_qs), values);
}

// The two product entries offer their last six values; the other entries none.
TEST_F(PurchaseReportTest, TheProductEntriesOfferTheirLastSixValues)
{
    // The remembered values go to a file in this test's folder.
    autoentry::AutoEntry::initialise(pathOf(QStringLiteral("AutoEntry.dat")));
    // P3 and P8, typed below, are thus known products and need no lookup.
    for (int i = 1; i <= 8; ++i)
        addProduct(1, QStringLiteral("P%1").arg(i), QStringLiteral("Peça %1").arg(i));
    shell::ShellGlobals::loginHandle =
        loginWithRights(QStringLiteral("RelatorioComprasConf"), 0b11);
    shell::SelectionRanges::Numero1 = 1;
    bool ended = false;
    h.start([&]() -> QCoro::Task<> {
        co_await reports::RelatorioComprasConf();
        ended = true;
    });
    ASSERT_TRUE(h.find(QStringLiteral("RelatorioComprasConf")));
    for (const char *entry : {"?Produto1", "?Produto2"})
        for (int i = 1; i <= 7; ++i) // kept by earlier runs
            autoentry::AutoEntry::remember(QStringLiteral("RelatorioComprasConf"),
                                           QString::fromLatin1(entry),
                                           QStringLiteral("P%1").arg(i));
    auto type = [&](const char *entry, const QString &text) {
        auto *line = h.find<QLineEdit>(QString::fromLatin1(entry));
        ASSERT_TRUE(line);
        line->activateWindow();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    };
    const QString window = QStringLiteral("RelatorioComprasConf");
    type("?Numero1", QStringLiteral("1"));
    // Typed over before the report runs: only what it runs with is kept.
    for (const char *entry : {"?Produto1", "?Produto2"})
        for (const char *typed : {"P3", "P8"})
            type(entry, QString::fromLatin1(typed));
    ASSERT_TRUE(h.delivered());
    // Still the seven stored above: had typing alone been remembered, P8 would have made eight.
    EXPECT_EQ(autoentry::AutoEntry::values(window, QStringLiteral("?Produto1")).size(), 7);
    QTest::mouseClick(h.find<QWidget>(QStringLiteral("?OkButton")), Qt::LeftButton);
    ASSERT_TRUE(h.messageBox()); // the report runs: its preview question, cancelled
    ASSERT_TRUE(h.answer(3));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    // P8 goes in front of P7 to P1 and the list is cut to six, so P2 and P1 drop out. P3 was typed
    // but replaced before the run, so it keeps its old place at the end; remembered again, it
    // would stand next to P8.
    for (const char *entry : {"?Produto1", "?Produto2"}) {
        const QStringList kept = autoentry::AutoEntry::values(window, QString::fromLatin1(entry));
        EXPECT_EQ(kept.join(u','), QStringLiteral("P8,P7,P6,P5,P4,P3")) << entry;
    }
    // Typed into and run with as well, but not an entry that remembers.
    EXPECT_TRUE(autoentry::AutoEntry::values(window, QStringLiteral("?Numero1")).isEmpty());
}

// An NF-e item whose code differs from its product's only in case is the product's
// item: it is stored under the product's code, so the report prints it under its day.
TEST_F(PurchaseReportTest, AnImportedItemSpelledInAnotherCaseIsPrintedUnderItsProduct)
{
    const QString xml = pathOf(QStringLiteral("nota.xml"));
    {
        // The block ends the file's life here, which flushes and closes it before the import reads
        // it.
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The item's code is "a1" while the product is A1, and the issue date is day1, inside the
        // selected dates. No invoice total is given, so the 12,00 printed as Total NF has to come
        // from the item, 2 x 6.
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe>"
                   "<ide><serie>1</serie><nNF>700</nNF><dhEmi>2026-03-10T09:00:00-03:00</dhEmi>"
                   "<tpNF>1</tpNF></ide><emit><CNPJ>11222333000181</CNPJ>"
                   "<xNome>FORNECEDOR NFE</xNome></emit>"
                   "<det nItem=\"1\"><prod><cProd>a1</cProd><xProd>ARRUELA</xProd>"
                   "<qCom>2</qCom><vUnCom>6</vUnCom><vProd>12.00</vProd></prod></det>"
                   "</infNFe></NFe></nfeProc>");
    }
    {
        rt::Context context;
        rt::ContextScope scope(context);
        // The import works on open files. Those that SetUp already created keep their products and
        // suppliers, since only missing ones are created.
        for (files::DataFile *file : purchases::NfeImport::dataFiles()) {
            file->setName(pathOf(file->label()));
            ASSERT_TRUE(file->createIfMissing());
            ASSERT_TRUE(file->open()) << file->label().toStdString();
        }
        const auto result = purchases::NfeImport::importFile(xml, 1);
        EXPECT_TRUE(result.imported()) << result.message.toStdString();
        for (files::DataFile *file : purchases::NfeImport::dataFiles())
            file->close();
    }
    runPurchases();
    EXPECT_EQ(printed(), "Trevolandime: 001 Central\n"
                         "Data: 10/03/2026\n"
                         "Nota Fiscal: 700 1 Fornecedor: 000031 FORNECEDOR NFE Total NF: 12,00\n"
                         "A1 Arruela UN 1 2.00 12,00\n"
                         "Total Data: 12,00\n"
                         "Total Trevolandime: 12,00");
}
