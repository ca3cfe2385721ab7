#pragma once

#include <QFile>
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

namespace exports {

// The file one export writes: Windows-1252 lines ending in CR LF, written beside the
// chosen name and put in its place only by commit(), so a failed export never leaves
// half a file where an earlier one was. A lock beside the name keeps a second export
// to the same name out while this one writes.
class ExportFile
{
public:
    ExportFile() = default;
    ~ExportFile();
    ExportFile(const ExportFile &) = delete;
    ExportFile &operator=(const ExportFile &) = delete;

    enum class Failure
    {
        None,
        Create, // the name is taken by another export, or nothing can be written there
        Open    // an existing file of that name cannot be replaced
    };

    Failure create(const QString &path);
    bool isOpen() const { return m_file != nullptr; }
    const QString &path() const { return m_path; }

    // One line; a failed write takes back what it wrote, so writing it again is safe.
    bool writeLine(const QString &line);
    bool writeLine(const QByteArray &line); // already in Windows-1252
    // Puts what was written in place of the chosen name.
    bool commit();
    // Drops what was written; an earlier file of that name stays as it was.
    void discard();

    // The runtime's error code and text of the last failure.
    int errorCode() const { return m_errorCode; }
    const QString &errorText() const { return m_errorText; }

    // Tests make writes fail: the hook answers true for a write that must fail.
    static void setWriteFault(std::function<bool()> fault);

private:
    void fail(int code, const QString &detail = {});
    void release();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QFile> m_file;
    int m_errorCode = 0;
    QString m_errorText;
};

} // namespace exports
