#pragma once

class QWidget;

namespace win {

// The first control after `from` in the focus chain, inside `within`, where Tab would stop
// (shown, enabled, taking the focus by Tab); nullptr when there is none.
QWidget *nextTabStop(QWidget *from, QWidget *within);

} // namespace win
