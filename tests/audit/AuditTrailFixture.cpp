/*
 * Sets up the surroundings of the audit tests: files named into a temporary folder, triggers, a
 * fixed user and a current context. The order in SetUp matters, since files are named before they
 * are created and created before the triggers go in. The helpers put a second context on top of
 * the fixture's for the length of one call, so their reads and writes do not go through its record
 * buffers.
 */
#include "AuditTrailFixture.h"

#include "data/audit/AuditCompression.h"
#include "data/audit/AuditIdentity.h"
#include "data/audit/AuditStop.h"
#include "data/audit/SaveAuditFile.h"
#include "data/files/Audit.h"
#include "data/files/AuditRec.h"
#include "data/files/CLIENTES.h"
#include "data/files/EMPRESAS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "data/triggers/FileTriggers.h"

void AuditTrailFixture::SetUp()
{
    TempFolderTest::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    for (auto *file : files::DataFile::all())
        if (file->nameKind() == files::NameKind::Variable)
            file->setName(pathOf(file->label()));
    {
        rt::Context setup;
        rt::ContextScope scope(setup);
        // The casts give the list one element type, since each file object has its own.
        for (files::DataFile *file : {static_cast<files::DataFile *>(&data::PRODUTO),
                                      static_cast<files::DataFile *>(&data::FORNECE),
                                      static_cast<files::DataFile *>(&data::EMPRESAS),
                                      static_cast<files::DataFile *>(&data::CLIENTES),
                                      static_cast<files::DataFile *>(&data::Audit),
                                      static_cast<files::DataFile *>(&data::AuditRec)})
            ASSERT_TRUE(file->create()) << file->label().toStdString();
    }
    data::installFileTriggers();
    data::AuditIdentity::setUserSource([] { return 7; });
    // A stop raised during a test counts as a failure instead of passing unnoticed.
    data::AuditStop::setHandler([](const QString &text) { ADD_FAILURE() << text.toStdString(); });
    m_scope = std::make_unique<rt::ContextScope>(context);
    context.pushProcedure(QStringLiteral("BrowseAUDIT"));
}

void AuditTrailFixture::TearDown()
{
    // The context steps down first and the current folder is given back last, the reverse of
    // SetUp.
    m_scope.reset();
    data::removeFileTriggers();
    data::AuditIdentity::setUserSource({});
    data::AuditStop::setHandler({});
    m_current.reset();
}

void AuditTrailFixture::elsewhere(const std::vector<files::DataFile *> &open,
                                  const std::function<void()> &work)
{
    rt::Context other;
    rt::ContextScope scope(other);
    other.pushProcedure(QStringLiteral("CadastraOutro"));
    // Files that SetUp does not create, such as AuditBck, come into being here. If one cannot be
    // opened, the ASSERT returns before work runs.
    for (auto *file : open)
        ASSERT_TRUE(file->open() || (file->createIfMissing() && file->open()))
            << file->label().toStdString();
    work();
}

void AuditTrailFixture::untracked(const std::vector<files::DataFile *> &open,
                                  const std::function<void()> &work)
{
    // Removal is not tied to a context: no file has its triggers while work runs. They are
    // installed again afterwards, whatever was in place before.
    data::removeFileTriggers();
    elsewhere(open, work);
    data::installFileTriggers();
}

qint64 AuditTrailFixture::countOf(files::DataFile &file)
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    // The -1 keeps a file that cannot be opened apart from an empty one.
    if (!file.open(files::ReadOnlyShared))
        return -1;
    return file.records();
}

std::vector<TrailEntry> AuditTrailFixture::trail()
{
    std::vector<TrailEntry> out;
    rt::Context reader;
    rt::ContextScope scope(reader);
    if (!data::Audit.open(files::ReadOnlyShared))
        return out;
    auto &aud = data::Audit.rec();
    data::Audit.setKeyOrder(aud.BYINTNUMBER);
    while (data::Audit.next()) {
        TrailEntry e;
        e.number = aud.INTERNALNUMBER;
        e.file = aud.FILENAME.clipped();
        e.operation = aud.OPERATION.text();
        e.key = aud.SEARCHKEY.text();
        e.procedure = aud.PROCEDURENAME.clipped();
        // An image that does not inflate reads as empty, the same as an entry that has none.
        e.image = data::inflateAuditImage(aud.STOREDRECORD.bytes(), data::auditRecordLimit)
                      .value_or(QByteArray());
        out.push_back(std::move(e));
    }
    return out;
}
