/*
 * Writes a record already filled in the buffer and turns a failed write into an outcome, with the
 * transaction rolled back by then. The two named writers choose the key and the warnings, and
 * rewrite does the shared work; an add is handled apart, having no earlier version to read again.
 */
#include "stock/PositionWriters.h"

#include "data/files/LASTLANC.h"
#include "data/files/POSESTOK.h"
#include "data/opening/SaveErrorAndRollback.h"
#include "data/opening/SavedFileError.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"

namespace stock {

PostingOutcome rewrite(files::DataFile &file, const files::Key &key, int changedWarning,
                       const QString &changedText, const QString &otherText)
{
    // Taken before the write, because the reread after a rollback needs the record's place.
    const QByteArray position = file.position(key);
    if (file.put())
        return {};
    data::SaveErrorAndRollback();
    // The code comes from the saved error, since the rollback has run in between.
    if (data::SavedFileError::ofCurrentContext().code != files::ChangedByOtherStation)
        return PostingOutcome::failed(warning::update, otherText);
    // The caller's buffer takes the other station's version, watched for the next try.
    file.watch();
    file.reget(key, position);
    PostingOutcome changed = PostingOutcome::failed(changedWarning, changedText);
    // Tells the caller that the buffer now holds another station's version, unlike a plain
    // failure.
    changed.result = 2;
    return changed;
}

PostingOutcome GravaPosicaoEstoque(int fromForm)
{
    auto &pose = data::POSESTOK.rec();
    return rewrite(
        data::POSESTOK, pose.CHAVEPRODUTO, fromForm == 1 ? warning::refresh : warning::update,
        fromForm == 1 ? QString() : QStringLiteral("Registro Alterado por Outra Estação"),
        QStringLiteral("POSESTOK"));
}

PostingOutcome GravaUltimoLancamento(int isNew)
{
    auto &las = data::LASTLANC.rec();
    if (isNew == 1) {
        if (data::LASTLANC.add())
            return {};
        data::SaveErrorAndRollback();
        return PostingOutcome::failed(warning::update, QStringLiteral("LASTLANC"));
    }
    return rewrite(data::LASTLANC, las.CHAVEULTIMAATUALIZACAO, warning::update,
                   QStringLiteral("Record Changed by Another Station"), QStringLiteral("LASTLANC"));
}

} // namespace stock
