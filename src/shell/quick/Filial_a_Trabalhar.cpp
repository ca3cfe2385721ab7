/*
 * Describes, as data, the window that asks for the working stock room and the posting date;
 * runSelection() does the work. Each entry has a get and a set function that read and write
 * ShellGlobals directly, so an accepted value is in force at once and no copy has to be carried
 * back. The room entry also ties its number to the FILIAIS file for checking, choosing and showing
 * the name.
 */
#include "shell/quick/Filial_a_Trabalhar.h"

#include "shell/ShellGlobals.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/FILIAIS.h"
#include "data/files/USUARIO.h"
#include "platform/rt/DayDate.h"
#include "platform/win/NamedProcedures.h"

namespace shell {

using files::expr::Value;

namespace {

// The stock-room browse is above the shell: it is found by its name.
QCoro::Task<> roomLookup()
{
    // When no procedure is registered under this name, the lookup ends without opening anything.
    if (const win::Procedure browse =
            win::NamedProcedures::find(QStringLiteral("PesquisaTrevolandimes")))
        co_await browse();
}

// The number is checked through the FILIAIS key below, and NOMEFILIAL of the record found supplies
// the name shown beside it.
SelectionEntry roomEntry()
{
    using data::FILIAIS;
    SelectionEntry e;
    e.field.name = QStringLiteral("?GLO:FilialAtual");
    e.field.prompt = QStringLiteral("Trevolandime:");
    e.field.picture = QStringLiteral("@n03");
    e.field.tip = QStringLiteral("Guarda a filial que o  operador irá utilizar");
    e.field.status = e.field.tip;
    // Required: a stock room 0 would go into every new purchase and exit.
    e.field.required = true;
    e.field.get = [] { return Value::number(ShellGlobals::filialAtual); };
    e.field.set = [](const Value &v) {
        // The global holds 16 bits, so the value is narrowed here.
        ShellGlobals::filialAtual = static_cast<int16_t>(v.toNumber().toInt64());
    };
    win::FormLookup lookup;
    lookup.file = &FILIAIS;
    lookup.keyField = FILIAIS.fieldIndex(u"CODIGOFILIAL");
    // Reads by the key CHAVE_01 from the values standing in the record buffer, so CODIGOFILIAL
    // must be filled in before this is called.
    lookup.find = [] { return FILIAIS.get(FILIAIS.rec().CHAVE_01); };
    lookup.browse = roomLookup;
    lookup.button = QStringLiteral("?LookupButton");
    e.field.lookup = lookup;
    e.nameField = FILIAIS.fieldIndex(u"NOMEFILIAL");
    e.nameWidth = 20;
    e.nameControl = QStringLiteral("?FIL:NOMEFILIAL");
    e.nameOnFocus = true;
    e.checkOnOk = true;
    return e;
}

// The date is handled as a plain day number; the picture only governs how it is shown and typed.
SelectionEntry dateEntry()
{
    SelectionEntry e;
    e.field.name = QStringLiteral("?GLO:DataLancamento");
    e.field.prompt = QStringLiteral("Data do Lancamento:");
    e.field.picture = QStringLiteral("@D06");
    e.field.tip = QStringLiteral("Guarda a data do lançamento que o operador irá utilizar");
    e.field.status = e.field.tip;
    e.field.get = [] { return Value::number(ShellGlobals::dataLancamento); };
    e.field.set = [](const Value &v) {
        ShellGlobals::dataLancamento = static_cast<int32_t>(v.toNumber().toInt64());
    };
    return e;
}

} // namespace

const SelectionDeclaration &filialATrabalhar()
{
    // Built at the first call and shared afterwards. The functions inside read the globals when
    // called, so the shared copy holds no old values.
    static const SelectionDeclaration d = [] {
        SelectionDeclaration d;
        d.procedure = QStringLiteral("Filial_a_Trabalhar");
        d.title = QStringLiteral("Trevolandime / Data do Lançamento");
        d.files = {&data::FILIAIS, &data::USUARIO};
        d.entries = {roomEntry(), dateEntry()};
        d.rightsTemplate = QStringLiteral("Access") + QString(31, u'|');
        d.cancelButton = false;
        d.closeBox = false;
        d.confirmation = QStringLiteral("Tem certeza do que foi digitado");
        // Runs at the opening, not when the declaration is built; a program left running overnight
        // therefore offers the new day.
        d.opening = [] { ShellGlobals::dataLancamento = rt::today(); };
        return d;
    }();
    return d;
}

QCoro::Task<> Filial_a_Trabalhar()
{
    co_await runSelection(filialATrabalhar());
}

} // namespace shell
