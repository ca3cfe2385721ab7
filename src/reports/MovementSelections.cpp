/*
 * Builds the selection windows that ask for a report's limits and then start its run. Small
 * builders make the entries: a plain range entry, one with a lookup into a file, and on top of
 * that the stock room, department and supplier entries. movementSelection puts them together, and
 * the purchase window inserts its own entries into the result. Entries read and write the static
 * members of SelectionRanges through pointers, which is how the typed limits reach the reports.
 */
#include "reports/ExitReports.h"
#include "reports/MovementReports.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/CLIENTES.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "platform/autoentry/AutoEntry.h"
#include "platform/win/NamedProcedures.h"

namespace reports {

using data::CLIENTES;
using data::FILIAIS;
using shell::SelectionRanges;

namespace {

// A lookup browse, wherever it is registered.
win::Procedure exitLookup(const char *name)
{
    const QString procedure = QString::fromLatin1(name);
    // The name is resolved when the browse is called, so it may be registered after the window is
    // declared; with no procedure found nothing happens. `lookup` is held in a local because it
    // must live until its coroutine is done.
    return [procedure]() -> QCoro::Task<> {
        if (const win::Procedure lookup = win::NamedProcedures::find(procedure))
            co_await lookup();
    };
}

shell::SelectionEntry exitRangeEntry(const char *name, const QString &prompt, int32_t *global,
                                     const char *picture)
{
    shell::SelectionEntry e;
    e.field.name = QString::fromLatin1(name);
    e.field.prompt = prompt;
    e.field.picture = QString::fromLatin1(picture);
    // Both closures keep the pointer, not the value, so the entry shows and changes the current
    // global; the target must outlive the entry, as the static members do.
    e.field.get = [global] { return files::expr::Value::number(*global); };
    e.field.set = [global](const files::expr::Value &v) {
        *global = int32_t(v.toNumber().toInt64());
    };
    return e;
}

// "Limite menor" for the first of a pair, "Limite superior" for the second.
QString exitLimitTip(bool upper)
{
    return upper ? QStringLiteral("Limite superior") : QStringLiteral("Limite menor");
}

// What a range entry looks up: its file, key field and name shown, its browse.
struct ExitLookupFile
{
    files::DataFile *file;
    const char *keyField;
    const char *nameField;
    int nameWidth;
    const char *picture;
    const char *browse;
    std::function<bool()> find;
};

// Adds to a range entry the tip for its end of the range, the lookup by key field and the name
// field to show. Field names are turned into indexes here and the rest is copied, so `looked`
// itself need not outlive the call.
shell::SelectionEntry exitLookupEntry(const char *name, const QString &prompt, int32_t *global,
                                      bool upper, const ExitLookupFile &looked)
{
    shell::SelectionEntry e = exitRangeEntry(name, prompt, global, looked.picture);
    e.field.tip = exitLimitTip(upper);
    e.field.status = e.field.tip;
    win::FormLookup lookup;
    lookup.file = looked.file;
    lookup.keyField = looked.file->fieldIndex(QString::fromLatin1(looked.keyField));
    lookup.find = looked.find;
    lookup.browse = exitLookup(looked.browse);
    e.field.lookup = lookup;
    e.nameField = looked.file->fieldIndex(QString::fromLatin1(looked.nameField));
    e.nameWidth = looked.nameWidth;
    return e;
}

shell::SelectionEntry exitRoomEntry(const char *name, const QString &prompt, int32_t *global,
                                    bool upper)
{
    // `find` reads by the key value already in the file's buffer, so the code sought must be put
    // there before it is called.
    const ExitLookupFile rooms{
        &FILIAIS, "CODIGOFILIAL", "NOMEFILIAL", 20, "@n03", "PesquisaTrevolandimes", [] {
            return FILIAIS.get(FILIAIS.rec().CHAVE_01);
        }};
    return exitLookupEntry(name, prompt, global, upper, rooms);
}

shell::SelectionEntry exitDepartmentEntry(const char *name, const QString &prompt, int32_t *global,
                                          bool upper)
{
    const ExitLookupFile departments{
        &CLIENTES, "CODIGOCLIENTE", "NOMECLIENTE", 30, "@n06", "PesquisaDepartamentos", [] {
            return CLIENTES.get(CLIENTES.rec().CHAVE_01);
        }};
    shell::SelectionEntry e = exitLookupEntry(name, prompt, global, upper, departments);
    // A department left unknown in an entry is asked for again when OK is pressed.
    e.checkOnOk = true;
    return e;
}

shell::SelectionEntry supplierEntry(const char *name, const QString &prompt, int32_t *global,
                                    bool upper)
{
    const ExitLookupFile suppliers{
        &data::FORNECE, "CODIGOFORNE", "NOMEFORNE", 25, "@n06", "PesquisaFornecedor", [] {
            return data::FORNECE.get(data::FORNECE.rec().CHAVE_01);
        }};
    return exitLookupEntry(name, prompt, global, upper, suppliers);
}

// A product of the stock room last typed or chosen in the window (the FILIAIS buffer).
shell::SelectionEntry productEntry(const char *name, const QString &prompt, QString *global,
                                   const QString &status)
{
    using data::PRODUTO;
    shell::SelectionEntry e;
    e.field.name = QString::fromLatin1(name);
    e.field.prompt = prompt;
    e.field.picture = QStringLiteral("@s15");
    e.field.status = status;
    e.field.autoEntryValues = autoentry::AutoEntry::fewValues;
    e.field.get = [global] { return files::expr::Value::string(*global); };
    e.field.set = [global](const files::expr::Value &v) { *global = v.toText(); };
    win::FormLookup lookup;
    lookup.file = &PRODUTO;
    lookup.keyField = PRODUTO.fieldIndex(QStringLiteral("CODIGOPRODUTO"));
    lookup.find = [] {
        // The product key holds the stock room as well as the code, so the room is set before the
        // read; without it the product would be sought in whatever room was left in the buffer.
        PRODUTO.rec().CODIGOFILIAL = FILIAIS.rec().CODIGOFILIAL;
        return PRODUTO.get(PRODUTO.rec().CHAVE_01);
    };
    lookup.browse = exitLookup("PesquisaProdutos");
    e.field.lookup = lookup;
    e.preset = [] { PRODUTO.rec().CODIGOFILIAL = FILIAIS.rec().CODIGOFILIAL; };
    e.nameField = PRODUTO.fieldIndex(QStringLiteral("NOMEPRODUTO"));
    e.nameWidth = 30;
    return e;
}

// The stock rooms and dates every movement selection has; the departments when asked.
shell::SelectionDeclaration
movementSelection(const char *procedure, win::Procedure report, bool departments,
                  const QString &title = QStringLiteral("Seleção de SAÍDAS"))
{
    shell::SelectionDeclaration d;
    d.procedure = QString::fromLatin1(procedure);
    d.title = title;
    d.files = {&FILIAIS};
    // The order counts: positions 0 and 1 are the stock rooms, 2 and 3 the dates, 4 and 5 the
    // departments if asked for. The tab-order line below and RelatorioComprasConf address entries
    // by these positions.
    d.entries = {
        exitRoomEntry("?Numero1", QStringLiteral("Trevolandime, de:"), &SelectionRanges::Numero1,
                      false),
        exitRoomEntry("?Numero2", QStringLiteral("Até:"), &SelectionRanges::Numero2, true),
        exitRangeEntry("?Data1", QStringLiteral("Data, de:"), &SelectionRanges::Data1, "@d06"),
        exitRangeEntry("?Data2", QStringLiteral("Até:"), &SelectionRanges::Data2, "@d06"),
    };
    if (departments) {
        d.files.push_back(&CLIENTES);
        // Numero3 and Numero4 are shared globals: they hold departments in this window and
        // suppliers in the purchase window.
        d.entries.push_back(exitDepartmentEntry("?Numero3", QStringLiteral("Departamento, de:"),
                                                &SelectionRanges::Numero3, false));
        d.entries.push_back(exitDepartmentEntry("?Numero4", QStringLiteral("Até:"),
                                                &SelectionRanges::Numero4, true));
        // As designed, the first department row comes after OK and Cancel in the tab order.
        d.entries[4].afterButtons = true;
    }
    d.runs = {std::move(report)};
    return d;
}

} // namespace

QCoro::Task<> RelatorioSaidasConf()
{
    // Static, so the window is declared once, on the first call, and the declaration stays alive
    // while the coroutine is suspended. The limits are not frozen by this, since the entries hold
    // pointers to them.
    static const shell::SelectionDeclaration d =
        movementSelection("RelatorioSaidasConf", RelatorioVendasConf_1, false);
    co_await shell::runSelection(d);
}

QCoro::Task<> RelatorioSaidasDepartamentos()
{
    static const shell::SelectionDeclaration d =
        movementSelection("RelatorioSaidasDepartamentos", RelatorioSaidasDepartamentos_1, true);
    co_await shell::runSelection(d);
}

QCoro::Task<> RelatorioSaidasConsumidor()
{
    static const shell::SelectionDeclaration d =
        movementSelection("RelatorioSaidasConsumidor", RelatorioSaidasConsumidor_1, false);
    co_await shell::runSelection(d);
}

QCoro::Task<> RelatorioComprasConf()
{
    static const shell::SelectionDeclaration d = [] {
        shell::SelectionDeclaration s =
            movementSelection("RelatorioComprasConf", RelatorioComprasConf_1, false,
                              QStringLiteral("Seleção de COMPRAS"));
        // Replaces the list instead of adding to it, because suppliers and products are looked up
        // here too.
        s.files = {&FILIAIS, &data::FORNECE, &data::PRODUTO};
        s.entries[1].field.picture = QStringLiteral("@N03");
        // Taken right before the insert, which may invalidate it. The entries end up as rooms 0
        // and 1, suppliers 2 and 3, products 4 and 5, dates 6 and 7, so the stock rooms come
        // before the products that depend on them.
        const auto dates = s.entries.begin() + 2;
        s.entries.insert(
            dates,
            {supplierEntry("?Numero3", QStringLiteral("Fornecedor, de:"), &SelectionRanges::Numero3,
                           false),
             supplierEntry("?Numero4", QStringLiteral("Até:"), &SelectionRanges::Numero4, true),
             productEntry("?Produto1", QStringLiteral("Produto, de:"), &SelectionRanges::Produto1,
                          QStringLiteral("Primeiro limite do produto")),
             productEntry("?Produto2", QStringLiteral("Até:"), &SelectionRanges::Produto2,
                          QStringLiteral("Segundo limite do produto"))});
        // Only the two product entries offer the values typed before.
        s.autoEntry = true;
        // Runs after the insert so that the new entries are included; the name prefix picks
        // ?Produto1 and ?Produto2 and sets the flag false for the other six.
        for (shell::SelectionEntry &e : s.entries)
            e.field.autoEntry = e.field.name.startsWith(u"?Produto");
        return s;
    }();
    co_await shell::runSelection(d);
}

QCoro::Task<> RelatorioAcertoBalancoConf()
{
    static const shell::SelectionDeclaration d =
        movementSelection("RelatorioAcertoBalancoConf", RelatorioAcertoBalancoConf_1, false,
                          QStringLiteral("Seleção de ACERTO DE BALANÇO"));
    co_await shell::runSelection(d);
}

} // namespace reports
