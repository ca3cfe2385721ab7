#pragma once

#include "platform/files/CreateRoots.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

// A fixture with a fresh temporary folder, removed after the test. The folder stands
// for the data folder: the engine may create files in it.
class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;

    QString folder() const { return m_dir.path(); }
    QString pathOf(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

private:
    QTemporaryDir m_dir;
    std::optional<files::CreateRoot> m_root;
};
