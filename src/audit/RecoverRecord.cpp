/*
 * Puts a record back into its file from an audit image, asking the user first and writing
 * afterwards. RecoverRecord turns the answers into a Mode; write() carries that mode out between
 * logout and commit, shows nothing and returns a Written; RecoverRecord then turns the outcome
 * into a message. No dialog therefore waits inside the transaction. Both halves use the record
 * buffer of the same data file, which putImage fills afresh from the image just before the add.
 */
#include "audit/RecoverRecord.h"

#include "audit/AuditedFile.h"
#include "audit/ImageField.h"
#include "audit/MemoQueue.h"
#include "audit/NothingRestored.h"
#include "platform/files/BorrowedFile.h"
#include "platform/rt/CoroutineFrameWarning.h"

#include "data/opening/FileErrorState.h"
#include "data/opening/SaveErrorAndRollback.h"
#include "data/opening/ShowFileWarning.h"

#include "platform/files/Cp1252.h"
#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Text.h"
#include "platform/win/Message.h"

TREV_COROUTINE_FRAMES_BEGIN

namespace audit {

namespace {

constexpr int lockTimeoutSeconds = 2;
constexpr int transactionWarning = 34;
constexpr int deleteWarning = 17;

// Follows from the lookup and the answers: Add when no record was found under the image's key,
// Replace to delete the existing one first, Renumber to keep it and add the image under another
// key.
enum class Mode
{
    Add,
    Replace,
    Renumber
};

// The first failure ends the write and becomes the outcome. Only Rejected travels with a captured
// error state; the others carry a default one.
enum class Outcome
{
    Done,
    NoTransaction,
    DeleteFailed,
    NoneFree,
    Rejected
};

struct Written
{
    Outcome outcome = Outcome::Done;
    data::FileErrorState error;
};

Written rejected()
{
    // The error state is captured before the rollback, which is a file operation itself and could
    // replace it.
    Written w{Outcome::Rejected, data::FileErrorState::current()};
    files::rollback();
    return w;
}

void putImage(const AuditedFile &file, const QByteArray &image, const MemoQueue &memos)
{
    auto &rec = file.file->record();
    // Emptied first, so that nothing left by the earlier lookup gets into the added record.
    rec.clear();
    rec.setImage(recordPart(image, rec.size()));
    // Without an entry 1 the restore still goes on, and each memo is written empty.
    const MemoEntry *entry = memos.find(1);
    for (const InspectField &row : file.rows) {
        if (!row.memo)
            continue;
        // The cut comes before the encoding. Code page 1252 uses one byte per character, so a
        // memoSize of 1000 also means at most 1000 bytes.
        const QString text =
            entry ? rt::clip(entry->field(row.memo).left(row.memoSize)) : QString();
        rec.setMemo(rec.layout().memoIndex(file.fieldName(row)), files::cp1252::encode(text));
    }
}

// The writes of a restore, in one short transaction: a replaced record's delete, the
// next free key, the add and the caller's step. Shows nothing.
Written write(const AuditedFile &file, Mode mode, QByteArray image, const MemoQueue &memos,
              const RecoverStep &step, const RecoverFlags &flags)
{
    files::DataFile &df = *file.file;
    // The caller's files join the same transaction, so that the step's writes are undone together
    // with the restore.
    std::vector<files::DataFile *> covered{&df};
    covered.insert(covered.end(), step.files.begin(), step.files.end());
    if (!files::logout(lockTimeoutSeconds, covered)) {
        data::SaveErrorAndRollback();
        return {Outcome::NoTransaction, {}};
    }
    if (mode == Mode::Replace) {
        // Read again under the lock: the question left time for another station.
        df.record().setImage(recordPart(image, df.record().size()));
        // A record that has vanished since the question is no failure: RecordNotFound goes on to
        // the add, while any other error ends the restore.
        if (df.get(file.primaryKey())) {
            if (!df.deleteRecord()) {
                data::SaveErrorAndRollback();
                return {Outcome::DeleteFailed, {}};
            }
        } else if (files::errorCode() != files::RecordNotFound) {
            data::SaveErrorAndRollback();
            return {Outcome::DeleteFailed, {}};
        }
    }
    if (mode == Mode::Renumber) {
        // The new key has to be in the image by the time putImage reloads the buffer from it. The
        // image is this function's own copy, so the caller's stays as it was.
        switch (file.renumber(image)) {
        case NextKey::Found:
            break;
        case NextKey::NoneFree:
            files::rollback();
            return {Outcome::NoneFree, {}};
        case NextKey::Failed:
            return rejected();
        }
    }
    putImage(file, image, memos);
    if (!df.add())
        return rejected();
    // An empty function means there is no further step; it is tested first because calling it
    // would throw.
    if (step.run && !step.run(flags))
        return rejected();
    if (!files::commit())
        return rejected();
    return {};
}

QCoro::Task<int> ask(QString text, QString caption)
{
    const int answer = co_await win::message(text, caption, win::Icon::Warning,
                                             win::Button::Yes | win::Button::No, win::Button::No);
    co_return answer;
}

QCoro::Task<> tell(QString text, QString caption)
{
    co_await win::message(text, caption, win::Icon::Information);
}

// The hyphens stay even when a part is empty: code 5, text "Text" and no file details give "Error:
// 5-Text--".
QString rejection(const data::FileErrorState &e)
{
    return QStringLiteral("Error: ") + QString::number(e.code) + u'-' + rt::clip(e.text) + u'-' +
           e.fileCode + u'-' + rt::clip(e.fileText);
}

} // namespace

QCoro::Task<> RecoverRecord(QString label, RecoverFlags &flags, const MemoQueue &memos,
                            QByteArray image, RecoverStep step)
{
    // An unknown label ends here without a message and with the flags untouched.
    const AuditedFile *file = auditedFile(label);
    if (!file)
        co_return;
    const QString name = QString::fromLatin1(file->label);
    if (file->refused && file->refused(image)) {
        flags.success = 0;
        co_await tell(QStringLiteral("O código 0 é reservado para consumidores sem departamento."),
                      QStringLiteral("Erro de recuperação"));
        co_return;
    }
    files::DataFile &df = *file->file;
    files::BorrowedFile borrowed(df);
    if (!borrowed.open()) {
        const QString text = QStringLiteral("Error ") + QString::number(files::errorCode()) + u' ' +
                             rt::clip(files::error()) + QStringLiteral(" opening the file ") +
                             name + u'.';
        co_await tell(text, QStringLiteral("Open error"));
        co_return;
    }
    // Cleared so that values from an earlier restore with the same flags cannot reach the step.
    // The success flag is left to the caller.
    flags.forced = 0;
    flags.renumbered = 0;

    // Loading the image puts its key values into the buffer, and get() searches by them.
    df.record().setImage(recordPart(image, df.record().size()));
    Mode mode = Mode::Add;
    const bool exists = df.get(file->primaryKey());
    // With the file locked, the failed lookup does not show that the record is absent, so it must
    // not lead on to a plain add.
    if (!exists && files::errorCode() == files::FileLocked) {
        flags.success = 0;
        co_await tellNothingRestored(name);
        co_return;
    }
    if (!exists) {
        const int answer = co_await ask(QStringLiteral("Você está prestes a recuperar este "
                                                       "arquivo.|Tem certeza?"),
                                        QStringLiteral("Recuperar"));
        // A No is the user's choice and not a failure, so success keeps its value.
        if (answer != win::Button::Yes)
            co_return;
    } else {
        co_await tell(QStringLiteral("Este registro já existe, portanto você não pode "
                                     "recuperá-lo ") +
                          name + QStringLiteral(" para o arquivo."),
                      QStringLiteral("Erro de recuperação"));
        const int replace = co_await ask(QStringLiteral("Você deseja apagar o registro existente "
                                                        "para que possa recuperar o registro "
                                                        "selecionado?"),
                                         QStringLiteral("Substituir?"));
        // Replacing takes two Yes answers. A No to the first offers renumbering instead; a No to
        // the second ends the restore with nothing written.
        if (replace == win::Button::Yes) {
            const int sure = co_await ask(
                QStringLiteral("Você está prestes a APAGAR o registro existente, para recuperar "
                               "o registro selecionado no momento.|Tem certeza?"),
                QStringLiteral("Apagar e substituir"));
            if (sure != win::Button::Yes)
                co_return;
            // Set before the write because the step receives the flags inside the transaction. It
            // stays 1 if the write then fails, so it must be read together with success.
            flags.forced = 1;
            mode = Mode::Replace;
        } else {
            const int renumber = co_await ask(
                QStringLiteral("Você deve lembrar de renumerar o registro armazenado e "
                               "recuperá-lo com o novo número.|Deseja renumerá-lo?"),
                QStringLiteral("Renumerar para recuperar"));
            if (renumber != win::Button::Yes)
                co_return;
            flags.renumbered = 1;
            mode = Mode::Renumber;
        }
    }

    const Written written = write(*file, mode, image, memos, step, flags);
    // Each failing outcome sets success to 0 and Done leaves it alone, so the caller has to start
    // it at 1.
    switch (written.outcome) {
    case Outcome::Done:
        co_await tell(QStringLiteral("O registro foi recuperado com sucesso para ") + name +
                          QStringLiteral(" para o arquivo."),
                      QStringLiteral("Operação aceita"));
        break;
    case Outcome::NoTransaction:
        flags.success = 0;
        co_await data::ShowFileWarning(transactionWarning, QStringLiteral("Update"), name);
        break;
    case Outcome::DeleteFailed:
        flags.success = 0;
        co_await data::ShowFileWarning(deleteWarning, name, QString());
        break;
    case Outcome::NoneFree:
        flags.success = 0;
        co_await tell(QStringLiteral("Não há código livre para renumerar o registro."),
                      QStringLiteral("Erro de recuperação"));
        break;
    case Outcome::Rejected:
        flags.success = 0;
        co_await tell(rejection(written.error), QStringLiteral("Operação rejeitada"));
        break;
    }
}

} // namespace audit

TREV_COROUTINE_FRAMES_END
