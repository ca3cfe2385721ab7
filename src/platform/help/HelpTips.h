#pragma once

#include "platform/help/TipSettings.h"

#include <QString>

class QWidget;

namespace help {

// Tips per control from a tip file of ours, in the working folder: an INI file with a
// section per procedure and one key per control name ("?OkButton=Confirma a ação");
// "|" in a tip starts a new line. One tip window is open at a time.
class HelpTips
{
public:
    static constexpr const char *defaultFile = "trevolandime.tip";

    static void setUp(const TipSettings &settings);
    static const TipSettings &settings();

    // The tip of a control, empty when the file has none.
    static QString tipText(const QString &tipFile, const QString &procedure,
                           const QString &control);

    // Shows the control's tip beside it, or the no-tip text; answers the tip window.
    // kind is the control's kind ("ENTRY", "BUTTON" …), shown in the window's title.
    static QWidget *showTip(QWidget *control, const QString &kind, const QString &controlName,
                            const QString &procedure, const QString &tipFile = defaultFile);
    static QWidget *openTip(); // the tip window that is open, or nullptr
    // A window that closes releases the tip shown for it.
    static void releaseWindow(QWidget *window);
};

} // namespace help
