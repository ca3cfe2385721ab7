/*
 * Lays out a company record with a single key, primary on CODIGOEMPRESA, so two companies cannot
 * share a code. NOMEEMPRESA has no key of its own.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// The companies (audited).
struct EmpresasRecord : files::Record<EmpresasRecord>
{
    files::UShortField CODIGOEMPRESA{this, "CodigoEmpresa"};
    files::StringField NOMEEMPRESA{this, "NomeEmpresa", 20};
    files::DecimalField SALDOCAIXA{this, "SaldoCaixa", 11, 2};
    files::LongField ULTIMAATUALIZACAO{this, "ULTIMAATUALIZACAO"};
    files::Key CHAVE_01{this, "CHAVE_01", {CODIGOEMPRESA}, files::Primary};
};

extern files::File<EmpresasRecord> EMPRESAS;

} // namespace data
