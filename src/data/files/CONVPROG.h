#pragma once

#include "platform/files/Files.h"

namespace data {

// What a one-time conversion has done so far, while it runs: where it goes on, its counts
// and the records it changed as far as its log's line holds them. Written in the
// transaction of each batch, so a run killed anywhere and started again counts as one
// that never stopped; CONVLOG's record takes its place when the conversion ends.
struct ConvprogRecord : files::Record<ConvprogRecord>
{
    files::StringField NOME{this, "NOME", 40};
    files::StringField PONTO{this, "PONTO", 60};
    files::StringField CONTAGENS{this, "CONTAGENS", 160};
    files::StringField NOMES{this, "NOMES", 200};
    files::Key CHAVE_01{this, "CHAVE_01", {NOME}, files::Primary | files::NoCase};
};

extern files::File<ConvprogRecord> CONVPROG;

} // namespace data
