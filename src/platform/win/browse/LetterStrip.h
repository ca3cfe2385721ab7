#pragma once

#include <QChar>
#include <QString>

class QTabBar;
class QWidget;

namespace win {

struct BrowseDeclaration;

// The alphabet strip of a list: 26 tabs "A" to "Z" that locate the list on a letter;
// with `digits`, 36 tabs: "0" to "9" first.
QTabBar *createLetterStrip(const QString &sheetName, QWidget *parent, bool digits = false);
// The character of a strip's tab.
QChar stripCharacter(int tab, bool digits);

// "GALVERO.INI" key of a sheet's selected tab: "ktSelectedTab<n>_<procedure>_<sheet>".
QString selectedTabKey(const BrowseDeclaration &declaration, const QString &sheetName);
// The stored tab of a sheet, counted from 1 (0: none stored), and storing it.
int storedTab(const BrowseDeclaration &declaration, const QString &sheetName);
void storeTab(const BrowseDeclaration &declaration, const QString &sheetName, int tab);

} // namespace win
