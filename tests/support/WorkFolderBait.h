#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

// What another account could leave in a shared temporary folder: links named like the
// runs' work folders, each pointing at a folder of the user's with files and the lock
// file of a process that is gone. Nothing may ever be removed or changed through them.
class WorkFolderBait
{
public:
    // The prefixes of every kind of work folder the program sweeps.
    static QStringList prefixes()
    {
        return {QStringLiteral("trev-reconst-"), QStringLiteral("estoque-trabalho-"),
                QStringLiteral("paginas-")};
    }

    // The user's folder under `parent`, with its files.
    explicit WorkFolderBait(const QString &parent) : m_target(QDir(parent).filePath("alvo"))
    {
        QDir().mkpath(QDir(m_target).filePath("sub"));
        m_files = {{"planilha.txt", "dados do usuário"},
                   {"sub/carta.txt", "outra coisa"},
                   {"dono.lock", QByteArray::number(deadProcess()) + "\ntrevolandime\n" +
                                     QDir::toNativeSeparators(parent).toUtf8() + "\n"}};
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
            QFile file(QDir(m_target).filePath(it.key()));
            if (file.open(QIODevice::WriteOnly))
                file.write(it.value());
        }
    }

    QString target() const { return m_target; }

    // A link of each kind in `folder`; the links' paths.
    QStringList linkIn(const QString &folder) const
    {
        QStringList links;
        for (const QString &prefix : prefixes()) {
            const QString link = QDir(folder).filePath(prefix + QStringLiteral("ISCA01"));
            if (QFile::link(m_target, link))
                links << link;
        }
        return links;
    }

    // Every file of the user's folder is there with its bytes.
    bool intact() const
    {
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
            QFile file(QDir(m_target).filePath(it.key()));
            if (!file.open(QIODevice::ReadOnly) || file.readAll() != it.value())
                return false;
        }
        return true;
    }

private:
    // The id of a process that ran and ended.
    static qint64 deadProcess()
    {
        QProcess done;
        done.start(QStringLiteral("true"), {});
        const qint64 id = done.waitForStarted() ? done.processId() : 0;
        done.waitForFinished();
        return id > 0 ? id : 999999;
    }

    QString m_target;
    QMap<QString, QByteArray> m_files;
};
