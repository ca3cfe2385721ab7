/*
 * Lays out a product group with one key by code and one by name; only the name key carries
 * files::Dup, and neither is primary.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Product groups.
struct GrupoRecord : files::Record<GrupoRecord>
{
    files::ULongField CODIGOGRUPO{this, "CODIGOGRUPO"};
    files::StringField NOMEGRUPO{this, "NOMEGRUPO", 40};
    files::Key CHAVE_01{this, "CHAVE_01", {CODIGOGRUPO}, files::Opt | files::NoCase};
    files::Key CHAVE_02{this, "CHAVE_02", {NOMEGRUPO}, files::Dup | files::Opt | files::NoCase};
};

extern files::File<GrupoRecord> GRUPO;

} // namespace data
