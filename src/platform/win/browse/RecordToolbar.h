#pragma once

#include <QObject>
#include <QString>
#include <array>

class QWidget;

namespace win {

// The states and tips of the frame's record buttons 2000 to 2012, as the active
// browse or form sets them. The frame shows them; a click comes back to the active
// window as a posted event of the same number (Frame::forward).
class RecordToolbar : public QObject
{
    Q_OBJECT

public:
    static constexpr int first = 2000;
    static constexpr int last = 2012;

    static RecordToolbar &instance();

    // A window whose buttons the toolbar shows while it is the frame's active child (a
    // browse's, a form's). Any other window, or none, leaves nothing for the buttons to
    // act on: the frame greys them all (Frame, on each change of its active child).
    static void drivenBy(QWidget *window);
    static bool drives(const QWidget *window);
    // Every button greyed.
    void clear();

    void set(int button, bool enabled, const QString &tip = {});
    void setEnabled(int button, bool enabled);
    bool isEnabled(int button) const;
    QString tip(int button) const;

signals:
    void changed(int button);

private:
    struct State
    {
        bool enabled = false;
        QString tip;
    };
    std::array<State, last - first + 1> m_states;
};

} // namespace win
