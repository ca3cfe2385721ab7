#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace shell {

// Where the frame's Cortar/Copiar/Colar act: the control that had the focus before a
// menu took it (Alt and a letter give the menu bar the focus), with the selection an
// entry had then, which losing the focus to the menu bar clears.
class EditTarget : public QObject
{
public:
    explicit EditTarget(QObject *parent);

    // The control, its selection given back; nullptr when there is none.
    QWidget *take();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restoreSelection();

    QPointer<QWidget> m_control;
    int m_selectionStart = -1;
    int m_selectionLength = 0;
    int m_cursor = 0;
};

} // namespace shell
