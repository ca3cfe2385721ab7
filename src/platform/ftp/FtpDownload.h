#pragma once

#include <QString>

namespace ftp {

// Where a file is fetched from: the host may carry a port ("servidor:2121").
struct FtpAccount
{
    QString host;
    QString user;
    QString password;
};

struct FtpLimits
{
    int connectSeconds = 15;
    int totalSeconds = 60;
};

// Fetches remoteFolder/remoteFile (relative to the account's login folder) into
// localPath in binary, blocking the calling thread; meant for a worker thread. True
// only when the whole file arrived; localPath is not left behind otherwise.
bool downloadFile(const FtpAccount &account, const QString &remoteFolder, const QString &remoteFile,
                  const QString &localPath, FtpLimits limits = {});

} // namespace ftp
