#pragma once

#include <QString>

namespace rt {

// The data files, the audit trail and the settings with a password are shared by the
// program's users only: nothing is given to other accounts of the machine.
class FileModes
{
public:
    // From now on new files get 0660 and new folders 0770. Returns the mask that
    // was in force, for setMask().
    static int restrictNewFiles();
    static void setMask(int mask);

    // Makes one folder for the stations' group: 2770, so that what is made in it takes
    // the folder's group. False when it could not be made.
    static bool makeSharedFolder(const QString &path);
    // A file made by a library that gives the group no write (a database): the group's
    // write as well, within the mask.
    static void shareNewFile(const QString &path);

    // Takes every right of other accounts away from a file that holds a secret. False
    // when the file stays readable by them (it belongs to someone else).
    static bool protectSecretFile(const QString &path);
    static bool readableByOthers(const QString &path);
};

} // namespace rt
