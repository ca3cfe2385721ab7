#pragma once

#include <QString>

class QTabBar;
class QWidget;

namespace win {

struct BrowseDeclaration;

// The alphabet strip of a list: 26 tabs "A" to "Z" that locate the list on a letter.
QTabBar *createLetterStrip(const QString &sheetName, QWidget *parent);

// "GALVERO.INI" key of a sheet's selected tab: "ktSelectedTab<n>_<procedure>_<sheet>".
QString selectedTabKey(const BrowseDeclaration &declaration, const QString &sheetName);
// The stored tab of a sheet, counted from 1 (0: none stored), and storing it.
int storedTab(const BrowseDeclaration &declaration, const QString &sheetName);
void storeTab(const BrowseDeclaration &declaration, const QString &sheetName, int tab);

} // namespace win
