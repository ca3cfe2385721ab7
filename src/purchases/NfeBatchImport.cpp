/*
 * Works through the XMLCAD entries with ENVIADO 1 and MARCA other than 1, importing the file each
 * one names. runNfeBatch() describes the run to the process engine, which calls importEntry() for
 * a row; that either imports and marks the entry, notes why it was passed over, or asks for the
 * run to end. The notes gather in one NfeBatchImport object and are shown after the run, however
 * it ended. pendingEntries() must select by the same conditions as the view, or the total would
 * not match the rows.
 */
#include "purchases/NfeBatchImport.h"

#include "purchases/NfeFolderListing.h"
#include "purchases/NfeImport.h"
#include "purchases/NfeReader.h"

#include "data/files/XMLCAD.h"
#include "platform/files/FileErrors.h"
#include "platform/files/view/View.h"
#include "platform/rt/Context.h"
#include "platform/win/Message.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/RunProcess.h"

#include <QDir>
#include <QFileInfo>

namespace purchases {

using data::XMLCAD;

// Leaves MARCA alone, so a noted entry is still pending and a later run tries it again.
void NfeBatchImport::note(const QString &file, const QString &reason)
{
    m_notImported << file + QStringLiteral(" - ") + reason;
}

// True means "go on to the next entry", not "imported": a noted file gives true as well. Each
// false is preceded by setting m_stop, which the resume step shows.
bool NfeBatchImport::importEntry()
{
    auto &xml = XMLCAD.rec();
    const QString name = xml.DESCRICAO.clipped();
    // The entry holds only a file name, so it is looked for in the folder of this run, whichever
    // folder it was listed from.
    const QString path = QDir(m_settings.folder).filePath(name);
    if (!QFileInfo(path).isFile()) {
        note(name, QStringLiteral("arquivo não encontrado"));
        return true;
    }
    const NfeReadResult read = NfeReader::readFile(path); // read whole, never created
    if (read.refusal) {
        note(name, read.refusal->reason);
        return true;
    }
    // The file is already parsed, so importInvoices() is called directly instead of importFile(),
    // which would read it again. Its transaction is over by the time it returns.
    const NfeImportResult result =
        NfeImport::importInvoices(path, read.invoices, m_settings.stockRoom);
    switch (result.outcome) {
    case NfeImportResult::Imported:
        for (const QString &line : result.notes)
            m_beforeOpening << name + QStringLiteral(" - ") + line;
        break;
    case NfeImportResult::Refused:
        note(name, result.message);
        return true;
    case NfeImportResult::WriteFailed:
        // Another supplier's invoice with a stored number and series: refused by the
        // purchases' key, nothing written; the other files go on.
        if (files::errorCode() == files::DuplicateKey &&
            files::errorKey().startsWith(QStringLiteral("COM:"))) {
            note(name, result.message);
            return true;
        }
        m_stop = result.message;
        return false;
    // These concern the stock room or the data files rather than this one file, so the run ends
    // instead of noting the entry.
    case NfeImportResult::StockRoomMissing:
    case NfeImportResult::Busy:
        m_stop = result.message;
        return false;
    }
    // With several invoices in the file the last one is recorded: for numbers 101 and 102, NUM_NFE
    // becomes 102.
    if (!read.invoices.empty()) {
        xml.DATA_EMISSAO = read.invoices.back().emissionDate;
        xml.NUM_NFE = qint32(read.invoices.back().number);
    }
    // Set only after the commit, so a marked entry has its purchase stored. The import works on
    // other data files, so XMLCAD's buffer still holds this entry for put().
    xml.MARCA = 1;
    if (!XMLCAD.put()) {
        // The purchase is stored: the next run finds it and reports it as imported.
        m_stop = QStringLiteral("Erro alterando Nfe em XMLCAD ") + files::error();
        return false;
    }
    ++m_imported;
    return true;
}

// Starts at ENVIADO 1 in CHAVE_02 and stops at the first entry with another value, so that key
// must keep those entries together. Three of them with MARCA 0, 1 and 0 count as 2. The walk moves
// XMLCAD's buffer and position, so a caller cannot rely on either afterwards.
qint64 NfeBatchImport::pendingEntries()
{
    auto &xml = XMLCAD.rec();
    qint64 pending = 0;
    xml.clear();
    xml.ENVIADO = 1;
    XMLCAD.set(xml.CHAVE_02);
    while (XMLCAD.next() && xml.ENVIADO == 1)
        pending += xml.MARCA != 1;
    return pending;
}

QCoro::Task<> ImportaNFeProcesso()
{
    NfeBatchSettings settings;
    settings.stockRoom = int(shell::SelectionRanges::Numero1);
    // Taken from the INI that listFolder() writes, not from the listing window's caminhoArquivo.
    settings.folder = NfeFolderListing::storedFolder();
    co_await runNfeBatch(settings);
}

QCoro::Task<> runNfeBatch(NfeBatchSettings settings)
{
    // The callbacks below hold batch and outcome by reference; both stay in this coroutine's frame
    // until runProcess() is done.
    NfeBatchImport batch(std::move(settings));
    shell::run::ProcessDeclaration process;
    process.name = QStringLiteral("ImportaNFeProcesso");
    process.userText = QStringLiteral("Importando NF-e. Aguarde ...");
    process.files = NfeImport::dataFiles();
    process.files.push_back(&XMLCAD);
    process.primary = &XMLCAD;
    process.fileLabel = QStringLiteral("XMLCAD");
    // ENVIADO goes into the buffer before the view is told to start from it. The filter and the
    // predicate together leave the entries chosen and not yet marked.
    process.view = [](files::View &view) {
        view.setOrder(XMLCAD.rec().CHAVE_02.index());
        XMLCAD.rec().ENVIADO = 1;
        view.setStartFromBuffer(1);
        view.setFilter(QStringLiteral("XML:ENVIADO = 1"));
        view.setPredicate([] { return XMLCAD.rec().MARCA != 1; });
    };
    process.total = [] { return NfeBatchImport::pendingEntries(); };
    process.row = [&batch] {
        return batch.importEntry() ? shell::run::ProcessDeclaration::Step::Next
                                   : shell::run::ProcessDeclaration::Step::Hold;
    };
    // A failed write is told between slices, with no transaction open; the run ends.
    process.resume = [&batch]() -> QCoro::Task<bool> {
        co_await win::message(batch.stopMessage(), QStringLiteral("Importa NF-e"),
                              win::Icon::Warning);
        co_return false;
    };
    shell::run::Outcome outcome = shell::run::Outcome::Running;
    process.ended = [&outcome](const shell::run::RunEngine &engine) {
        // A read failure outranks the engine's own outcome, so a list cut short by one is not
        // reported as gone through.
        outcome = engine.readFailed() ? shell::run::Outcome::Stopped : engine.outcome();
    };
    co_await shell::run::runProcess(process);

    if (!batch.notImported().isEmpty()) {
        const QString text = QStringLiteral("Arquivos não importados:|") +
                             batch.notImported().join(QLatin1Char('|'));
        co_await win::message(text, QStringLiteral("Importa NF-e"), win::Icon::Information);
    }
    if (!batch.beforeOpening().isEmpty()) {
        win::Message notice(beforeOpeningHeading(), QStringLiteral("Importa NF-e"),
                            win::Icon::Information);
        notice.list = batch.beforeOpening();
        co_await win::message(notice);
    }
    // Depends on the run alone: files noted as not imported do not turn a completed run's 1 into
    // 2.
    rt::Context::current().resposta = outcome == shell::run::Outcome::Completed ? 1 : 2;
}

} // namespace purchases
