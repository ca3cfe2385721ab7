#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fixture with a fresh temporary folder, removed after the test.
class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;

    QString folder() const { return m_dir.path(); }
    QString pathOf(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

private:
    QTemporaryDir m_dir;
};
