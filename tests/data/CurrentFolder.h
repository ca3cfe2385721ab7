#pragma once

#include <QDir>
#include <QString>

// Makes a folder the process's current folder for a scope, and restores the old one.
class CurrentFolder
{
public:
    explicit CurrentFolder(const QString &folder) : m_saved(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(m_saved); }
    CurrentFolder(const CurrentFolder &) = delete;
    CurrentFolder &operator=(const CurrentFolder &) = delete;

private:
    QString m_saved;
};
