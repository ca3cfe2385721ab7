/*
 * Applies click, toggle and range marking to one list of rows. applyGesture first makes the
 * highlighted row the current one and then runs the operation for the gesture. The operations
 * share the anchor: a click or toggle moves it to the current row, and a range only reads it
 * unless there is none yet.
 */
#include "exports/ExportFieldList.h"

namespace exports {

void MarcaSomente(ExportFieldList &list)
{
    list.anchor = list.current;
    for (ExportFieldRow &row : list.rows)
        row.mark(false);
    // row() subtracts 1 and checks nothing, so 0 (no row) and numbers past the end must be stopped
    // here.
    if (list.current > 0 && list.current <= list.size())
        list.row(list.current).mark(true);
}

void InverteMarca(ExportFieldList &list)
{
    list.anchor = list.current;
    if (list.current > 0 && list.current <= list.size()) {
        ExportFieldRow &row = list.row(list.current);
        row.mark(!row.realMark);
    }
}

void MarcaIntervalo(ExportFieldList &list)
{
    // The fallback also sets the anchor, so the next range starts from this row.
    if (list.anchor == 0) {
        MarcaSomente(list);
        return;
    }
    // Before the range, inside it, after it: the first row that is the current row or
    // the anchor opens the range, the next one (or the same one) closes it.
    enum class Phase
    {
        Before,
        Inside,
        After
    } phase = Phase::Before;
    for (int number = 1; number <= list.size(); ++number) {
        const bool end = number == list.current || number == list.anchor;
        ExportFieldRow &row = list.row(number);
        switch (phase) {
        case Phase::Before:
            row.mark(end);
            // With anchor 5 and current 2, row 2 opens the range, 3 and 4 are inside, 5 closes it
            // and 6 onwards are unmarked. When both are the same row it opens and closes at once.
            if (end)
                phase = list.current == list.anchor ? Phase::After : Phase::Inside;
            break;
        case Phase::Inside:
            row.mark(true);
            if (end)
                phase = Phase::After;
            break;
        case Phase::After:
            row.mark(false);
            break;
        }
    }
}

bool applyGesture(ExportFieldList &list, ListGesture gesture)
{
    list.takeHighlight();
    switch (gesture) {
    case ListGesture::Click:
        MarcaSomente(list);
        return true;
    case ListGesture::Toggle:
        InverteMarca(list);
        return true;
    case ListGesture::Range:
        MarcaIntervalo(list);
        return true;
    case ListGesture::Other:
        break;
    }
    return false;
}

} // namespace exports
