/*
 * Lays out a stock room record: its code and name, a block of company and address details, and a
 * few settings and balances. CHAVE_01 finds a room by its unique code, while CHAVE_02 orders rooms
 * by name and lets names repeat.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// The stock rooms.
struct FiliaisRecord : files::Record<FiliaisRecord>
{
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::StringField NOMEFILIAL{this, "NOMEFILIAL", 20};
    files::StringField USUARIOEMPRRESU{this, "USUARIOEMPRRESU", 30};
    files::StringField USUARIOEMPRESA{this, "USUARIOEMPRESA", 50};
    files::StringField USUARIOENDERECO{this, "USUARIOENDERECO", 50};
    files::LongField USUARIOENDERECONUMERO{this, "USUARIOENDERECONUMERO"};
    files::StringField USUARIOBAIRRO{this, "USUARIOBAIRRO", 15};
    files::StringField USUARIOCIDADE{this, "USUARIOCIDADE", 15};
    files::StringField USUARIOESTADO{this, "USUARIOESTADO", 2};
    // Eight characters fit the digits of a CEP but not its hyphen: 12345-678 takes nine, the size
    // that FABRICAN and FORNECE give their CEP fields. Strip the hyphen when copying from those.
    files::StringField USUARIOCEP{this, "USUARIOCEP", 8};
    files::StringField USUARIOCGC{this, "USUARIOCGC", 25};
    files::StringField USUARIOINSCREST{this, "USUARIOINSCREST", 20};
    files::StringField USUARIOINSCRMUN{this, "USUARIOINSCRMUN", 20};
    files::StringField USUARIOTELS{this, "USUARIOTELS", 30};
    files::StringField USUARIOFAX{this, "USUARIOFAX", 14};
    files::StringField EMAIL{this, "EMAIL", 30};
    files::StringField SAIDADOESTOQUE{this, "SAIDADOESTOQUE", 1};
    files::DecimalField SALDOCAIXA{this, "SALDOCAIXA", 11, 2};
    files::ByteField TEMTABELA{this, "TEMTABELA"};
    files::LongField ULTIMAATUALIZACAO{this, "ULTIMAATUALIZACAO"};
    files::Key CHAVE_01{this, "CHAVE_01", {CODIGOFILIAL}, files::Primary};
    files::Key CHAVE_02{this, "CHAVE_02", {NOMEFILIAL}, files::Dup | files::NoCase};
};

extern files::File<FiliaisRecord> FILIAIS;

} // namespace data
