#pragma once

#include <functional>

class QWidget;

namespace win {

// The one way a typed value is refused, in every window: a beep, the entry's last good
// value shown again (`showAgain`), the keyboard kept on it with its whole text selected so
// that what is typed next replaces it. The caller stops whatever pass it was in. No box:
// the beep and the value shown again say it.
void refuseEntry(QWidget *control, const std::function<void()> &showAgain = {});

// Replaces the refusal's beep (a test counts them); an empty hook gives the beep back.
void setRefusalBeepHook(std::function<void()> hook);

} // namespace win
