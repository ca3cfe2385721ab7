#pragma once

#include "exports/ExportFieldList.h"

#include <QTableView>

namespace exports {

// A list of the field-selection window: the control moves its highlight as any list
// does, then tells which marking gesture the click or key was.
class ExportFieldListView : public QTableView
{
    Q_OBJECT
public:
    explicit ExportFieldListView(QWidget *parent = nullptr);

    // The highlighted row, from 1 (0: none).
    int highlightedRow() const;
    void setHighlightedRow(int row);

    static ListGesture gestureOf(Qt::KeyboardModifiers modifiers, int key);

signals:
    void gestured(ListGesture gesture);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace exports
