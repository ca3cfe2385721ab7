/*
 * Fills small catalogues of rooms, suppliers and products, prints a product listing over them and
 * reads the result back from the page items or the text output. The bounds live in the static
 * SelectionRanges, so a value stays from one print to the next until it is set again; the tests
 * either set them before print() or type them into the selection window. The lookup that the
 * window calls is replaced by a lambda which counts its calls and answers with chosenName. Windows
 * end through the event loop, so a test waits for answer to leave -1 before it goes on.
 */
#include "ListingsFixture.h"

#include "listings/ListingDeclaration.h"
#include "listings/ProductListings.h"
#include "listings/RunListing.h"

#include "shell/ProgramGlobals.h"

#include "data/files/PRODUTO.h"
#include "platform/report/PageRenderer.h"
#include "platform/rt/Context.h"
#include "platform/win/NamedProcedures.h"

#include <QDir>
#include <QImage>
#include <QTest>

namespace {

using shell::SelectionRanges;

// Left edges are matched with ==, so these sums must equal the printed positions exactly: 2239 for
// a product's name and 5427 for its picture frame.
constexpr double productNameX = 104 + 2135;
constexpr double productFrameX = 104 + 5323;

// Holds the replaced lookup and the helpers that pick items off the first page by position and
// font. A change in the listing's layout has to be carried over to the positions used here, or the
// helpers find nothing.
class ProductListingTest : public ListingsFixture
{
protected:
    void SetUp() override
    {
        ListingsFixture::SetUp();
        // The lambda keeps a pointer to this fixture, so the registration must not outlive it;
        // TearDown removes it.
        win::NamedProcedures::add(QStringLiteral("PesquisaProdutos"), [this]() -> QCoro::Task<> {
            ++lookups;
            // With an empty chosenName the lookup returns without touching the record or resposta,
            // so it is counted but chooses nothing.
            if (!chosenName.isEmpty()) {
                data::PRODUTO.rec().NOMEPRODUTO = chosenName;
                rt::Context::current().resposta = 1;
            }
            co_return;
        });
    }
    void TearDown() override
    {
        // Removed before the base class tears down, in the reverse order of SetUp, so that no call
        // can reach a fixture that is already gone.
        win::NamedProcedures::remove(QStringLiteral("PesquisaProdutos"));
        ListingsFixture::TearDown();
    }
    static void allRoomsAndSuppliers()
    {
        // Odd numbers are lower bounds and even ones upper bounds: 1 to 9 takes in the rooms and
        // suppliers these tests add, which go no higher than 3.
        SelectionRanges::Numero1 = SelectionRanges::Numero3 = 1;
        SelectionRanges::Numero2 = SelectionRanges::Numero4 = 9;
        // An empty lower name and forty Zs above leave the product names here unrestricted.
        SelectionRanges::NomeProduto_1.clear();
        SelectionRanges::NomeProduto_2 = QString(40, u'Z');
    }
    // Stock rooms 1 to 3, suppliers 1 and 2, a picture for one product and a missing one
    // for another, a deactivated product.
    void addCatalogue()
    {
        addRoom(1, "CENTRAL");
        addRoom(2, "OBRA");
        addRoom(3, "OFICINA");
        addSupplier(1, "ALFA PARAFUSOS");
        addSupplier(2, "BETA FERRAGENS", "(63) 3214-0002");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        // A failed ASSERT here leaves this helper only; the calling test would carry on with a
        // half-filled catalogue.
        ASSERT_TRUE(picture.save(folder() + QStringLiteral("/parafuso.png")));
        pictureFile = folder() + QStringLiteral("/parafuso.png");
        // The bytes need a variable of their own, because constData() points into them and must
        // stay valid during the addProduct call.
        const QByteArray path = pictureFile.toUtf8();
        addProduct({1, "P1", "Parafuso sextavado", 1, 1, "10", "5", "ATIVO", path.constData()});
        addProduct({1, "P9", "Porca velha", 1, 1, "1", "1", "DESATIVO"});
        addProduct({1, "A1", "Arruela lisa", 2, 1, "0", "3", "ATIVO", "sem-foto.png", "1234.5"});
        addProduct({2, "B1", "Broca", 2, 1, "-2"}); // the same supplier in another room
        addProduct({3, "C1", "Chave de boca", 1});  // room and supplier change together
    }
    // The product names of the first page, in print order.
    QStringList printedNames() const
    {
        // The name column alone does not identify a product name; the text must also be 8 point
        // and bold. Without a first page the list is empty, which a caller expecting no names
        // cannot tell from a page without products.
        QStringList names;
        if (firstPage())
            for (const report::PageItem &item : firstPage()->items)
                if (const auto *text = std::get_if<report::TextItem>(&item);
                    text && text->box.left() == productNameX && text->font.pointSize == 8 &&
                    text->font.bold)
                    names << text->text;
        return names;
    }
    // The caller names Item itself, since it cannot be deduced from a lambda. The first page is
    // used without a check, so the caller must have made sure that there is one.
    template <class Item> int countOnFirstPage(std::function<bool(const Item &)> which) const
    {
        int n = 0;
        for (const report::PageItem &item : firstPage()->items)
            if (const auto *i = std::get_if<Item>(&item); i && which(*i))
                ++n;
        return n;
    }

    // Each test gets a fresh fixture, so the count starts at 0; inside a test it keeps adding up.
    int lookups = 0;
    QString chosenName;
    // Set by addCatalogue, to be compared with the file name an image item carries.
    QString pictureFile;
};

// Stock-room and supplier headers as they change, deactivated products left out, the
// picture in its frame (an empty frame when the file is missing).
TEST_F(ProductListingTest, CompleteListingPrintsHeadersBlocksAndPictures)
{
    addCatalogue();
    allRoomsAndSuppliers();
    ASSERT_TRUE(print(listings::ListagemDeProdutosCompleta));
    EXPECT_PAGE_TEXT("produtos-completa");
    ASSERT_TRUE(firstPage());
    // One frame is expected for each printed name, including the product whose picture file does
    // not exist.
    const int frames = countOnFirstPage<report::BoxItem>(
        [](const report::BoxItem &b) { return b.box.left() == productFrameX; });
    // Pictures start at 5458, 31 to the right of their frame. A single one is expected, as the
    // missing file must give no image item.
    const int pictures = countOnFirstPage<report::ImageItem>(
        [](const report::ImageItem &i) { return i.box.left() == 104 + 5354; });
    EXPECT_EQ(frames, printedNames().size());
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(countOnFirstPage<report::ImageItem>(
                  [&](const report::ImageItem &i) { return i.fileName == pictureFile; }),
              1);
    EXPECT_FALSE(SelectionRanges::DataRelatorio.isEmpty());
}

// The text output of a listing of three pages: the group headers print on page 1 only,
// yet every page's columns stand where page 1's do ("Código:", "Nome:", "Embalagem:").
TEST_F(ProductListingTest, EveryPageOfTheTextOutputKeepsThePageOnesColumns)
{
    addRoom(1, "CENTRAL");
    addSupplier(1, "ALFA PARAFUSOS");
    // Thirty numbered products in one room and under one supplier, so that the group never changes
    // after page 1. Numbers are padded to two digits, as in P07, to keep the order of the codes
    // the numeric one.
    std::vector<QByteArray> names;
    for (int n = 1; n <= 30; ++n)
        names.push_back(
            QStringLiteral("Parafuso numero %1").arg(n, 2, 10, QLatin1Char('0')).toUtf8());
    for (int n = 1; n <= 30; ++n) {
        const QByteArray code = QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0')).toUtf8();
        addProduct({1, code.constData(), names[size_t(n - 1)].constData()});
    }
    allRoomsAndSuppliers();
    ASSERT_TRUE(print(listings::ListagemDeProdutosCompleta));
    ASSERT_GE(printedPages(), 3);
    // A form feed stands between pages and not after the last: three pages hold two form feeds and
    // split into three parts.
    const QStringList pages = textOutput().split(u'\f');
    ASSERT_EQ(pages.size(), printedPages());
    // Gives each caption with the position where it first stands in a line, such as "Nome:@12",
    // once however many lines repeat it.
    const auto columnsOf = [](const QString &page) {
        QStringList found;
        for (const QString &line : page.split(u'\n'))
            for (const QString &caption : {u"Código:"_qs, u"Nome:"_qs, u"Embalagem:"_qs})
                if (line.contains(caption))
                    found << caption + u'@' + QString::number(line.indexOf(caption));
        found.removeDuplicates();
        return found;
    };
    const QStringList first = columnsOf(pages[0]);
    // Without this check a first page that lost its captions would be compared as an empty list.
    ASSERT_GE(first.size(), 3) << first.join(u' ').toStdString();
    // A caption missing from a later page is accepted; one that stands at another position is not.
    for (qsizetype p = 1; p < pages.size(); ++p)
        for (const QString &column : columnsOf(pages[p]))
            EXPECT_TRUE(first.contains(column))
                << "page " << p + 1 << ": " << column.toStdString() << " where page 1 has "
                << first.join(u' ').toStdString();
}

// The expected names also show the order: "Parafuso sextavado" comes before "Arruela lisa" because
// supplier 1 precedes supplier 2 within room 1, and rooms 2 and 3 follow. The deactivated "Porca
// velha" is absent.
TEST_F(ProductListingTest, SummaryListingPrintsOneLinePerProduct)
{
    addCatalogue();
    allRoomsAndSuppliers();
    ASSERT_TRUE(print(listings::ListagemDeProdutosResumida));
    EXPECT_PAGE_TEXT("produtos-resumida");
    EXPECT_EQ(printedNames(),
              QStringList({"Parafuso sextavado", "Arruela lisa", "Broca", "Chave de boca"}));
}

// The name range ignores case on both sides; the upper bound is compared padded, so a
// bound that begins longer names leaves them out.
TEST_F(ProductListingTest, NameRangeIgnoresCaseAndComparesPadded)
{
    addRoom(1, "CENTRAL");
    addSupplier(1, "ALFA");
    // Code and name are the same text, so the expected order holds whether the products are sorted
    // by one or the other.
    for (const char *name : {"PARAFUSO", "Parafuso X", "porca", "Arruela"})
        addProduct({1, name, name});
    struct ProductNameCase
    {
        const char *low;
        const char *high;
        QStringList names;
    };
    // Against the bound "PARAFUSO", the name "Parafuso X" agrees up to its blank, but its tenth
    // character ranks above the padding, so it falls outside. From q to z nothing is left, as the
    // four names begin with a or p; print() must still succeed then.
    const ProductNameCase cases[] = {{"", "PARAFUSO", {"Arruela", "PARAFUSO"}},
                                     {"parafuso", "PORCA", {"PARAFUSO", "Parafuso X", "porca"}},
                                     {"q", "z", {}}};
    for (const ProductNameCase &c : cases) {
        // Puts back all the bounds on each pass, before the two name bounds of the case replace
        // the wide ones.
        allRoomsAndSuppliers();
        SelectionRanges::NomeProduto_1 = QString::fromLatin1(c.low);
        SelectionRanges::NomeProduto_2 = QString::fromLatin1(c.high);
        ASSERT_TRUE(print(listings::ListagemDeProdutosResumida)) << c.low;
        EXPECT_EQ(printedNames(), c.names) << c.low << ".." << c.high;
    }
}

// Reads the names straight from the run's declaration, so nothing is printed and no product is
// needed.
TEST_F(ProductListingTest, BothListingsProposeTheSamePdfFile)
{
    const shell::SelectionCopy ranges;
    for (auto kind :
         {listings::ProductListingKind::Complete, listings::ProductListingKind::Summary}) {
        const listings::ListingDeclaration listing = listings::productListing(kind, ranges);
        listings::ListingRun run(listing);
        const shell::run::ReportDeclaration d = run.declaration();
        EXPECT_EQ(d.pdfFile, u"ListagemDePrec.PDF");
        EXPECT_EQ(d.documentName, u"ListagemDePrecos");
    }
}

// A typed name passes only as stored (case and all) in the stock room read last; the
// lookup's choice gives the first 40 characters of its name.
TEST_F(ProductListingTest, NameEntriesAreCheckedExactlyAndTakeFortyCharacters)
{
    addRoom(1, "CENTRAL");
    addProduct({1, "P1", "Parafuso sextavado"});
    ASSERT_TRUE(open(listings::LimitaProdutosCompleta, "LimitaProdutosCompleta"));
    // The room comes first, because the names typed after it are checked against the room read
    // last.
    type("?Numero1", QStringLiteral("1"));
    type("?GLO:NomeProduto_1", QStringLiteral("Parafuso sextavado"));
    EXPECT_EQ(lookups, 0);
    // Differs from the stored name in case alone, which is enough to call the lookup. As
    // chosenName is still empty, the typed text stays in the range.
    type("?GLO:NomeProduto_2", QStringLiteral("PARAFUSO SEXTAVADO"));
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(SelectionRanges::NomeProduto_2, u"PARAFUSO SEXTAVADO");

    // This name has 46 characters; the first 40 end just after "com", so " porca" is cut off.
    chosenName = QStringLiteral("Parafuso sextavado de aço inoxidável com porca");
    ASSERT_TRUE(harness.click(QStringLiteral("?LookupButton:6")));
    ASSERT_TRUE(harness.waitFor([&] { return lookups == 2; }));
    // The count rises while the lookup is still running and the range is filled after it returns,
    // hence a second wait.
    EXPECT_TRUE(harness.waitFor([&] {
        return SelectionRanges::NomeProduto_2 == chosenName.left(40);
    })) << qPrintable(SelectionRanges::NomeProduto_2);
    harness.click(QStringLiteral("?CancelButton"));
    EXPECT_TRUE(harness.waitFor([&] { return answer != -1; }));
}

// The last bound typed and left by Tab, then "&Sim" by its letter or by a click: the
// listing runs and the window closes.
TEST_F(ProductListingTest, SimRunsAfterTheLastBoundLeftByTab)
{
    addRoom(1, "CENTRAL");
    addProduct({1, "P1", "Parafuso sextavado"});
    // Both passes type the same bounds into a newly opened window; they differ in how the button
    // is pressed.
    for (const bool byLetter : {true, false}) {
        SCOPED_TRACE(byLetter ? "Alt+S" : "a click");
        QWidget *window = open(listings::LimitaProdutosCompleta, "LimitaProdutosCompleta");
        ASSERT_TRUE(window);
        type("?Numero1", QStringLiteral("1"));
        type("?Numero2", QStringLiteral("1"));
        type("?GLO:NomeProduto_1", QStringLiteral("Parafuso sextavado"));
        type("?GLO:NomeProduto_2", QStringLiteral("Parafuso sextavado"));
        ASSERT_TRUE(harness.delivered());
        // The key is sent to the window and not to a named control, so it takes effect wherever
        // Tab has left the focus.
        if (byLetter)
            QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::AltModifier);
        else
            ASSERT_TRUE(harness.click(QStringLiteral("?OkButton")));
        // The answer arrives after the listing has run, so this wait has a longer limit of its
        // own.
        ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }, 60000));
        // Both names match the stored one exactly, so neither leaving the entries nor pressing the
        // button may call the lookup.
        EXPECT_EQ(lookups, 0);
        EXPECT_EQ(SelectionRanges::NomeProduto_2, u"Parafuso sextavado");
        ASSERT_TRUE(harness.closeAll());
    }
}

} // namespace

namespace {

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb listings_tests --gtest_filter=*Screenshot*
TEST_F(ProductListingTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    addCatalogue();
    allRoomsAndSuppliers();
    QWidget *window =
        openSelection(listings::LimitaProdutosCompleta, QStringLiteral("LimitaProdutosCompleta"));
    ASSERT_TRUE(window);
    harness.settle(300);
    EXPECT_TRUE(
        window->grab().save(QDir(dir).filePath(QStringLiteral("LimitaProdutosCompleta.png"))));
    // The window has to end before print() starts, since both report through the same answer.
    window->close();
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    ASSERT_TRUE(print(listings::ListagemDeProdutosCompleta));
    ASSERT_TRUE(firstPage());
    EXPECT_TRUE(report::PageRenderer::toImage(*firstPage(), 100)
                    .save(QDir(dir).filePath(QStringLiteral("ListagemDeProdutosCompleta.png"))));
}

} // namespace
