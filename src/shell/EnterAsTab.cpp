/*
 * Maps the kind of the focused control to what Enter does there, and finds the button to press
 * when the answer is PressDefault.
 */
#include "shell/EnterAsTab.h"

#include "platform/win/EnterKey.h"
#include "ui/ControlKind.h"

#include <QPushButton>

namespace shell {

EnterAsTab::Action EnterAsTab::actionFor(const QWidget *focus)
{
    switch (ui::controlKindOf(focus)) {
    case ui::ControlKind::List:
        return win::enterMovesOn(focus) ? Action::NextControl : Action::PressDefault;
    case ui::ControlKind::Button:
        return Action::Press;
    case ui::ControlKind::MultiLineText:
        return Action::NewLine;
    default:
        return Action::NextControl;
    }
}

QPushButton *EnterAsTab::defaultButton(QWidget *window)
{
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        // isVisibleTo ignores whether the window itself is shown yet, but skips buttons on hidden
        // pages.
        if (button->isDefault() && button->isEnabled() && button->isVisibleTo(window))
            return button;
    }
    return nullptr;
}

} // namespace shell
