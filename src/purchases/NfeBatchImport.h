#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace purchases {

// What a batch run works with, read once when it starts: another window or station that
// switches the stock room or the folder midway changes nothing in a running batch.
struct NfeBatchSettings
{
    int stockRoom = 0;
    QString folder;
};

// The import of the XMLCAD entries chosen and not imported yet, one file at a time, each
// in its own transaction; the entry is marked right after its file's commit.
class NfeBatchImport
{
public:
    explicit NfeBatchImport(NfeBatchSettings settings) : m_settings(std::move(settings)) {}

    // Imports the entry in XMLCAD's buffer. A file refused for its content, missing, or
    // already imported is noted and left unmarked; false when a write failed and the run
    // must end (stopMessage()).
    bool importEntry();
    const QStringList &notImported() const { return m_notImported; }
    // Items imported dated before their product's opening, named with their file.
    const QStringList &beforeOpening() const { return m_beforeOpening; }
    const QString &stopMessage() const { return m_stop; }
    int imported() const { return m_imported; }

    // The entries chosen for import and not imported yet.
    static qint64 pendingEntries();

private:
    void note(const QString &file, const QString &reason);

    NfeBatchSettings m_settings;
    QStringList m_notImported;
    QStringList m_beforeOpening;
    QString m_stop;
    int m_imported = 0;
};

// The batch run under "Processando Registros": the stock room is Numero1 and the folder
// the one of "XMLPASTA.INI", both as they are when it starts. GLO:Resposta 1 when the
// whole list was gone through, 2 otherwise.
QCoro::Task<> ImportaNFeProcesso();
QCoro::Task<> runNfeBatch(NfeBatchSettings settings);

} // namespace purchases
