#pragma once

#include "exports/ExportFile.h"
#include "exports/ExportLine.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace exports {

// The file and line operations of one export run, with their dialog and messages.
// Order of use: AbreArquivoExportacao; per line IniciaLinhaExportacao, one
// IncluiCampoExportacao per field and IncluiLinhaExportacao; FechaArquivoExportacao.
class ExportWriter
{
public:
    // A blank name asks for one in the save dialog "Arquivo a exportar", which starts
    // from the name this context chose last. False when cancelled or not created.
    QCoro::Task<bool> AbreArquivoExportacao(QString name = {});
    void IniciaLinhaExportacao() { m_line.start(); }
    void IncluiCampoExportacao(const ExportValue &value, bool header, const ExportPicture &picture)
    {
        m_line.addField(value, header, picture);
    }
    // Writes the line; after a failure asks Abort or Retry until written or given up.
    QCoro::Task<bool> IncluiLinhaExportacao();
    // Ends the export: keep puts the file in place of the chosen name, otherwise an
    // earlier file of that name stays. False when the file could not be put in place.
    QCoro::Task<bool> FechaArquivoExportacao(bool keep = true);

    // One attempt at writing the line, without asking (inside a run's slice).
    bool tryWriteLine() { return m_file.writeLine(m_line.bytes()); }
    // After a failed attempt: Abort (false) or Retry (true: the caller writes it again).
    QCoro::Task<bool> askRetry();

    const QString &fileName() const { return m_name; }
    const ExportLine &line() const { return m_line; }
    ExportLine &currentLine() { return m_line; }

    // The name of the save dialog, for tests that answer it.
    static QString saveDialogName() { return QStringLiteral("ArquivoAExportar"); }

private:
    QCoro::Task<> showError(const QString &caption);

    QString m_name;
    ExportFile m_file;
    ExportLine m_line;
};

} // namespace exports
