/*
 * Points the user and working INI folders at the test's temporary folder, so that putGalvero
 * writes there and galvero reads the values back. Program-wide font settings are dropped before
 * and after a test, so none carry over.
 */
#pragma once

#include "TempFolderTest.h"
#include "platform/rt/Ini.h"
#include "ui/UiFiles.h"
#include "ui/WindowFontSettings.h"

// A temporary folder that holds the INI files for the test, and fresh program-wide
// font settings.
class IniFolderTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        rt::IniLocations::setUserFolder(folder());
        rt::IniLocations::setWorkingFolder(folder());
        ui::WindowFontSettings::forgetProgramWide();
    }
    void TearDown() override { ui::WindowFontSettings::forgetProgramWide(); }

    static QString galvero(const QString &section, const QString &key)
    {
        // An absent key reads back as "<missing>", which tests compare with to prove that
        // something was stored.
        return rt::getIni(section, key, QStringLiteral("<missing>"), ui::galveroIni);
    }
    static void putGalvero(const QString &section, const QString &key, const QString &value)
    {
        rt::putIni(section, key, value, ui::galveroIni);
    }
};
