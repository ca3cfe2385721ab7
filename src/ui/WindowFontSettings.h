#pragma once

#include <QString>
#include <cstdint>

namespace ui {

// The one window font the user may choose for every window. Blank or -1 keeps the
// window's own value; `disable` non-zero leaves every window with its designed font.
// Kept in "GALVERO.INI" under the section with an empty name.
struct WindowFontSettings
{
    QString name;
    int size = -1;
    int64_t color = -1;
    int style = -1;   // weight plus style bits (italic 1000h, underline 2000h, strike 4000h)
    int charset = -1; // kept for the file; text is Unicode here
    int disable = 0;

    // Reads the settings, each key defaulting to the value in `defaults`.
    static WindowFontSettings read(const QString &file, const WindowFontSettings &defaults);

    // Keeps the chosen font ("FontName" … "FontCharset") or the switch ("Disable").
    void writeFont(const QString &file) const;
    void writeDisable(const QString &file) const;

    // The program-wide values, read from "GALVERO.INI" by the first window that asks
    // and changed afterwards only by the font-selection window.
    static WindowFontSettings &programWide();
    // Forgets that the program-wide values were read (the next window reads again).
    static void forgetProgramWide();
};

} // namespace ui
