#include "SampleReport.h"
#include "TempFolderTest.h"

#include "platform/report/PageFile.h"

#include <QFileInfo>

using namespace report;

namespace {
class PageRecorderTest : public TempFolderTest
{
};

QImage pageRecorderPicture()
{
    QImage picture(8, 4, QImage::Format_ARGB32);
    picture.fill(QColor(0, 128, 255));
    picture.setPixelColor(1, 2, Qt::red);
    return picture;
}

Page everyItem()
{
    Page page;
    page.setup = PageSetup{paper::User, 1016, 1524, true, Unit::Millimetres};
    page.items = {
        TextItem{QRectF(1, 2, 3, 4), u"Ação"_qs, FontSpec{u"Arial Narrow"_qs, 8, true, true, true},
                 QColor(192, 0, 0), Qt::AlignRight},
        TextBoxItem{QRectF(5, 6, 70, 80), u"linha 1\nlinha 2"_qs, FontSpec{}, Qt::blue,
                    Qt::AlignHCenter},
        LineItem{QLineF(0, 1, 2, 3), Qt::red, 0.5},
        BoxItem{QRectF(1, 1, 2, 2), Qt::black, QColor(255, 255, 0), 0.2, true},
        BoxItem{QRectF(3, 3, 8, 4), QColor(0, 128, 0), Qt::white, 0.4, false, true},
        ImageItem{QRectF(5, 4, 250, 150), u"GRAFICO.WMF"_qs, {}},
        ImageItem{QRectF(5, 4, 250, 150), u"GRAFICO.PNG"_qs, pageRecorderPicture()},
        BarCodeItem{QRectF(0, 0, 40, 20), u"789123456789"_qs, Symbology::Ean13, false},
        CheckItem{QRectF(0, 0, 10, 5), u"Sim"_qs, true, true, FontSpec{}, Qt::black},
    };
    return page;
}

TEST_F(PageRecorderTest, PageFilesKeepEveryItem)
{
    Page page = everyItem();
    EXPECT_EQ(PageFile::decode(PageFile::encode(page)), page);
    EXPECT_FALSE(PageFile::decode("not a page").has_value());
    QByteArray cut = PageFile::encode(page);
    cut.chop(10);
    EXPECT_FALSE(PageFile::decode(cut).has_value());
}

TEST_F(PageRecorderTest, TemporaryFilesAreListedSizedAndRemoved)
{
    QStringList files;
    {
        PageRecorder recorder(PageRecorder::Storage::TemporaryFiles, folder());
        SampleReport::record(recorder, folder());
        ASSERT_EQ(recorder.pageCount(), 3);
        files = recorder.pageFiles();
        ASSERT_EQ(files.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(files[i].startsWith(folder()));
            EXPECT_EQ(recorder.pageSize(i), QFileInfo(files[i]).size());
            EXPECT_GT(recorder.pageSize(i), 1000);
        }
        PageRecorder memory;
        SampleReport::record(memory, folder());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(memory.page(i), recorder.page(i));
            EXPECT_EQ(memory.pageSize(i), recorder.pageSize(i));
        }
        EXPECT_TRUE(memory.pageFiles().isEmpty());
        QFile::remove(files[1]);
        EXPECT_FALSE(recorder.page(1).has_value());
        EXPECT_EQ(recorder.pageSize(1), 0);
    }
    for (const QString &file : files)
        EXPECT_FALSE(QFile::exists(file));
}

} // namespace
