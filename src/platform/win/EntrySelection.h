#pragma once

class QWidget;

namespace win {

// Every single-line entry that receives the focus from the program or from Tab selects
// its whole text, so that what the clerk types next replaces it: when its window opens,
// when the focus comes back after a box or a lookup, when a window puts the focus there.
// A click keeps the caret where it is clicked, and an entry whose window the user
// brings back to the front, or the menu bar gives the keyboard back to, keeps the
// selection it had when it was left.
class EntrySelection
{
public:
    static void install(); // once is enough; later calls do nothing
    // The focus comes back to `control` after a wait: its whole text is selected, whether
    // the focus event comes now or when the window is activated later.
    static void selectAll(QWidget *control);
    // A window opens with the focus on `control`: its whole text is selected, unless the
    // clerk has typed into it already.
    static void selectUntyped(QWidget *control);
    // Where Cut, Copy and Paste act: the control with the keyboard, or the one the menu
    // bar took it from (Alt, then a letter), its selection given back; nullptr when none.
    static QWidget *editedControl();
};

} // namespace win
