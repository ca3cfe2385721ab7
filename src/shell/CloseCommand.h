#pragma once

class QWidget;

namespace shell {

// Windows that can only be left through their own buttons: the close button and the
// system menu's Close (with the separator above it) are taken away.
void removeCloseCommand(QWidget *window);

} // namespace shell
