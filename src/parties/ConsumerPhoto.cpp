#include "parties/ConsumerPhoto.h"

#include "shell/DialogWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace parties {

void ConsumerPhoto::show(QLabel *image, const QString &path)
{
    if (!image)
        return;
    const QString file = path.trimmed();
    QPixmap picture;
    if (!file.isEmpty())
        picture.load(file);
    if (picture.isNull()) {
        image->clear();
        return;
    }
    image->setPixmap(picture.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString ConsumerPhoto::storedPath(const QString &path, const QString &currentFolder)
{
    const QString trimmed = path.trimmed();
    const qsizetype split = std::max(trimmed.lastIndexOf(u'\\'), trimmed.lastIndexOf(u'/'));
    if (split < 0)
        return trimmed;
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(trimmed.left(split)));
    const QString current = QDir::cleanPath(QDir::fromNativeSeparators(currentFolder));
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    // A root folder keeps its separator after cleaning ("C:/"), the split part does not.
    const bool same = folder.compare(current, cs) == 0 || (folder + u'/').compare(current, cs) == 0;
    return same ? trimmed.mid(split + 1) : trimmed;
}

QCoro::Task<QString> ConsumerPhoto::choose(QString start)
{
    const QString pictures = QStringLiteral("*.bmp;*.gif;*.wmf;*.pcx;*.jpg");
    auto *dialog = new QFileDialog(nullptr, QStringLiteral("Escolha um Arquivo"),
                                   QFileInfo(start.trimmed()).path(),
                                   pictures + QStringLiteral(" (*.bmp *.gif *.wmf *.pcx *.jpg)"));
    dialog->setObjectName(QString::fromLatin1(dialogName));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // The dialog may move the current folder; the program's own files must not follow.
    const QString folder = QDir::currentPath();
    // Held in a window of the form's context: the form waits under it, as for any other
    // window it calls, and the answer comes back on that context.
    shell::DialogWindow window(dialog);
    window.open();
    co_await window.closed();
    QDir::setCurrent(folder);
    const QStringList files = dialog->selectedFiles();
    if (window.result() != QDialog::Accepted || files.isEmpty())
        co_return QString();
    co_return QDir::toNativeSeparators(QFileInfo(files.first()).absoluteFilePath());
}

} // namespace parties
