/*
 * Checks the text search over a preview's pages. A hit pairs the page's 0-based position in the
 * preview with the text as the page writes it, and a page gives one hit at most in these cases.
 * The second test keeps pages in files and removes one, to show that the search carries on past
 * it.
 */
#include "PreviewFixture.h"
#include "TempFolderTest.h"
#include "ui/preview/PreviewPages.h"

#include <QFile>

using ui::PreviewPages;

class PreviewSearch : public TempFolderTest
{
};

TEST_F(PreviewSearch, FindsEachPageOnceInTheCaseThePageHoldsIt)
{
    report::PageRecorder recorder;
    PreviewFixture::record(recorder, 4);
    const PreviewPages pages(recorder, PreviewFixture::allPages(recorder));
    struct Case
    {
        QString text;
        std::vector<report::SearchHit> hits;
    } cases[] = {
        {u"total"_qs, {{1, u"Total"_qs}, {3, u"TOTAL"_qs}}},
        {u"TOTAL GERAL  "_qs, {{3, u"TOTAL GERAL"_qs}}},
        {u"página: 0003"_qs, {{2, u"Página: 0003"_qs}}},
        {u"listagem"_qs,
         {{0, u"LISTAGEM"_qs}, {1, u"LISTAGEM"_qs}, {2, u"LISTAGEM"_qs}, {3, u"LISTAGEM"_qs}}},
        {u"não existe"_qs, {}},
        {u""_qs, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pages.search(c.text), c.hits) << c.text.toStdString();
}

TEST_F(PreviewSearch, SearchesTheQueueInItsOrderAndSkipsUnreadablePages)
{
    report::PageRecorder recorder(report::PageRecorder::Storage::TemporaryFiles, folder());
    PreviewFixture::record(recorder, 4);
    // Index 1 is the page with "Total parcial", so its hit must be absent below.
    ASSERT_TRUE(QFile::remove(recorder.pageFiles()[1]));
    // Preview positions follow the queue: recorded pages 4, 2 and 3.
    const PreviewPages pages(recorder, {3, 1, 2});
    EXPECT_EQ(pages.size(1), 0); // a page that cannot be listed has size 0
    EXPECT_EQ(pages.totalSize(), recorder.pageSize(3) + recorder.pageSize(2));
    std::vector<int> progress;
    const auto hits = pages.search(u"total"_qs, [&](int percent) { progress.push_back(percent); });
    // The hit's 0 is the position in the queue; the recorded page there has index 3.
    EXPECT_EQ(hits, (std::vector<report::SearchHit>{{0, u"TOTAL"_qs}}));
    // Two of three pages are read: 1 * 100 / 3 = 33 and 2 * 100 / 3 = 66, so progress ends below
    // 100.
    EXPECT_EQ(progress, (std::vector<int>{33, 66})); // the unreadable page takes no step
}
