/*
 * Gives audit tests a folder of data files whose writes go through the installed triggers, and
 * helpers that read the entries back. The files are created before the triggers go in and opened
 * afterwards on the test's own context, which stays current until TearDown. User and station come
 * from fixed sources, and AuditStop's texts are gathered in stops, where a test can check them.
 */
#pragma once

#include "TempFolderTest.h"

#include "data/audit/AuditCompression.h"
#include "data/audit/AuditIdentity.h"
#include "data/audit/AuditStop.h"
#include "data/files/Audit.h"
#include "data/files/CLIENTES.h"
#include "data/files/EMPRESAS.h"
#include "data/files/FORNECE.h"
#include "data/files/GRUPO.h"
#include "data/files/PRODUTO.h"
#include "data/triggers/FileTriggers.h"
#include "platform/rt/Context.h"

#include <QStringList>
#include <memory>
#include <vector>

// One audit entry as read back from the file.
struct AuditEntry
{
    int number = 0;
    QString file;
    QString operation;
    QString key;
    QString procedure;
    QString station;
    int user = 0;
    int date = 0;
    int flag = 0;
    QByteArray stored;             // the compressed record
    std::vector<QByteArray> memos; // the five compressed memo slots
};

// A data folder with the four audited files and GRUPO, the triggers installed and a
// context of its own for the test. Audit itself is left to the triggers to create.
class AuditFixture : public TempFolderTest
{
protected:
    // Audit is missing here because it is neither created nor opened along with the others.
    static std::vector<files::DataFile *> dataFiles()
    {
        return {&data::PRODUTO, &data::FORNECE, &data::EMPRESAS, &data::CLIENTES, &data::GRUPO};
    }

    void SetUp() override
    {
        TempFolderTest::SetUp();
        for (auto *file : dataFiles())
            file->setName(pathOf(file->label()));
        data::Audit.setName(pathOf(QStringLiteral("Audit")));
        {
            // A context just for creating the files, gone before the test's own becomes current.
            rt::Context setup;
            rt::ContextScope scope(setup);
            for (auto *file : dataFiles())
                ASSERT_TRUE(file->create()) << file->label().toStdString();
        }
        data::installFileTriggers();
        data::AuditIdentity::setUserSource([] { return 7; });
        data::AuditIdentity::setStationSource(
            [] { return QStringLiteral("ESTACAO-DE-TESTE-NUMERO-1"); });
        data::AuditStop::setHandler([this](const QString &text) { stops << text; });
        // Held by pointer so that the context stays current after SetUp returns. It must come
        // before openFiles, which opens the files on whichever context is current.
        m_scope = std::make_unique<rt::ContextScope>(m_context);
        openFiles();
    }

    void TearDown() override
    {
        m_scope.reset();
        data::removeFileTriggers();
        data::AuditIdentity::setUserSource({});
        data::AuditIdentity::setStationSource({});
        // The handler holds a pointer to this fixture, so it must not outlive it.
        data::AuditStop::setHandler({});
    }

    void openFiles()
    {
        for (auto *file : dataFiles())
            ASSERT_TRUE(file->open()) << file->label().toStdString();
    }

    // Runs `work` on a fresh context whose files have no triggers: rows written there
    // have no audit entries.
    template <class F> void withoutTriggers(F work)
    {
        // The triggers are taken out before the files are opened on the new context, and put back
        // once that context is gone.
        data::removeFileTriggers();
        {
            rt::Context other;
            rt::ContextScope scope(other);
            for (auto *file : dataFiles())
                ASSERT_TRUE(file->open());
            work();
        }
        data::installFileTriggers();
    }

    // Every entry in number order, read on a context of its own.
    std::vector<AuditEntry> entries()
    {
        std::vector<AuditEntry> out;
        rt::Context reader;
        rt::ContextScope scope(reader);
        // An Audit that cannot be opened gives an empty list, as when no trigger has created it
        // yet.
        if (!data::Audit.open(files::ReadOnlyShared))
            return out;
        auto &aud = data::Audit.rec();
        data::Audit.setKeyOrder(aud.BYINTNUMBER);
        while (data::Audit.next()) {
            AuditEntry e;
            e.number = aud.INTERNALNUMBER;
            e.file = aud.FILENAME.clipped();
            e.operation = aud.OPERATION.text();
            e.key = aud.SEARCHKEY.text();
            e.procedure = aud.PROCEDURENAME.clipped();
            e.station = aud.STATION.clipped();
            e.user = aud.USER;
            e.date = aud.DATE;
            e.flag = aud.COMPRESSIONFLAG;
            // Taken as stored; tests pass it to inflate.
            e.stored = aud.STOREDRECORD.bytes();
            for (const auto *slot : {&aud.MEMOFIELD1, &aud.MEMOFIELD2, &aud.MEMOFIELD3,
                                     &aud.MEMOFIELD4, &aud.MEMOFIELD5})
                e.memos.push_back(slot->bytes());
            out.push_back(std::move(e));
        }
        data::Audit.close();
        return out;
    }

    QStringList operations()
    {
        QStringList ops;
        for (const auto &e : entries())
            ops << e.operation;
        return ops;
    }

    // A stream that does not inflate gives a marker text, so the comparison fails with something
    // readable in place of an exception.
    static QByteArray inflate(const QByteArray &stream, int limit = 8000)
    {
        return data::inflateAuditImage(stream, limit).value_or(QByteArray("<not a zlib stream>"));
    }

    QStringList stops;

private:
    // Must be declared before m_scope: members are destroyed in reverse order, so the scope goes
    // while its context still exists.
    rt::Context m_context;
    std::unique_ptr<rt::ContextScope> m_scope;
};
