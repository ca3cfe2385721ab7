#pragma once

#include "platform/win/Procedure.h"
#include "platform/win/browse/FormDeclaration.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace files {
class DataFile;
}

namespace shell {

// An entry of a selection window: a framework field bound to a range global
// (get/set), with its picture, tip, optional lookup and required flag.
struct SelectionEntry
{
    win::FormField field;
    int nameField = -1;        // the lookup file's field shown beside the entry; -1: no display
    int nameWidth = 30;        // the display string's width
    bool checkOnOk = false;    // looked up again in the OK pass
    bool afterButtons = false; // in the tab order after OK and Cancel (with its "..." button)
    // Values the lookup browse starts from, put into the lookup file's buffer just
    // before it is called (the working stock room of a product lookup).
    std::function<void()> preset;
    // After the entry took the lookup browse's choice (not a typed value the check found).
    std::function<void()> picked;
    QString nameControl;      // the name display's object name; empty: "?LOC:NOME_<n>"
    bool nameOnFocus = false; // the name read again when the entry gets the focus
    // Not empty: a check box with this text in place of the entry, the field's value
    // 1 when ticked and 0 when not (taken at once).
    QString checkBox;
    // Not empty: an option box (its title the field's prompt) in place of the entry, one
    // button per name with the texts of the field's dropList, valued as its `values`
    // say (1, 2, … when empty) and taken at once.
    QStringList radioNames;
};

// A warning shown below a selection window's buttons (a backup reminder).
struct SelectionNote
{
    QString name; // the control's name
    QString text;
    bool bold = false;
    int larger = 0; // points above the window's font
};

// A selection window as data: its entries and what OK runs.
struct SelectionDeclaration
{
    QString procedure; // also the access name
    QString title;
    std::vector<files::DataFile *> files; // the lookups' files
    std::vector<SelectionEntry> entries;
    std::vector<win::Procedure> runs; // run in order by OK; none: OK answers 1
    bool guarded = true;              // false: no rights asked, no Ctrl+F8
    QString groupTitle;               // not empty: a group box with this title frames the entries
    bool staysOpen = false;           // stays open after the run, to print again
    bool placement = true;            // window placement restored and saved
    bool designedButtons = false;     // "OK" and "Cancela" as designed: no icons or tips
    bool cancelButton = true;         // false: OK is the only button
    QString helpButton;               // not empty: an "&Ajuda" button of this name shows its tip
    bool closeBox = true;             // false: no close box, no Close in the system menu
    // Ctrl+F8's template; empty: "Access|OK" and 30 empty names, OK needing the "OK" right.
    QString rightsTemplate;
    // Asked (Yes/No, No the default) once every entry has passed; No goes back to the
    // first entry and the window stays.
    QString confirmation;
    // Warnings shown below the buttons, in this order; none: no note.
    std::vector<SelectionNote> notes;
    std::function<void()> opening; // before the window opens, at every opening
    // The entries offer the values typed before (each as its field's autoEntry and
    // autoEntryValues say), under the procedure's name.
    bool autoEntry = false;
    // OK accepts every entry once more in the order of the controls: a required entry
    // still blank or 0 stops the pass there with the focus on it, before any lookup.
    bool requiredStopsOk = false;
    // The "..." buttons come after OK and Cancel in the tab order.
    bool lookupButtonsLast = false;
};

} // namespace shell
