/*
 * Finds the save dialog through the harness and drives it with key events. saveAs() and cancel()
 * end by waiting until the dialog can no longer be found, so their result tells whether it closed,
 * not just whether the keys were sent.
 */
#include "SaveDialogAnswer.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

namespace {

QLineEdit *nameEntry(QFileDialog *dialog)
{
    return dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
}

} // namespace

QFileDialog *SaveDialogAnswer::dialog(int milliseconds)
{
    return m_harness.find<QFileDialog>(QStringLiteral("ReportSaveDialog"), milliseconds);
}

QString SaveDialogAnswer::proposed()
{
    QLineEdit *entry = nameEntry(dialog());
    return entry ? QFileInfo(entry->text()).fileName() : QString();
}

bool SaveDialogAnswer::saveAs(const QString &path)
{
    QFileDialog *shown = dialog();
    QLineEdit *entry = nameEntry(shown);
    if (!entry)
        return false;
    shown->activateWindow();
    entry->setFocus();
    // Ctrl+A selects the proposed name, so that the typed path replaces it instead of joining it.
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(entry, path);
    QTest::keyClick(entry, Qt::Key_Return);
    // dialog(0) asks for no wait of its own; the waiting is left to waitFor().
    return m_harness.waitFor([&] { return !dialog(0); });
}

bool SaveDialogAnswer::cancel()
{
    QFileDialog *shown = dialog();
    if (!shown)
        return false;
    shown->activateWindow();
    QTest::keyClick(shown, Qt::Key_Escape);
    return m_harness.waitFor([&] { return !dialog(0); });
}
