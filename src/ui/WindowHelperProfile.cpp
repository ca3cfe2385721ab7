#include "ui/WindowHelperProfile.h"

namespace ui {

WindowHelperProfile WindowHelperProfile::standard()
{
    return WindowHelperProfile{};
}

WindowHelperProfile WindowHelperProfile::splash()
{
    WindowHelperProfile profile;
    profile.windowFont = false;
    profile.animated = true;
    return profile;
}

WindowHelperProfile WindowHelperProfile::message()
{
    WindowHelperProfile profile;
    profile.decorate = false;
    return profile;
}

WindowHelperProfile WindowHelperProfile::auditProcess()
{
    WindowHelperProfile profile;
    profile.placeOnMonitor = false;
    profile.decorate = false;
    profile.windowFont = false;
    return profile;
}

WindowHelperProfile WindowHelperProfile::none()
{
    return WindowHelperProfile{false, false, 0, false, false, false, false};
}

WindowHelperProfile WindowHelperProfile::withoutPlacement() const
{
    WindowHelperProfile profile = *this;
    profile.keepPlacement = false;
    return profile;
}

} // namespace ui
