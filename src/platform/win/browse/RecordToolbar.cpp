#include "platform/win/browse/RecordToolbar.h"

namespace win {

RecordToolbar &RecordToolbar::instance()
{
    static RecordToolbar toolbar;
    return toolbar;
}

void RecordToolbar::set(int button, bool enabled, const QString &tip)
{
    if (button < first || button > last)
        return;
    State &s = m_states[size_t(button - first)];
    s.enabled = enabled;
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
