#pragma once

#include "data/PathMessageBox.h"

#include "platform/files/DataFile.h"
#include "platform/rt/SystemRefusal.h"

#include <QString>
#include <functional>
#include <vector>

namespace data {

// The one object that knows where the data folder is: every data file whose name is
// not a literal is registered with it, and ApplyPath writes into each file's NAME
// the file's path in the data folder. It also offers the small path services of the
// start-up and the data-path windows. Paths use the system's own separator.
class DataPathManager
{
public:
    // Sets a file's NAME; one for all contexts.
    using NameSetter = std::function<void(const QString &name)>;
    // Shows a path message and returns the code of the button pressed.
    using MessageShower = std::function<int(const PathMessageBox &box)>;
    // Ends the program with an exit status.
    using Halt = std::function<void(int exitCode)>;
    // The folder-selection dialog: returns the chosen folder, or the start folder.
    using FolderDialog = std::function<QString(const QString &title, const QString &start)>;

    // Exit status of the program when the data folder is missing and cannot be made.
    static constexpr int pathNotFoundExitCode = 3;

    DataPathManager();

    // The program's instance.
    static DataPathManager &instance();

    // With the flag set, makes programFolder current when it exists; then takes the
    // current folder as the start folder and as the data folder.
    void Init(bool changeFolder, const QString &programFolder = QString());
    void Kill() {}

    // Registers a file: its NAME setter, the registered label text, the default name
    // (ignored with noDefault) and, optionally, a value taken unchanged as the NAME.
    void AddFile(NameSetter setName, const QString &label, const QString &defaultName,
                 bool noDefault, const QString *boundName = nullptr);
    void AddFile(files::DataFile &file, const QString &label, const QString &defaultName,
                 bool noDefault, const QString *boundName = nullptr);
    void AddFile(QString &nameVariable, const QString &label, const QString &defaultName,
                 bool noDefault, const QString *boundName = nullptr);
    int fileCount() const { return int(m_files.size()); }

    // Makes sure the data folder exists (message 2 and the end of the program when it
    // cannot be made) and writes every registered file's NAME. False when it stopped.
    bool ApplyPath();
    // ApplyPath in two steps, for a caller that shows message 2 itself (awaiting the
    // box): the folder, made when missing (false when it cannot be), then the names.
    bool MakeDataFolder() const;
    void WriteFileNames();

    void SetPathToData(const QString &path) { m_pathToData = path; }
    // With its separator; a folder whose name ends in a blank keeps it.
    QString GetPathToData() const;
    QString startPath() const { return m_startPath; }

    void SetAccepted() { m_accepted = true; }
    void ClearAccepted() { m_accepted = false; }
    bool IsAccepted() const { return m_accepted; }

    // True unless the path is not found: a folder the system refuses is there.
    static bool PathExists(const QString &path);
    // What the system says of the folder: there, missing, or refused with its cause.
    static rt::FolderCheck CheckPath(const QString &path);
    // Creates every missing level of the folder; true when it exists afterwards.
    static bool CreatePath(const QString &path);
    // Creates one folder, without its parents; true on success.
    static bool CreateFolder(const QString &path);
    // Trailing blanks removed and the separator appended unless it ends with one.
    static QString AddBackslash(const QString &path);
    // Drive and folder part, with the trailing separator.
    static QString FolderOfPath(const QString &path);
    // File name and extension, without drive or folder.
    static QString FileNameOf(const QString &path);
    // "." and the rest when the path lies in the current folder; else unchanged.
    static QString MakeRelative(const QString &path);

    QString AskPath(const QString &startPath) const;
    // Network drives are the system's business; these report "not supported".
    int MapDrive(const QString &remoteName, const QString &localName, const QString &password);
    int UnmapDrive(const QString &localName, bool force);

    // Shows path message 1 to 5: message 1 is true when the user answers Yes,
    // message 2 ends the program, the others are false. Any other number shows nothing.
    bool PathMessage(int number);

    void setMessageShower(MessageShower shower) { m_showMessage = std::move(shower); }
    void setHalt(Halt halt) { m_halt = std::move(halt); }
    void setFolderDialog(FolderDialog dialog) { m_folderDialog = std::move(dialog); }

    static QChar separator();
    static constexpr int notSupported = 50;

private:
    struct Entry
    {
        NameSetter setName;
        QString label;
        QString defaultName;
        const QString *boundName = nullptr;
    };
    QString nameFor(const Entry &entry, const QString &folder) const;

    bool m_accepted = false;
    QString m_startPath;
    QString m_pathToData;
    // The folders this manager lets the engine create files in (the program's and the
    // data folder), so that a change of either gives the old one back.
    QString m_startRoot, m_dataRoot;
    std::vector<Entry> m_files;
    MessageShower m_showMessage;
    Halt m_halt;
    FolderDialog m_folderDialog;
};

} // namespace data
