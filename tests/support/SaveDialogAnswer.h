#pragma once

#include "WindowHarness.h"

#include <QString>

class QFileDialog;

// The reports' save dialog ("Salva em qual arquivo ?") answered as a clerk does: a file
// name typed into its name entry and Enter, or Esc.
class SaveDialogAnswer
{
public:
    explicit SaveDialogAnswer(WindowHarness &harness) : m_harness(harness) {}

    // The dialog once it is shown; nullptr when none came.
    QFileDialog *dialog(int milliseconds = WindowHarness::timeout);
    // The file name the dialog proposes (without its folder).
    QString proposed();
    // Types the whole path and presses Enter; false when there was no dialog.
    bool saveAs(const QString &path);
    bool cancel();

private:
    WindowHarness &m_harness;
};
