/*
 * Gives variables the names by which filter expressions reach them. One template builds the name
 * table of the selection ranges, and both the process-wide ranges and a run's private copy go
 * through it, so a filter is written the same way for either. The process-wide set is bound
 * through GlobalNames, a run's copy through the BoundNames current at the call. ProgramStartup
 * binds the process-wide set once, before its main loop.
 */
#include "shell/ProgramGlobals.h"

#include "shell/ShellGlobals.h"

#include "platform/files/expr/BoundNames.h"
#include "platform/files/expr/GlobalNames.h"

#include <utility>
#include <vector>

namespace shell {

namespace {

// The ranges by name, of the shared ones or of a run's copy (same member names).
template <class Ranges>
std::vector<std::pair<const char *, files::expr::Binding>> selectionTable(Ranges &s)
{
    using files::expr::Binding;
    // The text is what a filter writes and can differ from the member: "GLO:Etiqueta" reaches
    // Etiqueta, "Numero1" has no prefix. As a template over both structs, a row compiles only if
    // SelectionRanges and SelectionCopy each have that member.
    return {
        {"Numero1", Binding::of(s.Numero1)},
        {"Numero2", Binding::of(s.Numero2)},
        {"Numero3", Binding::of(s.Numero3)},
        {"Numero4", Binding::of(s.Numero4)},
        {"Numero5", Binding::of(s.Numero5)},
        {"Numero6", Binding::of(s.Numero6)},
        {"Numero14", Binding::of(s.Numero14)},
        {"Data1", Binding::of(s.Data1)},
        {"Data2", Binding::of(s.Data2)},
        {"Produto1", Binding::of(s.Produto1)},
        {"Produto2", Binding::of(s.Produto2)},
        {"NomeFornecedor1", Binding::of(s.NomeFornecedor1)},
        {"NomeFornecedor2", Binding::of(s.NomeFornecedor2)},
        {"NomeRepresentante1", Binding::of(s.NomeRepresentante1)},
        {"NomeRepresentante2", Binding::of(s.NomeRepresentante2)},
        {"Cliente1", Binding::of(s.Cliente1)},
        {"Cliente2", Binding::of(s.Cliente2)},
        {"GLO:NomeProduto_1", Binding::of(s.NomeProduto_1)},
        {"GLO:NomeProduto_2", Binding::of(s.NomeProduto_2)},
        {"GLO:SoCodigoNome", Binding::of(s.SoCodigoNome)},
        {"GLO:Etiqueta", Binding::of(s.Etiqueta)},
        {"GLO:Copias", Binding::of(s.Copias)},
        {"DataRelatorio", Binding::of(s.DataRelatorio)},
        {"HoraRelatorio", Binding::of(s.HoraRelatorio)},
    };
}

} // namespace

// The numeric members have no initialisers, so a range added to the struct must be assigned here
// too or it starts with an indeterminate value. With Numero1 shared as 7, the copy holds 7 even if
// a window then sets the shared one to 9.
SelectionCopy::SelectionCopy()
{
    using S = SelectionRanges;
    Numero1 = S::Numero1, Numero2 = S::Numero2, Numero3 = S::Numero3, Numero4 = S::Numero4;
    Numero5 = S::Numero5, Numero6 = S::Numero6, Numero14 = S::Numero14;
    Data1 = S::Data1, Data2 = S::Data2;
    Produto1 = S::Produto1, Produto2 = S::Produto2;
    NomeFornecedor1 = S::NomeFornecedor1, NomeFornecedor2 = S::NomeFornecedor2;
    NomeRepresentante1 = S::NomeRepresentante1, NomeRepresentante2 = S::NomeRepresentante2;
    NomeProduto_1 = S::NomeProduto_1, NomeProduto_2 = S::NomeProduto_2;
    Cliente1 = S::Cliente1, Cliente2 = S::Cliente2;
    SoCodigoNome = S::SoCodigoNome, Etiqueta = S::Etiqueta, Copias = S::Copias;
    DataRelatorio = S::DataRelatorio, HoraRelatorio = S::HoraRelatorio;
    // Has no row in selectionTable, so filters cannot name it.
    picked = PickedBounds::shared().stillHeld();
}

// Binds this object's members, not the shared ones; the run's scope must already be the current
// one.
void SelectionCopy::bindInCurrentScope()
{
    auto &names = files::expr::BoundNames::current();
    for (const auto &[name, binding] : selectionTable(*this))
        names.bind(QString::fromLatin1(name), binding);
}

void bindProgramGlobals()
{
    using files::expr::Binding;
    using G = ShellGlobals;
    // NOMEUSUARIO and ReportHeaderName are two names for one variable.
    const std::pair<const char *, Binding> table[] = {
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
        {"GLO:FilialAtual", Binding::of(G::filialAtual)},
        {"GLO:DataLancamento", Binding::of(G::dataLancamento)},
        {"GLO:lembrete", Binding::of(G::lembrete)},
    };
    for (const auto &[name, binding] : table)
        files::expr::GlobalNames::bind(QString::fromLatin1(name), binding);
    // The ranges are static members, so this local only gives the template something to name them
    // through; the variables bound outlive it.
    SelectionRanges shared;
    for (const auto &[name, binding] : selectionTable(shared))
        files::expr::GlobalNames::bind(QString::fromLatin1(name), binding);
}

} // namespace shell
