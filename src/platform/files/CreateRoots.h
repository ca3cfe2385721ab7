#pragma once

#include <QString>

namespace files {

// The folders in which create() may make a file: the data folder, the program's own
// folder and its work folders. A NAME that points elsewhere (a settings file edited by
// hand, a name put together from outside) then cannot leave databases around the disk.
class CreateRoots
{
public:
    // Shared: other stations or runs may read what is made there. Scratch: a run's own
    // folder, which nobody else opens and which goes with the run: its databases need no
    // durability.
    enum class Use
    {
        Shared,
        Scratch
    };
    // Counted: a folder added twice stays a root until removed twice.
    static void add(const QString &folder, Use use = Use::Shared);
    static void remove(const QString &folder, Use use = Use::Shared);
    // True when `folder` is a root or lies inside one.
    static bool admits(const QString &folder);
    // True when `folder` is a scratch root or lies inside one.
    static bool isScratch(const QString &folder);
};

// A root for the life of the object (a run's work folder, a test's folder).
class CreateRoot
{
public:
    explicit CreateRoot(QString folder, CreateRoots::Use use = CreateRoots::Use::Shared);
    ~CreateRoot();
    CreateRoot(const CreateRoot &) = delete;
    CreateRoot &operator=(const CreateRoot &) = delete;

private:
    QString m_folder;
    CreateRoots::Use m_use;
};

} // namespace files
