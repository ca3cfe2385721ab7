/*
 * Builds a row of letter tabs for a list and keeps a sheet's selected tab in an ini file. The
 * strip takes its labels from the same function that maps a tab to its character, and reading and
 * writing share one key builder, so a stored tab is found again.
 */
#include "platform/win/browse/LetterStrip.h"

#include "platform/rt/Ini.h"
#include "platform/win/browse/BrowseDeclaration.h"

#include <QTabBar>

namespace win {

namespace {
const QString stripIniFile = QStringLiteral("GALVERO.INI");
const QString stripIniSection = QStringLiteral("Preferences");
} // namespace

QChar stripCharacter(int tab, bool digits)
{
    // Tabs count from 0: with digits, tab 9 is "9", tab 10 "A" and tab 35 "Z"; without them tab 25
    // is "Z".
    if (digits)
        return tab < 10 ? QChar(u'0' + tab) : QChar(u'A' + (tab - 10));
    return QChar(u'A' + tab);
}

QTabBar *createLetterStrip(const QString &sheetName, QWidget *parent, bool digits)
{
    auto *letters = new QTabBar(parent);
    letters->setObjectName(u'?' + sheetName);
    letters->setFocusPolicy(Qt::NoFocus);
    letters->setExpanding(false);
    letters->setUsesScrollButtons(true);
    letters->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 14px; padding: 2px; }"));
    for (int tab = 0; tab < (digits ? 36 : 26); ++tab)
        letters->addTab(QString(stripCharacter(tab, digits)));
    return letters;
}

QString selectedTabKey(const BrowseDeclaration &declaration, const QString &sheetName)
{
    return QStringLiteral("ktSelectedTab%1_%2_%3")
        .arg(declaration.iniNumber)
        .arg(declaration.procedure, sheetName);
}

int storedTab(const BrowseDeclaration &declaration, const QString &sheetName)
{
    // Text that is not a number also reads as 0, the answer for none stored.
    return rt::getIni(stripIniSection, selectedTabKey(declaration, sheetName), QString(),
                      stripIniFile)
        .toInt();
}

void storeTab(const BrowseDeclaration &declaration, const QString &sheetName, int tab)
{
    rt::putIni(stripIniSection, selectedTabKey(declaration, sheetName), QString::number(tab),
               stripIniFile);
}

} // namespace win
