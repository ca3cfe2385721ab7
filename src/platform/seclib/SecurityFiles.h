#pragma once

#include "platform/files/Files.h"

// The login library's data files, kept in the data folder beside the program's own.
namespace seclib {

// Users; SENHA holds only an Argon2id hash string.
struct SegUsuarioRecord : files::Record<SegUsuarioRecord>
{
    files::ShortField ID{this, "ID"};
    files::StringField LOGIN{this, "LOGIN", 12};
    files::StringField NOME{this, "NOME", 40};
    files::StringField SENHA{this, "SENHA", 128};
    files::ByteField SENHAINICIAL{this, "SENHAINICIAL"};
    files::ByteField TROCARSENHA{this, "TROCARSENHA"};
    files::ByteField ADMINISTRADOR{this, "ADMINISTRADOR"};

    files::Key CHAVE_ID{this, "CHAVE_ID", {ID}, files::Primary};
    files::Key CHAVE_LOGIN{this, "CHAVE_LOGIN", {LOGIN}};
};

// Rights words per user and access name.
struct SegDireitoRecord : files::Record<SegDireitoRecord>
{
    files::ShortField USUARIO{this, "USUARIO"};
    files::StringField ACESSO{this, "ACESSO", 60};
    files::LongField DIREITOS{this, "DIREITOS"};

    files::Key CHAVE_01{this, "CHAVE_01", {USUARIO, ACESSO}, files::NoCase};
};

// Declared access names and their rights templates.
struct SegAcessoRecord : files::Record<SegAcessoRecord>
{
    files::StringField ACESSO{this, "ACESSO", 60};
    files::StringField MODELO{this, "MODELO", 600};

    files::Key CHAVE_01{this, "CHAVE_01", {ACESSO}, files::NoCase};
};

// Logged-in users per station; the record position is the session's number.
// Times are seconds since 1970 (UTC).
struct SegSessaoRecord : files::Record<SegSessaoRecord>
{
    files::ShortField USUARIO{this, "USUARIO"};
    files::StringField LOGIN{this, "LOGIN", 12};
    files::StringField ESTACAO{this, "ESTACAO", 40};
    files::LongField PROCESSO{this, "PROCESSO"};
    files::DecimalField INICIO{this, "INICIO", 12, 0};
    files::DecimalField VISTO{this, "VISTO", 12, 0};

    files::Key CHAVE_VISTO{this, "CHAVE_VISTO", {VISTO}, files::Dup};
};

inline files::File<SegUsuarioRecord> SEGUSU{"SEGUSU", "SGU"};
inline files::File<SegDireitoRecord> SEGDIR{"SEGDIR", "SGD"};
inline files::File<SegAcessoRecord> SEGACE{"SEGACE", "SGA"};
inline files::File<SegSessaoRecord> SEGSES{"SEGSES", "SGS"};

} // namespace seclib
