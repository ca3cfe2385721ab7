#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QFocusEvent;
class QWidget;

namespace win {

// The focus events of one control, handed to the control once, with what each hook on it
// does before and after the control's own handling. A hook that delivered the event
// itself would hide it from the hooks installed before it: here every hook sees every
// focus event, whatever the order they were installed in.
class FocusHooks : public QObject
{
    Q_OBJECT

public:
    // Runs before the control takes a FocusIn or FocusOut; what it answers runs once the
    // control has taken it (nothing: the hook has no part after).
    using Before = std::function<std::function<void()>(QFocusEvent &)>;

    // `owner` (a child of `control`) ends the hook when it goes.
    static void add(QWidget *control, QObject *owner, Before before);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusHooks(QWidget *control);

    struct Hook
    {
        QPointer<QObject> owner;
        Before before;
    };
    QWidget *m_control;
    std::vector<Hook> m_hooks;
};

} // namespace win
