#pragma once

#include "CurrentFolder.h"
#include "NfeFixture.h"
#include "WarningRecorder.h"
#include "WindowHarness.h"

#include "data/DataPathManager.h"
#include "data/files/XMLCAD.h"

#include <QDir>
#include <memory>

// The import's data folder as the program's data folder, the list XMLCAD created in the
// current folder (the test's own), an empty folder "notas", and a harness whose messages
// are recorded.
class NfeBatchFixture : public NfeFixture
{
protected:
    void SetUp() override
    {
        NfeFixture::SetUp();
        m_current = std::make_unique<CurrentFolder>(folder());
        m_savedData = data::DataPathManager::instance().GetPathToData();
        data::DataPathManager::instance().SetPathToData(folder());
        QDir(folder()).mkpath(QStringLiteral("notas"));
        ASSERT_TRUE(data::XMLCAD.create());
        ASSERT_TRUE(data::XMLCAD.open());
    }
    void TearDown() override
    {
        EXPECT_TRUE(harness.closeAll());
        data::XMLCAD.close();
        data::DataPathManager::instance().SetPathToData(m_savedData);
        m_current.reset();
        NfeFixture::TearDown();
    }

    QString notes() const { return pathOf(QStringLiteral("notas")); }

    WindowHarness harness;
    WarningRecorder recorder;

private:
    std::unique_ptr<CurrentFolder> m_current;
    QString m_savedData;
};
