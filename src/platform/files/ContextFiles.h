#pragma once

#include <QString>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace files {

class Connection;
class DataFile;
class Instance;

// A context's side of the engine: its connections (one per folder database), its
// instance of every file it touched and its open transaction. Kept in the context's
// slot store, so it goes away with the context.
class ContextFiles
{
public:
    static ContextFiles &current();
    ContextFiles();
    ~ContextFiles();

    // The connection to a database, opened on first use; nullptr (error set) on failure.
    Connection *connection(const QString &database, bool create);
    // The connection this context already holds to a database; nullptr when none.
    Connection *heldConnection(const QString &database) const;
    std::vector<Connection *> connections() const;
    // Closes this context's connections to the databases in `folder` (a run's work folder
    // that goes now) and its files there: an open database of a removed folder would keep
    // its disk space until the context ends.
    void closeFolder(const QString &folder);
    Instance &instance(DataFile &file);

    std::vector<Connection *> transaction; // connections of the open user transaction
    // NAMEs of this context's own (a run's work folder), over the files' shared ones.
    std::unordered_map<const DataFile *, QString> ownNames;

private:
    // Declared first so that the instances, which use them, go first.
    std::map<QString, std::unique_ptr<Connection>> m_connections;
    std::unordered_map<const DataFile *, std::unique_ptr<Instance>> m_instances;
};

} // namespace files
