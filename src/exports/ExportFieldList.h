#pragma once

#include "exports/ExportFieldRow.h"

namespace exports {

// One list of the field-selection window, without widgets: its rows, the row the list
// control highlights, and the current and anchor rows of the marking operations
// (row numbers from 1; 0 = none).
struct ExportFieldList
{
    ExportFieldQueue rows;
    int highlighted = 0;
    int current = 0;
    int anchor = 0;

    int size() const { return int(rows.size()); }
    ExportFieldRow &row(int number) { return rows[size_t(number - 1)]; }
    const ExportFieldRow &row(int number) const { return rows[size_t(number - 1)]; }
    // The current row is the highlighted one; none when the list is empty.
    void takeHighlight() { current = rows.empty() ? 0 : highlighted; }
    // Setting the highlight to row 0 leaves it where it is.
    void highlight(int number)
    {
        if (number > 0)
            highlighted = number;
    }
};

// The anchor becomes the current row; every row is unmarked, then the current one marked.
void MarcaSomente(ExportFieldList &list);
// The anchor becomes the current row, whose mark is turned over.
void InverteMarca(ExportFieldList &list);
// Exactly the rows from the anchor to the current row are marked (MarcaSomente when
// there is no anchor); the anchor stays.
void MarcaIntervalo(ExportFieldList &list);

// What a click or key in a list asks for.
enum class ListGesture
{
    Click,  // left click without Shift or Ctrl
    Toggle, // Space, Ctrl with a click, the Ctrl key itself
    Range,  // Shift with a click, the Shift key itself, Shift with a move key
    Other
};

// Runs the gesture's operation on the list's current (highlighted) row; false for Other.
bool applyGesture(ExportFieldList &list, ListGesture gesture);

} // namespace exports
