#include "LabelsFixture.h"

#include "labels/PrintDynaLabels.h"
#include "labels/PrinterFonts.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/ReportDeclaration.h"

#include "data/files/FABRICAN.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "data/files/REPRESEN.h"
#include "data/files/USUARIO.h"
#include "platform/files/Files.h"
#include "platform/printlib/PaperSupport.h"
#include "platform/report/OutputChooserWindow.h"
#include "platform/report/PageRecorder.h"
#include "platform/rt/Context.h"
#include "platform/win/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace data;

namespace {

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(120000))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// EAN-13 of a stored code: twelve digits (zero-filled) and their check digit.
QString ean13(const QString &stored)
{
    QString digits = stored.trimmed().rightJustified(12, u'0').left(12);
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

// A station without any printer: every label report must still write its PDF, HTML or
// text file; the paper is checked only when the pages go to a printer.
class LabelOutputTest : public LabelsFixture
{
protected:
    void SetUp() override
    {
        LabelsFixture::SetUp();
        shell::bindProgramGlobals();
        shell::run::reportTickInterval = 1;
        printlib::setPrinterPapers(
            [](const QString &) -> std::optional<QList<QPageSize>> { return std::nullopt; });
        labels::PrinterFonts::setDialog([](const QString &) { return u"Arial"_qs; });
        shell::run::setReportPrinter([this](const report::PageRecorder &, const auto &) {
            ++prints;
            return true;
        });
        for (files::DataFile *f : std::initializer_list<files::DataFile *>{
                 &FABRICAN, &FORNECE, &PRODUTO, &REPRESEN, &USUARIO}) {
            f->setName(pathOf(f->label()));
            f->createIfMissing();
        }
        rt::Context context;
        rt::ContextScope scope(context);
        ASSERT_TRUE(FABRICAN.open() && FORNECE.open() && PRODUTO.open() && REPRESEN.open() &&
                    USUARIO.open());
        for (const char *name : {"METALURGICA SAO JOAO", "CALCADOS MARLUVAS", "3M DO BRASIL"}) {
            FABRICAN.rec().clear();
            FABRICAN.rec().NOMEFABRICANTE = QString::fromLatin1(name);
            FABRICAN.rec().ENDERECOC = u"RUA DAS INDUSTRIAS, 100"_qs;
            FABRICAN.rec().CIDADEC = u"SAO PAULO"_qs;
            FABRICAN.rec().ESTADOC = u"SP"_qs;
            FABRICAN.rec().CEP_C = u"01310100"_qs;
            ASSERT_TRUE(FABRICAN.add()) << qPrintable(files::error());
        }
        FORNECE.rec().clear();
        FORNECE.rec().CODIGOFORNE = 1;
        FORNECE.rec().NOMEFORNE = u"EPI SEGURANCA & CIA LTDA"_qs;
        FORNECE.rec().ENDERECOC = u"AV. JK, 1500 SALA 3 PALMAS TO"_qs;
        ASSERT_TRUE(FORNECE.add()) << qPrintable(files::error());
        REPRESEN.rec().clear();
        REPRESEN.rec().CODIGOREPRESENT = 1;
        REPRESEN.rec().NOMEREPRESENT = u"REPRESENTACOES TOCANTINS"_qs;
        REPRESEN.rec().ENDERECOC = u"AV. TEOTONIO SEGURADO, 201"_qs;
        ASSERT_TRUE(REPRESEN.add()) << qPrintable(files::error());
        USUARIO.rec().clear();
        USUARIO.rec().USUARIOEMPRESA = u"ALMOXARIFADO CENTRAL"_qs;
        USUARIO.rec().USUARIOCEP = u"77001002"_qs;
        ASSERT_TRUE(USUARIO.add()) << qPrintable(files::error());
        const char *const products[][3] = {
            {"001", "BOTINA DE SEGURANCA COM BIQUEIRA DE ACO", "7891234567895"},
            {"002", "LUVA NITRILICA", "400638133393"},
            {"003", "OCULOS DE PROTECAO INCOLOR", "1234567"},
        };
        for (const auto &p : products) {
            PRODUTO.rec().clear();
            PRODUTO.rec().CODIGOFILIAL = 1;
            PRODUTO.rec().CODIGOPRODUTO = QString::fromLatin1(p[0]);
            PRODUTO.rec().NOMEPRODUTO = QString::fromLatin1(p[1]);
            PRODUTO.rec().CODIGO_BARRAS = QString::fromLatin1(p[2]);
            PRODUTO.rec().CODIGOFORNE = 1;
            ASSERT_TRUE(PRODUTO.add()) << qPrintable(files::error());
            storedCodes << QString::fromLatin1(p[2]);
        }
        for (files::DataFile *f : std::initializer_list<files::DataFile *>{
                 &FABRICAN, &FORNECE, &PRODUTO, &REPRESEN, &USUARIO})
            f->close();
        useRights(0b1111, 1);
        shell::SelectionRanges::Cliente1.clear();
        shell::SelectionRanges::Cliente2 = QString(40, u'Z');
        shell::SelectionRanges::Numero1 = 1;
        shell::SelectionRanges::Numero2 = 1;
        shell::SelectionRanges::Produto1.clear();
        shell::SelectionRanges::Produto2 = QString(15, u'Z');
        shell::SelectionRanges::Etiqueta = 2; // the first position stays empty
        shell::SelectionRanges::Copias = 2;
    }
    void TearDown() override
    {
        shell::SelectionRanges::Etiqueta = 0;
        shell::SelectionRanges::Copias = 0;
        shell::SelectionRanges::Numero1 = shell::SelectionRanges::Numero2 = 0;
        shell::run::setReportPrinter({});
        printlib::setPrinterPapers({});
        labels::PrinterFonts::setDialog({});
        LabelsFixture::TearDown();
    }

    // The sheet of the definition "CARTA": its left margin and, when given, its labels'
    // width (inches), printed where the definition puts it.
    void useSheet(const char *leftMargin, const char *labelWidth = nullptr)
    {
        changeElsewhere(u"CARTA"_qs, [&](DynaLblsRecord &r) {
            r.LEFTMARGIN = rt::Decimal::parse(std::string_view(leftMargin)).value();
            if (labelWidth)
                r.LABELWIDTH = rt::Decimal::parse(std::string_view(labelWidth)).value();
            r.XPRINTADJ = 0;
            r.YPRINTADJ = 0;
        });
    }

    // Runs a label report with the preview, writes the chosen file output and closes
    // the preview without printing; the file written, or the step that failed.
    QString writeThrough(int number, const QString &output)
    {
        answer = -1;
        h.start([this, number]() -> QCoro::Task<> {
            co_await labels::runLabelReport(number);
            answer = rt::Context::current().resposta;
        });
        QWidget *browse = h.find(QStringLiteral("BrowseDynaLbls"));
        auto *panel = browse ? browse->findChild<win::BrowsePanel *>() : nullptr;
        if (!panel || !h.waitFor([&] { return panel->model().tab() >= 0; }) ||
            !h.click(QStringLiteral("?Select")))
            return u"<no definition chosen>"_qs;
        // Labels narrower than the layout are told first: going on.
        if (win::MessageBox *box = h.messageBox();
            box && box->message().text.startsWith(u"As etiquetas de"_qs))
            h.press(box, 1);
        if (!h.answer(1))
            return u"<no preview question>"_qs;
        auto *chooser = h.find<report::OutputChooserWindow>(u"OutputChooserWindow"_qs);
        bool chosen = false;
        for (int i = 0; chooser && i < chooser->list()->count() && !chosen; ++i)
            if (chooser->list()->item(i)->text() == output) {
                chooser->choose(i);
                chosen = true;
            }
        if (!chosen)
            return u"<no output chooser>"_qs;
        QWidget *preview = h.find(QStringLiteral("ITPreviewer1"));
        if (!preview) {
            win::MessageBox *box = h.messageBox(0);
            return u"<no preview> "_qs + (box ? box->message().text : QString());
        }
        preview->close(); // printing not chosen
        QFileDialog *dialog = nullptr;
        if (!h.waitFor([&] { return (dialog = h.find<QFileDialog>(u"ReportSaveDialog"_qs)); }))
            return u"<no save dialog>"_qs;
        // Under the report's own file name, or one of ours where the output proposes none.
        QString name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        if (name.isEmpty() || QFileInfo(dialog->selectedFiles().value(0)).isDir())
            name = u"etiquetas."_qs + (output == u"HTML"_qs ? u"htm"_qs : u"txt"_qs);
        const QString file = out.filePath(name);
        // Typed in the dialog's name entry, as a user does.
        auto *entry = dialog->findChild<QLineEdit *>(u"fileNameEdit"_qs);
        if (!entry || !h.waitFor([&] { return entry->isVisible(); }))
            return u"<no name entry>"_qs;
        entry->setFocus();
        QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
        h.type(entry, file);
        QTest::keyClick(entry, Qt::Key_Return);
        // Written, the run says where.
        win::MessageBox *saved = h.messageBox();
        if (!saved ||
            saved->message().text != u"Relatório gravado em "_qs + QDir::toNativeSeparators(file))
            return u"<not told where it was saved> "_qs +
                   (saved ? saved->message().text : QString());
        h.press(saved, 1);
        if (!h.waitFor([&] { return answer != -1 && QFileInfo(file).size() > 0; }))
            return u"<nothing written>"_qs;
        return file;
    }

    QTemporaryDir out;
    QStringList storedCodes;
    int prints = 0;
    int answer = -1;
};

TEST_F(LabelOutputTest, EveryLabelReportWritesItsPdfWithoutAPrinter)
{
    addDefinition(u"CARTA"_qs, 2, u"1    8.5x11"_qs);
    useSheet("0.5");
    struct LabelCase
    {
        int report;
        QStringList texts; // each on the page
    };
    const LabelCase cases[] = {
        {1, {u"3M DO BRASIL"_qs, u"CALCADOS MARLUVAS"_qs, u"METALURGICA SAO JOAO"_qs}},
        {2, {u"EPI SEGURANCA & CIA LTDA"_qs, u"AV. JK, 1500 SALA 3"_qs}},
        {3, {u"BOTINA DE SEGURANCA"_qs, u"LUVA NITRILICA"_qs, u"OCULOS DE PROTECAO"_qs}},
        {4, {u"ALMOXARIFADO CENTRAL"_qs, u"77001-002"_qs}},
        {5, {u"REPRESENTACOES TOCANTINS"_qs}},
        {6, {u"BOTINA DE SEGURANCA COM B"_qs, u"IQUEIRA DE ACO"_qs, u"LUVA NITRILICA"_qs}},
    };
    const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    for (const LabelCase &c : cases) {
        const QString file = writeThrough(c.report, u"PDF"_qs);
        ASSERT_TRUE(file.endsWith(u".PDF"_qs)) << c.report << " " << file.toStdString();
        EXPECT_EQ(answer, 2) << c.report;                  // not printed from the preview
        EXPECT_EQ(h.messageBox(100), nullptr) << c.report; // no "Problem!"
        const QString text = runTool(u"pdftotext"_qs, {u"-layout"_qs, file, u"-"_qs});
        for (const QString &wanted : c.texts)
            EXPECT_TRUE(text.contains(wanted)) << c.report << " " << qPrintable(wanted) << "\n"
                                               << qPrintable(text);
        if (c.report == 4) { // the profile GLO:Copias times
            EXPECT_EQ(text.count(u"ALMOXARIFADO CENTRAL"_qs), 2) << qPrintable(text);
        }
        if (!shots.isEmpty())
            QFile::copy(file, QDir(shots).filePath(QFileInfo(file).fileName()));
    }
    EXPECT_EQ(prints, 0);
}

TEST_F(LabelOutputTest, AUserSizedPaperIsTakenWithoutAPrinter)
{
    addDefinition(u"ROLO"_qs, 2, u"256 Definido"_qs);
    changeElsewhere(u"ROLO"_qs, [](DynaLblsRecord &r) {
        r.PAPERWIDTH = 4;
        r.PAPERHEIGHT = 6;
    });
    const QString file = writeThrough(1, u"PDF"_qs);
    ASSERT_TRUE(file.endsWith(u"EtiquetasFabricantes.PDF"_qs)) << file.toStdString();
    const QString info = runTool(u"pdfinfo"_qs, {file});
    EXPECT_TRUE(info.contains(u"288 x 432 pts"_qs)) << qPrintable(info); // 4 x 6 inches
    EXPECT_TRUE(runTool(u"pdftotext"_qs, {file, u"-"_qs}).contains(u"3M DO BRASIL"_qs));
}

// The bars as a scanner reads them from the printed page, beside the codes stored: on
// common sheets whose left margin leaves less room than the bars' own quiet zone, in
// one column and in three, every label scans.
TEST_F(LabelOutputTest, TheBarCodesOfEverySheetScanAsTheStoredCodes)
{
    if (QStandardPaths::findExecutable(u"zbarimg"_qs).isEmpty() ||
        QStandardPaths::findExecutable(u"pdftoppm"_qs).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm missing";
    addDefinition(u"CARTA"_qs, 2, u"1    8.5x11"_qs);
    shell::SelectionRanges::Etiqueta = 1;
    QStringList wanted;
    for (const QString &code : storedCodes)
        wanted << ean13(code);
    wanted.sort();
    struct Sheet
    {
        const char *leftMargin;
        const char *labelWidth; // 4 in: one column; 2.625 in: three
    };
    const Sheet sheets[] = {{"0.188", "2.625"}, {"0.19", "2.625"}, {"0.5", "2.625"},
                            {"0.188", "4"},     {"0.19", "4"},     {"0.5", "4"}};
    const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    for (const Sheet &sheet : sheets) {
        const QString name = u"margem-"_qs + QString::fromLatin1(sheet.leftMargin) +
                             u"-largura-"_qs + QString::fromLatin1(sheet.labelWidth);
        useSheet(sheet.leftMargin, sheet.labelWidth);
        const QString file = writeThrough(6, u"PDF"_qs);
        ASSERT_TRUE(file.endsWith(u"PrintDynaLabels.PDF"_qs))
            << name.toStdString() << " " << file.toStdString();
        const QString image = out.filePath(name);
        runTool(u"pdftoppm"_qs,
                {u"-r"_qs, u"300"_qs, u"-gray"_qs, u"-png"_qs, u"-singlefile"_qs, file, image});
        const QString scanned = runTool(
            u"zbarimg"_qs, {u"-q"_qs, u"--raw"_qs, u"-Sean13.enable"_qs, image + u".png"_qs});
        QStringList decoded = scanned.split(u'\n', Qt::SkipEmptyParts);
        decoded.sort();
        EXPECT_EQ(decoded, wanted) << name.toStdString();
        QFile::remove(file);
        if (!shots.isEmpty()) {
            QFile::copy(image + u".png"_qs, QDir(shots).filePath(name + u".png"_qs));
            QFile codes(QDir(shots).filePath(name + u"-zbarimg.txt"_qs));
            if (codes.open(QIODevice::WriteOnly | QIODevice::Truncate))
                codes.write(scanned.toUtf8());
        }
    }
}

// Bar-code labels 1.5 in wide, five across, where the layout needs 1.72: the run says the
// text will be cut, and every one of nine codes scans (the fifth column, the last of its
// row, as well as the others): the bars are narrowed into their labels with their quiet
// zones, never cut.
TEST_F(LabelOutputTest, BarCodesOnALabelNarrowerThanTheLayoutStillScanInEveryColumn)
{
    if (QStandardPaths::findExecutable(u"zbarimg"_qs).isEmpty() ||
        QStandardPaths::findExecutable(u"pdftoppm"_qs).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm missing";
    {
        rt::Context context;
        rt::ContextScope scope(context);
        ASSERT_TRUE(PRODUTO.open());
        for (int n = 4; n <= 9; ++n) {
            PRODUTO.rec().clear();
            PRODUTO.rec().CODIGOFILIAL = 1;
            PRODUTO.rec().CODIGOPRODUTO = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            PRODUTO.rec().NOMEPRODUTO = QStringLiteral("PRODUTO DE TESTE NUMERO %1").arg(n);
            PRODUTO.rec().CODIGO_BARRAS =
                QStringLiteral("78912345%1").arg(n * 1111, 4, 10, QLatin1Char('0'));
            ASSERT_TRUE(PRODUTO.add()) << qPrintable(files::error());
            storedCodes << PRODUTO.rec().CODIGO_BARRAS.clipped();
        }
        PRODUTO.close();
    }
    addDefinition(u"CARTA"_qs, 2, u"1    8.5x11"_qs);
    useSheet("0.188", "1.5");
    shell::SelectionRanges::Etiqueta = 1;
    QStringList wanted;
    for (const QString &code : storedCodes)
        wanted << ean13(code);
    wanted.sort();
    ASSERT_EQ(wanted.size(), 9);
    const QString file = writeThrough(6, u"PDF"_qs);
    ASSERT_TRUE(file.endsWith(u"PrintDynaLabels.PDF"_qs)) << file.toStdString();
    const QString image = out.filePath(u"estreitas"_qs);
    runTool(u"pdftoppm"_qs,
            {u"-r"_qs, u"600"_qs, u"-gray"_qs, u"-png"_qs, u"-singlefile"_qs, file, image});
    const QString scanned =
        runTool(u"zbarimg"_qs, {u"-q"_qs, u"--raw"_qs, u"-Sean13.enable"_qs, image + u".png"_qs});
    QStringList decoded = scanned.split(u'\n', Qt::SkipEmptyParts);
    decoded.sort();
    EXPECT_EQ(decoded, wanted) << decoded.size() << " of " << wanted.size() << " decoded";
    if (const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !shots.isEmpty()) {
        QFile::copy(image + u".png"_qs, QDir(shots).filePath(u"etiquetas-1.5pol-600dpi.png"_qs));
        QFile codes(QDir(shots).filePath(u"etiquetas-1.5pol-zbarimg.txt"_qs));
        if (codes.open(QIODevice::WriteOnly | QIODevice::Truncate))
            codes.write(scanned.toUtf8());
    }
}

// Labels narrower than the narrowest bar code a scanner reads (1.18 in with its quiet
// zones): the run says the codes do not fit and offers only another definition; nothing
// is printed.
TEST_F(LabelOutputTest, BarCodesThatCannotFitTheLabelAreNotPrinted)
{
    addDefinition(u"CARTA"_qs, 2, u"1    8.5x11"_qs);
    useSheet("0.188", "1.1");
    shell::SelectionRanges::Etiqueta = 1;
    answer = -1;
    h.start([this]() -> QCoro::Task<> {
        co_await labels::runLabelReport(6);
        answer = rt::Context::current().resposta;
    });
    QWidget *browse = h.find(QStringLiteral("BrowseDynaLbls"));
    auto *panel = browse ? browse->findChild<win::BrowsePanel *>() : nullptr;
    ASSERT_TRUE(panel && h.waitFor([&] { return panel->model().tab() >= 0; }));
    ASSERT_TRUE(h.click(QStringLiteral("?Select")));
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().text,
              u"As etiquetas de código de barras precisam de 1,18 pol. de largura; os códigos "
              u"de barras não cabem nesta etiqueta."_qs);
    EXPECT_EQ(box->message().buttons, u"&Outra Definição"_qs);
    ASSERT_TRUE(h.press(box, 1));
    // The definitions again: leaving them ends the run with nothing printed.
    browse = h.find(QStringLiteral("BrowseDynaLbls"));
    ASSERT_TRUE(browse);
    ASSERT_TRUE(h.click(QStringLiteral("?Close")));
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(prints, 0);
    EXPECT_EQ(h.find(QStringLiteral("ITPreviewer1"), 200), nullptr);
}

// Where a text stands in a text output: its line and column.
struct Spot
{
    qsizetype line = -1;
    qsizetype column = -1;
};

// The field as a word of its own on a line, from a line and column on; a field
// marked "~" may be cut where the next text of its line begins (the text output's
// rule), so only its start is sought.
Spot spotOf(const QStringList &lines, QString field, Spot from)
{
    const bool cuttable = field.startsWith(u'~');
    if (cuttable)
        field = field.mid(1, 5);
    for (qsizetype l = std::max<qsizetype>(0, from.line); l < lines.size(); ++l) {
        const qsizetype start = l == from.line ? std::max<qsizetype>(0, from.column) : 0;
        for (qsizetype at = lines[l].indexOf(field, start); at >= 0;
             at = lines[l].indexOf(field, at + 1)) {
            const qsizetype end = at + field.size();
            const bool apart = (at == 0 || lines[l][at - 1] == u' ') &&
                               (cuttable || end == lines[l].size() || lines[l][end] == u' ');
            if (apart)
                return {l, at};
        }
    }
    return {};
}

// The texts of an HTML page, in page order, entities read back.
QStringList htmlTexts(const QString &page)
{
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly))
        return {u"<no page "_qs + page + u">"_qs};
    static const QRegularExpression div(u"<div class=\"[tm]\"[^>]*>(.*?)</div>"_qs,
                                        QRegularExpression::DotMatchesEverythingOption);
    QStringList texts;
    const QString html = QString::fromUtf8(file.readAll());
    for (auto m = div.globalMatch(html); m.hasNext();) {
        QString text = m.next().captured(1);
        text.replace(u"<br>"_qs, u"\n"_qs);
        text.replace(u"&lt;"_qs, u"<"_qs).replace(u"&gt;"_qs, u">"_qs);
        text.replace(u"&quot;"_qs, u"\""_qs).replace(u"&amp;"_qs, u"&"_qs);
        texts << text.trimmed();
    }
    return texts;
}

struct LabelTexts
{
    int report;
    // Each label's fields in sheet order; "#" marks a bar code's digits, which the
    // text output writes and the HTML shows as a picture.
    std::vector<QStringList> labels;
};

// On a sheet of two 4-inch columns, where every layout fits its label: each label of
// the text output and of the HTML holds every field whole, apart from its neighbours,
// with the labels in sheet order as the PDF prints them.
TEST_F(LabelOutputTest, TheTextAndHtmlOutputsHoldEveryLabelWholeInSheetOrder)
{
    addDefinition(u"CARTA"_qs, 2, u"1    8.5x11"_qs);
    useSheet("0.188", "4");
    shell::SelectionRanges::Etiqueta = 1;
    const QStringList address = {u"RUA DAS INDUSTRIAS, 100"_qs, u"SAO PAULO"_qs, u"SP"_qs,
                                 u"01310-100"_qs};
    const auto product = [](const char *code, const char *name) {
        return QStringList{u"Código:"_qs,
                           QString::fromLatin1(code),
                           u"~Produto:"_qs,
                           QString::fromLatin1(name),
                           u"Cor:"_qs,
                           u"Nº da Cor:"_qs,
                           u"Estampa:"_qs,
                           u"Forne:"_qs,
                           u"EPI SEGURANCA & CIA LTDA"_qs};
    };
    const LabelTexts cases[] = {
        {1,
         {QStringList{u"3M DO BRASIL"_qs} + address, QStringList{u"CALCADOS MARLUVAS"_qs} + address,
          QStringList{u"METALURGICA SAO JOAO"_qs} + address}},
        {2, {{u"EPI SEGURANCA & CIA LTDA"_qs, u"AV. JK, 1500 SALA 3 PALMAS TO"_qs}}},
        {3,
         {product("001", "BOTINA DE SEGURANCA COM BIQUEIRA DE ACO"),
          product("002", "LUVA NITRILICA"), product("003", "OCULOS DE PROTECAO INCOLOR")}},
        {4,
         {{u"ALMOXARIFADO CENTRAL"_qs, u"77001-002"_qs},
          {u"ALMOXARIFADO CENTRAL"_qs, u"77001-002"_qs}}},
        {5, {{u"REPRESENTACOES TOCANTINS"_qs, u"AV. TEOTONIO SEGURADO, 201"_qs}}},
        {6,
         {{u"BOTINA DE SEGURANCA COM B"_qs, u"IQUEIRA DE ACO"_qs, u"#7891234567895"_qs},
          {u"LUVA NITRILICA"_qs, u"#4006381333931"_qs},
          {u"OCULOS DE PROTECAO INCOLO"_qs, u"R"_qs, u"#0000012345670"_qs}}},
    };
    constexpr int labelColumns = 64; // 4 inches at sixteen characters an inch
    for (const LabelTexts &c : cases) {
        SCOPED_TRACE(c.report);
        const QString text = writeThrough(c.report, u"TEXTO"_qs);
        ASSERT_TRUE(text.endsWith(u".txt"_qs)) << text.toStdString();
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        file.close();
        Spot previous;
        for (size_t l = 0; l < c.labels.size(); ++l) {
            // The label's first field: right of the one before on its row, or below it.
            const QString first = c.labels[l].first();
            const Spot label = spotOf(lines, first, {previous.line, previous.column + 1});
            ASSERT_GE(label.line, 0) << "label " << l + 1 << ": " << qPrintable(first) << "\n"
                                     << qPrintable(lines.join(u'\n'));
            const qsizetype column = label.column / labelColumns;
            for (QString field : c.labels[l]) {
                field.remove(u'#');
                Spot at = spotOf(lines, field, {label.line, column * labelColumns});
                while (at.line >= 0 && at.column / labelColumns != column)
                    at = spotOf(lines, field, {at.line, at.column + 1});
                EXPECT_GE(at.line, 0) << "label " << l + 1 << ": " << qPrintable(field) << "\n"
                                      << qPrintable(lines.join(u'\n'));
            }
            previous = label;
        }
        QFile::remove(text);

        const QString html = writeThrough(c.report, u"HTML"_qs);
        ASSERT_TRUE(html.endsWith(u".htm"_qs)) << html.toStdString();
        const QStringList texts =
            htmlTexts(QFileInfo(html).dir().filePath(u"etiquetas_Files/etiquetas_0001.htm"_qs));
        qsizetype from = 0;
        for (size_t l = 0; l < c.labels.size(); ++l)
            for (const QString &field : c.labels[l]) {
                if (field.startsWith(u'#'))
                    continue;
                const qsizetype at = texts.indexOf(QString(field).remove(u'~'), from);
                EXPECT_GE(at, 0) << "label " << l + 1 << ": " << qPrintable(field) << "\n"
                                 << qPrintable(texts.join(u" | "_qs));
                if (at >= 0 && field == c.labels[l].first())
                    from = at + 1; // the next label's fields come after this one's
            }
        QFile::remove(html);
    }
}

} // namespace
