/*
 * Searches recorded pages for a text and checks which pages are hit and which words are reported.
 * The search over a recorder gives at most one hit per page, in page order, and reports its
 * progress, while findInPage() looks through the texts of one page. Page indexes count from 0.
 */
#include "SampleReport.h"
#include "TempFolderTest.h"

#include "platform/report/PageSearch.h"

using namespace report;

namespace {
class PageSearchTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SampleReport::record(recorder, folder());
    }
    // Kept in files so that a test can delete one and leave its page unreadable.
    PageRecorder recorder{PageRecorder::Storage::TemporaryFiles};
};

// Puts the texts one below the other, 200 units apart, in the order given. That order decides
// which text is found first.
Page pageOf(std::initializer_list<QString> texts)
{
    Page page;
    double y = 0;
    for (const QString &t : texts)
        page.items.push_back(
            TextItem{QRectF(0, y += 200, 0, 0), t, FontSpec{}, Qt::black, Qt::AlignLeft});
    return page;
}

TEST_F(PageSearchTest, FindsTotalOnPageThreeInThePagesCase)
{
    auto hits = PageSearch::find(recorder, u"total");
    ASSERT_EQ(hits.size(), 1u);
    // The hit carries the text as the page has it, not as it was typed, and index 2 is the third
    // page.
    EXPECT_EQ(hits[0], (SearchHit{2, u"TOTAL"_qs}));
    EXPECT_TRUE(PageSearch::find(recorder, u"inexistente").empty());
}

TEST_F(PageSearchTest, EachPageOnceInPageOrderWithProgress)
{
    QList<int> progress;
    auto hits = PageSearch::find(recorder, u"produto", [&](int percent) { progress << percent; });
    ASSERT_EQ(hits.size(), 3u);
    // The header title comes before the detail lines on the page.
    EXPECT_EQ(hits[0].foundText, u"PRODUTO"_qs);
    EXPECT_EQ(hits[0].pageIndex, 0);
    EXPECT_EQ(hits[2].pageIndex, 2);
    // Percentages are cut to whole numbers after each of the three pages: 100/3 gives 33 and 200/3
    // gives 66.
    EXPECT_EQ(progress, (QList<int>{33, 66, 100}));
}

TEST_F(PageSearchTest, EmptyTextAndUnreadablePages)
{
    EXPECT_TRUE(PageSearch::find(recorder, u"").empty());
    // Trailing blanks are dropped from the wanted text, so blanks alone are the same as no text
    // and hit nothing, instead of matching each page.
    EXPECT_TRUE(PageSearch::find(recorder, u"   ").empty());
    QFile::remove(recorder.pageFiles()[0]);
    auto hits = PageSearch::find(recorder, u"produto");
    // An unreadable page is passed over without ending the search, and the later pages keep their
    // own indexes.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].pageIndex, 1);
}

TEST(PageSearch, CaseFoldsTheAccentsAsTheRuntimeDoes)
{
    struct Case
    {
        QString wanted;
        std::optional<QString> found;
    } cases[] = {
        {u"ímpares"_qs, u"ÍMPARES"_qs},
        {u"ÍMPARES  "_qs, u"ÍMPARES"_qs}, // trailing blanks of the search ignored
        {u"impares"_qs, std::nullopt},    // accents are kept
        {u"ção"_qs, u"ÇÃO"_qs},
        {u"pág"_qs, u"Pág"_qs},
    };
    // "pág" fits both of the first two texts. The answer "Pág" shows that the first one on the
    // page wins.
    Page page = pageOf({u"Pág. 1"_qs, u"PÁGINAS ÍMPARES"_qs, u"CONFIGURAÇÃO"_qs});
    for (const auto &c : cases)
        EXPECT_EQ(PageSearch::findInPage(page, c.wanted), c.found) << c.wanted.toStdString();
}

} // namespace
