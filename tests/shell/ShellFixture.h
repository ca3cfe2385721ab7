#pragma once

#include "SecurityFixture.h"
#include "WindowHarness.h"

// A data folder of its own (with the login library's first user), the INI files of
// the working and per-user folders in it, and the files the shell's windows use.
class ShellFixture : public SecurityFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A user with its own password and these rights on one access name, logged in.
    int32_t loginWithRights(const QString &accessName, int32_t word);
    void writeFile(const QString &name, const QByteArray &text);
    // Makes `path` the current folder until the test ends.
    void enterFolder(const QString &path);

    WindowHarness h;

private:
    QString m_previousFolder;
    QStringList m_namedBefore;
};
