#include "ListingsFixture.h"
#include "PdfPages.h"
#include "SaveDialogAnswer.h"
#include "StationPrinters.h"

#include "listings/DepartmentListing.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/ReportDeclaration.h"

#include "platform/report/PrintDestination.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

namespace {

// A station where the pages go to a file: no printer listed, or the printer set-up chose
// a file on a station that has one. The listing is printed from its selection window.
class PrintToFileTest : public ListingsFixture
{
protected:
    void SetUp() override
    {
        ListingsFixture::SetUp();
        shell::run::setReportPrinter({}); // no stand-in: the station's own outputs
        for (quint32 code = 1; code <= 11; ++code)
            addDepartment(code, QStringLiteral("DEPARTAMENTO %1").arg(code));
    }
    // The selection window's range 1 to 11, then OK ("&Não" to the preview).
    bool printFromWindow()
    {
        QWidget *window =
            open(listings::LimitaDepartamentosCompleta, "LimitaDepartamentosCompleta");
        if (!window)
            return false;
        type("?Numero1", u"1"_qs);
        type("?Numero2", u"11"_qs);
        return harness.click(QStringLiteral("?OkButton"));
    }
    QStringList boxes() const
    {
        QStringList texts;
        for (const win::Message &m : recorder.messages)
            if (m.caption != u"Previsão")
                texts << m.text;
        return texts;
    }
    SaveDialogAnswer save{harness};
    std::optional<StationPrinters> station{std::in_place}; // none listed
};

// The listing's own PDF name is proposed; the file written holds every page and one box
// says where it is.
TEST_F(PrintToFileTest, WithoutAPrinterTheListingIsSavedAsThePdfTheClerkNames)
{
    struct StationCase
    {
        const char *station;
        std::function<void()> setUp;
    };
    const StationCase cases[] = {
        {"no printer listed", [] {}},
        {"a printer, the set-up chose a file",
         [this] {
             station.emplace(QStringList{u"Laser do Almoxarifado"_qs});
             report::PrintDestination::chooseFile();
         }},
    };
    for (const StationCase &c : cases) {
        c.setUp();
        recorder.messages.clear();
        ASSERT_TRUE(printFromWindow()) << c.station;
        ASSERT_TRUE(save.dialog()) << c.station;
        EXPECT_EQ(save.proposed(), u"ListagemClienteComple.PDF"_qs) << c.station;
        const QString file = QDir(folder()).filePath(u"departamentos.pdf"_qs);
        QFile::remove(file);
        ASSERT_TRUE(save.saveAs(file)) << c.station;
        ASSERT_TRUE(harness.waitFor([&] { return !boxes().isEmpty(); })) << c.station;
        EXPECT_EQ(boxes(),
                  QStringList{u"Relatório gravado em "_qs + QDir::toNativeSeparators(file)})
            << c.station;
        EXPECT_EQ(pdfPageCount(file), 3) << c.station; // five departments a page
        ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    }
}

TEST_F(PrintToFileTest, CancelInTheSaveDialogWritesNothingAndSaysNothing)
{
    ASSERT_TRUE(printFromWindow());
    ASSERT_TRUE(save.cancel());
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_TRUE(QDir(folder()).entryList({u"*.PDF"_qs, u"*.pdf"_qs}, QDir::Files).isEmpty());
}

} // namespace
