#pragma once

#include "platform/win/Window.h"

class QDialog;

namespace shell {

// A standard dialog of the toolkit (file, font, colour), or a window of the platform's
// own (the output chooser), held in a window of the procedure framework, so that the
// window that asked waits as it does for any other: no nested event loop and no
// application-wide modality; it opens centred over that window. Open it, await
// closed(), then read the dialog's answer.
class DialogWindow : public win::Window
{
    Q_OBJECT

public:
    explicit DialogWindow(QDialog *dialog); // the window takes the dialog
    // The window takes the content and its title; the caller closes it when answered.
    explicit DialogWindow(QWidget *content);
    int result() const { return m_result; } // QDialog::Accepted or Rejected

private:
    int m_result = 0;
};

} // namespace shell
