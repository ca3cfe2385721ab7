#pragma once

#include <QString>

namespace rt {

// This account's own folder inside the system's temporary folder ("trevolandime-<uid>",
// mode 0700), where the runs make their work folders: no other account can put a link or
// a folder in it under a name that a run would later open or remove.
class PrivateTempFolder
{
public:
    // Its path, made when missing. Empty, with `error` saying why in words the user can act
    // on, when it cannot be made (a full disk) or is not this account's alone: a link, a
    // folder of another account or one that others may enter. Nothing is removed then.
    static QString path(QString &error);

    // Why path() gave none: what the user must do differs.
    enum class Problem
    {
        None,
        NotOwn,    // a link or another account's folder: remove it, or choose another TMPDIR
        Unwritable // no room or no right in the temporary folder: choose another TMPDIR
    };
    static QString path(QString &error, Problem &problem);
    // What the user does about a problem, in words, with the folder named; empty for None.
    static QString advice(Problem problem);

    // Why a folder could not be made or written, from the system's error number.
    static QString writeError(int error, const QString &folder);
};

} // namespace rt
