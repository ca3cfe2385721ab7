#pragma once

#include "AuditTrailFixture.h"
#include "WindowHarness.h"

#include "audit/AuditEntryControls.h"

#include "shell/browse/BrowseServicesSetup.h"

#include "platform/rt/Ini.h"
#include "platform/win/browse/BrowseServices.h"

// The audit trail's folder with the settings files in it, the browse services, a user
// who may restore, and a harness for the audit windows.
class AuditWindowFixture : public AuditTrailFixture
{
protected:
    void SetUp() override
    {
        AuditTrailFixture::SetUp();
        rt::IniLocations::setUserFolder(folder());
        rt::IniLocations::setWorkingFolder(folder());
        shell::installBrowseServices();
        audit::AuditEntryControls::setRestoreRight([] { return true; });
    }
    void TearDown() override
    {
        EXPECT_TRUE(harness.closeAll());
        audit::AuditEntryControls::setRestoreRight({});
        win::BrowseServices::restoreDefaults();
        rt::IniLocations::setUserFolder(QString());
        rt::IniLocations::setWorkingFolder(QString());
        AuditTrailFixture::TearDown();
    }

    WindowHarness harness;
};
