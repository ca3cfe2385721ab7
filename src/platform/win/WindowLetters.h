#pragma once

class QKeyEvent;
class QObject;

namespace win {

// Who takes an Alt letter. The window holding the keyboard first: its buttons, the
// buddies of its labels, its tabs, its checkable groups and its own menu bar ("&Cancela",
// "&A-Curva ABC"), whatever the toolkit's shortcuts say (a button whose shortcut is
// Escape keeps its letter). A window inside the frame then leaves it to the frame's menu
// titles. A letter nobody uses beeps: an Alt letter never types into an entry.
// The key stream asks in the key's own turn, so no filter's order decides it.
class WindowLetters
{
public:
    // An Alt letter this rule decides (its press, or the toolkit's shortcut check before
    // it; not Ctrl+Alt, not while a menu or list is up).
    static bool decides(const QKeyEvent &key);
    // The letter acts on the window the key goes to (`target`: a window of the window
    // system, or a control): true when the key is spent here, which is every key
    // `decides` while a window holds the keyboard.
    static bool take(const QKeyEvent &key, QObject *target);
};

} // namespace win
