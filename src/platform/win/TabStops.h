#pragma once

class QWidget;

namespace win {

// Whether Tab would stop at `w` inside `within`: shown there, enabled, taking the focus
// by Tab.
bool isTabStop(const QWidget *w, const QWidget *within);

// The first control after `from` in the focus chain, inside `within`, where Tab would stop
// (shown, enabled, taking the focus by Tab); nullptr when there is none.
QWidget *nextTabStop(QWidget *from, QWidget *within);

} // namespace win
