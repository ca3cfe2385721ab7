/*
 * Runs one export from table to CSV: the writer asks for and opens the file, an optional header
 * line goes out, then the process engine calls back for the records until the end, a stop or a
 * cancel. The ended callback leaves two flags, and these decide whether the writer commits or
 * discards the file.
 */
#include "exports/ExportRun.h"

#include "exports/ExportColumns.h"
#include "exports/ExportWriter.h"

#include "platform/files/DataFile.h"
#include "platform/win/Message.h"
#include "shell/run/RunProcess.h"

#include <memory>

namespace exports {

namespace {

QCoro::Task<> reportBrokenOff(const QString &fileName)
{
    const QString text =
        QStringLiteral("Exportação interrompida: o arquivo %1 não foi gravado.").arg(fileName);
    co_await win::message(text, QStringLiteral("Aviso"), win::Icon::Warning);
}

} // namespace

files::DataFile *exportFile(const ExportTable &table)
{
    return files::DataFile::byLabel(QString::fromLatin1(table.file));
}

ExportFieldQueue CarregaCampos(const ExportTable &table)
{
    ExportFieldQueue rows;
    rows.reserve(table.fields.size());
    for (const ExportFieldEntry &entry : table.fields) {
        ExportFieldRow row;
        row.field = QLatin1String(entry.name);
        row.picture = QLatin1String(entry.picture);
        rows.push_back(row);
    }
    return rows;
}

QCoro::Task<int> ExportaRegistros(const ExportTable &table, const ExportFieldQueue &fields,
                                  bool includeHeader)
{
    files::DataFile *file = exportFile(table);
    // Checked before the writer is used, so an undeclared label never brings up the save dialog.
    if (!file)
        co_return 2;
    ExportWriter writer;
    if (!co_await writer.AbreArquivoExportacao())
        co_return 2;

    if (includeHeader) {
        const ExportPicture namePicture(QStringLiteral("@s50"));
        writer.IniciaLinhaExportacao();
        // Names take the quoted text path with header set, so X:TOTAL[2,3] goes out as
        // "X:TOTAL_2_3".
        for (const ExportFieldRow &row : fields)
            writer.IncluiCampoExportacao(ExportValue::text(row.field), true, namePicture);
        if (!co_await writer.IncluiLinhaExportacao()) {
            co_await writer.FechaArquivoExportacao(false);
            co_await reportBrokenOff(writer.fileName());
            co_return 2;
        }
    }

    const ExportColumns columns(table, file->layout(), fields);
    bool brokenOff = false;
    bool cancelled = false;
    shell::run::ProcessDeclaration process;
    process.name = QLatin1String(table.procedure);
    process.title = QStringLiteral("Exportando Registros");
    process.files = {file};
    process.primary = file; // physical order, no filter: every record is exported
    process.fileLabel = QLatin1String(table.file);
    process.countBytes = true;
    process.quota = 1000;
    process.tickInterval = exportTickInterval;
    process.rowBytes = [file] { return ExportColumns::recordBytes(file->record()); };
    // The callbacks refer to locals of this coroutine; these stay alive because runProcess() is
    // awaited before the function goes on.
    process.row = [&] {
        writer.IniciaLinhaExportacao();
        columns.addTo(writer.currentLine(), file->record());
        // row cannot wait for an answer itself, so a failed write returns Hold and leaves the
        // retry question to resume.
        return writer.tryWriteLine() ? shell::run::ProcessDeclaration::Step::Next
                                     : shell::run::ProcessDeclaration::Step::Hold;
    };
    process.resume = [&writer]() -> QCoro::Task<bool> { co_return co_await writer.askRetry(); };
    // A read error counts as broken off even when the outcome is not Stopped.
    process.ended = [&brokenOff, &cancelled](const shell::run::RunEngine &engine) {
        brokenOff = engine.outcome() == shell::run::Outcome::Stopped || engine.readFailed();
        cancelled = engine.outcome() == shell::run::Outcome::Cancelled;
    };
    co_await shell::run::runProcess(process);

    if (brokenOff) {
        co_await writer.FechaArquivoExportacao(false);
        co_await reportBrokenOff(writer.fileName());
        co_return 2;
    }
    if (cancelled) {
        // The lines so far would pass for the whole file: the chosen name keeps what
        // it held before the export.
        co_await writer.FechaArquivoExportacao(false);
        // Cancel returns 1 like a finished export; 2 is left to failures and to no file chosen.
        co_return 1;
    }
    // A failed commit has already shown its own error, so reportBrokenOff() is not called for it.
    co_return co_await writer.FechaArquivoExportacao(true) ? 1 : 2;
}

} // namespace exports
