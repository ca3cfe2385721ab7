/*
 * Keeps help names as dynamic properties on the widgets themselves, so no separate table has to
 * follow their lifetime. Null widgets are accepted, and a property never set reads as empty.
 */
#include "platform/win/browse/HelpKey.h"

#include <QTabBar>
#include <QVariant>

namespace win {

namespace {

constexpr const char *kindProperty = "helpKind";
constexpr const char *tabNamesProperty = "helpTabNames";

} // namespace

void HelpKey::setKind(QWidget *control, const QString &kind)
{
    if (control)
        control->setProperty(kindProperty, kind);
}

QString HelpKey::kind(const QWidget *control)
{
    return control ? control->property(kindProperty).toString() : QString();
}

void HelpKey::setTabNames(QTabBar *bar, const QStringList &names)
{
    if (bar)
        bar->setProperty(tabNamesProperty, names);
}

QString HelpKey::tabName(const QTabBar *bar, const QPoint &at)
{
    if (!bar)
        return {};
    const int tab = bar->tabAt(at);
    const QStringList names = bar->property(tabNamesProperty).toStringList();
    // Names are matched by tab index, so the list must follow the bar's order. A point outside the
    // tabs gives -1, and a tab past the end of the list has no name.
    return tab >= 0 && tab < names.size() ? names.at(tab) : QString();
}

} // namespace win
