/*
 * Downloads one file over FTP with libcurl, straight into a local file. The address is checked and
 * built first, then the local file is opened, and curl hands each block it receives to a write
 * callback. A failed transfer or a failed flush or close removes the local file, so success means
 * the data was written out.
 */
#include "platform/ftp/FtpDownload.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace ftp {

namespace {

void initialiseCurl()
{
    // curl_global_init is not thread-safe: once for the process.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returning anything but the number of bytes offered makes curl abort the transfer, so a short
// write, as on a full disk, ends in an error from curl_easy_perform.
size_t writeToFile(char *data, size_t size, size_t count, void *file)
{
    const qint64 bytes = qint64(size * count);
    return static_cast<QFile *>(file)->write(data, bytes) == bytes ? size * count : 0;
}

// The server address from the setting alone: a host and an optional port, nothing
// that could point the request elsewhere (a user part, a path, a query).
QUrl serverUrl(const QString &host, const QString &remoteFolder, const QString &remoteFile)
{
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    const QString authority = host.trimmed();
    if (authority.isEmpty() || authority.contains(QLatin1Char('@')) ||
        authority.contains(QLatin1Char('/')) || authority.contains(QLatin1Char('?')) ||
        authority.contains(QLatin1Char('#')) || authority.contains(QLatin1Char(' ')))
        return {};
    url.setAuthority(authority, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    QString path = QStringLiteral("/") + remoteFolder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // setPath takes the text as decoded, so a "#" or "?" in a file name stays part of the path and
    // is escaped by toEncoded().
    url.setPath(path + remoteFile);
    return url;
}

struct CurlDeleter
{
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};

} // namespace

bool downloadFile(const FtpAccount &account, const QString &remoteFolder, const QString &remoteFile,
                  const QString &localPath, FtpLimits limits)
{
    const QUrl url = serverUrl(account.host, remoteFolder, remoteFile);
    if (url.isEmpty())
        return false;
    initialiseCurl();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return false;

    // Truncates an existing file at localPath; the earlier returns leave it untouched.
    QFile file(localPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;

    // These byte arrays must outlive the transfer's setup, as constData() points into them.
    const QByteArray address = url.toEncoded();
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    // Keeps curl from using signals, which are unsuited to timeouts on a worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(limits.connectSeconds));
    // Covers the whole transfer, connecting included.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(limits.totalSeconds));
    // Changes folder one path part at a time, starting from the login folder.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeToFile);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &file);

    const CURLcode result = curl_easy_perform(c);
    // Flushed separately because close() ignores errors from its own flush; buffered data could
    // otherwise be lost unnoticed.
    const bool closed = file.flush() && (file.close(), file.error() == QFile::NoError);
    if (result != CURLE_OK || !closed) {
        QFile::remove(localPath);
        return false;
    }
    return true;
}

} // namespace ftp
