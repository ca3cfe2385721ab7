/*
 * Asks for a font and then a colour in two consecutive windows, or takes both from an installed
 * hook. Cancelling the first window skips the second.
 */
#include "shell/FontChooser.h"

#include "shell/DialogWindow.h"

#include <QColorDialog>
#include <QFontDialog>

namespace shell {

namespace {

FontChooser::Hook &fontChooserHook()
{
    static FontChooser::Hook hook;
    return hook;
}

} // namespace

void FontChooser::setHook(Hook hook)
{
    fontChooserHook() = std::move(hook);
}

// The task keeps only a reference to initial and reads it after suspending, so the caller's Choice
// must outlive the await.
QCoro::Task<std::optional<FontChooser::Choice>> FontChooser::choose(const Choice &initial)
{
    if (const Hook &hook = fontChooserHook())
        co_return hook(initial);
    auto *fonts = new QFontDialog(initial.font);
    fonts->setWindowTitle(QStringLiteral("Selecione uma Fonte"));
    fonts->setOption(QFontDialog::DontUseNativeDialog);
    DialogWindow fontWindow(fonts);
    fontWindow.open();
    co_await fontWindow.closed();
    if (fontWindow.result() != QDialog::Accepted)
        co_return std::nullopt;
    // Starts with the given colour, which stays unless the second dialog is accepted.
    Choice chosen{fonts->selectedFont(), initial.colour};
    auto *colours = new QColorDialog(initial.colour);
    colours->setWindowTitle(QStringLiteral("Selecione a Cor da Fonte"));
    colours->setOption(QColorDialog::DontUseNativeDialog);
    DialogWindow colourWindow(colours);
    colourWindow.open();
    co_await colourWindow.closed();
    if (colourWindow.result() == QDialog::Accepted)
        chosen.colour = colours->selectedColor();
    co_return chosen;
}

} // namespace shell
