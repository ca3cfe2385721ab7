/*
 * Ties the names of four catalogue browses to their procedures, so that a caller holding a text,
 * such as the product form's group and manufacturer lookups, can start them; the spelling must
 * match on both sides.
 */
#include "catalogue/CatalogueProcedures.h"

#include "catalogue/PesquisaFabricantes.h"
#include "catalogue/PesquisaGrupos.h"
#include "catalogue/PesquisaProdutos.h"
#include "catalogue/PesquisaProdutosForne.h"

#include "platform/win/NamedProcedures.h"

namespace catalogue {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("PesquisaGrupos"), PesquisaGrupos);
    win::NamedProcedures::add(QStringLiteral("PesquisaFabricantes"), PesquisaFabricantes);
    win::NamedProcedures::add(QStringLiteral("PesquisaProdutos"), PesquisaProdutos);
    win::NamedProcedures::add(QStringLiteral("PesquisaProdutosForne"), PesquisaProdutosForne);
}

} // namespace catalogue
