#pragma once

#include "stock/PostingOutcome.h"

namespace files {
class DataFile;
class Key;
} // namespace files

namespace stock {

// Rewrites the POSESTOK record in the buffer inside the caller's transaction.
PostingOutcome GravaPosicaoEstoque(int fromForm);
// Adds (isNew 1) or rewrites the LASTLANC record in the buffer, inside the caller's
// transaction.
PostingOutcome GravaUltimoLancamento(int isNew);

// The PUT every posting does: position saved on `key`; on error 89 the record is
// watched and read again from there (result 2, warning `changedWarning` with
// `changedText`), any other error gives warning 15 with `otherText` (result 1). The
// transaction is rolled back with the error kept.
PostingOutcome rewrite(files::DataFile &file, const files::Key &key, int changedWarning,
                       const QString &changedText, const QString &otherText);

} // namespace stock
