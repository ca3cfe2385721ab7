#pragma once

#include "../data/CurrentFolder.h"
#include "../data/WarningRecorder.h"
#include "QtPrinters.h"
#include "TempFolderTest.h"

#include "platform/files/DataFile.h"
#include "platform/rt/Context.h"

#include <QStringList>
#include <functional>
#include <memory>

// One entry of the audit trail as read back.
struct TrailEntry
{
    int number = 0;
    QString file;
    QString operation;
    QString key;
    QString procedure;
    QByteArray image; // inflated
};

// A data folder with every data file named into it (the audited files, Audit and
// AuditRec created), the triggers installed, messages recorded and answered by caption,
// and a context of its own on which "BrowseAUDIT" is the open procedure.
class AuditTrailFixture : public TempFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `work` on another context (another window or station) with the given
    // files open; its writes pass the triggers.
    void elsewhere(const std::vector<files::DataFile *> &open, const std::function<void()> &work);
    // Runs `work` on another context with no triggers: writes leave no entries.
    void untracked(const std::vector<files::DataFile *> &open, const std::function<void()> &work);

    qint64 countOf(files::DataFile &file);
    std::vector<TrailEntry> trail();
    QStringList captions() const { return recorder.captions(); }
    QString lastText() const
    {
        return recorder.messages.isEmpty() ? QString() : recorder.messages.last().text;
    }

    rt::Context context;
    WarningRecorder recorder;

private:
    std::unique_ptr<CurrentFolder> m_current;
    std::unique_ptr<rt::ContextScope> m_scope;
};
