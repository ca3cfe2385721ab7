#pragma once

#include "TempFolderTest.h"
#include "platform/seclib/Security.h"

#include <initializer_list>

// A data folder of its own with the first user "PHJ" (password "PHJ") and a clock
// the test moves.
class SecurityFixture : public TempFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    seclib::Security &security() { return seclib::Security::instance(); }
    // Logs the first user in; the first time it replaces the initial "PHJ" with
    // firstPassword, as it must before it may do anything.
    int32_t loginFirstUser();
    // Adds a user through the first user and lets it replace its initial password.
    int16_t addUserWithPassword(const QString &login, const QString &password);
    // The program's data files named into this folder (the login library's keep their
    // own names), and the ones labelled `created` created empty.
    void placeDataFiles(std::initializer_list<const char *> created);

    int64_t clock = 1'800'000'000;
    QString firstPassword = QStringLiteral("PHJ");
};
