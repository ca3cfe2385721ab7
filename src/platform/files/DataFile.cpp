/*
 * Keeps the process-wide list of declared data files and turns calls on a DataFile into calls on
 * the current context's Instance. Label, prefix, shared name and hook factory live in the
 * declaration itself, so contexts share them; names set for one context live in its ContextFiles
 * slot. Calls such as open(), get() and next() go through instance(), which finds that context's
 * Instance and remembers the last one found. Keys are handed on as their index.
 */
#include "DataFile.h"

#include "ContextFiles.h"
#include "Instance.h"
#include "platform/rt/Context.h"

#include <cstring>

namespace files {

namespace {
std::vector<DataFile *> &declaredFiles()
{
    static auto *files = new std::vector<DataFile *>; // outlives the declared files
    return *files;
}
} // namespace

DataFile::DataFile(const char *label, const char *prefix, const char *name, NameKind kind)
    : m_label(QString::fromLatin1(label)), m_prefix(QString::fromLatin1(prefix)),
      m_name(name ? QString::fromLatin1(name) : QString()), m_nameKind(kind)
{
    // Only the address is stored here: layout() is still pure virtual while this constructor runs,
    // so nothing may ask for the layout yet.
    declaredFiles().push_back(this);
}

DataFile::~DataFile()
{
    auto &files = declaredFiles();
    std::erase(files, this);
}

const std::vector<DataFile *> &DataFile::all()
{
    // This is the live list, not a copy: declaring or destroying a DataFile during a loop over it
    // invalidates the iterators.
    return declaredFiles();
}

DataFile *DataFile::byLabel(QStringView label)
{
    // Files are tried in order of declaration, so the first one wins when two share a label.
    for (auto *f : declaredFiles())
        if (label.compare(f->m_label, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

QString DataFile::fieldName(int field) const
{
    // The index is not checked; it must be a valid position in layout().fields.
    return m_prefix + u':' + layout().fields[field].name;
}

QString DataFile::keyName(int key) const
{
    return m_prefix + u':' + layout().keys[key].name;
}

int DataFile::fieldIndex(QStringView name) const
{
    const auto colon = name.indexOf(u':');
    // A prefix, when given, must be this file's own: "VEN:DATA" asked of a file with prefix "PRO"
    // gives -1 without a search of the layout.
    if (colon >= 0 && name.left(colon).compare(m_prefix, Qt::CaseInsensitive) != 0)
        return -1;
    return layout().fieldIndex(name);
}

void DataFile::setName(const QString &name)
{
    m_name = name;
}

void DataFile::setContextName(const QString &name)
{
    // Keyed by the DataFile's address, so the entry affects this file in this context and leaves
    // m_name alone.
    auto &own = ContextFiles::current().ownNames;
    if (name.isEmpty())
        own.erase(this);
    else
        own[this] = name;
}

QString DataFile::name() const
{
    const auto &own = ContextFiles::current().ownNames;
    if (own.empty())
        return m_name;
    const auto found = own.find(this);
    return found == own.end() ? m_name : found->second;
}

void DataFile::setHooks(std::function<std::unique_ptr<FileHooks>()> factory)
{
    m_hooks = std::move(factory);
}

} // namespace files

// ---- operations on the current context's instance ----

namespace files {

Instance &DataFile::instance()
{
    auto &context = rt::Context::current();
    // One context is remembered per file, so contexts taking turns on a file cause a lookup at
    // each change. While the id matches, the pointer is used unchecked: an Instance must keep its
    // address as long as its context lives.
    if (m_cachedContextId != context.id() || !m_cachedInstance) {
        m_cachedInstance = &context.slot<ContextFiles>().instance(*this);
        m_cachedContextId = context.id();
    }
    return *m_cachedInstance;
}

RecordBase &DataFile::record()
{
    return instance().record();
}

int &DataFile::useCount()
{
    return instance().useCount;
}

bool DataFile::isOpen()
{
    return instance().isOpen();
}

bool DataFile::open(int mode)
{
    return instance().open(mode);
}

bool DataFile::create()
{
    return instance().create(true);
}

bool DataFile::createIfMissing()
{
    return instance().create(false);
}

bool DataFile::close()
{
    return instance().close();
}

bool DataFile::removeFile()
{
    return instance().removeFile();
}

bool DataFile::removeByName(const QString &name)
{
    // Static, with no declaration behind the name, so no context's Instance is looked up.
    return Instance::removeByName(name);
}

bool DataFile::renameFile(const QString &newName)
{
    return instance().renameFile(newName);
}

qint64 DataFile::records()
{
    return instance().records();
}

qint64 DataFile::bytes()
{
    return instance().bytes();
}

qint64 DataFile::pointer()
{
    return instance().pointer();
}

bool DataFile::add()
{
    return instance().add();
}

bool DataFile::put()
{
    return instance().put();
}

bool DataFile::deleteRecord()
{
    return instance().deleteRecord();
}

bool DataFile::get(const Key &key)
{
    return instance().get(key.index());
}

bool DataFile::getPosition(qint64 position)
{
    return instance().getPosition(position);
}

bool DataFile::load(const StoredRow &row)
{
    return instance().load(row);
}

void DataFile::setRecordOrder(qint64 position)
{
    instance().setRecordOrder(position);
}

void DataFile::setKeyOrder(const Key &key)
{
    instance().setKeyOrder(key.index());
}

void DataFile::set(const Key &key)
{
    // Position 0 stands for no particular record, leaving the buffer's key values alone to set the
    // start.
    instance().set(key.index(), 0);
}

void DataFile::set(const Key &key, qint64 position)
{
    instance().set(key.index(), position);
}

void DataFile::setEqual(const Key &key)
{
    instance().setEqual(key.index());
}

void DataFile::setWithin(const Key &key, int leading)
{
    instance().setWithin(key.index(), leading);
}

bool DataFile::next()
{
    return instance().next();
}

bool DataFile::previous()
{
    return instance().previous();
}

QByteArray DataFile::position(const Key &)
{
    return instance().position();
}

bool DataFile::reget(const Key &, const QByteArray &position)
{
    // The bytes must be exactly one qint64 in native byte order. Any other size, an empty array
    // included, leaves 0, which getPosition() takes as forgetting the current record. memcpy is
    // used because the array's data need not be aligned for a qint64.
    qint64 at = 0;
    if (position.size() == sizeof(qint64))
        std::memcpy(&at, position.constData(), sizeof(qint64));
    return instance().getPosition(at);
}

bool DataFile::reset(const Key &key, const QByteArray &position)
{
    // Unlike reget(), this needs the key as well, and hands the position bytes on undecoded.
    return instance().reset(key.index(), position);
}

const uint64_t *DataFile::writeCounter()
{
    return instance().writeCounter();
}

void DataFile::watch()
{
    instance().watch();
}

InstanceState DataFile::saveState()
{
    return instance().saveState();
}

void DataFile::restoreState(const InstanceState &state)
{
    instance().restoreState(state);
}

bool DataFile::buildKeys()
{
    return instance().buildKeys();
}

bool DataFile::buildIndex(const Key &index, const QString &components)
{
    return instance().buildIndex(index.index(), components);
}

QString DataFile::send(const QString &command)
{
    // Driver settings such as FULLBUILD mean nothing to SQLite; a query gets "ON".
    return command.contains(u'=') ? QString() : QStringLiteral("ON");
}

} // namespace files
