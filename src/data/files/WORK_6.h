/*
 * Lays out the WORK_6 record and declares its one shared file object, so code that includes this
 * header works on the same file.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Work file of the ranking grids; kept in the current folder.
struct Work6Record : files::Record<Work6Record>
{
    files::StringField NOMEGRUPO{this, "NOMEGRUPO", 40};
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    files::StringField NOMEPRODUTO{this, "NOMEPRODUTO", 50};
    files::StringField NOMEFABRICANTE{this, "NOMEFABRICANTE", 10};
    files::StringField EMBALAGEM{this, "EMBALAGEM", 5};
    files::DecimalField PRECOVENDA{this, "PRECOVENDA", 11, 2};
    files::DecimalField PROMOCAO{this, "PROMOCAO", 11, 2};
    files::LongField ULTIMA_COMPRA{this, "ULTIMA_COMPRA"};
    files::StringField NOMEFORNE{this, "NOMEFORNE", 10};
    // No components are listed here either, and unlike the index of WORK_3 this one is declared
    // without Opt and NoCase.
    files::Key INDICE_01{this, "INDICE_01", {}, files::Dup | files::Index};
};

extern files::File<Work6Record> WORK_6;

} // namespace data
