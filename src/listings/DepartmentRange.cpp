/*
 * Builds the declaration of a window that asks for two department codes and then runs the given
 * listing. Both entries share the same field numbers, find and lookup, and differ in their texts
 * and in the bound they fill.
 */
#include "listings/DepartmentRange.h"

#include "listings/NameRangeEntry.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/RangeEntries.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/CLIENTES.h"

namespace listings {

using data::CLIENTES;

namespace {

QCoro::Task<> departmentRangeLookup()
{
    // Called by name, so no header of the lookup is needed here.
    co_await shell::callNamed(QStringLiteral("PesquisaDepartamentos"));
}

} // namespace

shell::SelectionDeclaration departmentRange(const QString &procedure, const QString &title,
                                            win::Procedure run)
{
    shell::SelectionDeclaration d;
    d.procedure = procedure;
    d.title = title;
    d.files = {&CLIENTES};
    const int code = CLIENTES.fieldIndex(QStringLiteral("CODIGOCLIENTE"));
    const int name = CLIENTES.fieldIndex(QStringLiteral("NOMECLIENTE"));
    // Reads by the code standing in the CLIENTES buffer, so the code must be put there before find
    // is called; the result is false when the read fails.
    const auto find = [] { return CLIENTES.get(CLIENTES.rec().CHAVE_01); };
    d.entries = {codeRangeEntry(QStringLiteral("?Numero1"), QStringLiteral("Departamento, de:"),
                                QStringLiteral("Primeiro limite para seleção de clientes"),
                                shell::SelectionRanges::Numero1, CLIENTES, code, name, find,
                                departmentRangeLookup),
                 codeRangeEntry(QStringLiteral("?Numero2"), QStringLiteral("Até:"),
                                QStringLiteral("Segundo limite para seleção de clientes"),
                                shell::SelectionRanges::Numero2, CLIENTES, code, name, find,
                                departmentRangeLookup)};
    d.runs = {std::move(run)};
    return d;
}

} // namespace listings
