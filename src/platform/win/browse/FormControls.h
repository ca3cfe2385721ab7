#pragma once

#include "platform/win/browse/FormDeclaration.h"

#include <QString>
#include <functional>

class QComboBox;
class QWidget;

namespace win::formcontrols {

// The radio group, pick list, spin box and text block of a form field; nullptr for the
// other kinds. `edited` runs when a radio is clicked or a step changes the spin box,
// `picked` after a choice from a list; leaving a typed value is the form's to watch
// (`typedInto`).
QWidget *create(const FormField &field, int decimals, QWidget *parent, std::function<void()> edited,
                std::function<void()> picked);

// The text a control of this file holds, as the field's picture reads it; false for
// other controls.
bool text(const QWidget *control, QString &out);
// Shows `text` (the field's display); false for other controls.
bool display(QWidget *control, const QString &text);

// A read-only control still shows, selects and copies its text, but the first-field focus
// and Tab pass it by: the keyboard goes from one entry a clerk can type in to the next.
void setReadOnly(QWidget *control, bool readOnly);
bool isReadOnly(const QWidget *control);
// The control is typed into (a text block, a pick list or spin box's text): the form checks
// it when the clerk leaves it.
bool typedInto(const QWidget *control);

// A drop list's open list draws in the toolkit's list colours: a colour its window gives
// the box (the focused control's highlight) stays the box's, so every choice reads.
void keepListColours(QComboBox *box);

} // namespace win::formcontrols
