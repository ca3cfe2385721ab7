/*
 * Asks for one existing file, either through an installed hook or through a Qt dialog held in a
 * DialogWindow, and suspends the caller until it closes.
 */
#include "shell/FileChooser.h"

#include "shell/DialogWindow.h"

#include <QFileDialog>

namespace shell {

namespace {

FileChooser::Hook &fileChooserHook()
{
    static FileChooser::Hook hook;
    return hook;
}

} // namespace

void FileChooser::setHook(Hook hook)
{
    fileChooserHook() = std::move(hook);
}

QString FileChooser::nameFilter(const QString &filter)
{
    // "Estilos|*.a;*.b" becomes "Estilos (*.a *.b)"; text without a "|" is passed on as the
    // description alone.
    const QString description = filter.section(u'|', 0, 0);
    QString patterns = filter.section(u'|', 1, 1);
    patterns.replace(u';', u' ');
    return patterns.isEmpty() ? description : description + QStringLiteral(" (") + patterns + u')';
}

QCoro::Task<QString> FileChooser::choose(QString title, QString start, QString filter)
{
    if (const Hook &hook = fileChooserHook())
        co_return hook(title, start, filter);
    auto *dialog = new QFileDialog(nullptr, title, start, nameFilter(filter));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog); // it lives inside our window
    DialogWindow window(dialog);
    window.open();
    co_await window.closed();
    // The dialog belongs to the window, so its answer is read while the window still exists.
    const QStringList files = dialog->selectedFiles();
    if (window.result() != QDialog::Accepted || files.isEmpty())
        co_return QString();
    co_return files.front();
}

} // namespace shell
