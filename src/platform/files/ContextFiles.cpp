/*
 * Finds or creates a context's connections and file instances on demand; its maps own them and
 * callers get bare pointers or references. Instances can refer to connections, so a connection is
 * destroyed only after the instances are gone or were told to forget it.
 */
#include "ContextFiles.h"

#include "Connection.h"
#include "Instance.h"
#include "platform/rt/Context.h"

#include <QDir>
#include <QFileInfo>

namespace files {

ContextFiles &ContextFiles::current()
{
    return rt::Context::current().slot<ContextFiles>();
}

ContextFiles::ContextFiles() = default;

ContextFiles::~ContextFiles()
{
    m_instances.clear();
    m_connections.clear();
}

Connection *ContextFiles::connection(const QString &database, bool create)
{
    auto it = m_connections.find(database);
    if (it != m_connections.end())
        return it->second.get();
    // A failed open is not stored, so the next call tries again.
    auto connection = Connection::open(database, create);
    if (!connection)
        return nullptr;
    return m_connections.emplace(database, std::move(connection)).first->second.get();
}

Connection *ContextFiles::heldConnection(const QString &database) const
{
    const auto it = m_connections.find(database);
    return it == m_connections.end() ? nullptr : it->second.get();
}

std::vector<Connection *> ContextFiles::connections() const
{
    std::vector<Connection *> all;
    all.reserve(m_connections.size());
    for (const auto &[database, connection] : m_connections)
        all.push_back(connection.get());
    return all;
}

void ContextFiles::closeFolder(const QString &folder)
{
    // Both sides are made absolute and cleaned, so /a/b/ equals /a/./b. Only databases directly in
    // the folder match, not those in its subfolders.
    const QString gone = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (QDir::cleanPath(QFileInfo(it->first).absolutePath()) != gone) {
            ++it;
            continue;
        }
        const Connection *connection = it->second.get();
        for (const auto &[file, instance] : m_instances)
            instance->forgetConnection(connection);
        // The transaction list holds bare pointers, so this one must leave before its connection
        // is destroyed.
        std::erase(transaction, connection);
        it = m_connections.erase(it);
    }
}

Instance &ContextFiles::instance(DataFile &file)
{
    auto &slot = m_instances[&file];
    if (!slot)
        slot = std::make_unique<Instance>(file, *this);
    return *slot;
}

} // namespace files
