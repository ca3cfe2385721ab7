#include "shell/StartChecks.h"

#include "data/MessageLog.h"
#include "platform/files/FileName.h"
#include "platform/files/LockedByAnother.h"
#include "platform/rt/SystemRefusal.h"
#include "platform/win/Message.h"
#include "shell/DataFolderWait.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

namespace {

// What a data file holds: nothing, a database, or something else (a text put in its place).
enum class Contents
{
    Empty,
    Database,
    Other,
    Unknown // missing or unreadable: the opening of its files says what the system says
};

Contents contentsOf(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return Contents::Unknown;
    static const QByteArray databaseStart("SQLite format 3", 16); // with its terminating 0
    const QByteArray start = file.read(databaseStart.size());
    if (start.isEmpty())
        return file.size() == 0 ? Contents::Empty : Contents::Unknown;
    return start == databaseStart ? Contents::Database : Contents::Other;
}

// A journal another account's program left when it stopped in the middle of a write: nothing
// can be read until that write is undone, which only its owner can do.
QString refusedJournalText(const QString &database)
{
    const QString owner = rt::refusedJournalOwner(database);
    // A write of a station running now has its journal too: it is no unfinished one.
    if (owner.isEmpty() || files::lockedByAnother(database))
        return {};
    const QString journal = database + QLatin1String("-journal");
    const QString refused =
        rt::readRefusal(journal) == 0 ? QStringLiteral("gravar nele") : QStringLiteral("lê-lo");
    return QStringLiteral("O diário de gravação %1 é do usuário %2, e o sistema não "
                          "deixa este usuário %3.|Ele guarda uma gravação que não terminou (o "
                          "programa de %2 foi interrompido no meio dela), e os dados só podem ser "
                          "lidos depois que ela for desfeita. O programa vai ser encerrado.|%2 "
                          "(ou o administrador, entrando como %2) deve abrir o programa uma vez: "
                          "a gravação inacabada é desfeita e o diário deixa de existir. O diário "
                          "não deve ser apagado: sem ele os dados ficam danificados.")
        .arg(QDir::toNativeSeparators(journal), owner, refused);
}

// A station that makes the database leaves it empty for a moment, between making the file
// and writing its first pages; while it holds a lock on it, or the file is that young, the
// file is being made, not lost.
constexpr qint64 youngMs = 20'000;
constexpr int madeWithinMs = 60'000;

bool beingMade(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile() || info.size() != 0)
        return false;
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    return (age >= -youngMs && age < youngMs) || files::lockedByAnother(file);
}

} // namespace

QCoro::Task<bool> dataFilesUsable(const QString &dataFolder)
{
    for (const char *name : {files::FileName::databaseFileName, data::MessageLog::databaseName}) {
        const QString file = QDir(dataFolder).absoluteFilePath(QLatin1String(name));
        const QString path = QDir::toNativeSeparators(file);
        QString text = refusedJournalText(file);
        if (!text.isEmpty()) {
            co_await win::message(text, QStringLiteral("Atenção"), win::Icon::Warning);
            co_return false;
        }
        if (beingMade(file)) {
            // Named: no temporaries inside co_await (GCC 12 destroys them twice).
            const QString what = QStringLiteral("está sendo criado por outra estação");
            const std::function<bool()> stillMade = [file] { return beingMade(file); };
            if (!co_await waitWhileInUse(file, what, stillMade, madeWithinMs))
                co_return false;
        }
        switch (contentsOf(file)) {
        case Contents::Database:
        case Contents::Unknown:
            continue;
        case Contents::Empty:
            text = QStringLiteral("O arquivo de dados %1 está vazio (0 bytes).|O programa não "
                                  "cria um banco de dados novo no lugar de um arquivo que "
                                  "existe, e vai ser encerrado.|Se o arquivo tinha dados, "
                                  "restaure-o da cópia de segurança. Não o apague enquanto "
                                  "houver outra estação com o programa aberto: ela pode estar "
                                  "criando os dados nele. Só para começar de propósito com "
                                  "dados novos, com o programa fechado em todas as estações, "
                                  "o arquivo vazio pode ser retirado da pasta.")
                       .arg(path);
            break;
        case Contents::Other:
            text = QStringLiteral("O arquivo de dados %1 não é um banco de dados: o seu "
                                  "conteúdo não começa como o de um banco de dados SQLite (outro "
                                  "arquivo tomou o seu lugar?).|O programa não o usa nem o "
                                  "substitui, e vai ser encerrado. Restaure o arquivo da cópia "
                                  "de segurança.")
                       .arg(path);
            break;
        }
        co_await win::message(text, QStringLiteral("Atenção"), win::Icon::Warning);
        co_return false;
    }
    co_return true;
}

QCoro::Task<> tellUnwritableProgramFolder(const QString &programFolder)
{
    const int refusal = rt::writeRefusal(programFolder);
    if (refusal == 0)
        co_return;
    const QString folder = QDir::toNativeSeparators(programFolder);
    co_await win::message(
        QStringLiteral("A pasta do programa %1 não aceita gravação.|Erro: %2.|Nela o programa "
                       "guarda as configurações desta estação (SEGURANCA.INI, MENUTHEME.INI, "
                       "preferences.ini) e os critérios de pesquisa (AutoEntry.dat): sem "
                       "gravar nela, nada disso é guardado. Peça ao administrador que passe "
                       "a pasta para o seu usuário.")
            .arg(folder, rt::refusalText(refusal, programFolder)),
        QStringLiteral("Atenção"), win::Icon::Warning);
}

} // namespace shell
