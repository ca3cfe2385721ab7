#pragma once

#include <QFile>
#include <QString>
#include <memory>

namespace files {

// The runtime's ASCII driver as plain file I/O: a record is one line of
// Windows-1252 text ending in CR LF. Errors go to the context's error state.
class AsciiFile
{
public:
    explicit AsciiFile(QString path);
    ~AsciiFile();

    bool create(); // empty file (replaces an existing one)
    bool open();   // for reading and appending
    void close();
    bool add(const QString &line); // appends line + CR LF
    bool next(QString &line);      // the next line without its end; false (33) at the end
    const QString &path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QFile> m_file;
};

} // namespace files
