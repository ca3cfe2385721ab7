#include "shell/run/WorkFolder.h"

#include "platform/files/ContextFiles.h"
#include "platform/files/DataFile.h"
#include "platform/report/PageRecorder.h"

#include <QDir>

namespace shell::run {

namespace {

const QString workFolderPrefix = QStringLiteral("estoque-trabalho-");

// The work and page folders of runs killed before their end go first: nobody else
// removes them.
QString sweptWorkFolderPrefix()
{
    rt::removeDeadOwnersFolders(workFolderPrefix);
    report::PageRecorder::removeKilledRunsPages();
    return workFolderPrefix;
}

} // namespace

WorkFolder::WorkFolder(const std::vector<files::DataFile *> &files)
    : m_folder(sweptWorkFolderPrefix())
{
    if (!m_folder.isValid())
        return; // the files keep their shared NAMEs: the run still works, unshielded
    m_root.emplace(m_folder.path(), files::CreateRoots::Use::Scratch);
    const auto &own = files::ContextFiles::current().ownNames;
    for (files::DataFile *file : files) {
        if (own.count(file))
            continue;
        const QString name = file->name().trimmed().isEmpty() ? file->label() : file->name();
        const QString table = QFileInfo(QString(name).replace(u'\\', u'/')).fileName();
        file->setContextName(QDir(m_folder.path()).filePath(table));
        m_files.push_back(file);
    }
}

WorkFolder::~WorkFolder()
{
    for (files::DataFile *file : m_files) {
        if (file->isOpen())
            file->close();
        file->setContextName({});
    }
    // Its database goes before the folder does, so its space is given back at once.
    if (m_folder.isValid())
        files::ContextFiles::current().closeFolder(m_folder.path());
}

} // namespace shell::run
