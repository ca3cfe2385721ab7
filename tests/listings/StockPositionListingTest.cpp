#include "ListingsFixture.h"

#include "listings/ListingDeclaration.h"
#include "listings/RunListing.h"
#include "listings/StockPositionListing.h"

#include "shell/ProgramGlobals.h"

#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/GRUPO.h"
#include "data/files/PRODUTO.h"
#include "platform/report/Band.h"
#include "platform/report/PageRenderer.h"
#include "platform/rt/Context.h"
#include "platform/win/NamedProcedures.h"

#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

using shell::SelectionRanges;

// The body's left edge plus the detail's code column.
constexpr double stockCodeX = 104 + 552;
constexpr double stockBoxX = 104 + 5729;

class StockPositionListingTest : public ListingsFixture
{
protected:
    void SetUp() override
    {
        ListingsFixture::SetUp();
        for (const char *name : {"PesquisaGrupos", "PesquisaProdutos"})
            win::NamedProcedures::add(QString::fromLatin1(name),
                                      [this, name = QString::fromLatin1(name)]() -> QCoro::Task<> {
                                          lookupsCalled << name;
                                          if (name == u"PesquisaGrupos" && groupChoice != 0) {
                                              data::GRUPO.rec().CODIGOGRUPO = groupChoice;
                                              data::GRUPO.rec().NOMEGRUPO = "ESCOLHIDO";
                                              rt::Context::current().resposta = 1;
                                          }
                                          co_return;
                                      });
    }
    void TearDown() override
    {
        win::NamedProcedures::remove(QStringLiteral("PesquisaGrupos"));
        win::NamedProcedures::remove(QStringLiteral("PesquisaProdutos"));
        ListingsFixture::TearDown();
    }
    static void wholeRanges()
    {
        SelectionRanges::Numero1 = 1;
        SelectionRanges::Numero2 = 9;
        SelectionRanges::Numero3 = 1;
        SelectionRanges::Numero4 = 9;
        SelectionRanges::Numero5 = 0;
        SelectionRanges::Numero6 = 9;
        SelectionRanges::Numero14 = 1;
    }
    // The product codes of the first page, in print order.
    QStringList printedCodes() const
    {
        QStringList codes;
        if (!firstPage())
            return codes;
        for (const report::PageItem &item : firstPage()->items)
            if (const auto *text = std::get_if<report::TextItem>(&item);
                text && text->box.left() == stockCodeX && text->box.width() == 990)
                codes << text->text;
        return codes;
    }
    // The status box's fill beside a product's code; invalid when no box shows.
    QColor statusBoxOf(const QString &code) const
    {
        double top = -1;
        for (const report::PageItem &item : firstPage()->items)
            if (const auto *text = std::get_if<report::TextItem>(&item);
                text && text->box.left() == stockCodeX && text->text == code)
                top = text->box.top() - 21;
        for (const report::PageItem &item : firstPage()->items)
            if (const auto *box = std::get_if<report::BoxItem>(&item);
                box && box->box.left() == stockBoxX && qAbs(box->box.top() - top) < 0.5)
                return box->fill;
        return {};
    }

    QStringList lookupsCalled;
    quint32 groupChoice = 0;
};

// The mark beside each product, as (stock, critical point): the letter on the page and
// the colour of its box.
TEST_F(StockPositionListingTest, StatusLetterAndBoxFollowStockAndCriticalPoint)
{
    struct StockMarkCase
    {
        const char *code;
        const char *stock;
        const char *critical;
        QColor box;
    };
    const QColor yellow(255, 255, 0), red(255, 0, 0);
    const StockMarkCase cases[] = {{"A1", "3", "3", yellow},
                                   {"A2", "0", "-1", red},
                                   {"A3", "0", "5", red},
                                   {"A4", "-2", "0", yellow},
                                   {"A5", "5", "3", QColor()}};
    addRoom(1, "CENTRAL");
    addGroup(1, "FIXADORES");
    addSupplier(1, "ALFA PARAFUSOS");
    for (const StockMarkCase &c : cases)
        addProduct({1, c.code, "Parafuso sextavado", 1, 1, c.stock, c.critical});
    wholeRanges();
    ASSERT_TRUE(print(listings::ListagemEstoqueProduto));
    EXPECT_PAGE_TEXT("estoque-marcas");
    for (const StockMarkCase &c : cases)
        EXPECT_EQ(statusBoxOf(QString::fromLatin1(c.code)), c.box) << c.code;
    EXPECT_FALSE(SelectionRanges::DataRelatorio.isEmpty());
    EXPECT_FALSE(SelectionRanges::HoraRelatorio.isEmpty());
}

// Which products the ranges and the choice take, in the order of stock room, group,
// supplier and code (case ignored); codes compare without case, an accented letter as its
// base letter.
TEST_F(StockPositionListingTest, RangesAndChoiceTakeTheProductsInGroupOrder)
{
    addRoom(1, "CENTRAL");
    addRoom(2, "OBRA");
    addGroup(1, "FIXADORES");
    addSupplier(1, "ALFA");
    addSupplier(3, "GAMA");
    addProduct({1, "c03", "Porca", 1, 1, "0", "0"});
    addProduct({1, "B02", "Bucha", 1, 1, "5.0001", "5"}); // above by the fourth place
    addProduct({1, "a01", "Arruela", 1, 1, "10", "5"});
    addProduct({1, "D04", "Prego", 1, 1, "0", "-1"});
    addProduct({1, "E05", "Rebite", 1, 2, "1", "2", "DESATIVO"}); // group 2 is not on file
    addProduct({2, "F06", "Trena", 1, 1});
    addProduct({1, "G07", "Broca", 1, 0});
    addProduct({1, "H08", "Chave", 3, 1});
    addProduct({1, "ÉPI", "Luva", 1, 1}); // an "E" for the ranges, though above "Z" by its bytes
    struct StockRangeCase
    {
        const char *name;
        std::function<void()> ranges;
        QStringList codes;
    };
    const StockRangeCase cases[] = {
        {"everything", [] {}, {"G07", "a01", "B02", "c03", "D04", "ÉPI", "H08", "E05", "F06"}},
        {"only at the critical point", [] { SelectionRanges::Numero14 = 2; }, {"c03", "E05"}},
        {"codes with case ignored",
         [] {
             SelectionRanges::Produto1 = "b02";
             SelectionRanges::Produto2 = "C03";
         },
         {"B02", "c03"}},
        {"an accented letter as its base letter",
         [] {
             SelectionRanges::Produto1 = "e";
             SelectionRanges::Produto2 = "epi";
         },
         {"ÉPI", "E05"}},
        {"one group and supplier",
         [] {
             SelectionRanges::Numero5 = SelectionRanges::Numero6 = 1;
             SelectionRanges::Numero3 = SelectionRanges::Numero4 = 3;
         },
         {"H08"}},
        {"stock rooms reversed",
         [] {
             SelectionRanges::Numero1 = 2;
             SelectionRanges::Numero2 = 1;
         },
         {}}};
    for (const StockRangeCase &c : cases) {
        wholeRanges();
        SelectionRanges::Produto1.clear();
        SelectionRanges::Produto2 = QString(15, u'Z');
        c.ranges();
        ASSERT_TRUE(print(listings::ListagemEstoqueProduto)) << c.name;
        EXPECT_EQ(printedCodes(), c.codes) << c.name;
        if (QByteArray(c.name) == "everything") {
            // Group 0 and group 2 have no record: their code with a blank name.
            const QString text = printedText().join(u'\n');
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Grupo:\\W+00000\\W*\\n"))))
                << qPrintable(text);
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Grupo:\\W+00002\\W*\\n"))))
                << qPrintable(text);
        }
    }
}

// Headers of the three nested groups and the stock-room footer, in the order they print.
TEST_F(StockPositionListingTest, GroupHeadersAndFooterPrintAsTheirGroupsChange)
{
    addRoom(1, "CENTRAL");
    addRoom(2, "OBRA");
    addGroup(1, "FIXADORES");
    addGroup(2, "FERRAMENTAS");
    addSupplier(1, "ALFA");
    addSupplier(2, "BETA");
    rt::Context context;
    rt::ContextScope in(context);
    for (files::DataFile *file : {static_cast<files::DataFile *>(&data::FILIAIS),
                                  static_cast<files::DataFile *>(&data::FORNECE),
                                  static_cast<files::DataFile *>(&data::GRUPO),
                                  static_cast<files::DataFile *>(&data::PRODUTO)})
        ASSERT_TRUE(file->open());
    const shell::SelectionCopy ranges;
    const listings::ListingDeclaration listing = listings::stockPositionListing(ranges);
    listings::ListingRun run(listing);
    QStringList bands;
    QStringList suppliers; // the name each supplier header shows
    auto capture = [&](const report::Band &band) {
        bands << band.name();
        if (band.name() == u"?GROUPHEADER2")
            suppliers << band.control(QStringLiteral("?FOR:NOMEFORNE"))->text;
    };
    const quint32 products[][3] = {{1, 1, 1}, {1, 1, 2}, {1, 2, 2}, {2, 2, 2}};
    for (const auto &p : products) {
        auto &pro = data::PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = p[0];
        pro.CODIGOGRUPO = p[1];
        pro.CODIGOFORNE = p[2];
        run.record(capture);
    }
    run.end(capture);
    const QStringList wanted = {
        "?GROUPHEADER1", "?GROUPHEADER4", "?GROUPHEADER2", "?DETAIL1",                  // 1 1 1
        "?GROUPHEADER2", "?DETAIL1",                                                    // 1 1 2
        "?GROUPHEADER4", "?GROUPHEADER2", "?DETAIL1",                                   // 1 2 2
        "?GROUPFOOTER1", "?GROUPHEADER1", "?GROUPHEADER4", "?GROUPHEADER2", "?DETAIL1", // 2 2 2
        "?GROUPFOOTER1"};
    EXPECT_EQ(bands, wanted);
    EXPECT_EQ(suppliers, QStringList({"ALFA", "BETA", "BETA", "BETA"}));
}

// A group code no group has, left in the upper group entry, opens the group lookup
// when OK is pressed: cancelled, no report runs; chosen, the report runs with it.
TEST_F(StockPositionListingTest, UnknownGroupLeftInTheEntryIsAskedForAgainOnOk)
{
    addRoom(1, "CENTRAL");
    addGroup(1, "FIXADORES");
    addSupplier(1, "ALFA");
    addProduct({1, "A1", "Parafuso", 1, 1});
    wholeRanges();
    SelectionRanges::Numero6 = 77;
    QWidget *window = open(listings::LimitaProdutosEstoque, "LimitaProdutosEstoque");
    ASSERT_TRUE(window);
    ASSERT_TRUE(harness.click(QStringLiteral("?OkButton")));
    // Cancelled, the lookup is the OK's last step: a late print or close would still
    // show in the OK below, which finds the window open and prints once.
    ASSERT_TRUE(harness.waitFor([&] { return lookupsCalled.size() == 1; }));
    EXPECT_EQ(lookupsCalled, QStringList{"PesquisaGrupos"});
    EXPECT_EQ(answer, -1) << "the window must stay open";
    EXPECT_EQ(printedPages(), 0);

    groupChoice = 1;
    ASSERT_TRUE(pressOk());
    EXPECT_EQ(lookupsCalled.size(), 2);
    EXPECT_EQ(SelectionRanges::Numero6, 1);
    EXPECT_EQ(printedCodes(), QStringList{"A1"});
}

// The window opens on "Todos" whatever was chosen before; a product code is looked up in
// the stock room the window read last.
TEST_F(StockPositionListingTest, WindowResetsTheChoiceAndChecksCodesInTheRoomReadLast)
{
    addRoom(1, "CENTRAL");
    addRoom(2, "OBRA");
    addProduct({1, "SO-NA-1", "Parafuso"});
    addProduct({2, "NA-2", "Trena"});
    SelectionRanges::Numero14 = 2;
    ASSERT_TRUE(open(listings::LimitaProdutosEstoque, "LimitaProdutosEstoque"));
    auto *all = harness.find<QRadioButton>(QStringLiteral("?OPTION1:RADIO1"));
    ASSERT_TRUE(all);
    EXPECT_TRUE(harness.waitFor([&] { return all->isChecked(); }));
    EXPECT_EQ(SelectionRanges::Numero14, 1);
    // A widened radio button takes clicks on its mark and text only, not at its centre.
    auto *one = harness.find<QRadioButton>(QStringLiteral("?OPTION1:RADIO2"));
    ASSERT_TRUE(one);
    one->click();
    EXPECT_TRUE(harness.waitFor([&] { return SelectionRanges::Numero14 == 2; }));

    type("?Numero1", QStringLiteral("2"));
    type("?Produto1", QStringLiteral("NA-2"));
    EXPECT_TRUE(lookupsCalled.isEmpty());
    EXPECT_EQ(harness.find<QLabel>(QStringLiteral("?LOC:PRODUTO_1"))->text(), u"Trena");
    type("?Produto2", QStringLiteral("SO-NA-1")); // only in stock room 1
    EXPECT_EQ(lookupsCalled, QStringList{"PesquisaProdutos"});
    EXPECT_EQ(entryText("?Produto2"), u"SO-NA-1");
    harness.click(QStringLiteral("?CancelButton"));
    EXPECT_TRUE(harness.waitFor([&] { return answer != -1; }));
}

} // namespace

namespace {

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb listings_tests --gtest_filter=*Screenshot*
TEST_F(StockPositionListingTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    addRoom(1, "CENTRAL");
    addGroup(1, "FIXADORES");
    addSupplier(1, "ALFA PARAFUSOS");
    addProduct({1, "A1", "Parafuso sextavado", 1, 1, "3", "3"});
    addProduct({1, "A2", "Porca", 1, 1, "0", "5"});
    addProduct({1, "A3", "Arruela", 1, 1, "12", "5"});
    wholeRanges();
    QWidget *window =
        openSelection(listings::LimitaProdutosEstoque, QStringLiteral("LimitaProdutosEstoque"));
    ASSERT_TRUE(window);
    harness.settle(300);
    EXPECT_TRUE(
        window->grab().save(QDir(dir).filePath(QStringLiteral("LimitaProdutosEstoque.png"))));
    window->close();
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    ASSERT_TRUE(print(listings::ListagemEstoqueProduto));
    ASSERT_TRUE(firstPage());
    EXPECT_TRUE(report::PageRenderer::toImage(*firstPage(), 100)
                    .save(QDir(dir).filePath(QStringLiteral("ListagemEstoqueProduto.png"))));
}

} // namespace
