/*
 * Declares the window that asks for a stock room and names the classification as what it runs. The
 * two share no parameter: the field writes the number to SelectionRanges::Numero1, and
 * GeraCurvaABC reads it from there for its start and filter.
 */
#include "abc/AbcRun.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/CLIENTES.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "platform/win/NamedProcedures.h"

namespace abc {

using data::FILIAIS;

namespace {

// The stock-room lookup, wherever it is registered.
QCoro::Task<> stockRoomLookup()
{
    // With nothing registered under this name the lookup ends without doing anything.
    if (const win::Procedure lookup =
            win::NamedProcedures::find(QStringLiteral("PesquisaTrevolandimes")))
        co_await lookup();
}

const shell::SelectionDeclaration &abcSelection()
{
    // Built on the first call and reused; the field still shows the current number, because get
    // reads Numero1 each time it is called.
    static const shell::SelectionDeclaration d = [] {
        shell::SelectionDeclaration d;
        d.procedure = QStringLiteral("Grafico_ABC");
        d.title = QStringLiteral("Seleção para emissão do gráfico ABC");
        d.guarded = false;
        d.designedButtons = true;
        d.files = {&data::CLIENTES, &data::FORNECE, &FILIAIS, &data::PRODUTO};
        shell::SelectionEntry room;
        room.field.name = QStringLiteral("?Numero1");
        room.field.prompt = QStringLiteral("Trevolandime:");
        room.field.picture = QStringLiteral("@n03");
        room.field.tip = QStringLiteral("Limite menor");
        room.field.status = room.field.tip;
        room.field.get = [] { return files::expr::Value::number(shell::SelectionRanges::Numero1); };
        room.field.set = [](const files::expr::Value &v) {
            shell::SelectionRanges::Numero1 = int32_t(v.toNumber().toInt64());
        };
        win::FormLookup lookup;
        lookup.file = &FILIAIS;
        lookup.keyField = FILIAIS.fieldIndex(QStringLiteral("CODIGOFILIAL"));
        // Searches with the key of FILIAIS's current record, so the outcome depends on what that
        // record holds at the moment of the call.
        lookup.find = [] { return FILIAIS.get(FILIAIS.rec().CHAVE_01); };
        lookup.browse = stockRoomLookup;
        lookup.button = QStringLiteral("?LookupButton");
        room.field.lookup = lookup;
        room.nameField = FILIAIS.fieldIndex(QStringLiteral("NOMEFILIAL"));
        room.nameWidth = 20;
        room.checkOnOk = true;
        d.entries = {room};
        d.runs = {GeraCurvaABC};
        return d;
    }();
    return d;
}

} // namespace

// Reports no outcome to its caller. The entries arrive through the result bound to the context,
// which is why Graficos::newChart binds its own before calling this and unbinds it after.
QCoro::Task<> Grafico_ABC()
{
    co_await shell::runSelection(abcSelection());
}

} // namespace abc
