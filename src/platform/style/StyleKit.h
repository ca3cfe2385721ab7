#pragma once

#include <QString>

class QWidget;

namespace style {

// The kinds of window the kit styles apart.
enum class WindowKind
{
    Frame = 3,
    Window = 4,
};

// Styles every window from a style file of ours: a Qt style sheet in the style folder.
// Lines under "[Basic1]" … "[Basic3]" apply only with that colour-depth class; the rest
// applies always. Class 0 styles nothing for the rest of the run.
class StyleKit
{
public:
    static void setStyleFolder(const QString &folder); // "..\ESTILOS"
    static QString styleFolder();
    static void setStyleFile(const QString &file); // a file of the folder; "*.sty" is none
    static QString styleFile();

    // Measures the screen's colour depth as class 1 (up to 256 colours), 2 (up to 16
    // bits) or 3.
    static void initialise();
    static void setColourClass(int colourClass); // 0: off
    static int colourClass();

    // Loads the style under a name, "Basic" followed by the class digit. False when the
    // file is missing or unreadable: windows then keep their own look.
    static bool apply(const QString &name);
    static QString styleSheet(); // what apply() loaded

    // Once at opening, once per tab change, once per resize.
    static void styleWindow(QWidget *window, WindowKind kind = WindowKind::Window);

    // The part of a style file for one name (pure: tested on its own).
    static QString sheetFor(const QString &fileText, const QString &name);
};

} // namespace style
