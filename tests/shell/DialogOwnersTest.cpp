/*
 * Checks that a dialog opened on behalf of a window is kept above that window. Each test starts a
 * procedure through askFrom(), which runs it for an AskingWindow, and then compares the owner's
 * title with that window's. The toolkit's dialogs are watched by a DialogProbe, which has to exist
 * before the procedure starts; the picture window is found and cancelled by the test itself.
 */
#include "DialogProbe.h"
#include "WindowHarness.h"

#include "exports/InformaFormato.h"
#include "shell/FileChooser.h"
#include "shell/FontChooser.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The font picker and the colour picker after it stay above the window that asked:
// a click on the frame must not put them behind it.
TEST(DialogOwnersTest, TheFontAndColourPickersStayAboveTheWindowThatAsks)
{
    WindowHarness h;
    // The font dialog has to be accepted, since the colour dialog comes after it.
    DialogProbe<QFontDialog> fonts(DialogProbe<QFontDialog>::Answer::Accept);
    DialogProbe<QColorDialog> colours;
    AskingWindow asking;
    h.start([&asking] {
        return askFrom(&asking, []() -> QCoro::Task<> {
            // The choice passed in is a local of the coroutine, so it lives through the wait for
            // both dialogs.
            const shell::FontChooser::Choice initial{QFont(), QColor(Qt::black)};
            co_await shell::FontChooser::choose(initial);
        });
    });
    // done is set at the end of the procedure, so both dialogs have come and gone before the
    // probes are read.
    ASSERT_TRUE(h.waitFor([&] { return asking.done; }));
    ASSERT_TRUE(fonts.seen());
    ASSERT_TRUE(colours.seen());
    EXPECT_EQ(fonts.title(), u"Selecione uma Fonte");
    EXPECT_EQ(colours.title(), u"Selecione a Cor da Fonte");
    EXPECT_EQ(fonts.ownerTitle(), AskingWindow::title);
    EXPECT_EQ(colours.ownerTitle(), AskingWindow::title);
}

TEST(DialogOwnersTest, TheFileChooserStaysAboveTheWindowThatAsks)
{
    WindowHarness h;
    DialogProbe<QFileDialog> files;
    AskingWindow asking;
    h.start([&asking] {
        return askFrom(&asking, []() -> QCoro::Task<> {
            co_await shell::FileChooser::choose(QStringLiteral("Arquivo"), QString(),
                                                QStringLiteral("Estilos|*.Sty"));
        });
    });
    ASSERT_TRUE(h.waitFor([&] { return asking.done; }));
    ASSERT_TRUE(files.seen());
    EXPECT_EQ(files.ownerTitle(), AskingWindow::title);
}

// "Informe um Formato..." stays above the export window that asks for a picture.
TEST(DialogOwnersTest, ThePictureWindowStaysAboveTheWindowThatAsks)
{
    WindowHarness h;
    AskingWindow asking;
    h.start([&asking] {
        return askFrom(&asking, []() -> QCoro::Task<> {
            co_await exports::InformaFormato(QStringLiteral("@s20"));
        });
    });
    auto *cancel = h.find<QPushButton>(QStringLiteral("?CancelButton"));
    ASSERT_NE(cancel, nullptr);
    QWidget *window = cancel->window();
    EXPECT_EQ(window->windowTitle(), u"Informe um Formato...");
    // The link to the owner may come a moment after the window is found, so it is waited for; a
    // failure prints the title that was found instead.
    EXPECT_TRUE(h.waitFor([&] { return keptAboveTitle(window) == AskingWindow::title; }))
        << qPrintable(keptAboveTitle(window));
    ASSERT_TRUE(h.click(cancel));
    ASSERT_TRUE(h.waitFor([&] { return asking.done; }));
}

} // namespace
