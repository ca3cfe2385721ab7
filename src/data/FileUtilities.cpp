#include "data/FileUtilities.h"

#include "platform/files/FileErrors.h"
#include "platform/files/FileName.h"
#include "platform/rt/Text.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace data {

namespace {

// A zero-ended name of at most 143 characters, as the name buffer holds it.
constexpr int maxNameLength = 143;
constexpr int maxTextLength = 1024000;

std::function<QString()> &printerDevice()
{
    static std::function<QString()> device;
    return device;
}

QString targetName(bool printerPort, const QString &fileName)
{
    if (!printerPort)
        return rt::clip(fileName).left(maxNameLength);
    const QString device = printerDevice() ? printerDevice()() : QString();
    if (device.startsWith(QLatin1String("\\\\")))
        return rt::clip(device).left(maxNameLength);
    return device.left(device.size() - 1).left(maxNameLength); // "LPT1:" -> "LPT1"
}

// Ports and network printer names are written from their start; anything else is
// a file that the text is appended to.
bool isWrittenFromStart(const QString &name)
{
    static const QRegularExpression port(QStringLiteral("^(COM|LPT)[0-9]+:?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return name.startsWith(QLatin1String("\\\\")) || port.match(name).hasMatch();
}

QByteArray bytesOf(const QString &text)
{
    if (auto encoded = rt::encodeCp1252(text))
        return *encoded;
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        auto one = rt::encodeCp1252(QStringView(&c, 1));
        bytes.append(one ? *one : QByteArray("?"));
    }
    return bytes;
}

// Names come from the callers' texts: one that leaves the current folder is refused,
// with the reason in ERROR().
bool outsideCurrentFolder(const QString &name, const char *whatWasNotDone)
{
    if (!files::FileName::leaves(name, QDir::currentPath()))
        return false;
    files::setError(files::AccessDenied,
                    QStringLiteral("O arquivo \"%1\" fica fora da pasta do programa; %2.")
                        .arg(name, QLatin1String(whatWasNotDone)));
    return true;
}

} // namespace

void setCurrentPrinterDevice(std::function<QString()> device)
{
    printerDevice() = std::move(device);
}

bool DeleteFileByName(const QString &fileName)
{
    const QString name = fileName.left(maxNameLength);
    if (name.isEmpty() || outsideCurrentFolder(name, "nada foi excluído"))
        return true;
    return !QFile::remove(name);
}

int WriteTextFile(bool printerPort, int mode, bool lineEnd, const QString &text,
                  const QString &fileName)
{
    const QString name = targetName(printerPort, fileName);
    QString buffer = text;
    if ((lineEnd || mode == 1) && rt::clip(text) != QLatin1String("\f"))
        buffer += QLatin1String("\r\n");
    const QByteArray bytes = bytesOf(rt::clip(QStringView(buffer).left(maxTextLength)));

    if (name.isEmpty())
        return TextCannotOpen;
    // The printer's device name is the system's; a file name is confined.
    if (!printerPort && outsideCurrentFolder(name, "nada foi gravado"))
        return TextCannotOpen;
    QFile file(name);
    if (isWrittenFromStart(name)) {
        // A shorter text must not leave the tail of the earlier one behind.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return TextCannotOpen;
    } else {
        if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) &&
            !file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return TextCannotOpen;
        if (!file.seek(file.size()))
            return TextCannotAppend;
    }
    file.unsetError();
    if (file.write(bytes) != bytes.size())
        return TextShortWrite;
    file.close();
    if (file.error() != QFileDevice::NoError)
        return TextCloseFailed;
    return TextWritten;
}

} // namespace data
