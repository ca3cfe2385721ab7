#pragma once

#include <QString>

class QPushButton;
class QVBoxLayout;

namespace shell {

class ProcedureWindow;

// The shape the small settings windows share: a panel ("?Panel1") over a row with the
// default button ("?OkButton") and "?Cancel" at the right.
class SettingsWindowLayout
{
public:
    struct ButtonText
    {
        QString text;
        QString tip{};
        QString icon{};
    };

    // The window's layout with the panel in it; `inner` is the panel's own layout.
    static QVBoxLayout *panel(ProcedureWindow &window, QVBoxLayout *&inner);
    // Adds the button row under the panel; answers the OK button and sets `cancel`.
    static QPushButton *buttons(ProcedureWindow &window, QVBoxLayout *layout, const ButtonText &ok,
                                const ButtonText &cancelText, QPushButton *&cancel);
};

} // namespace shell
