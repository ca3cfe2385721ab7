#pragma once

class QWidget;

namespace shell {

// Windows that can only be left through their own buttons: the close button and the
// system menu's Close (with the separator above it) are taken away, and the frame's
// Ctrl+F4 and the window manager's close do nothing there.
void removeCloseCommand(QWidget *window);

} // namespace shell
