#pragma once

#include <QString>
#include <QStringList>

class QPoint;
class QTabBar;
class QWidget;

namespace win {

// What a control's help tip is asked under, where the widget's class alone says
// otherwise: a spin box is a "SPIN", an editable list a "COMBO", a tab bar the
// "SHEET", and each of its tabs has a control name of its own ("?Tab2").
class HelpKey
{
public:
    static void setKind(QWidget *control, const QString &kind);
    static QString kind(const QWidget *control); // empty: not set

    static void setTabNames(QTabBar *bar, const QStringList &names);
    // The name of the tab under a point of the bar; empty when there is none.
    static QString tabName(const QTabBar *bar, const QPoint &at);
};

} // namespace win
