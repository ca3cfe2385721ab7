/*
 * Keeps one typeface per printer in an INI file, asks for it when there is none, and puts it on a
 * label's controls. typeface(), store() and forget() work on the same file, and choose() stores
 * its result for typeface() to find later.
 */
#include "labels/PrinterFonts.h"

#include "platform/rt/Ini.h"
#include "shell/DialogWindow.h"

#include <QFile>
#include <QFontDialog>

namespace labels {

namespace {

const QString fontsFile = QStringLiteral(".\\PRTFONTS.INI");
const QString fontsSection = QStringLiteral("Fast DM Fonts");

// Empty unless setDialog() has filled it; choose() then uses the font dialog of Qt.
PrinterFonts::Dialog &installedDialog()
{
    static PrinterFonts::Dialog dialog;
    return dialog;
}

// Drops trailing blanks only. Reading and storing both pass through it, so a padded printer name
// and a bare one give the same key.
QString clippedName(QString name)
{
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

} // namespace

QString PrinterFonts::typeface(const QString &printer)
{
    return rt::getIni(fontsSection, clippedName(printer), none, fontsFile);
}

bool PrinterFonts::store(const QString &printer, const QString &typeface)
{
    return rt::putIni(fontsSection, clippedName(printer), typeface, fontsFile);
}

void PrinterFonts::forget()
{
    QFile::remove(rt::IniLocations::resolve(fontsFile));
}

void PrinterFonts::setDialog(Dialog dialog)
{
    installedDialog() = std::move(dialog);
}

// The name is taken by value because the coroutine waits for the dialog and uses it again
// afterwards.
QCoro::Task<QString> PrinterFonts::choose(QString printer)
{
    const QString title = QStringLiteral("Pick a Font for ") + clippedName(printer);
    QString chosen;
    if (installedDialog()) {
        chosen = installedDialog()(title);
    } else {
        auto *fonts = new QFontDialog;
        fonts->setWindowTitle(title);
        fonts->setOption(QFontDialog::DontUseNativeDialog);
        shell::DialogWindow window(fonts);
        window.open();
        co_await window.closed();
        // A dialog closed without OK leaves `chosen` empty, so nothing is stored and the printer
        // will be asked about again.
        if (window.result() == QDialog::Accepted)
            chosen = fonts->selectedFont().family();
    }
    chosen = clippedName(chosen);
    if (!chosen.isEmpty())
        store(printer, chosen);
    co_return chosen;
}

void PrinterFonts::apply(report::Band &band, const QString &typeface)
{
    const QString face = clippedName(typeface);
    // A blank typeface leaves the band with the fonts it has.
    if (face.isEmpty())
        return;
    for (report::BandControl &control : band.controls())
        control.font.family = face;
}

} // namespace labels
