/*
 * Checks label printing without a printer, from a definition record through the sheet geometry to
 * the recorded pages, bar codes and printer fonts. The page test turns a definition into a sheet,
 * steps a row source, fills a layout from the current record and prints its band into a page
 * recorder, whose items are then read back. The record buffers in the data namespace are the link
 * between rows and layouts, so a row must be read before the layout is filled, and filled before
 * it is printed. Bar codes are judged by decoding their modules, not by comparing text.
 */
#include "DialogProbe.h"
#include "LabelsFixture.h"
#include "WindowHarness.h"

#include "labels/LabelBarCode.h"
#include "labels/LabelDefinitionSheet.h"
#include "labels/LabelLayouts.h"
#include "labels/LabelRows.h"
#include "labels/PrinterFonts.h"

#include "data/files/FABRICAN.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "platform/report/BarCode.h"
#include "platform/report/LabelReport.h"
#include "platform/rt/Context.h"

#include <QFile>
#include <QFontDialog>
#include <algorithm>

namespace {

// Manufacturers named M01, M02, … as the rows of a run.
class ManufacturerRows : public shell::run::RowSource
{
public:
    explicit ManufacturerRows(int count) : m_count(count) {}
    // Puts the row into the shared FABRICAN buffer instead of returning it, so the caller must use
    // it before the next call. At the end it returns before the clear, leaving the last row's name
    // in the buffer.
    Read next() override
    {
        if (m_read == m_count)
            return Read::End;
        // Clearing first leaves the name as the one field set, so nothing from an earlier record
        // can reach a label.
        data::FABRICAN.rec().clear();
        // The counter is raised before it is formatted, so names start at M01; the padding to two
        // digits lets the tests rebuild the same key.
        data::FABRICAN.rec().NOMEFABRICANTE =
            QStringLiteral("M%1").arg(++m_read, 2, 10, QChar(u'0'));
        return Read::Row;
    }

private:
    int m_count;
    int m_read = 0;
};

// Fills a definition with an 8.5 x 11 inch page and 2.625 x 1 inch labels. The optional
// adjustments are decimal inches as text and move the print; left out, they are zero.
void letterSheet(data::DynaLblsRecord &d, const char *xAdjust = "0", const char *yAdjust = "0")
{
    // The tests reuse one record for several cases, so the values of the previous case have to go
    // first.
    d.clear();
    d.PAPERNAME = QStringLiteral("1    8.5x11");
    d.PAPERWIDTH = rt::Decimal::parse(std::string_view("8.5")).value();
    d.PAPERHEIGHT = 11;
    d.LEFTMARGIN = rt::Decimal::parse(std::string_view("0.1")).value();
    d.TOPMARGIN = rt::Decimal::parse(std::string_view("0.5")).value();
    d.LABELWIDTH = rt::Decimal::parse(std::string_view("2.625")).value();
    d.LABELHEIGHT = 1;
    d.XPRINTADJ = rt::Decimal::parse(QString::fromLatin1(xAdjust)).value();
    d.YPRINTADJ = rt::Decimal::parse(QString::fromLatin1(yAdjust)).value();
}

// Where each manufacturer's name was printed: page and top left corner.
struct PrintedName
{
    // Counted from 0, as the recorder's pages are.
    int page;
    QPointF at;
};

// Finds names by their leading M, which is enough because the other fields of these records are
// blank. The map holds one place per name: a name printed twice keeps the later place and makes
// the map smaller than the number of labels.
QMap<QString, PrintedName> printedNames(const report::PageRecorder &pages)
{
    QMap<QString, PrintedName> names;
    for (int p = 0; p < pages.pageCount(); ++p) {
        const std::optional<report::Page> page = pages.page(p);
        for (const report::PageItem &item : page->items)
            if (const auto *text = std::get_if<report::TextItem>(&item);
                text && text->text.startsWith(u'M'))
                names.insert(text->text.trimmed(), {p, text->box.topLeft()});
    }
    return names;
}

// EAN-13 read back from its modules: the digit sets of the left half tell the first digit.
QString decodeEan13(const QString &modules)
{
    // Left-half L codes, where the index is the digit. The other two code sets are derived from
    // this one: digit 0 is 0001101 in L, 1110010 in R and 0100111 in G.
    static const QStringList l = {u"0001101"_qs, u"0011001"_qs, u"0010011"_qs, u"0111101"_qs,
                                  u"0100011"_qs, u"0110001"_qs, u"0101111"_qs, u"0111011"_qs,
                                  u"0110111"_qs, u"0001011"_qs};
    // The index is the first digit, which has no bars of its own: a code starting with 4 has its
    // left six digits in the sets LGLLGG.
    static const QStringList firstDigitSets = {
        u"LLLLLL"_qs, u"LLGLGG"_qs, u"LLGGLG"_qs, u"LLGGGL"_qs, u"LGLLGG"_qs,
        u"LGGLLG"_qs, u"LGGGLL"_qs, u"LGLGLG"_qs, u"LGLGGL"_qs, u"LGGLGL"_qs};
    const auto r = [](QString bits) { // the right half's code: L inverted
        for (QChar &c : bits)
            c = c == u'1' ? u'0' : u'1';
        return bits;
    };
    const auto g = [&r](const QString &bits) { // G: the R code backwards
        QString reversed = r(bits);
        std::reverse(reversed.begin(), reversed.end());
        return reversed;
    };
    // 95 modules are 3 for the start guard, 42 for six digits, 5 for the centre guard, 42 for six
    // more digits and 3 for the end guard. The guards' own patterns are not compared.
    if (modules.size() != 95)
        return {};
    QString digits, sets;
    for (int i = 0; i < 12; ++i) {
        // The left digits start at module 3 and the right ones at 3 + 42 + 5 = 50, so digit i = 7
        // is read from module 57.
        const QString code = modules.mid(i < 6 ? 3 + 7 * i : 50 + 7 * (i - 6), 7);
        int digit = -1;
        for (int d = 0; d < 10 && digit < 0; ++d) {
            // The right half accepts R codes only. On the left a code can match just one set,
            // since L codes have an odd number of ones and G codes an even number.
            if (i >= 6 ? code == r(l[d]) : code == l[d] || code == g(l[d])) {
                digit = d;
                if (i < 6)
                    sets += code == l[d] ? u'L' : u'G';
            }
        }
        if (digit < 0)
            return {};
        digits += QString::number(digit);
    }
    // Six valid left digits can still form a sequence that belongs to no first digit; that gives
    // an empty result, like a wrong length or an unknown code. The check digit is returned as
    // read, for the caller to compare.
    const int first = firstDigitSets.indexOf(sets);
    return first < 0 ? QString() : QString::number(first) + digits;
}

} // namespace

using LabelPrintingTest = LabelsFixture;

TEST_F(LabelPrintingTest, ALetterSheetHoldsThirtyLabelsAndTheUsedPositionsStayEmpty)
{
    rt::Context context;
    rt::ContextScope scope(context);
    data::DynaLblsRecord letter;
    letterSheet(letter);
    const report::LabelSheet sheet(labels::labelDefinition(letter), report::Unit::Thousandths);
    // In thousandths of an inch: the margins 100 and 500 leave 8500 - 100 = 8400 by 11000 - 500 =
    // 10500. That holds 8400 / 2625 = 3 whole labels across and 10500 / 1000 = 10 down; the
    // remainders stay unused.
    EXPECT_EQ(sheet.pageArea(), QRectF(100, 500, 8400, 10500));
    EXPECT_EQ(sheet.across(), 3);
    EXPECT_EQ(sheet.down(), 10);
    EXPECT_EQ(sheet.perPage(), 30);

    struct FirstPositionCase
    {
        int firstPosition;
        int emptyBefore; // positions left empty
    };
    // Positions count from 1, and 0 means the same as 1: no position is skipped.
    for (const FirstPositionCase c : {FirstPositionCase{4, 3}, FirstPositionCase{0, 0},
                                      FirstPositionCase{1, 0}, FirstPositionCase{2, 1}}) {
        ManufacturerRows records(30);
        // The callback blanks the shared record for a skipped position, so that the label printed
        // there carries no name and is missing from the map read below.
        labels::LabelRows rows(records, c.firstPosition, [] { data::FABRICAN.rec().clear(); });
        labels::LabelLayout layout = labels::labelLayout(1);
        report::PageRecorder pages;
        report::LabelReport labelReport(pages, sheet);
        while (rows.next() == shell::run::RowSource::Read::Row) {
            layout.fill();
            labelReport.print(layout.band());
        }
        ASSERT_TRUE(labelReport.finish());
        // Skipped positions count as printed labels, because each is a blank label that moves the
        // sheet on.
        EXPECT_EQ(labelReport.labelsPrinted(), 30 + c.emptyBefore) << c.firstPosition;
        const QMap<QString, PrintedName> names = printedNames(pages);
        ASSERT_EQ(names.size(), 30) << c.firstPosition;
        for (int n = 1; n <= 30; ++n) {
            // With three positions skipped, M01 has position 3, the first column of the second
            // row, and M28 has position 30, the first label of the second page.
            const int position = c.emptyBefore + n - 1; // 0-based on the run
            const PrintedName &at = names[QStringLiteral("M%1").arg(n, 2, 10, QChar(u'0'))];
            EXPECT_EQ(at.page, position / 30) << c.firstPosition << " " << n;
            const int onPage = position % 30;
            // Labels run across before they run down. The added 42 and 10 are the name's place
            // inside its label, so M01 after three skipped positions is at 100 + 42 and 500 + 1000
            // + 10.
            EXPECT_EQ(at.at,
                      QPointF(100 + (onPage % 3) * 2625 + 42, 500 + (onPage / 3) * 1000 + 10))
                << c.firstPosition << " " << n;
        }
    }
}

TEST_F(LabelPrintingTest, TheShiftMovesEveryFieldAndThePaperNumberComesFromTheText)
{
    rt::Context context;
    rt::ContextScope scope(context);
    data::DynaLblsRecord d;
    letterSheet(d, "0.05", "-0.02");
    const report::LabelSheet shifted(labels::labelDefinition(d), report::Unit::Thousandths);
    // The adjustments are inches in the record and thousandths on the sheet; a negative one moves
    // the print up.
    EXPECT_EQ(shifted.shift(), QPointF(50, -20));

    struct PaperCase
    {
        const char *paper, *width, *height;
        int code;
        QSize userTenths; // paper 256 only
    };
    // The code is the number that opens the paper's text, or 0 when there is none. Only 256
    // carries a size of its own, in tenths of a millimetre: 4 inches x 254 = 1016 and 6 x 254 =
    // 1524. The A4 row is given 4 x 6 inches so that the page area is seen to follow the size
    // fields, not the paper number.
    const PaperCase cases[] = {
        {"256 Definido", "4", "6", 256, {1016, 1524}},
        {"9   A4", "4", "6", 9, {0, 0}},
        {"5   8.5x14", "8.5", "14", 5, {0, 0}},
        {"Etiqueta", "8.5", "11", 0, {0, 0}},
    };
    for (const PaperCase &c : cases) {
        letterSheet(d);
        d.PAPERNAME = QString::fromLatin1(c.paper);
        d.PAPERWIDTH = rt::Decimal::parse(QString::fromLatin1(c.width)).value();
        d.PAPERHEIGHT = rt::Decimal::parse(QString::fromLatin1(c.height)).value();
        const report::LabelSheet sheet(labels::labelDefinition(d), report::Unit::Thousandths);
        EXPECT_EQ(sheet.pageSetup().paperCode, c.code) << c.paper;
        EXPECT_EQ(QSize(sheet.pageSetup().userWidthTenthsMm, sheet.pageSetup().userHeightTenthsMm),
                  c.userTenths)
            << c.paper;
        // The paper's size always bounds the page area.
        EXPECT_DOUBLE_EQ(sheet.pageArea().right(), QString::fromLatin1(c.width).toDouble() * 1000)
            << c.paper;
    }
    // The printer's name loses its trailing blanks, while the paper's text is followed by blanks
    // in the message.
    EXPECT_EQ(labels::paperRefusedText(u"Zebra LP2844   "_qs, u"256 Definido"_qs),
              u"Sorry!||Zebra LP2844||Does not support paper type: 256 Definido        "_qs);
}

TEST_F(LabelPrintingTest, ADefinitionWithoutLabelWidthOrHeightIsRefused)
{
    struct SizeCase
    {
        const char *width, *height;
        bool printable;
    };
    // Either size being zero is enough to refuse the definition.
    for (const SizeCase c : {SizeCase{"2.625", "1", true}, SizeCase{"0", "1", false},
                             SizeCase{"2.625", "0", false}, SizeCase{"0", "0", false}}) {
        data::DynaLblsRecord d;
        letterSheet(d);
        d.LABELWIDTH = rt::Decimal::parse(QString::fromLatin1(c.width)).value();
        d.LABELHEIGHT = rt::Decimal::parse(QString::fromLatin1(c.height)).value();
        EXPECT_EQ(labels::hasLabelSize(d), c.printable) << c.width << " x " << c.height;
    }
}

TEST_F(LabelPrintingTest, EmptyPositionsComeFirstAndTheSenderPrintsItsRecordCopiesTimes)
{
    rt::Context context;
    rt::ContextScope scope(context);
    struct RowsCase
    {
        int firstPosition;
        int copies; // -1: every record
        int records;
        const char *labels; // "-" an empty position
    };
    // The first position adds one blank fewer than its number, even when there are no records.
    // With copies, only the first record is repeated and the other three of the fourth case are
    // not printed; zero copies from position 1 give no label at all.
    const RowsCase cases[] = {
        {3, -1, 2, "- - M01 M02"},
        {0, -1, 2, "M01 M02"},
        {3, -1, 0, "- -"},
        {3, 5, 4, "- - M01 M01 M01 M01 M01"},
        {1, 0, 4, ""},
        {2, 2, 0, "- - -"}, // no profile: its cleared record
    };
    for (const RowsCase &c : cases) {
        ManufacturerRows records(c.records);
        const auto clear = [] { data::FABRICAN.rec().clear(); };
        // The two ways of building the rows share the blank positions and the clearing callback;
        // they differ in whether the records are walked or the first one is repeated.
        labels::LabelRows rows =
            c.copies < 0 ? labels::LabelRows(records, c.firstPosition, clear)
                         : labels::LabelRows::copies(records, c.firstPosition, c.copies, clear);
        QStringList printed;
        while (rows.next() == shell::run::RowSource::Read::Row) {
            const QString name = data::FABRICAN.rec().NOMEFABRICANTE.clipped();
            // A cleared record has no name, so a skipped position and a copy made without a
            // profile both show as a dash.
            printed << (name.isEmpty() ? QStringLiteral("-") : name);
        }
        EXPECT_EQ(printed.join(u' '), QLatin1String(c.labels))
            << c.firstPosition << " " << c.copies << " " << c.records;
    }
}

TEST_F(LabelPrintingTest, BarCodeLabelsPrintTheBarsOfTheirCodeAndTheNameInTwoLines)
{
    rt::Context context;
    rt::ContextScope scope(context);
    struct BarCodeCase
    {
        const char *stored, *decoded;
    };
    // The check digit weighs the twelve digits 1 and 3 in turn: 400638133393 sums to 89, and 1
    // more reaches the next ten. For 000001234567 the sum is 60, so the digit is 0.
    const BarCodeCase cases[] = {
        {"4006381333931", "4006381333931"}, // its own bars
        {"1234567", "0000012345670"},       // zero-filled, check digit computed
        {"400638133393", "4006381333931"},  // twelve digits take their check digit
        {"4006381333938", "4006381333931"}, // a wrong stored check digit is not printed
        {"", "0000000000000"},              // an empty position
        {"12AB", "0000000000000"},          // not a number
    };
    labels::LabelLayout layout = labels::labelLayout(6);
    for (const BarCodeCase &c : cases) {
        data::PRODUTO.rec().clear();
        data::PRODUTO.rec().CODIGO_BARRAS = QString::fromLatin1(c.stored);
        layout.fill();
        const report::BandControl *bars = layout.band().control(u"TRANSLATEDDATA"_qs);
        ASSERT_TRUE(bars);
        EXPECT_EQ(bars->kind, report::BandControl::Kind::BarCode);
        // The pattern is built from the control's own symbology and text, so a wrong value in
        // either shows up in the decoded digits.
        const report::BarPattern pattern = report::barPattern(bars->symbology, bars->text);
        EXPECT_EQ(decodeEan13(pattern.modules), QLatin1String(c.decoded)) << c.stored;
    }

    // Exactly two lines of 25 characters. The cut is by count, not at a word: the first line ends
    // in "INOX 1" and the second starts with "/4 POLEGADA".
    const QString name = u"PARAFUSO SEXTAVADO INOX 1/4 POLEGADA X 2 POLEGADAS"_qs;
    ASSERT_EQ(name.size(), 50);
    data::PRODUTO.rec().NOMEPRODUTO = name;
    layout.fill();
    EXPECT_EQ(layout.band().control(u"LOC:PRODUTO_1"_qs)->text, name.left(25));
    EXPECT_EQ(layout.band().control(u"LOC:PRODUTO_2"_qs)->text, name.mid(25));
    // The same layout is filled again with a short name, so a second line left over from the long
    // one would be noticed.
    data::PRODUTO.rec().NOMEPRODUTO = u"LUVA"_qs;
    layout.fill();
    EXPECT_EQ(layout.band().control(u"LOC:PRODUTO_2"_qs)->text.trimmed(), QString());
}

TEST_F(LabelPrintingTest, AProductLabelShowsItsSupplierOrABlankLine)
{
    rt::Context context;
    rt::ContextScope scope(context);
    // The supplier is looked up in the data file, so this test needs a real one in its own folder,
    // holding just supplier 7.
    data::FORNECE.setName(pathOf(u"FORNECE"_qs));
    data::FORNECE.createIfMissing();
    ASSERT_TRUE(data::FORNECE.open());
    data::FORNECE.rec().clear();
    data::FORNECE.rec().CODIGOFORNE = 7;
    data::FORNECE.rec().NOMEFORNE = u"METALURGICA SUL"_qs;
    ASSERT_TRUE(data::FORNECE.add());

    labels::LabelLayout layout = labels::labelLayout(3);
    for (const auto &[code, supplier] :
         {std::pair{7u, "METALURGICA SUL"}, std::pair{8u, ""}, std::pair{0u, ""}}) {
        // Stale text is planted in the supplier buffer before each fill. Code 8 has no record and
        // code 0 names no supplier; in both cases the label must be blank instead of showing what
        // the buffer held.
        data::FORNECE.rec().NOMEFORNE = u"SOBRA DA LEITURA ANTERIOR"_qs;
        data::PRODUTO.rec().clear();
        data::PRODUTO.rec().CODIGOFORNE = code;
        layout.fill();
        EXPECT_EQ(layout.band().control(u"FOR:NOMEFORNE"_qs)->text.trimmed(),
                  QLatin1String(supplier))
            << code;
    }
    data::FORNECE.close();
}

TEST_F(LabelPrintingTest, APrinterWithoutTypefaceAsksOnceAndEveryFieldTakesTheChoice)
{
    int asked = 0;
    QString title;
    // This stands in for the font dialog and counts its calls. It refers to local variables, so it
    // must not stay installed after the test ends.
    labels::PrinterFonts::setDialog([&](const QString &t) {
        ++asked;
        title = t;
        return u"Courier New"_qs;
    });
    EXPECT_EQ(labels::PrinterFonts::typeface(u"Epson LX-300"_qs), labels::PrinterFonts::none);
    // The printer's name is passed with trailing blanks, yet the title, the stored key and the
    // later lookup use it without them.
    EXPECT_EQ(QCoro::waitFor(labels::PrinterFonts::choose(u"Epson LX-300   "_qs)), u"Courier New");
    EXPECT_EQ(title, u"Pick a Font for Epson LX-300");
    EXPECT_EQ(labels::PrinterFonts::typeface(u"Epson LX-300"_qs), u"Courier New");
    QFile ini(folder() + u"/PRTFONTS.INI"_qs);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString stored = QString::fromLatin1(ini.readAll());
    EXPECT_TRUE(stored.contains(u"[Fast DM Fonts]")) << qPrintable(stored);
    EXPECT_TRUE(stored.contains(u"Epson LX-300=Courier New")) << qPrintable(stored);

    labels::LabelLayout layout = labels::labelLayout(3);
    // Applying a typeface replaces the family of each control and leaves the point size of the
    // layout as it was.
    labels::PrinterFonts::apply(layout.band(), labels::PrinterFonts::typeface(u"Epson LX-300"_qs));
    for (const report::BandControl &c : layout.band().controls()) {
        EXPECT_EQ(c.font.family, u"Courier New") << qPrintable(c.name);
        EXPECT_EQ(c.font.pointSize, 8) << qPrintable(c.name);
    }
    // Given up: nothing is stored.
    labels::PrinterFonts::setDialog([](const QString &) { return QString(); });
    // An empty answer means the dialog was given up, and the printer stays without a typeface, so
    // it can be asked about again.
    EXPECT_EQ(QCoro::waitFor(labels::PrinterFonts::choose(u"Zebra"_qs)), QString());
    EXPECT_EQ(labels::PrinterFonts::typeface(u"Zebra"_qs), labels::PrinterFonts::none);
    labels::PrinterFonts::setDialog({});
    // Looking up a typeface never opened the dialog; the one call came from choosing. The Zebra
    // choice ran with another dialog and is not counted here.
    EXPECT_EQ(asked, 1);
}

namespace {

// The printer's font picker stays above the window that asks and lets it wait without
// an event loop of its own; given up, nothing is stored.
TEST_F(LabelPrintingTest, ThePrinterFontPickerStaysAboveTheWindowThatAsks)
{
    // With no replacement installed, choosing opens the real font dialog, which is what the probe
    // has to observe.
    labels::PrinterFonts::setDialog({});
    WindowHarness h;
    DialogProbe<QFontDialog> fonts;
    AskingWindow asking;
    h.start([&asking] {
        // The inner coroutine captures nothing, so it can be suspended at the dialog without
        // depending on a closure that is already gone. The window is captured by reference by the
        // outer function and outlives the wait below.
        return askFrom(&asking, []() -> QCoro::Task<> {
            co_await labels::PrinterFonts::choose(QStringLiteral("Zebra"));
        });
    });
    ASSERT_TRUE(h.waitFor([&] { return asking.done; }));
    // The title and owner mean something only if a dialog appeared, so this is asserted before
    // they are compared.
    ASSERT_TRUE(fonts.seen());
    EXPECT_EQ(fonts.title(), u"Pick a Font for Zebra");
    EXPECT_EQ(fonts.ownerTitle(), AskingWindow::title);
    EXPECT_EQ(labels::PrinterFonts::typeface(u"Zebra"_qs), labels::PrinterFonts::none);
}

} // namespace
