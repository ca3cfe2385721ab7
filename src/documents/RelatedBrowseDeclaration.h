#pragma once

#include "platform/win/browse/BrowseDeclaration.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace documents {

// A list beside a browse's main list, on a sheet of its own: the details of the main
// list's highlighted record, or the parent records the main list follows.
struct RelatedListDeclaration
{
    // One tab: its key and filter; the window sets its range to the reset values.
    win::BrowseDeclaration list;
    int keyColumn = 0;        // the column a typed character is matched against
    QString sheet;            // "SHEET1": the sheet that holds the list
    QStringList sheetTabs;    // its tabs; the list is on the first
    bool readsHidden = false; // read even while its tab is not shown
};

// A browse whose main list may have a detail list and a parent list (the purchases of
// the chosen stock room, the items of the highlighted purchase).
struct RelatedBrowseDeclaration
{
    win::BrowseDeclaration main; // its tabs' range: the parent's key as last read
    std::optional<RelatedListDeclaration> detail;
    std::optional<RelatedListDeclaration> parent;
    // The parent list's own parent (the departments over the consumers); the parent
    // list then follows it by `parentFollows`, bound as "BRW<parentNumber>::...".
    std::optional<RelatedListDeclaration> grandparent;
    // The key fields that tie each list to the one it follows: the main list's to
    // the parent's ("FIL:CODIGOFILIAL"), the detail's to the main list's. They are
    // bound to filters as "BRW<n>::Sort1:Reset:<field>" (n: 1 main, 2 detail, 3 parent
    // unless set), and each list's range field takes the first.
    QStringList mainFollows, detailFollows, parentFollows;
    int mainNumber = 1, detailNumber = 2, parentNumber = 3;
    // Down, Up, Page Down, Page Up, Home and End move the main list from anywhere in the
    // window, the other lists included (the purchases and exits); otherwise a list with
    // the keyboard takes its own.
    bool arrowsMoveMainList = false;
    // With no parent record the main list shows the records of the blank parent key (a
    // department without consumers: the deliveries of department 0, consumer 0), however
    // that parent was reached; otherwise none.
    bool noParentListsBlankKey = false;
};

} // namespace documents
