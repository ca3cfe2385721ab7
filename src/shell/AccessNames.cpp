/*
 * Holds the table of guarded windows with their rights templates and passes each line to the login
 * library. Both texts stay plain literals in the table and become QString only when declared.
 */
#include "shell/AccessNames.h"

#include "platform/seclib/SecLib.h"

namespace shell {

const std::vector<AccessName> &accessNames()
{
    // The guarded windows add their lines here as they are built.
    static const std::vector<AccessName> names{
        {"PesquisaTrevolandimes", "Access|Inclui|Altera|Exclui||||||||||||||||||||||||||||"},
        {"CadastraTrevolandimes", "Access|||||||||||||||||||||||||||||||"},
        {"Filial_a_Trabalhar", "Access|||||||||||||||||||||||||||||||"},
        {"Acesso_rapido", "Access|||||||||||||||||||||||||||||||"},
        {"LookupProdutos", "Access|Seleciona|Inclui|Altera|Exclui|||||||||||||||||||||||||||"},
        {"PesquisaCompras", "Access|Inclui|Altera|Exclui||||||||||||||||||||||||||||"},
        {"CadastraCompras", "Access|Tela||||||||||||||||||||||||||||||"},
        {"CadastraComprasItens", "Access|Tela||||||||||||||||||||||||||||||"},
    };
    // The table is built on the first call and shared afterwards, so the returned reference stays
    // valid.
    return names;
}

void declareAccessNames()
{
    // Lines are declared in table order, one call for each window.
    for (const AccessName &access : accessNames())
        seclib::ds_DeclareAccess(QString::fromUtf8(access.name),
                                 QString::fromUtf8(access.rightsTemplate));
}

} // namespace shell
