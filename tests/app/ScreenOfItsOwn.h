#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The offscreen screen's size is set when the application starts: a test that needs a
// screen of another size runs again in a process of its own (this executable, the tests
// `filter` names, a screen configuration file of that size).
namespace screen_of_its_own {

// This process is such a run.
bool here();

struct Run
{
    int exitCode = -1;
    QString output; // standard output and error, merged
};

// A run started, to be waited for later: several go at once, each with its own folder.
class Started
{
public:
    Started(QSize size, const QString &filter, const QProcessEnvironment &extra = {});
    Run wait();

private:
    std::unique_ptr<QTemporaryDir> m_dir = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> m_process = std::make_unique<QProcess>();
    QString m_failure;
};

// Runs the tests `filter` names on a screen of `size`, with `extra` added to the
// environment, and waits for them.
Run run(QSize size, const QString &filter, const QProcessEnvironment &extra = {});

} // namespace screen_of_its_own
