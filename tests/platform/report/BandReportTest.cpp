/*
 * Checks how bands are laid out on pages and how group changes are found. A test gives a
 * BandReport a page setup and a body rectangle, prints bands into it, and calls finish before
 * reading the pages back from a PageRecorder. The recorded items hold page positions, so the tests
 * can work out where a band landed from the body's origin and the heights printed before it.
 * GroupBreaks works apart from the report and needs only the keys of successive rows.
 */
#include "platform/report/BandReport.h"
#include "platform/report/GroupBreaks.h"
#include "platform/report/StandardPageHeader.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// The texts of a page, top to bottom.
QStringList textsOf(const Page &page)
{
    return page.texts();
}

// The text shows where the band landed, and the height alone decides when the page breaks.
Band textBand(const QString &text, double height)
{
    Band band(text, height);
    band.addText(u"?T"_qs, QPointF(0, 0), text);
    return band;
}

} // namespace

TEST(BandReport, PageBreakWhenTheNextBandDoesNotFit)
{
    struct Case
    {
        double body;
        QList<double> bands;
        QList<int> pagesOfBands; // page (1-based) each band lands on
    } cases[] = {
        {1000, {500, 500}, {1, 1}},  // exactly full
        {1000, {500, 501}, {1, 2}},  // one over
        {1000, {1200, 100}, {1, 2}}, // taller than the body: a page of its own
        {1000, {100, 1200, 100}, {1, 2, 3}}, {1000, {400, 400, 400, 400, 400}, {1, 1, 2, 2, 3}},
    };
    // In the last case two bands of 400 use 800 of the 1000; a third would reach 1200, so it opens
    // page 2, and the fifth stands alone on page 3.
    for (const auto &c : cases) {
        PageRecorder recorder;
        BandReport report(recorder, PageSetup{}, QRectF(0, 0, 8000, c.body));
        for (int i = 0; i < c.bands.size(); ++i)
            report.print(textBand(QString::number(i), c.bands[i]));
        ASSERT_TRUE(report.finish());
        QList<int> landed;
        // Each band holds one text, so a page contributes its 1-based number once for each band on
        // it.
        for (int p = 0; p < recorder.pageCount(); ++p)
            for (qsizetype n = textsOf(*recorder.page(p)).size(); n > 0; --n)
                landed << p + 1;
        EXPECT_EQ(landed, c.pagesOfBands) << c.body;
    }
}

TEST(BandReport, HeaderAndFooterOnEveryPageWithThePageNumber)
{
    PageRecorder recorder;
    // The body is 1000 high, so it takes two rows of 400 and the five rows below need three pages.
    BandReport report(recorder, PageSetup{}, QRectF(100, 1200, 8000, 1000));
    StandardPageHeader header;
    header.title = u"Saídas por Data:"_qs;
    header.companyName = u"EMPRESA"_qs;
    report.setPageHeader(header.build(), QPointF(104, 104));
    report.setPageFooter(textBand(u"rodapé"_qs, 52), QPointF(1000, 10000));
    QList<int> hookPages;
    // The hook gets the header band before it is printed on a page, so a change made here shows on
    // that page. It must run once for each page, in page order.
    report.setBeforePageHeader([&](Band &band, int page) {
        hookPages << page;
        band.control(u"?EMPRESA"_qs)->text = u"EMPRESA %1"_qs.arg(page);
    });
    // Setting the header and footer opens no page; that waits for the first printed band.
    EXPECT_FALSE(report.pageOpen());
    for (int i = 0; i < 5; ++i)
        report.print(textBand(u"linha"_qs, 400));
    EXPECT_EQ(report.pageNumber(), 3);
    ASSERT_TRUE(report.finish());
    ASSERT_EQ(recorder.pageCount(), 3);
    EXPECT_EQ(hookPages, (QList<int>{1, 2, 3}));
    for (int p = 0; p < 3; ++p) {
        QStringList texts = textsOf(*recorder.page(p));
        EXPECT_TRUE(texts.contains(u"Página:"_qs));
        // The page number is padded to four digits, so page 1 reads "0001".
        EXPECT_TRUE(texts.contains(u"%1"_qs.arg(p + 1, 4, 10, QLatin1Char('0'))));
        EXPECT_TRUE(texts.contains(u"EMPRESA %1"_qs.arg(p + 1)));
        // The header is recorded before the rows and the footer after them, so they hold the first
        // and last texts of the page.
        EXPECT_EQ(texts.last(), u"rodapé"_qs);
        EXPECT_EQ(texts.first(), u"CONTROLE DE TREVOLANDIME"_qs);
    }
}

TEST(BandReport, ControlsChangedBeforeTheBandPrints)
{
    PageRecorder recorder;
    BandReport report(recorder, PageSetup{}, QRectF(0, 0, 8500, 10000));
    Band detail(u"DETAIL1"_qs, 458);
    detail.addBox(u"?CAIXA"_qs, QRectF(5729, 0, 198, 219)).hidden = true;
    detail.addText(u"?LOC:PONTO_CRITICO"_qs, QPointF(5927, 21), QString());
    detail.addImage(u"?IMAGEM"_qs, QRectF(5354, 42, 2448, 1948), u"a.bmp"_qs);

    // Printing records the controls as they stand now. The changes below must not reach this first
    // copy, which keeps a.bmp. Its hidden box leaves no item, but its empty text does.
    report.print(detail); // nothing special
    detail.control(u"?CAIXA"_qs)->hidden = false;
    detail.control(u"?CAIXA"_qs)->fill = QColor(255, 255, 0);
    detail.control(u"?LOC:PONTO_CRITICO"_qs)->text = u"P"_qs;
    detail.control(u"?IMAGEM"_qs)->text = u"b.bmp"_qs;
    detail.control(u"?IMAGEM"_qs)->rect.setSize(QSizeF(250, 150));
    detail.setBackground(alternatingBackground(2));
    report.print(detail);
    report.finish();

    const Page page = *recorder.page(0);
    const auto &items = page.items;
    ASSERT_EQ(items.size(), 2u + 4u); // first: text and image; second: background, box, text, image
    // The first band is 458 high, so the second starts at 458: its image, at 42 within the band,
    // lands at 500. The background comes ahead of the other items so that it lies beneath them.
    EXPECT_EQ(std::get<ImageItem>(items[1]).fileName, u"a.bmp"_qs);
    EXPECT_EQ(std::get<BoxItem>(items[2]).fill, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(std::get<BoxItem>(items[2]).box, QRectF(0, 458, 8500, 458));
    EXPECT_EQ(std::get<BoxItem>(items[3]).fill, QColor(255, 255, 0));
    EXPECT_EQ(std::get<BoxItem>(items[3]).box, QRectF(5729, 458, 198, 219));
    EXPECT_EQ(std::get<TextItem>(items[4]).text, u"P"_qs);
    EXPECT_EQ(std::get<ImageItem>(items[5]).box, QRectF(5354, 500, 250, 150));
    EXPECT_EQ(std::get<ImageItem>(items[5]).fileName, u"b.bmp"_qs);
}

// Row numbers start at 1: odd rows are white, even rows grey.
TEST(BandReport, AlternatingBackgroundStartsWhite)
{
    EXPECT_EQ(alternatingBackground(1), QColor(255, 255, 255));
    EXPECT_EQ(alternatingBackground(2), QColor(192, 192, 192));
    EXPECT_EQ(alternatingBackground(3), QColor(255, 255, 255));
}

TEST(BandReport, MillimetreLayout)
{
    // The chart print: page header at 11, 1 with the logo at 5, 3 (43 x 25 mm).
    PageRecorder recorder;
    PageSetup setup{paper::A4, 0, 0, true, Unit::Millimetres};
    BandReport report(recorder, setup, QRectF(11, 17, 273, 159));
    Band header(u"HEADER"_qs, 33, 199);
    header.addImage(u"?LOGO"_qs, QRectF(5, 3, 43, 25), u"LOGO.BMP"_qs);
    report.setPageHeader(header, QPointF(11, 1));
    // The image ends at 4 + 150 = 154, past the band's height of 125, and still keeps its full
    // size.
    Band detail(u"DETAIL"_qs, 125);
    detail.addImage(u"?GRAFICO"_qs, QRectF(5, 4, 250, 150), u"GRAFICO.WMF"_qs);
    report.print(detail);
    report.finish();
    Page page = *recorder.page(0);
    // Positions add up from the sheet's corner: the logo at 11 + 5 and 1 + 3, the chart at 11 + 5
    // and 17 + 4.
    EXPECT_EQ(std::get<ImageItem>(page.items[0]).box, QRectF(16, 4, 43, 25));
    EXPECT_EQ(std::get<ImageItem>(page.items[1]).box, QRectF(16, 21, 250, 150));
    // 297 mm is the long side of A4, so the sheet lies on its side.
    EXPECT_NEAR(page.setup.sizeInUnits().width(), 297, 1e-9);
}

// The answer is the index of the first key that differs from the previous row, or -1 when none
// does; the first row breaks at 0. Going from {1, 10, 200} to {1, 20, 200} gives 1, even though
// the inner key is the same. The steps depend on their order, since each is compared with the one
// before.
TEST(GroupBreaks, OutermostChangedLevel)
{
    GroupBreaks breaks;
    struct Step
    {
        QVariantList keys;
        int broken;
    } steps[] = {
        {{1, 10, 100}, 0}, {{1, 10, 100}, -1}, {{1, 10, 200}, 2},
        {{1, 20, 200}, 1}, {{2, 20, 200}, 0},  {{2, 20, 200}, -1},
    };
    for (const auto &s : steps)
        EXPECT_EQ(breaks.next(s.keys), s.broken);
}
