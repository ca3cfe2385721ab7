/*
 * Keeps one enabled flag and one tip per record button in a single shared object and announces
 * accepted writes through the changed signal. Whether a window drives the buttons is stored apart,
 * as a dynamic property on the window itself.
 */
#include "platform/win/browse/RecordToolbar.h"

#include <QVariant>
#include <QWidget>

namespace win {

RecordToolbar &RecordToolbar::instance()
{
    static RecordToolbar toolbar;
    return toolbar;
}

namespace {
constexpr char drivesProperty[] = "trevRecordButtons";
}

void RecordToolbar::drivenBy(QWidget *window)
{
    if (window)
        window->setProperty(drivesProperty, true);
}

bool RecordToolbar::drives(const QWidget *window)
{
    return window && window->property(drivesProperty).toBool();
}

void RecordToolbar::clear()
{
    for (int b = first; b <= last; ++b)
        setEnabled(b, false);
}

void RecordToolbar::set(int button, bool enabled, const QString &tip)
{
    if (button < first || button > last)
        return;
    State &s = m_states[size_t(button - first)];
    s.enabled = enabled;
    // A null tip keeps the stored one, so setEnabled and clear leave tips alone; an empty but
    // non-null string replaces it.
    if (!tip.isNull())
        s.tip = tip;
    emit changed(button);
}

void RecordToolbar::setEnabled(int button, bool enabled)
{
    set(button, enabled, QString());
}

bool RecordToolbar::isEnabled(int button) const
{
    return button >= first && button <= last && m_states[size_t(button - first)].enabled;
}

QString RecordToolbar::tip(int button) const
{
    return button >= first && button <= last ? m_states[size_t(button - first)].tip : QString();
}

} // namespace win
