#include "data/DataPathManager.h"

#include "platform/files/CreateRoots.h"
#include "platform/files/FileName.h"
#include "platform/rt/FileModes.h"
#include "platform/rt/SystemRefusal.h"
#include "platform/rt/Text.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace data {

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

bool hasDrive(const QString &path)
{
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter();
}

// Default names written with a drive or from the root name a file elsewhere; only
// their file name is kept, so that the file is looked for in the data folder.
bool isAbsoluteName(const QString &name)
{
    return name.contains(QLatin1String(":\\")) || name.contains(QLatin1String(":/")) ||
           name.startsWith(u'/');
}

// A folder's name may end in a blank ("dados "): only blanks after the last separator are
// padding of a fixed-width text.
QString folderAsGiven(const QString &path)
{
    const QString clipped = rt::clip(path);
    return clipped.isEmpty() || isSeparator(clipped.back()) ? clipped : path;
}

QString withSeparator(const QString &folder)
{
    return folder.isEmpty() || !isSeparator(folder.back()) ? folder + QDir::separator() : folder;
}

Qt::CaseSensitivity fileNameCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

} // namespace

DataPathManager::DataPathManager()
{
    m_showMessage = [](const PathMessageBox &box) {
        qWarning().noquote() << box.caption << ":" << box.text;
        return box.defaultButton;
    };
    m_halt = [](int exitCode) { std::exit(exitCode); };
    m_folderDialog = [](const QString &, const QString &start) { return start; };
}

DataPathManager &DataPathManager::instance()
{
    static DataPathManager manager;
    return manager;
}

QChar DataPathManager::separator()
{
    return QDir::separator();
}

void DataPathManager::Init(bool changeFolder, const QString &programFolder)
{
    if (changeFolder && !programFolder.isEmpty() && QFileInfo(programFolder).isDir())
        QDir::setCurrent(programFolder);
    m_startPath = QDir::toNativeSeparators(QDir::currentPath());
    m_pathToData = m_startPath;
    // The files with a literal name (the paths list, the search criteria) live here.
    files::CreateRoots::remove(m_startRoot);
    m_startRoot = QDir::currentPath();
    files::CreateRoots::add(m_startRoot);
}

void DataPathManager::AddFile(NameSetter setName, const QString &label, const QString &defaultName,
                              bool noDefault, const QString *boundName)
{
    m_files.push_back({std::move(setName), label, noDefault ? QString() : defaultName, boundName});
}

void DataPathManager::AddFile(files::DataFile &file, const QString &label,
                              const QString &defaultName, bool noDefault, const QString *boundName)
{
    AddFile([&file](const QString &name) { file.setName(name); }, label, defaultName, noDefault,
            boundName);
}

void DataPathManager::AddFile(QString &nameVariable, const QString &label,
                              const QString &defaultName, bool noDefault, const QString *boundName)
{
    AddFile([&nameVariable](const QString &name) { nameVariable = name; }, label, defaultName,
            noDefault, boundName);
}

bool DataPathManager::ApplyPath()
{
    if (!MakeDataFolder()) {
        PathMessage(2);
        return false;
    }
    WriteFileNames();
    return true;
}

bool DataPathManager::MakeDataFolder() const
{
    return PathExists(m_pathToData) || CreatePath(m_pathToData);
}

void DataPathManager::WriteFileNames()
{
    // A relative data folder (".\DADOS" from the paths list) is fixed now: a layout
    // conversion later makes the data folder current, and relative names would then
    // point inside it.
    QString folder = folderAsGiven(m_pathToData);
    if (QDir::isRelativePath(QDir::fromNativeSeparators(folder)))
        folder = QDir::toNativeSeparators(
            QDir::cleanPath(QDir::current().absoluteFilePath(QDir::fromNativeSeparators(folder))));
    files::CreateRoots::remove(m_dataRoot);
    m_dataRoot = QDir::fromNativeSeparators(folder);
    files::CreateRoots::add(m_dataRoot);
    folder = withSeparator(folder);
    for (const Entry &entry : m_files) {
        const QString name = nameFor(entry, folder);
        // A registered name that climbs out of the data folder would create and
        // write files elsewhere: the file keeps the name it had.
        if (!entry.boundName && files::FileName::leaves(name, folder)) {
            PathMessageBox box = *PathMessageBox::byNumber(3);
            box.number = 0;
            box.text = QStringLiteral("O nome do arquivo %1 (\"%2\") sai da pasta de dados e "
                                      "não foi usado.")
                           .arg(rt::clip(entry.label), rt::clip(entry.defaultName));
            m_showMessage(box);
            continue;
        }
        entry.setName(name);
    }
}

QString DataPathManager::nameFor(const Entry &entry, const QString &folder) const
{
    const QString defaultName = rt::clip(entry.defaultName);
    if (defaultName.contains(QLatin1String("\\!")))
        return folder + defaultName;
    if (entry.boundName)
        return *entry.boundName;
    if (isAbsoluteName(defaultName))
        return folder + FileNameOf(defaultName);
    if (!defaultName.isEmpty())
        return folder + defaultName;
    return folder + rt::clip(entry.label);
}

bool DataPathManager::PathExists(const QString &path)
{
    // Only a path that is not there is missing: a folder the system refuses, or a plain
    // file of that name, is there and must never be made again.
    return CheckPath(path).outcome != rt::FolderCheck::Missing;
}

rt::FolderCheck DataPathManager::CheckPath(const QString &path)
{
    return rt::checkFolder(folderAsGiven(path));
}

bool DataPathManager::CreatePath(const QString &path)
{
    const QString complete = withSeparator(folderAsGiven(path));
    QString work = complete;
    if (hasDrive(work) && work.size() > 2)
        work[2] = u' ';
    for (qsizetype i = 0; i < work.size(); ++i) {
        if (!isSeparator(work[i]))
            continue;
        // Levels that exist already, or cannot be made (a server or share), just fail.
        CreateFolder(complete.left(i + 1));
    }
    return PathExists(path);
}

bool DataPathManager::CreateFolder(const QString &path)
{
    const QString folder = folderAsGiven(path);
    if (folder.isEmpty())
        return false;
    return rt::FileModes::makeSharedFolder(folder);
}

QString DataPathManager::GetPathToData() const
{
    return withSeparator(folderAsGiven(m_pathToData));
}

QString DataPathManager::AddBackslash(const QString &path)
{
    QString result = rt::clip(path);
    if (result.isEmpty() || !isSeparator(result.back()))
        result += separator();
    return result;
}

QString DataPathManager::FolderOfPath(const QString &path)
{
    const QString clipped = rt::clip(path);
    qsizetype end = clipped.size();
    while (end > 0 && !isSeparator(clipped[end - 1]))
        --end;
    if (end == 0)
        return hasDrive(clipped) ? clipped.left(2) : QString();
    return clipped.left(end);
}

QString DataPathManager::FileNameOf(const QString &path)
{
    QString name = rt::clip(path).mid(FolderOfPath(path).size());
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return rt::clip(name);
    return rt::clip(name.left(dot)) + u'.' + rt::clip(name.mid(dot + 1));
}

QString DataPathManager::MakeRelative(const QString &path)
{
    const QString current = QDir::toNativeSeparators(QDir::currentPath());
    if (!path.startsWith(current, fileNameCase()))
        return path;
    const QString rest = path.mid(current.size());
    if (rest.isEmpty())
        return QStringLiteral(".");
    if (isSeparator(current.back()))
        return QStringLiteral(".") + separator() + rest;
    // Only whole folder names match: /w/prog is not the start of /w/program.
    if (!isSeparator(rest[0]))
        return path;
    return QStringLiteral(".") + rest;
}

QString DataPathManager::AskPath(const QString &startPath) const
{
    return m_folderDialog(QStringLiteral("Select path"), startPath);
}

int DataPathManager::MapDrive(const QString &, const QString &, const QString &)
{
    return notSupported;
}

int DataPathManager::UnmapDrive(const QString &, bool)
{
    return notSupported;
}

bool DataPathManager::PathMessage(int number)
{
    const auto box = PathMessageBox::byNumber(number);
    if (!box)
        return false;
    const int answer = m_showMessage(*box);
    if (box->endsProgram())
        m_halt(pathNotFoundExitCode);
    return box->outcome(answer);
}

} // namespace data
