/*
 * Lays out the XMLCAD record with its keys and declares its one shared file object.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// NF-e XML files listed for the batch import; kept in the current folder.
struct XmlcadRecord : files::Record<XmlcadRecord>
{
    files::StringField DESCRICAO{this, "DESCRICAO", 255};
    files::LongField DATA_EMISSAO{this, "DATA_EMISSAO"};
    files::LongField NUM_NFE{this, "NUM_NFE"};
    files::StringField CLIENTE{this, "CLIENTE", 40};
    files::ByteField MARCA{this, "MARCA"};
    files::ByteField ENVIADO{this, "ENVIADO"};
    files::LongField DATA_IMPORTA{this, "DATA_IMPORTA"};
    // The keys refer to fields, and C++ builds members in declaration order, so the fields must
    // stay above them. This is the one key without Dup: no two records may share a DESCRICAO,
    // whatever its case.
    files::Key CHAVE_01{this, "CHAVE_01", {DESCRICAO}, files::Primary | files::NoCase | files::Opt};
    files::Key CHAVE_02{this, "CHAVE_02", {ENVIADO}, files::Dup | files::NoCase};
    files::Key CHAVE_03{this, "CHAVE_03", {DATA_EMISSAO}, files::Dup | files::NoCase | files::Opt};
    files::Key CHAVE_04{
        this, "CHAVE_04", {DATA_IMPORTA, CLIENTE}, files::Dup | files::NoCase | files::Opt};
    files::Key CHAVE_05{this, "CHAVE_05", {CLIENTE}, files::Dup | files::NoCase | files::Opt};
};

extern files::File<XmlcadRecord> XMLCAD;

} // namespace data
