#include "platform/win/browse/LetterStrip.h"

#include "platform/rt/Ini.h"
#include "platform/win/browse/BrowseDeclaration.h"

#include <QTabBar>

namespace win {

namespace {
const QString stripIniFile = QStringLiteral("GALVERO.INI");
const QString stripIniSection = QStringLiteral("Preferences");
} // namespace

QTabBar *createLetterStrip(const QString &sheetName, QWidget *parent)
{
    auto *letters = new QTabBar(parent);
    letters->setObjectName(u'?' + sheetName);
    letters->setFocusPolicy(Qt::NoFocus);
    letters->setExpanding(false);
    letters->setUsesScrollButtons(true);
    letters->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 14px; padding: 2px; }"));
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
        letters->addTab(QString(QChar(letter)));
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
