#pragma once

class QPushButton;
class QWidget;

namespace shell {

// Enter in a window where it is alerted: the control with the focus decides.
class EnterAsTab
{
public:
    enum class Action
    {
        PressDefault, // a plain list: the window's default button is pressed
        Press,        // a button: it is pressed
        NewLine,      // a multi-line text: a new line
        NextControl,  // anything else: on to the next control, as Tab
    };

    static Action actionFor(const QWidget *focus);
    // The first enabled default button of the window, in the order of its controls.
    static QPushButton *defaultButton(QWidget *window);
};

} // namespace shell
