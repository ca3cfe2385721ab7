#include "shell/run/WorkFolder.h"

#include "platform/files/ContextFiles.h"
#include "platform/files/DataFile.h"
#include "platform/report/PageRecorder.h"
#include "platform/win/Message.h"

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
    const auto &own = files::ContextFiles::current().ownNames;
    std::vector<files::DataFile *> named;
    for (files::DataFile *file : files)
        if (!own.count(file))
            named.push_back(file);
    if (!m_folder.isValid()) {
        // Never the shared NAMEs instead: two runs would mix their rows there. A run
        // with no file to name needs no folder.
        if (!named.empty())
            m_refusal = named.front()->label() + QStringLiteral(": ") + m_folder.errorString();
        return;
    }
    m_root.emplace(m_folder.path(), files::CreateRoots::Use::Scratch);
    for (files::DataFile *file : named) {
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

bool WorkFolder::isValid() const
{
    return m_refusal.isEmpty();
}

QString WorkFolder::path() const
{
    return m_folder.path();
}

QCoro::Task<bool> WorkFolder::ready() const
{
    if (m_refusal.isEmpty())
        co_return true;
    QString text = m_refusal;
    co_await win::message(std::move(text));
    co_return false;
}

} // namespace shell::run
