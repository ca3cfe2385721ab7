#pragma once

class QWidget;

namespace shell {

// The window can only be left through its buttons: no close button, no Close in the
// system menu (nor the separator above it).
void removeCloseCommand(QWidget *window);

} // namespace shell
