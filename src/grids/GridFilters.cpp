/*
 * Describes the filter windows of the four grids as data and hands them to the shell's selection
 * runner. Small functions each build one entry, gridFilterOf puts the entries together for a kind,
 * and gridFilter keeps the four results for the life of the program. The entries read and write
 * the SelectionRanges globals directly, so a window leaves its choices there and returns nothing.
 * Numero3 and Numero4 are shared: department and consumer in two of the grids, first and last
 * supplier in the purchases grid, so their meaning depends on the kind.
 */
#include "grids/GridFilters.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/RangeEntries.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/CLIENTES.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/HISTORIC.h"
#include "data/files/PRODUTO.h"

namespace grids {

using data::CLIENTES;
using data::FILIAIS;
using data::FORNECE;
using data::HISTORIC;
using files::expr::Value;
using shell::SelectionRanges;

namespace {

// What a code entry looks up: its file, key and name fields, the name's display and
// width, its "..." button and the list called to choose.
struct GridLookup
{
    // A bare pointer that ends up in the static declarations, so the file object has to live as
    // long as they do.
    files::DataFile *file;
    const char16_t *keyField;
    const char16_t *nameField;
    const char *nameControl;
    int nameWidth;
    const char *button;
    const char *browse;
    // Takes no code: it reads by the key fields in the file's record, which must hold the wanted
    // code before the call.
    std::function<bool()> find;
    std::function<void()> preset; // before the list is called
};

// The two lambdas keep the global's address, not its value, so each get sees the current number
// and each set changes it at once. Dates pass through here as well, as day numbers under the
// picture "@d06". The set narrows the entered number to 32 bits.
shell::SelectionEntry gridEntry(const char *name, const char *prompt, int32_t *global,
                                const char *picture)
{
    shell::SelectionEntry e;
    e.field.name = QString::fromLatin1(name);
    e.field.prompt = QString::fromUtf8(prompt);
    e.field.picture = QString::fromLatin1(picture);
    e.field.get = [global] { return Value::number(*global); };
    e.field.set = [global](const Value &v) { *global = int32_t(v.toNumber().toInt64()); };
    return e;
}

// Adds to a plain entry the code lookup, the list behind the "..." button and the display of the
// name found. The description passed in is a local of the caller, so all that is kept from it is
// copied out here. Field names are turned into field indexes once, while the entry is built.
shell::SelectionEntry gridCodeEntry(const char *name, const char *prompt, int32_t *global,
                                    const char *picture, const GridLookup &looked)
{
    shell::SelectionEntry e = gridEntry(name, prompt, global, picture);
    // The text for a lower limit goes on every code entry; supplierEntry replaces it for the upper
    // one.
    e.field.tip = QStringLiteral("Limite menor");
    e.field.status = e.field.tip;
    win::FormLookup lookup;
    lookup.file = looked.file;
    lookup.keyField = looked.file->fieldIndex(looked.keyField);
    lookup.find = looked.find;
    const QString browse = QString::fromLatin1(looked.browse);
    // This lambda is a coroutine that reads the name from its closure, so the closure must stay
    // alive until the list it calls has returned.
    lookup.browse = [browse]() -> QCoro::Task<> { co_await shell::callNamed(browse); };
    lookup.button = QString::fromLatin1(looked.button);
    e.field.lookup = lookup;
    e.preset = looked.preset;
    e.nameField = looked.file->fieldIndex(looked.nameField);
    e.nameWidth = looked.nameWidth;
    e.nameControl = QString::fromLatin1(looked.nameControl);
    e.checkOnOk = true;
    return e;
}

// The first entry in all four windows. Unlike the department and the consumer it is not marked
// required.
shell::SelectionEntry roomEntry()
{
    const GridLookup rooms{&FILIAIS,
                           u"CODIGOFILIAL",
                           u"NOMEFILIAL",
                           "?LOC:FILIAL_1",
                           20,
                           "?LookupButton",
                           "PesquisaTrevolandimes",
                           [] { return FILIAIS.get(FILIAIS.rec().CHAVE_01); },
                           {}};
    return gridCodeEntry("?Numero1", "Trevolandime:", &SelectionRanges::Numero1, "@n03", rooms);
}

// Reading a department here also sets the record that consumersOfDepartment takes its group from,
// which is why this entry stands before the consumer's.
shell::SelectionEntry departmentEntry()
{
    const GridLookup departments{&CLIENTES,
                                 u"CODIGOCLIENTE",
                                 u"NOMECLIENTE",
                                 "?LOC:FORNECE_1",
                                 25,
                                 "?LookupButton:3",
                                 "PesquisaDepartamentos",
                                 [] { return CLIENTES.get(CLIENTES.rec().CHAVE_01); },
                                 {}};
    shell::SelectionEntry e =
        gridCodeEntry("?Numero3", "Departamento:", &SelectionRanges::Numero3, "@n06", departments);
    e.field.required = true;
    return e;
}

// A consumer is read, and listed, within the department last read on this context.
void consumersOfDepartment()
{
    // With department 12 as the last one read, the consumer key gets group 12, and consumer 5 is
    // then looked up as 5 within 12.
    HISTORIC.rec().GRUPOHISTORICO = uint16_t(CLIENTES.rec().CODIGOCLIENTE.value());
}

shell::SelectionEntry consumerEntry()
{
    const GridLookup consumers{&HISTORIC,
                               u"CODIGOHISTORICO",
                               u"NOMEHISTORICO",
                               "?LOC:FORNECE_2",
                               25,
                               "?LookupButton:4",
                               "PesquisaConsumidores",
                               [] {
                                   // Set again at every read, because the department may have
                                   // changed since the last one and the key would still carry the
                                   // old group.
                                   consumersOfDepartment();
                                   return HISTORIC.get(HISTORIC.rec().CHAVE_01);
                               },
                               consumersOfDepartment};
    shell::SelectionEntry e =
        gridCodeEntry("?Numero4", "Consumidor:", &SelectionRanges::Numero4, "@n06", consumers);
    e.field.required = true;
    return e;
}

// One function for both ends of the supplier range. The flag picks the global, the prompt and the
// control names, which must differ since both entries stand in the same window; file, key and list
// are the same.
shell::SelectionEntry supplierEntry(bool last)
{
    const GridLookup suppliers{&FORNECE,
                               u"CODIGOFORNE",
                               u"NOMEFORNE",
                               last ? "?LOC:FORNECE_2" : "?LOC:FORNECE_1",
                               25,
                               last ? "?LookupButton:5" : "?LookupButton:3",
                               "PesquisaFornecedor",
                               [] { return FORNECE.get(FORNECE.rec().CHAVE_01); },
                               {}};
    shell::SelectionEntry e =
        last ? gridCodeEntry("?Numero4", "Até:", &SelectionRanges::Numero4, "@n06", suppliers)
             : gridCodeEntry("?Numero3", "Fornecedor, de:", &SelectionRanges::Numero3, "@n06",
                             suppliers);
    // Only the upper end is required; the lower one may stay as it is.
    if (last) {
        e.field.tip = QStringLiteral("Limite superior");
        e.field.status = e.field.tip;
        e.field.required = true;
    }
    return e;
}

// As with the suppliers, the first date is optional and the last one required.
std::vector<shell::SelectionEntry> periodEntries()
{
    shell::SelectionEntry last = gridEntry("?Data2", "Até:", &SelectionRanges::Data2, "@d06");
    last.field.required = true;
    return {gridEntry("?Data1", "Data, de:", &SelectionRanges::Data1, "@d06"), last};
}

// Builds one window from the common parts and those of its kind. Entries are pushed in the order
// room, codes of the kind, period, so a new code entry belongs inside the switch, before the dates
// are added.
shell::SelectionDeclaration gridFilterOf(GridKind kind)
{
    shell::SelectionDeclaration d;
    d.files = {&CLIENTES, &FILIAIS, &FORNECE, &data::PRODUTO};
    // The title for the three exit grids; the purchases case replaces it.
    d.title = QStringLiteral("Seleção da GRADE de SAÍDAS");
    d.entries = {roomEntry()};
    switch (kind) {
    case GridKind::Compras:
        d.procedure = QStringLiteral("RankingCompras");
        d.title = QStringLiteral("Seleção da GRADE de COMPRAS");
        d.entries.push_back(supplierEntry(false));
        d.entries.push_back(supplierEntry(true));
        break;
    case GridKind::Produto:
        d.procedure = QStringLiteral("RankingSaidasProduto");
        break;
    case GridKind::Departamento:
        d.procedure = QStringLiteral("RankingSaidasDepartamento");
        d.entries.push_back(departmentEntry());
        break;
    case GridKind::Consumidor:
        d.procedure = QStringLiteral("RankingSaidasConsumidor");
        // Only this window looks up consumers, so only here does their file join the common four.
        d.files.push_back(&HISTORIC);
        d.entries.push_back(departmentEntry());
        d.entries.push_back(consumerEntry());
        break;
    }
    for (shell::SelectionEntry &date : periodEntries())
        d.entries.push_back(std::move(date));
    // Called by the builders only: no rights of their own, and OK alone answers 1.
    d.guarded = false;
    d.designedButtons = true;
    d.requiredStopsOk = true;
    // The consumer window has each "..." beside its entry; the others after the buttons.
    d.lookupButtonsLast = kind != GridKind::Consumidor;
    return d;
}

} // namespace

const shell::SelectionDeclaration &gridFilter(GridKind kind)
{
    // Indexed by the kind's number, so the order must follow the enum: Consumidor 0, Departamento
    // 1, Produto 2, Compras 3. The array is built at the first call, and the references handed out
    // stay valid afterwards.
    static const shell::SelectionDeclaration filters[] = {
        gridFilterOf(GridKind::Consumidor), gridFilterOf(GridKind::Departamento),
        gridFilterOf(GridKind::Produto), gridFilterOf(GridKind::Compras)};
    return filters[int(kind)];
}

// This and the three procedures below just run the window of their kind; the answer is left in the
// globals.
QCoro::Task<> RankingCompras()
{
    co_await shell::runSelection(gridFilter(GridKind::Compras));
}

QCoro::Task<> RankingSaidasProduto()
{
    co_await shell::runSelection(gridFilter(GridKind::Produto));
}

QCoro::Task<> RankingSaidasDepartamento()
{
    co_await shell::runSelection(gridFilter(GridKind::Departamento));
}

QCoro::Task<> RankingSaidasConsumidor()
{
    co_await shell::runSelection(gridFilter(GridKind::Consumidor));
}

} // namespace grids
