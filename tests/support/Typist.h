#pragma once

#include <QString>

class QWidget;

// Keys as a user or a bar-code scanner types them: each goes through the window's event
// queue to whatever control has the focus when it arrives, `delay` milliseconds after
// the previous one (the events in between are processed). "\t" is Tab, "\r" Enter.
namespace typist {

inline constexpr int normalPace = 120; // about eight keys a second
inline constexpr int scannerPace = 40; // twenty-five keys a second

void type(QWidget *window, const QString &keys, int delay);

} // namespace typist
