/*
 * Draws pages into images and looks at single pixels and at the image size. Positions recorded in
 * page units are turned into pixels at 96 dots per inch for a zoom of 100, and the colour found
 * there tells which item was drawn. The first tests use the recorded sample report, the later ones
 * build small pages of their own.
 */
#include "SampleReport.h"
#include "TempFolderTest.h"

#include "platform/report/PageRenderer.h"

#include <QDir>

using namespace report;

namespace {
class PageRendererTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, because the sample report is recorded with the folder it
        // prepares.
        TempFolderTest::SetUp();
        SampleReport::record(recorder, folder());
    }
    PageRecorder recorder;
};

TEST_F(PageRendererTest, ZoomScalesThePage)
{
    // A copy of the page, so turning it to landscape below leaves the recorder's page as it was.
    Page page = *recorder.page(0);
    // Letter at 96 dpi is 816 x 1056 pixels.
    EXPECT_EQ(PageRenderer::toImage(page, 100).size(), QSize(816, 1056));
    EXPECT_EQ(PageRenderer::toImage(page, 50).size(), QSize(408, 528));
    EXPECT_EQ(PageRenderer::toImage(page, 200).size(), QSize(1632, 2112));
    page.setup.landscape = true;
    EXPECT_EQ(PageRenderer::pixelSize(page), QSize(1056, 816));
}

TEST_F(PageRendererTest, DrawsTheLogoAndTheStripes)
{
    QImage image = PageRenderer::toImage(*recorder.page(0), 100);
    // Set this variable to a file name to keep the drawn page for a look by eye. The checks do not
    // depend on it.
    if (qEnvironmentVariableIsSet("TREV_REPORT_PNG"))
        image.save(qEnvironmentVariable("TREV_REPORT_PNG"));
    // Logo at (104+52, 104+52) thousandths, 1979 x 938: its blue at its lower right part.
    QPoint insideLogo(int((156 + 1800) * 0.096), int((156 + 800) * 0.096));
    // 0.096 is 96 pixels per 1000 thousandths of an inch, so the point is pixel (187, 91).
    EXPECT_EQ(image.pixelColor(insideLogo), QColor(0, 90, 160));
    // Second detail line (even) has the silver background; look between its texts.
    QPoint secondLine(int((104 + 4000) * 0.096), int((1500 + 600 + 300) * 0.096));
    EXPECT_EQ(image.pixelColor(secondLine), QColor(0xC0, 0xC0, 0xC0));
    // The same place one line higher: 600 thousandths less, so pixel row 172 instead of 230.
    QPoint firstLine(int((104 + 4000) * 0.096), int((1500 + 300) * 0.096));
    EXPECT_EQ(image.pixelColor(firstLine), QColor(Qt::white));
}

TEST_F(PageRendererTest, AnImageInMemoryIsDrawnInPlaceOfTheFileOfItsName)
{
    // The file of that name holds another picture (written by someone else meanwhile).
    QImage onDisk(40, 40, QImage::Format_RGB32);
    onDisk.fill(Qt::red);
    const QString file = QDir(folder()).filePath(u"GRAFICO.PNG"_qs);
    ASSERT_TRUE(onDisk.save(file));
    QImage own(40, 40, QImage::Format_RGB32);
    own.fill(Qt::blue);
    Page page;
    page.setup = PageSetup{paper::A4, 0, 0, true, Unit::Millimetres};
    // Both items name the same file, but just the first carries a picture. It must come out blue,
    // while the second falls back on the red file.
    page.items = {ImageItem{QRectF(10, 10, 100, 60), file, own},
                  ImageItem{QRectF(10, 100, 100, 60), file, {}}};
    const QImage drawn = PageRenderer::toImage(page, 100);
    const double dotsPerMm = 96 / 25.4;
    // The middle of each box: (60, 40) mm is pixel (226, 151) and (60, 130) mm is pixel (226,
    // 491).
    EXPECT_EQ(drawn.pixelColor(QPoint(int(60 * dotsPerMm), int(40 * dotsPerMm))), QColor(Qt::blue));
    EXPECT_EQ(drawn.pixelColor(QPoint(int(60 * dotsPerMm), int(130 * dotsPerMm))), QColor(Qt::red));
}

// An ellipse box draws the ellipse inside its box: its corners keep the page's white.
TEST_F(PageRendererTest, AnEllipseBoxLeavesItsCornersBlank)
{
    Page page;
    page.setup = PageSetup{paper::A4, 0, 0, false, Unit::Millimetres};
    const QRectF box(20, 20, 60, 30);
    page.items = {BoxItem{box, Qt::red, Qt::red, 1, false, true}};
    const QImage image = PageRenderer::toImage(page, 100);
    // Pixels per millimetre taken from the image itself, so the test needs no resolution of its
    // own.
    const double scale = image.width() / page.setup.sizeInUnits().width();
    const auto at = [&](QPointF p) { return image.pixelColor((p * scale).toPoint()); };
    EXPECT_EQ(at(box.center()), QColor(Qt::red));
    // One millimetre inside the corner is still outside the ellipse: with half axes of 30 and 15,
    // (29/30)² + (14/15)² is about 1.8, more than 1.
    EXPECT_EQ(at(box.topLeft() + QPointF(1, 1)), QColor(Qt::white));
    EXPECT_EQ(at(box.bottomRight() - QPointF(1, 1)), QColor(Qt::white));
}

} // namespace
