/*
 * Provides what the output generators share: the save dialog and the record of a run.
 * askProperties returns at once, and the dialog's finished signal later stores the chosen file and
 * emits propertiesAnswered.
 */
#include "platform/report/ReportGenerator.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace report {

ReportGenerator::ReportGenerator(QObject *parent) : QObject(parent) {}

ReportGenerator::~ReportGenerator() = default;

QIcon ReportGenerator::icon() const
{
    return {};
}

QString saveDialogTitle()
{
    return QStringLiteral("Salva em qual arquivo ?");
}

void ReportGenerator::askProperties(QWidget *parent)
{
    // An output file already set is proposed again ahead of the default name.
    QString proposed = m_outputFile.isEmpty() ? m_defaultFileName : m_outputFile;
    auto *dialog = new QFileDialog(parent, saveDialogTitle(), proposed, fileFilter());
    dialog->setObjectName(QStringLiteral("ReportSaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setDefaultSuffix(defaultSuffix());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The file dialog may change the current folder; the report's own files must
    // not follow it.
    const QString folder = QDir::currentPath();
    connect(dialog, &QFileDialog::finished, this, [this, dialog, folder](int result) {
        QDir::setCurrent(folder);
        // The dialog can still be read here, because delete-on-close defers its deletion to the
        // event loop.
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty() && !files.first().isEmpty()) {
            m_outputFile = files.first();
            emit propertiesAnswered(true);
        } else {
            emit propertiesAnswered(false);
        }
    });
    dialog->show();
}

// Clears the previous run's files and error, but keeps the chosen output file.
void ReportGenerator::clearRun()
{
    m_written.clear();
    m_error.clear();
}

// Returns false so that a step can record its error and leave in one statement.
bool ReportGenerator::fail(const QString &text)
{
    m_error = text;
    return false;
}

} // namespace report
