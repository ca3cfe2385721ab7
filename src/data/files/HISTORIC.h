/*
 * Lays out a consumer record, identified by GRUPOHISTORICO and CODIGOHISTORICO together. The other
 * keys list one of the two, or the name, and accept repeats.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// The consumers: the employees of a department who receive material.
struct HistoricRecord : files::Record<HistoricRecord>
{
    files::GroupField GRUPO_01{this, "GRUPO_01", 2};
    files::UShortField GRUPOHISTORICO{this, "GRUPOHISTORICO"};
    files::UShortField CODIGOHISTORICO{this, "CODIGOHISTORICO"};
    files::StringField NOMEHISTORICO{this, "NOMEHISTORICO", 40};
    files::DecimalField VALORHISTORICO{this, "VALORHISTORICO", 11, 2};
    files::StringField CARGO{this, "CARGO", 40};
    files::StringField TELEFONES{this, "TELEFONES", 40};
    files::StringField CTPS{this, "CTPS", 8};
    files::StringField SERIE{this, "SERIE", 5};
    files::StringField CTPS_UF{this, "CTPS_UF", 2};
    files::LongField ADMISSAO{this, "ADMISSAO"};
    files::StringField IMAGEMDIR{this, "IMAGEMDIR", 64};
    // Needs both parts: code 7 in group 1 and code 7 in group 2 are different consumers, which is
    // why CHAVE_02, on the code alone, carries files::Dup.
    files::Key CHAVE_01{this, "CHAVE_01", {GRUPOHISTORICO, CODIGOHISTORICO}, files::NoCase};
    files::Key CHAVE_02{this, "CHAVE_02", {CODIGOHISTORICO}, files::Dup};
    files::Key CHAVE_03{this, "CHAVE_03", {NOMEHISTORICO}, files::Dup | files::NoCase};
    files::Key CHAVE_04{this, "CHAVE_04", {GRUPOHISTORICO}, files::Dup};
    // The primary key lists the group field GRUPO_01, not the two numbers that CHAVE_01 names
    // directly.
    files::Key CHAVE_06{this, "CHAVE_06", {GRUPO_01}, files::Primary};
    files::Key INDICE_01{this, "INDICE_01", {}, files::Dup | files::NoCase | files::Index};
};

extern files::File<HistoricRecord> HISTORIC;

} // namespace data
