/*
 * Lays out the WORK_3 record and declares its one shared file object. Every field and the key is
 * built with the record's this pointer and its own name.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Work file of the balance rebuild and the inventory balance; kept in the current
// folder.
struct Work3Record : files::Record<Work3Record>
{
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::LongField DATAMOVIMENTO{this, "DATAMOVIMENTO"};
    files::LongField DATAEMISSAO{this, "DATAEMISSAO"};
    files::ULongField NUMERONOTAF{this, "NUMERONOTAF"};
    files::StringField SERIE{this, "SERIE", 2};
    files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    files::LongField SEQUENCIA{this, "SEQUENCIA"};
    files::UShortField OPERACAO{this, "OPERACAO"};
    files::DecimalField ENTRADAS{this, "ENTRADAS", 11, 4};
    files::DecimalField SAIDAS{this, "SAIDAS", 11, 4};
    files::DecimalField ESTOQUEANTERIOR{this, "ESTOQUEANTERIOR", 11, 4};
    files::DecimalField ESTOQUEATUAL{this, "ESTOQUEATUAL", 11, 4};
    // The component list is empty, so this declaration gives no sort order. Dup lets several
    // records hold equal key values.
    files::Key INDICE_01{
        this, "INDICE_01", {}, files::Index | files::Dup | files::Opt | files::NoCase};
};

extern files::File<Work3Record> WORK_3;

} // namespace data
