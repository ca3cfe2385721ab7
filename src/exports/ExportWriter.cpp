/*
 * Carries the dialogs around one ExportFile: it asks for a name when none is given, creates the
 * file, offers a retry when a line cannot be written, and at the end commits or discards. The
 * messages take the code and text the file keeps of its last failure, and their captions take the
 * chosen name. AbreArquivoExportacao() must have answered true before lines are written.
 */
#include "exports/ExportWriter.h"

#include "platform/rt/Context.h"
#include "platform/rt/Text.h"
#include "platform/win/Latch.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

#include <QDir>
#include <QFileDialog>
#include <memory>

namespace exports {

namespace {

// The name the context's last export chose: the next save dialog starts there.
struct LastExportName
{
    QString name;
};

QString errorLine(const ExportFile &file)
{
    return QStringLiteral("Erro #%1 - %2").arg(file.errorCode()).arg(rt::clip(file.errorText()));
}

// Shows the dialog without blocking and waits on a latch. The latch and the chosen name are shared
// with the handlers, because the dialog deletes itself on close and may go before or after this
// coroutine resumes.
QCoro::Task<QString> askFileName(const QString &start)
{
    auto answered = std::make_shared<win::Latch>();
    auto chosen = std::make_shared<QString>();
    rt::Context &context = rt::Context::current();
    win::Window *owner = win::Window::topOf(context);
    auto *dialog = new QFileDialog(owner, QStringLiteral("Arquivo a exportar"), start,
                                   QStringLiteral("Arquivos a exportar (*.CSV);;Todos (*.*)"));
    dialog->setObjectName(ExportWriter::saveDialogName());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true); // an export replaces the file
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog may move the current folder; the program's own files must not follow.
    const QString folder = QDir::currentPath();
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, folder, answered, chosen](int result) {
                         QDir::setCurrent(folder);
                         const QStringList files = dialog->selectedFiles();
                         // Any other result leaves the name empty, which the caller takes as no
                         // file chosen.
                         if (result == QDialog::Accepted && !files.isEmpty())
                             *chosen = files.first();
                         // A normal close brings finished and later destroyed, so whichever comes
                         // first opens the latch and the other leaves it alone.
                         if (!answered->isOpen())
                             answered->open();
                     });
    // Taken down with its window (the context closing): no choice.
    QObject::connect(dialog, &QObject::destroyed, [answered] {
        if (!answered->isOpen())
            answered->open();
    });
    dialog->show();
    co_await answered->wait();
    co_return *chosen;
}

} // namespace

QCoro::Task<> ExportWriter::showError(const QString &caption)
{
    const win::Message message(errorLine(m_file), caption + rt::clip(m_name), win::Icon::Error);
    co_await win::message(message);
}

QCoro::Task<bool> ExportWriter::AbreArquivoExportacao(QString name)
{
    if (rt::clip(name).isEmpty()) {
        QString &last = rt::Context::current().slot<LastExportName>().name;
        name = co_await askFileName(last);
        if (rt::clip(name).isEmpty())
            co_return false;
        // Reached only after a real choice: cancelling keeps the earlier name, and a name passed
        // in by the caller is not remembered.
        last = name;
    }
    m_name = QDir::toNativeSeparators(name); // kept whole: a shortened name would write elsewhere
    switch (m_file.create(name)) {
    case ExportFile::Failure::None:
        co_return true;
    case ExportFile::Failure::Create:
        co_await showError(QStringLiteral("Não Pode ser Criado "));
        break;
    case ExportFile::Failure::Open:
        co_await showError(QStringLiteral("Não Pode ser Aberto "));
        break;
    }
    co_return false;
}

QCoro::Task<bool> ExportWriter::askRetry()
{
    const win::Message message(
        errorLine(m_file), QStringLiteral("Impossível Incluir em ") + rt::clip(m_name),
        win::Icon::Error, QString::number(win::Button::Abort | win::Button::Retry),
        win::Button::Abort);
    // Any answer but Retry gives the line up.
    co_return co_await win::message(message) == win::Button::Retry;
}

QCoro::Task<bool> ExportWriter::IncluiLinhaExportacao()
{
    // There is no limit on attempts: the loop ends when a write succeeds or the user declines to
    // retry.
    while (!tryWriteLine())
        if (!co_await askRetry())
            co_return false;
    co_return true;
}

// Discarding answers true; false means that the commit failed and its error has been shown.
QCoro::Task<bool> ExportWriter::FechaArquivoExportacao(bool keep)
{
    if (!keep) {
        m_file.discard();
        co_return true;
    }
    if (m_file.commit())
        co_return true;
    co_await showError(QStringLiteral("Não Pode ser Fechado "));
    co_return false;
}

} // namespace exports
