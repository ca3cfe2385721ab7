/*
 * Gives each shell test a data folder of its own: SetUp points the INI folders and the GRUPO,
 * message log and control files into it and resets two shell globals, and TearDown closes the
 * windows before it undoes what the test changed. The base fixture is set up first and torn down
 * last, because folder() and security() come from it.
 */
#include "ShellFixture.h"

#include "data/MessageLog.h"
#include "data/files/GRUPO.h"
#include "data/files/MesControls.h"
#include "data/files/Messages.h"
#include "platform/rt/Ini.h"
#include "platform/win/NamedProcedures.h"
#include "shell/ShellGlobals.h"

#include <QDir>
#include <QFile>

void ShellFixture::SetUp()
{
    SecurityFixture::SetUp();
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    data::GRUPO.setName(pathOf(u"GRUPO"_qs));
    data::Messages.setName(data::MessageLog::nameIn(folder(), u"Messages"_qs));
    data::MesControls.setName(data::MessageLog::nameIn(folder(), u"MesContr"_qs));
    shell::ShellGlobals::enterTab = 0;
    shell::ShellGlobals::loginHandle = 0;
    m_namedBefore = win::NamedProcedures::names();
}

void ShellFixture::TearDown()
{
    h.closeAll();
    shell::ShellGlobals::enterTab = 0;
    if (!m_previousFolder.isEmpty())
        QDir::setCurrent(m_previousFolder);
    m_previousFolder.clear();
    // A procedure a test registered would run in the next one: the frame starts the
    // quick-access window when one is registered, and its refusal takes the keyboard.
    for (const QString &name : win::NamedProcedures::names())
        if (!m_namedBefore.contains(name))
            win::NamedProcedures::remove(name);
    SecurityFixture::TearDown();
}

void ShellFixture::enterFolder(const QString &path)
{
    // Only the first call saves the folder, so after two calls TearDown still returns to the one
    // from before the test.
    if (m_previousFolder.isEmpty())
        m_previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path));
}

int32_t ShellFixture::loginWithRights(const QString &accessName, int32_t word)
{
    const int16_t ana = addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
    const int32_t admin = loginFirstUser();
    EXPECT_TRUE(security().setRights(admin, ana, accessName, word));
    // The administrator's handle serves only to grant the right; the handle returned is ANA's own.
    security().logout(admin);
    return security().login(u"ANA"_qs, u"segredo"_qs);
}

void ShellFixture::writeFile(const QString &name, const QByteArray &text)
{
    QFile file(pathOf(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}
