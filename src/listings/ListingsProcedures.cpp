/*
 * Makes entry points of the listings callable by name, pairing each name with its function in
 * win::NamedProcedures. It must run before one of these names is asked for.
 */
#include "listings/ListingsProcedures.h"

#include "listings/ConsumerListing.h"
#include "listings/DepartmentListing.h"
#include "listings/ManufacturerListings.h"
#include "listings/ProductListings.h"
#include "listings/RepresentativeListings.h"
#include "listings/StockPositionListing.h"
#include "listings/SupplierListings.h"

#include "platform/win/NamedProcedures.h"

namespace listings {

void registerProcedures()
{
    using win::NamedProcedures;
    // The names are plain strings that the compiler cannot check against callers, so after
    // renaming a function its string must stay as it is or change wherever it is used.
    NamedProcedures::add(QStringLiteral("LimitaDepartamentosCompleta"),
                         LimitaDepartamentosCompleta);
    // ListagemConsumidores has no entry here, as its range window holds the function itself; the
    // same goes for ListagemDepartamentosCompleta.
    NamedProcedures::add(QStringLiteral("LimitaConsumidores"), LimitaConsumidores);
    NamedProcedures::add(QStringLiteral("LimitaFabricanteCompleta"), LimitaFabricanteCompleta);
    NamedProcedures::add(QStringLiteral("ListagemFabricante"), ListagemFabricante);
    NamedProcedures::add(QStringLiteral("LimitaFornecedor"), LimitaFornecedor);
    NamedProcedures::add(QStringLiteral("ListagemFornecedorCompleta"), ListagemFornecedorCompleta);
    NamedProcedures::add(QStringLiteral("LimitaRepresentante"), LimitaRepresentante);
    NamedProcedures::add(QStringLiteral("LimitaRepresentanteCompleta"),
                         LimitaRepresentanteCompleta);
    NamedProcedures::add(QStringLiteral("LimitaProdutosEstoque"), LimitaProdutosEstoque);
    NamedProcedures::add(QStringLiteral("LimitaProdutosCompleta"), LimitaProdutosCompleta);
    NamedProcedures::add(QStringLiteral("LimitaProdutosResumida"), LimitaProdutosResumida);
}

} // namespace listings
