#include "shell/ProgramGlobals.h"

#include "shell/ShellGlobals.h"

#include "platform/files/expr/GlobalNames.h"

#include <utility>

namespace shell {

void bindProgramGlobals()
{
    using files::expr::Binding;
    using S = SelectionRanges;
    using G = ShellGlobals;
    const std::pair<const char *, Binding> table[] = {
        {"Numero1", Binding::of(S::Numero1)},
        {"Numero2", Binding::of(S::Numero2)},
        {"Numero3", Binding::of(S::Numero3)},
        {"Numero4", Binding::of(S::Numero4)},
        {"Numero5", Binding::of(S::Numero5)},
        {"Numero6", Binding::of(S::Numero6)},
        {"Numero14", Binding::of(S::Numero14)},
        {"Data1", Binding::of(S::Data1)},
        {"Data2", Binding::of(S::Data2)},
        {"Produto1", Binding::of(S::Produto1)},
        {"Produto2", Binding::of(S::Produto2)},
        {"NomeFornecedor1", Binding::of(S::NomeFornecedor1)},
        {"NomeFornecedor2", Binding::of(S::NomeFornecedor2)},
        {"NomeRepresentante1", Binding::of(S::NomeRepresentante1)},
        {"NomeRepresentante2", Binding::of(S::NomeRepresentante2)},
        {"GLO:NomeProduto_1", Binding::of(S::NomeProduto_1)},
        {"GLO:NomeProduto_2", Binding::of(S::NomeProduto_2)},
        {"GLO:SoCodigoNome", Binding::of(S::SoCodigoNome)},
        {"GLO:LoginHandle", Binding::of(G::loginHandle)},
        {"GLO:EnterTab", Binding::of(G::enterTab)},
        {"GLO:NomeSistema", Binding::of(G::nomeSistema)},
        {"GLO:NomeEstacao", Binding::of(G::nomeEstacao)},
        {"GLO:DefaultPath", Binding::of(G::defaultPath)},
        {"GLO:SetDefaultPath", Binding::of(G::setDefaultPath)},
        {"GLO:MenuPelaBarra", Binding::of(G::menuPelaBarra)},
        {"GLO:Sinal", Binding::of(G::sinal)},
        {"GLO:Cadastro", Binding::of(G::cadastro)},
        {"USUARIOATUAL", Binding::of(G::usuarioAtual)},
        {"NOMEUSUARIO", Binding::of(G::reportHeaderName)},
        {"ReportHeaderName", Binding::of(G::reportHeaderName)},
        {"GLO:MeuPapelParede", Binding::of(G::meuPapelParede)},
    };
    for (const auto &[name, binding] : table)
        files::expr::GlobalNames::bind(QString::fromLatin1(name), binding);
}

} // namespace shell
