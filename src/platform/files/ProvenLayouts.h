#pragma once

#include <QHash>
#include <QString>

namespace files {

class Layout;

// What opens on one connection have proved: a table's stored layout equal to a declared
// one, as of the database's schema version. A file converted or made again by anyone
// changes that version, and the next open checks it again; until then reopening a proved
// file reads no layout.
class ProvenLayouts
{
public:
    bool holds(const QString &table, const Layout *layout, int schemaVersion) const;
    void add(const QString &table, const Layout *layout, int schemaVersion);

private:
    struct Proof
    {
        const Layout *layout;
        int schemaVersion;
    };
    QHash<QString, Proof> m_proofs;
};

} // namespace files
