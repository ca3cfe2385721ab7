/*
 * Makes a table view act as a plain list whose marks are kept outside the view. The base class or
 * setHighlightedRow moves the current index first, and then gestured tells the receiver which
 * marking operation the click or key asks for; no row is marked here. Row numbers count from 1 and
 * model rows from 0, and highlightedRow and setHighlightedRow convert between them.
 */
#include "exports/ExportFieldListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace exports {

ExportFieldListView::ExportFieldListView(QWidget *parent) : QTableView(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection); // the marks show what is selected
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then moves to the next control instead of the next cell.
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

int ExportFieldListView::highlightedRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() + 1 : 0;
}

void ExportFieldListView::setHighlightedRow(int row)
{
    // Row 0 is ignored like any other number out of range, so this method cannot clear the
    // highlight.
    if (!model() || row < 1 || row > model()->rowCount())
        return;
    const QModelIndex index = model()->index(row - 1, 0);
    // NoUpdate moves the current index and leaves the selection model's selection untouched.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
}

ListGesture ExportFieldListView::gestureOf(Qt::KeyboardModifiers modifiers, int key)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    // Ctrl cancels a range on the arrow and page keys but not on Home and End: Ctrl+Shift+Down is
    // Other, Ctrl+Shift+End is Range.
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Control:
        return ListGesture::Toggle;
    case Qt::Key_Shift:
        return ListGesture::Range;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return shift && !ctrl ? ListGesture::Range : ListGesture::Other;
    case Qt::Key_Home:
    case Qt::Key_End:
        return shift ? ListGesture::Range : ListGesture::Other;
    default:
        return ListGesture::Other;
    }
}

void ExportFieldListView::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so highlightedRow already gives the clicked row when gestured is
    // received.
    QTableView::mousePressEvent(event);
    // Other buttons, and a click on the empty area below the rows, ask for no marking.
    if (event->button() != Qt::LeftButton || !indexAt(event->position().toPoint()).isValid())
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Shift is tested first and wins when Ctrl is held as well.
    if (modifiers.testFlag(Qt::ShiftModifier))
        emit gestured(ListGesture::Range);
    else if (modifiers.testFlag(Qt::ControlModifier))
        emit gestured(ListGesture::Toggle);
    else
        emit gestured(ListGesture::Click);
}

void ExportFieldListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept(); // nothing beyond its first click
}

void ExportFieldListView::keyPressEvent(QKeyEvent *event)
{
    const ListGesture gesture = gestureOf(event->modifiers(), event->key());
    const int rows = model() ? model()->rowCount() : 0;
    if (event->key() == Qt::Key_Space) { // the list's own Space would select
        event->accept();
    } else if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End) && rows > 0) {
        // A table's Home and End stay in the row unless Ctrl is held: a list goes to
        // its first or last row.
        setHighlightedRow(event->key() == Qt::Key_Home ? 1 : rows);
        event->accept();
    } else {
        QTableView::keyPressEvent(event);
    }
    // Emitted last, once the highlight has moved: Shift+Down on row 3 reports Range with row 4
    // highlighted.
    if (gesture != ListGesture::Other)
        emit gestured(gesture);
}

} // namespace exports
