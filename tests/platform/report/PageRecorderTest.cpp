/*
 * Checks that recorded pages survive being stored, both as bytes through PageFile and as temporary
 * files or memory through PageRecorder. Two hand-made pages, one with each kind of item and one
 * with awkward values, are encoded, decoded and compared with the original. The same bytes are
 * then cut and altered to see that decoding copes with damage. The recorder tests compare its two
 * kinds of storage and follow the temporary files until the recorder is gone.
 */
#include "SampleReport.h"
#include "TempFolderTest.h"

#include "platform/report/PageFile.h"

#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <memory>

using namespace report;

namespace {
class PageRecorderTest : public TempFolderTest
{
};

// The single red pixel lies off both middle lines of the 8 x 4 picture, so a picture that came
// back mirrored or turned over would not compare equal.
QImage pageRecorderPicture()
{
    QImage picture(8, 4, QImage::Format_ARGB32);
    picture.fill(QColor(0, 128, 255));
    picture.setPixelColor(1, 2, Qt::red);
    return picture;
}

// Holds each kind of item at least once. The two boxes differ in their last flags, and the two
// images cover one known just by its file name and one that carries its own picture.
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
    // decode() gives an optional: a page when the bytes can be read, and nothing when they are
    // refused, as for the foreign text and the shortened file below.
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
        // The block ends the recorder's life before the last loop, because it is the recorder's
        // destruction that must remove the files. Their names are kept outside for that check.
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
        // A recorder in memory must give the same pages and the same sizes as one with files, so
        // pageSize() means the encoded length in both.
        PageRecorder memory;
        SampleReport::record(memory, folder());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(memory.page(i), recorder.page(i));
            EXPECT_EQ(memory.pageSize(i), recorder.pageSize(i));
        }
        EXPECT_TRUE(memory.pageFiles().isEmpty());
        // A file that vanishes behind the recorder's back makes that one page unreadable, with
        // size 0. The recorder must also cope with its absence when it cleans up.
        QFile::remove(files[1]);
        EXPECT_FALSE(recorder.page(1).has_value());
        EXPECT_EQ(recorder.pageSize(1), 0);
    }
    for (const QString &file : files)
        EXPECT_FALSE(QFile::exists(file));
}

// What a page file must bring back exactly: texts in any script (lone halves of a
// surrogate pair too), long texts, fonts and colours shared by many items, and
// coordinates of every size and sign.
Page mixedPage()
{
    const FontSpec narrow{u"Arial Narrow"_qs, 7.5, true, false, false};
    const FontSpec plain{};
    const FontSpec serif{u"Times New Roman"_qs, 12, false, true, true};
    // 46 characters six times make 276, more than a length of one byte could count. The euro sign
    // lies outside Latin-1, so one byte per character is not enough either.
    const QString longText = u"Descrição com acentuação: ÁÉÍÓÚ àèõ ç ü º ª € "_qs.repeated(6);
    Page page;
    page.setup = PageSetup{paper::A4, 0, 0, false, Unit::Thousandths};
    page.items = {
        TextItem{QRectF(0, -0.0, 1234, 0), u"Ação"_qs, narrow, Qt::black, Qt::AlignLeft},
        TextItem{QRectF(1234.5, 0.1, 1e10, -5), u""_qs, plain, QColor(), Qt::AlignRight},
        TextItem{QRectF(-32768, 32767, 32768, -32769), longText, serif, Qt::black,
                 Qt::AlignHCenter | Qt::AlignVCenter},
        TextItem{QRectF(1, 2, 3, 4), u"Não ☃ 😀 fim"_qs, narrow, QColor(0, 0, 0, 0), Qt::AlignLeft},
        TextItem{QRectF(1, 2, 3, 4), QString(QChar(0xD800)) + u"x"_qs + QChar(0xDFFF), plain,
                 Qt::black, Qt::AlignLeft},
        TextBoxItem{QRectF(5, 6, 70, 80), u"linha 1\nlinha 2\tç"_qs, serif,
                    QColor::fromRgba64(1, 2, 3, 4), Qt::AlignJustify},
        LineItem{QLineF(0.25, 1e-7, -2, 3), QColor::fromHsv(200, 100, 50), 0},
        BoxItem{QRectF(1, 1, 2, 2), QColor(), QColor::fromCmyk(10, 20, 30, 40), 0.2, true, true},
        ImageItem{QRectF(5, 4, 250, 150), u"gráfico.wmf"_qs, {}},
        BarCodeItem{QRectF(0, 0, 40, 20), u""_qs, Symbology::Code39, true},
        CheckItem{QRectF(0, 0, 10, 5), u"Opção"_qs, false, true, serif, Qt::red},
        TextItem{QRectF(9, 9, 9, 9), u"Ação"_qs, narrow, Qt::black, Qt::AlignLeft},
    };
    return page;
}

TEST_F(PageRecorderTest, PageFilesKeepTextsFontsColoursAndCoordinatesExactly)
{
    // The default page stands for the empty case: no items and an untouched setup.
    for (const Page &page : {mixedPage(), everyItem(), Page{}}) {
        const std::optional<Page> back = PageFile::decode(PageFile::encode(page));
        ASSERT_TRUE(back.has_value());
        // Stops here on a different count, since the loop below uses the same index in both lists.
        ASSERT_EQ(back->items.size(), page.items.size());
        for (size_t i = 0; i < page.items.size(); ++i)
            EXPECT_EQ(back->items[i], page.items[i]) << "item " << i;
        EXPECT_EQ(back->texts(), page.texts());
        EXPECT_EQ(*back, page);
    }
    // Coordinates are compared bit for bit: QRectF's own comparison is fuzzy.
    const std::optional<Page> back = PageFile::decode(PageFile::encode(mixedPage()));
    ASSERT_TRUE(back.has_value());
    const QRectF kept = std::get<TextItem>(back->items[0]).box;
    // The box was recorded with y = -0.0, which compares equal to 0.0, so the sign has to be asked
    // for separately.
    EXPECT_TRUE(std::signbit(kept.y()));
    const QRectF small = std::get<TextItem>(back->items[1]).box;
    EXPECT_EQ(small.y(), 0.1);
    // Item 6 is the line, after five texts and one text box. The std::get calls throw if an item
    // came back as another kind.
    EXPECT_EQ(std::get<LineItem>(back->items[6]).line.y1(), 1e-7);
}

TEST_F(PageRecorderTest, EachFontAndColourIsStoredOncePerPage)
{
    Page page;
    const FontSpec font{u"Arial Narrow"_qs, 8, true};
    // Text and position differ from item to item while font and colour stay the same, so just
    // those two can be shared.
    for (int i = 0; i < 200; ++i)
        page.items.push_back(TextItem{QRectF(100, 150 * i, 900, 0), u"Parafuso %1"_qs.arg(i), font,
                                      QColor(10, 20, 30), Qt::AlignLeft});
    const QByteArray bytes = PageFile::encode(page);
    // The font name is plain ASCII in the encoded bytes, so it can be counted there: one hit for
    // 200 items.
    EXPECT_EQ(bytes.count("Arial Narrow"), 1);
    EXPECT_EQ(PageFile::decode(bytes), page);
}

// A page file cut short or with a wrong byte anywhere is refused or read as some page,
// never read past its end.
TEST_F(PageRecorderTest, DamagedPageFilesAreRefusedWithoutReadingPastTheirEnd)
{
    const QByteArray bytes = PageFile::encode(mixedPage());
    // Takes each proper beginning of the file, from no bytes up to all but the last one. The
    // complete file is left out, as it must decode.
    for (qsizetype size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(PageFile::decode(QByteArrayView(bytes).first(size)).has_value()) << size;
    for (qsizetype at = 0; at < bytes.size(); ++at)
        for (int bit : {0, 7}) {
            QByteArray damaged = bytes;
            // Flips the lowest and then the highest bit of each byte, for one value slightly wrong
            // and one far off: a byte of 5 becomes 4, then 133.
            damaged[at] = char(damaged[at] ^ (1 << bit));
            // Read into a buffer of its exact size, so that any read past it is caught.
            std::unique_ptr<char[]> exact(new char[size_t(damaged.size())]);
            // A QByteArray keeps a zero byte after its data, which would hide a read one byte too
            // far, so the bytes are copied to a plain array. The result is dropped because both a
            // refusal and some other page are allowed.
            std::memcpy(exact.get(), damaged.constData(), size_t(damaged.size()));
            (void)PageFile::decode(QByteArrayView(exact.get(), damaged.size()));
        }
}

// The caller's buffer is used again for each page, so a result has to be used before the next
// encode() into the same buffer.
TEST_F(PageRecorderTest, OneBufferServesPageAfterPage)
{
    QByteArray buffer;
    const QByteArray big = PageFile::encode(mixedPage());
    EXPECT_EQ(PageFile::encode(mixedPage(), buffer), QByteArrayView(big));
    const qsizetype capacity = buffer.size();
    const Page small = everyItem();
    // A smaller page after a big one: what encode() returns must end where the small page ends,
    // without the rest of the big page that was there before.
    EXPECT_EQ(PageFile::decode(PageFile::encode(small, buffer)), small);
    EXPECT_EQ(PageFile::encode(mixedPage(), buffer), QByteArrayView(big));
    // Encoding the same big page again must not make the buffer grow.
    EXPECT_EQ(buffer.size(), capacity);
}

} // namespace
