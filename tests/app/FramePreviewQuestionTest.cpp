/*
 * Opens two listings from the frame's menu by keystrokes and checks that each one shows the
 * preview question first and, once that is accepted, the output chooser. The data files and one
 * FILIAIS record have to be in place, and the procedures and browse services registered, before
 * the test opens the frame. Both listings run in the same frame, so each pass must clear its own
 * windows before the next begins.
 */
#include "ProgramFrameFixture.h"

#include "data/files/FABRICAN.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "platform/report/OutputChooserWindow.h"
#include "platform/win/MessageBox.h"
#include "platform/win/browse/BrowseServices.h"
#include "shell/browse/BrowseServicesSetup.h"
#include "shell/frame/MainFrame.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

// The listings the frame's menu starts without a selection window, opened by their letters
// in the program started as its start-up runs it.
class FramePreviewQuestionTest : public ProgramFrameFixture
{
protected:
    void SetUp() override
    {
        ProgramFrameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(placeDataFiles({"FILIAIS", "FORNECE", "FABRICAN"}));
        ASSERT_NO_FATAL_FAILURE(enterFolder(folder()));
        // This context stays current until SetUp returns, so the registrations below run under it
        // as well as the seeding.
        rt::Context setup;
        rt::ContextScope scope(setup);
        ASSERT_TRUE(data::FILIAIS.open());
        data::FILIAIS.rec().clear();
        data::FILIAIS.rec().CODIGOFILIAL = 1;
        data::FILIAIS.rec().NOMEFILIAL = u"DEPOSITO CENTRAL"_qs;
        ASSERT_TRUE(data::FILIAIS.add()) << qPrintable(files::error());
        data::FILIAIS.close();
        registerStartProcedures();
        shell::installBrowseServices();
    }
    void TearDown() override
    {
        ProgramFrameFixture::TearDown();
        // The services installed in SetUp are shared by the whole process and would otherwise
        // carry over into the next test.
        win::BrowseServices::restoreDefaults();
    }
};

// The complete supplier listing and the summary manufacturer listing ask what every report
// asks: the preview question first, its "&Sim" then the output chooser.
TEST_F(FramePreviewQuestionTest, TheListingsWithoutASelectionWindowAskForThePreview)
{
    shell::MainFrame *frame = openFrame();
    ASSERT_TRUE(frame);
    const struct
    {
        Qt::Key item;
        // Only labels the trace and names the screenshot, as in "ListagemFabricante-previsao.png";
        // the key alone picks the listing.
        const char *listing;
    } listings[] = {{Qt::Key_4, "ListagemFornecedorCompleta"}, {Qt::Key_7, "ListagemFabricante"}};
    for (const auto &listing : listings) {
        SCOPED_TRACE(listing.listing);
        // C-Relatórios/Listagens, 1-Listagens Gerais, then the listing's number.
        if (!frame->isActiveWindow())
            frame->activateWindow();
        QTest::keyClick(frame->windowHandle(), Qt::Key_C, Qt::AltModifier);
        QWidget *reports = nextPopup(nullptr);
        ASSERT_TRUE(reports);
        QTest::keyClick(reports, Qt::Key_1);
        QWidget *general = nextPopup(reports);
        ASSERT_TRUE(general);
        QTest::keyClick(general, listing.item);
        win::MessageBox *question = nullptr;
        QWidget *chooser = nullptr;
        // Waiting for either window lets a chooser that comes up without the question end the wait
        // and fail below with its own message, instead of as a timeout.
        ASSERT_TRUE(h.waitFor([&] {
            question = h.messageBox(0);
            chooser = h.find(u"OutputChooserWindow"_qs, 0);
            return question || chooser;
        }));
        ASSERT_TRUE(question) << "the output chooser opened without the question";
        EXPECT_EQ(question->message().text, u"Deseja uma PREVISÃO deste relatório ?");
        if (const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !shots.isEmpty())
            question->window()->grab().save(
                QDir(shots).filePath(QString::fromLatin1(listing.listing) + u"-previsao.png"_qs));
        ASSERT_TRUE(h.press(question, 1)); // "&Sim": the outputs are offered
        auto *outputs = h.find<report::OutputChooserWindow>(u"OutputChooserWindow"_qs);
        ASSERT_TRUE(outputs);
        outputs->close();
        // Closing the chooser can leave boxes to answer, so each poll presses button 1 on one that
        // is up. The wait ends only when chooser and boxes are both gone; a leftover would be
        // taken for the next listing's question.
        ASSERT_TRUE(h.waitFor([&] {
            if (win::MessageBox *box = h.messageBox(0))
                h.press(box, 1);
            return WindowHarness::gone(u"OutputChooserWindow"_qs) && !h.messageBox(0);
        }));
    }
}

} // namespace
