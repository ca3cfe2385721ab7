#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

// The real NF-e invoices lie outside the repository: TREV_NFE_SAMPLES in the
// environment names their folder, else the folder the build found beside the checkout
// (the compile definition of the same name, relative to the test program).
inline QString nfeSamplesFolder()
{
    const QString given = qEnvironmentVariable("TREV_NFE_SAMPLES");
    if (!given.isEmpty())
        return QDir::cleanPath(given);
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TREV_NFE_SAMPLES)));
}

inline QString nfeSample(const QString &name)
{
    return QDir(nfeSamplesFolder()).filePath(name);
}

inline bool nfeSamplesPresent()
{
    return QFileInfo(nfeSamplesFolder()).isDir();
}

// Skips the test when the real invoices are absent, in one line naming where they were
// looked for; the behaviours they show are also tested on XML the tests write.
#define SKIP_WITHOUT_NFE_SAMPLES()                                                                 \
    do {                                                                                           \
        if (!nfeSamplesPresent())                                                                  \
            GTEST_SKIP() << "no real NF-e invoices in " << nfeSamplesFolder().toStdString()        \
                         << " (set TREV_NFE_SAMPLES to their folder)";                             \
    } while (false)
