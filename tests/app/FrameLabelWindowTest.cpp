#include "ProgramFrameFixture.h"
#include "Typist.h"

#include "labels/LabelSelections.h"
#include "listings/ListingsProcedures.h"
#include "shell/ProgramGlobals.h"
#include "shell/SingleInstance.h"
#include "shell/frame/Main.h"
#include "shell/frame/MainFrame.h"

#include "platform/win/Frame.h"
#include "platform/win/MessageBox.h"
#include "platform/win/NamedProcedures.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {

// "Seleciona Etiquetas do Remetente" from the frame's menu (C, 3, 5), as the clerk opens
// it: the frame logged into, the window started by its menu item.
class FrameLabelWindowTest : public ProgramFrameFixture
{
protected:
    void SetUp() override
    {
        ProgramFrameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(placeDataFiles({}));
        labels::registerLabelSelections();
        listings::registerProcedures();
        shell::SelectionRanges::Copias = 5;
    }
    void TearDown() override
    {
        ProgramFrameFixture::TearDown();
        shell::SelectionRanges::Copias = shell::SelectionRanges::Etiqueta = 0;
    }

    // The frame active, its "C-Relatórios/Listagens" opened by its letter: the frame's
    // window, which takes the keys, or none.
    QWindow *openReportsMenu()
    {
        shell::MainFrame *frame = logIn();
        if (!frame || !h.waitFor([&] {
                if (!frame->isActiveWindow())
                    frame->activateWindow();
                return frame->isActiveWindow();
            }))
            return nullptr;
        QTest::keyClick(frame->windowHandle(), Qt::Key_C, Qt::AltModifier);
        if (!h.waitFor([] { return QApplication::activePopupWidget() != nullptr; }))
            return nullptr;
        return frame->windowHandle();
    }

    // "Listagem de Departamentos" from the menu by its letters, run by Alt+S: its
    // "Previsão" box, active; the selection window in `selection`.
    void openListingsPreviewBox(win::MessageBox *&preview, QPointer<QWidget> *selection = nullptr)
    {
        ASSERT_NE(openReportsMenu(), nullptr);
        QWidget *reports = QApplication::activePopupWidget();
        QTest::keyClick(reports, Qt::Key_1);
        ASSERT_TRUE(h.waitFor([&] {
            QWidget *popup = QApplication::activePopupWidget();
            return popup && popup != reports;
        }));
        QTest::keyClick(QApplication::activePopupWidget(),
                        Qt::Key_1); // "Listagem de Departamentos"
        QWidget *ok = h.find(u"?OkButton"_qs);
        ASSERT_NE(ok, nullptr);
        if (selection)
            *selection = ok->window();
        ASSERT_TRUE(h.waitFor([&] { return ok->window()->isActiveWindow(); }));
        QTest::keyClick(ok->window()->windowHandle(), Qt::Key_S, Qt::AltModifier);
        preview = h.messageBox();
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(h.waitFor([&] { return preview->isActiveWindow(); }));
    }
};

// "Nº de Cópias" is set back to 001 as the window opens on it; the first key replaces it.
TEST_F(FrameLabelWindowTest, TheFirstKeyReplacesTheCopiesInTheSenderWindowFromTheMenu)
{
    QWindow *keys = openReportsMenu();
    ASSERT_NE(keys, nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_3);
    ASSERT_TRUE(h.waitFor([] {
        QWidget *popup = QApplication::activePopupWidget();
        return popup && popup->objectName() == u"?ETIQUETAS"_qs;
    }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_5);
    auto *copies = h.find<QLineEdit>(u"?GLO:Copias"_qs);
    ASSERT_NE(copies, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return copies->hasFocus() && copies->text() == u"001"_qs; }));
    ASSERT_TRUE(h.delivered());
    QTest::keyClick(keys, Qt::Key_7);
    EXPECT_EQ(copies->text(), u"7"_qs);
    QTest::keyClick(keys, Qt::Key_Tab);
    EXPECT_EQ(shell::SelectionRanges::Copias, 7);
    ASSERT_TRUE(h.click(u"?CancelButton"_qs));
    EXPECT_TRUE(h.waitFor([] { return WindowHarness::gone(u"SelecionaEtiquetasRemetente"_qs); }));
}

// The preview's box answered by Return, as the clerk does: the output chooser the listing
// opens next takes its own Esc (keys after a box wait for the window beneath, not for the
// window it opens next).
TEST_F(FrameLabelWindowTest, TheOutputChooserOpenedAfterTheAnsweredPreviewBoxTakesEsc)
{
    win::MessageBox *preview = nullptr;
    ASSERT_NO_FATAL_FAILURE(openListingsPreviewBox(preview));
    QTest::keyClick(preview->windowHandle(), Qt::Key_Return);
    QWidget *chooser = h.find(u"OutputChooserWindow"_qs);
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return chooser->isActiveWindow(); }));
    QTest::keyClick(chooser->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(h.waitFor([] { return WindowHarness::gone(u"OutputChooserWindow"_qs); }));
}

// "Return Escape" in one burst on the preview's box: the Return answers it, and the Esc
// waits until the output chooser the listing opens next holds the keyboard, then closes
// it; the selection window beneath stays.
TEST_F(FrameLabelWindowTest, ReturnEscapeInOneBurstClosesTheOutputChooserTheBoxOpens)
{
    win::MessageBox *preview = nullptr;
    QPointer<QWidget> selection;
    ASSERT_NO_FATAL_FAILURE(openListingsPreviewBox(preview, &selection));
    typist::burst(preview->windowHandle(),
                  QList<typist::Stroke>{{Qt::Key_Return}, {Qt::Key_Escape}});
    bool opened = false;
    ASSERT_TRUE(h.waitFor([&] {
        opened = opened || h.find(u"OutputChooserWindow"_qs, 0);
        return opened && WindowHarness::gone(u"OutputChooserWindow"_qs);
    })) << (opened ? "the chooser stayed" : "no chooser");
    ASSERT_TRUE(h.delivered());
    EXPECT_TRUE(selection && selection->isVisible()) << "the Esc reached the selection window";
}

} // namespace
