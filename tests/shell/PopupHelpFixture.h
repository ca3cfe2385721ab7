#pragma once

#include "ShellFixture.h"

#include <QStringList>
#include <optional>

class QWidget;

// Writes of a table that fail, the first ones, counted down as they fail.
struct PopupHelpFaults
{
    int inserts = 0;
    int updates = 0;
    int deletes = 0;
};

// A working folder for the popup-help file "Galvero.lhl", with its entries read and
// written from the test's own context, and the viewer and editor started on others.
class PopupHelpFixture : public ShellFixture
{
protected:
    struct StoredEntry
    {
        int32_t id = 0;
        QString text;
        int state = 0;
    };

    void SetUp() override;
    void TearDown() override;

    void putEntry(int32_t id, const QString &control, const QString &text, int state);
    std::optional<StoredEntry> entryOf(const QString &control);
    qint64 storedRows();
    // Starts the viewer on the control (ended turns true when it has closed).
    void startViewer(const QString &control);
    // Shows the control's help and closes it with a click; answers the texts and places
    // of its labels, "" when no viewer opened.
    QStringList view(const QString &control);
    // Starts the editor on the control; edit() answers its window once it is open.
    void startEditor(const QString &control);
    QWidget *edit(const QString &control);
    // The viewer the editor's trial view opened, read and closed.
    QStringList closeViewer();

    bool ended = false;
    // Static: a context's hooks outlive the test that made them.
    static inline PopupHelpFaults helpFaults;  // of the entries
    static inline PopupHelpFaults quickFaults; // of the stored layouts

private:
    QString m_control;
};
