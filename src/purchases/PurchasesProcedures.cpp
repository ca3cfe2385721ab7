/*
 * Fills the table of named procedures with this module's windows and its batch process, so that
 * other code can start them from a string.
 */
#include "purchases/PurchasesProcedures.h"

#include "purchases/ArvoreXML.h"
#include "purchases/CadastraCompras.h"
#include "purchases/CadastraComprasItens.h"
#include "purchases/ImportaNFe.h"
#include "purchases/ImportaNFeLote.h"
#include "purchases/NfeBatchImport.h"
#include "purchases/PesquisaCompras.h"
#include "purchases/PesquisaNfeImportada.h"

#include "platform/win/NamedProcedures.h"

namespace purchases {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("ImportaNFe"), runImportaNFe);
    win::NamedProcedures::add(QStringLiteral("ImportaNFeLote"), runImportaNFeLote);
    // PesquisaNfeImportada looks up this name, "ImportaNFeLote" and "ArvoreXML" as strings. If one
    // were renamed only here, callByName would skip the call and just refresh its list.
    win::NamedProcedures::add(QStringLiteral("ImportaNFeProcesso"), ImportaNFeProcesso);
    win::NamedProcedures::add(QStringLiteral("ArvoreXML"), runArvoreXML);
    win::NamedProcedures::add(QStringLiteral("PesquisaCompras"), PesquisaCompras);
    win::NamedProcedures::add(QStringLiteral("CadastraCompras"), CadastraCompras);
    win::NamedProcedures::add(QStringLiteral("CadastraComprasItens"), CadastraComprasItens);
    win::NamedProcedures::add(QStringLiteral("PesquisaNfeImportada"), runPesquisaNfeImportada);
}

} // namespace purchases
