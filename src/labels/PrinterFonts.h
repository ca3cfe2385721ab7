#pragma once

#include "platform/report/Band.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

namespace labels {

// The typeface each printer prints labels with, kept in ".\PRTFONTS.INI" of the
// working folder, section "Fast DM Fonts", key the printer's name.
class PrinterFonts
{
public:
    static inline const QString none = QStringLiteral("**NONE**");

    // The printer's typeface, `none` when it has none yet.
    static QString typeface(const QString &printer);
    static bool store(const QString &printer, const QString &typeface);
    // Removes the file, so every printer asks for its typeface again (a missing file
    // is no error).
    static void forget();

    // The font dialog: a typeface, or empty when the user gave up. Tests replace it.
    using Dialog = std::function<QString(const QString &title)>;
    static void setDialog(Dialog dialog);
    // Asks "Pick a Font for <printer>" and stores the choice; empty when given up. The
    // dialog stays above the window that asks, which waits without a nested event loop.
    static QCoro::Task<QString> choose(QString printer);

    // Every control takes the typeface; sizes and styles stay as designed.
    static void apply(report::Band &band, const QString &typeface);
};

} // namespace labels
