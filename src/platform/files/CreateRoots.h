#pragma once

#include <QString>

namespace files {

// The folders in which create() may make a file: the data folder, the program's own
// folder and its work folders. A NAME that points elsewhere (a settings file edited by
// hand, a name put together from outside) then cannot leave databases around the disk.
class CreateRoots
{
public:
    // Counted: a folder added twice stays a root until removed twice.
    static void add(const QString &folder);
    static void remove(const QString &folder);
    // True when `folder` is a root or lies inside one.
    static bool admits(const QString &folder);
};

// A root for the life of the object (a run's work folder, a test's folder).
class CreateRoot
{
public:
    explicit CreateRoot(QString folder);
    ~CreateRoot();
    CreateRoot(const CreateRoot &) = delete;
    CreateRoot &operator=(const CreateRoot &) = delete;

private:
    QString m_folder;
};

} // namespace files
