#pragma once

#include <QString>

namespace shell {

// One copy of the program per user and station: a lock taken at the first login window of the
// run and held until the process ends. A process that died leaves nothing that blocks.
class SingleInstance
{
public:
    static constexpr const char *name = "CONTROLE DE TREVOLANDIME";

    // True when this process holds the lock (taken now or earlier in the run).
    static bool acquire();
    static bool checked();                        // acquire() has run in this run
    static void setLockFile(const QString &path); // default: the user's runtime folder
    static QString lockFile();
    static void release(); // tests
};

} // namespace shell
