/*
 * Declares and runs the windows that ask which labels to print. Their entries are bound to the
 * SelectionRanges globals, so what the user types is already where the report reads it when OK
 * starts the report. Small builders make the entries, labelSelection() joins them into a
 * declaration with the start-label entry last, and LabelSelectionWindow runs it with the resets
 * that labels need. The declarations are function statics, because the window keeps a reference to
 * its declaration and the entries keep pointers to the globals.
 */
#include "labels/LabelSelections.h"

#include "labels/PrintDynaLabels.h"
#include "labels/PrinterFonts.h"

#include "shell/ProcedureWindow.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/RangeEntries.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/FABRICAN.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "data/files/REPRESEN.h"
#include "platform/rt/Text.h"
#include "platform/win/EntryEntering.h"
#include "platform/win/NamedProcedures.h"

#include <QLineEdit>

namespace labels {

using files::expr::Value;
using shell::SelectionRanges;

namespace {

// The five lookups open their search windows by name, so this code includes no header for them.
// They take no arguments, which lets them be handed over as plain procedures.
QCoro::Task<> labelSupplierLookup()
{
    co_await shell::callNamed(QStringLiteral("PesquisaFornecedor"));
}
QCoro::Task<> labelManufacturerLookup()
{
    co_await shell::callNamed(QStringLiteral("PesquisaFabricantes"));
}
QCoro::Task<> labelRepresentativeLookup()
{
    co_await shell::callNamed(QStringLiteral("PesquisaRepresentantes"));
}
QCoro::Task<> labelRoomLookup()
{
    co_await shell::callNamed(QStringLiteral("PesquisaTrevolandimes"));
}
QCoro::Task<> labelProductLookup()
{
    co_await shell::callNamed(QStringLiteral("PesquisaProdutos"));
}

// A three-digit entry of a byte global: above 255 it is refused.
shell::SelectionEntry labelByteEntry(const char *control, const char *prompt, const char *status,
                                     uint8_t &global)
{
    // The picture has room for three digits, so 999 can be typed. The range must stay 0 to 255,
    // because the setter casts to uint8_t and would turn 256 into 0.
    shell::SelectionEntry e;
    e.field.name = QString::fromLatin1(control);
    e.field.prompt = QString::fromUtf8(prompt);
    e.field.picture = QStringLiteral("@n03");
    e.field.status = QString::fromUtf8(status);
    e.field.autoEntry = false;
    e.field.range = std::pair(rt::Decimal(0), rt::Decimal(255));
    // The lambdas outlive this call inside the declaration, so they hold a copy of the pointer to
    // the global and not a reference to the parameter.
    uint8_t *bound = &global;
    e.field.get = [bound] { return Value::number(int32_t(*bound)); };
    e.field.set = [bound](const Value &v) { *bound = uint8_t(v.toNumber().toInt64()); };
    return e;
}

// The first label to use on the sheet: 3 leaves two positions empty, and both 0 and 1 leave none.
shell::SelectionEntry labelStartEntry()
{
    return labelByteEntry("?GLO:Etiqueta",
                          "Começa na Etiqueta:", "Informe a etiqueta inicial a imprimir",
                          SelectionRanges::Etiqueta);
}

// A stock room code with its lookup and the room's name beside it. Reading the room here also
// leaves it in the FILIAIS record buffer, which the product entries take their room from.
shell::SelectionEntry labelRoomEntry(const char *control, const char *prompt, const char *tip,
                                     int32_t &global, const char *nameControl)
{
    shell::SelectionEntry e;
    e.field.name = QString::fromLatin1(control);
    e.field.prompt = QString::fromUtf8(prompt);
    e.field.picture = QStringLiteral("@n03");
    e.field.tip = QString::fromUtf8(tip);
    e.field.status = e.field.tip;
    e.field.autoEntry = false;
    int32_t *bound = &global;
    e.field.get = [bound] { return Value::number(*bound); };
    e.field.set = [bound](const Value &v) { *bound = int32_t(v.toNumber().toInt64()); };
    win::FormLookup l;
    l.file = &data::FILIAIS;
    l.keyField = data::FILIAIS.fieldIndex(QStringLiteral("CODIGOFILIAL"));
    // Reads by the code held in the FILIAIS record buffer, the field named as keyField just above.
    l.find = [] { return data::FILIAIS.get(data::FILIAIS.rec().CHAVE_01); };
    l.browse = labelRoomLookup;
    e.field.lookup = l;
    e.nameField = data::FILIAIS.fieldIndex(QStringLiteral("NOMEFILIAL"));
    e.nameWidth = 20;
    e.nameControl = QString::fromLatin1(nameControl);
    return e;
}

// A product code, read in the stock room last read on this context.
shell::SelectionEntry labelProductEntry(const char *control, const char *prompt, QString &global,
                                        const char *nameControl)
{
    shell::SelectionEntry e;
    e.field.name = QString::fromLatin1(control);
    e.field.prompt = QString::fromUtf8(prompt);
    e.field.picture = QStringLiteral("@s15");
    e.field.autoEntryValues = 6;
    QString *bound = &global;
    e.field.get = [bound] { return Value::string(rt::clip(*bound)); };
    // Cut to 15 characters, the length of the @s15 picture, after the blanks are clipped; the
    // getter clips as well, so the entry shows no padding.
    e.field.set = [bound](const Value &v) { *bound = rt::clip(v.toText()).left(15); };
    // Copies the room from the FILIAIS buffer into the product buffer. With rooms 1 and 2 entered
    // in that order, the products are looked up in room 2, the last one read.
    const auto room = [] { data::PRODUTO.rec().CODIGOFILIAL = data::FILIAIS.rec().CODIGOFILIAL; };
    win::FormLookup l;
    l.file = &data::PRODUTO;
    l.keyField = data::PRODUTO.fieldIndex(QStringLiteral("CODIGOPRODUTO"));
    // The room has to be in the product buffer before the read; otherwise the code would be looked
    // up with whatever room an earlier read left there.
    l.find = [room] {
        room();
        return data::PRODUTO.get(data::PRODUTO.rec().CHAVE_01);
    };
    l.browse = labelProductLookup;
    e.field.lookup = l;
    // The same copy serves as the entry's preset, so that the product buffer carries the room
    // outside `find` too.
    e.preset = room;
    e.nameField = data::PRODUTO.fieldIndex(QStringLiteral("NOMEPRODUTO"));
    e.nameWidth = 30;
    e.nameControl = QString::fromLatin1(nameControl);
    return e;
}

// The label windows' own steps on the selection frame: the printer fonts forgotten
// when the window opens, and the first label (and copies) back to 1 whenever the first
// entry takes the focus.
class LabelSelectionWindow : public shell::SelectionWindow
{
public:
    LabelSelectionWindow(const shell::SelectionDeclaration &declaration, bool forgetsFonts,
                         bool sender)
        : SelectionWindow(declaration), m_declaration(declaration), m_forgetsFonts(forgetsFonts),
          m_sender(sender)
    {}

protected:
    QCoro::Task<> windowShown() override
    {
        // The fonts file is removed in-process: no outside command is started.
        if (m_forgetsFonts)
            PrinterFonts::forget();
        // The entries are never empty, since labelSelection() adds the start-label entry to every
        // declaration. In the sender's window the first entry is the number of copies.
        const QString first = m_declaration.entries.front().field.name;
        // If no line edit has that name, nothing is watched and only the reset at opening takes
        // place.
        if (auto *entry = window()->findChild<QLineEdit *>(first))
            win::EntryEntering::watch(*window(), entry, [this] { restart(); });
        restart(); // the window opens on its first entry
        co_await SelectionWindow::windowShown();
    }

private:
    // The window stays open for further prints. After a run that began at label 5, going back to
    // the first entry sets the start to 1 again, so the 5 is not carried over to the next sheet.
    // The globals are set before refresh(), which shows them.
    void restart()
    {
        SelectionRanges::Etiqueta = 1;
        if (m_sender)
            SelectionRanges::Copias = 1;
        refresh();
    }

    // A reference, not a copy: the declaration must live longer than the window.
    const shell::SelectionDeclaration &m_declaration;
    // False for the bar code window, whose opening leaves the stored typefaces alone.
    bool m_forgetsFonts;
    // True when the number of copies is to be reset together with the start label.
    bool m_sender;
};

// Builds the parts that the label windows have in common. The start-label entry goes after the
// window's own entries, so the first entry, whose focus triggers the reset, is the window's own.
// OK has a single report to run, and the window stays open after it.
shell::SelectionDeclaration labelSelection(const char *procedure, const char *title,
                                           std::vector<files::DataFile *> files,
                                           std::vector<shell::SelectionEntry> entries,
                                           win::Procedure report)
{
    shell::SelectionDeclaration d;
    d.procedure = QString::fromLatin1(procedure);
    d.title = QString::fromUtf8(title);
    d.files = std::move(files);
    d.entries = std::move(entries);
    d.entries.push_back(labelStartEntry());
    d.runs = {std::move(report)};
    d.staysOpen = true;
    d.autoEntry = true;
    d.groupTitle = QStringLiteral("Informe:");
    return d;
}

// A window for a range of names in one file. Both bounds use the same file, name field, `find` and
// lookup, and so share one record buffer; they differ in the global they fill.
shell::SelectionDeclaration nameSelection(const char *procedure, const char *title,
                                          const char *prompt, files::DataFile &file,
                                          const char *nameField, std::function<bool()> find,
                                          win::Procedure lookup, win::Procedure report)
{
    const int name = file.fieldIndex(QString::fromLatin1(nameField));
    return labelSelection(
        procedure, title, {&file},
        {shell::textRangeEntry(QStringLiteral("?Cliente1"), QString::fromUtf8(prompt),
                               SelectionRanges::Cliente1, 40, file, name, find, lookup),
         shell::textRangeEntry(QStringLiteral("?Cliente2"), QStringLiteral("Até:"),
                               SelectionRanges::Cliente2, 40, file, name, find, lookup)},
        std::move(report));
}

// A window for a range of rooms and a range of products. The room entries come before the product
// entries because a product is looked up in the room read last.
shell::SelectionDeclaration productSelection(const char *procedure, const char *title,
                                             const char *firstPrompt, win::Procedure report)
{
    return labelSelection(
        procedure, title, {&data::FILIAIS, &data::PRODUTO},
        {labelRoomEntry("?Numero1", firstPrompt, "Limite menor", SelectionRanges::Numero1,
                        "?LOC:FILIAL_1"),
         labelRoomEntry("?Numero2", "Até:", "Limite superior", SelectionRanges::Numero2,
                        "?LOC:FILIAL_2"),
         labelProductEntry("?Produto1", "Produto, de:", SelectionRanges::Produto1,
                           "?LOC:PRODUTO_1"),
         labelProductEntry("?Produto2", "Até:", SelectionRanges::Produto2, "?LOC:PRODUTO_2")},
        std::move(report));
}

// `d` is held by reference while the window is open, across the wait, so callers pass a static and
// not a temporary.
QCoro::Task<> runLabelSelection(const shell::SelectionDeclaration &d, bool forgetsFonts,
                                bool sender = false)
{
    LabelSelectionWindow window(d, forgetsFonts, sender);
    co_await window.run();
}

} // namespace

// The declaration is built on the first call and kept. Reusing it is harmless to the values shown,
// since the entries read the globals through pointers each time.
QCoro::Task<> SelecionaEtiquetasFornecedores()
{
    // The supplier's name key is case-sensitive: only the name as stored is found.
    static const shell::SelectionDeclaration d = nameSelection(
        "SelecionaEtiquetasFornecedores", "Seleciona Etiquetas dos Fornecedores",
        "Fornecedor, de:", data::FORNECE, "NOMEFORNE",
        [] { return data::FORNECE.get(data::FORNECE.rec().CHAVE_02); }, labelSupplierLookup,
        PrintDynaLabels_2);
    co_await runLabelSelection(d, true);
}

// Manufacturers, found by the name key CHAVE_02. Their report is number 1 and the suppliers' is
// number 2, so the report numbers do not follow the order of these functions.
QCoro::Task<> SelecionaEtiquetasFabricantes()
{
    static const shell::SelectionDeclaration d = nameSelection(
        "SelecionaEtiquetasFabricantes", "Seleciona Etiquetas dos Fabricantes",
        "Fabricante, de:", data::FABRICAN, "NOMEFABRICANTE",
        [] { return data::FABRICAN.get(data::FABRICAN.rec().CHAVE_02); }, labelManufacturerLookup,
        PrintDynaLabels_1);
    co_await runLabelSelection(d, true);
}

// The same name range for representatives, printed by report 5.
QCoro::Task<> SelecionaEtiquetasRepresentantes()
{
    static const shell::SelectionDeclaration d = nameSelection(
        "SelecionaEtiquetasRepresentantes", "Seleciona Etiquetas dos Representantes",
        "Representante, de:", data::REPRESEN, "NOMEREPRESENT",
        [] { return data::REPRESEN.get(data::REPRESEN.rec().CHAVE_02); }, labelRepresentativeLookup,
        PrintDynaLabels_5);
    co_await runLabelSelection(d, true);
}

// Products by room and code. It shares its entries with the bar code window but keeps the default
// guard and buttons, and forgets the typefaces on opening.
QCoro::Task<> SelecionaEtiquetasProdutos()
{
    static const shell::SelectionDeclaration d =
        productSelection("SelecionaEtiquetasProdutos", "Seleciona Etiquetas dos Produtos",
                         "Trevolandime, de:", PrintDynaLabels_3);
    co_await runLabelSelection(d, true);
}

// No files and no range: the sender's window asks for the copies and the start label. The last
// argument makes the copies go back to 1 as well.
QCoro::Task<> SelecionaEtiquetasRemetente()
{
    static const shell::SelectionDeclaration d = labelSelection(
        "SelecionaEtiquetasRemetente", "Seleciona Etiquetas do Remetente", {},
        {labelByteEntry("?GLO:Copias", "Nº de Cópias:", "Informe o número de cópias a emitir",
                        SelectionRanges::Copias)},
        PrintDynaLabels_4);
    co_await runLabelSelection(d, true, true);
}

QCoro::Task<> SelecionaEtiquetasProdutosBarras()
{
    // Open to every user, with the buttons as designed; its report takes no font.
    static const shell::SelectionDeclaration d = [] {
        // The inner `d` is a local that hides the static being initialised; it is adjusted here
        // and then returned into it.
        shell::SelectionDeclaration d = productSelection("SelecionaEtiquetasProdutosBarras",
                                                         "Seleciona Código de Barras dos Produtos",
                                                         "Filial, de:", PrintDynaLabels_6);
        d.guarded = false;
        d.designedButtons = true;
        return d;
    }();
    // False keeps the fonts file: opening this window must not make printers ask again for the
    // typeface of the other labels.
    co_await runLabelSelection(d, false);
}

// Has to run before one of the windows is asked for by name. Each name repeats the procedure text
// in the window's declaration, so a renamed window needs both changed.
void registerLabelSelections()
{
    using win::NamedProcedures;
    NamedProcedures::add(QStringLiteral("SelecionaEtiquetasFornecedores"),
                         SelecionaEtiquetasFornecedores);
    NamedProcedures::add(QStringLiteral("SelecionaEtiquetasFabricantes"),
                         SelecionaEtiquetasFabricantes);
    NamedProcedures::add(QStringLiteral("SelecionaEtiquetasRepresentantes"),
                         SelecionaEtiquetasRepresentantes);
    NamedProcedures::add(QStringLiteral("SelecionaEtiquetasProdutos"), SelecionaEtiquetasProdutos);
    NamedProcedures::add(QStringLiteral("SelecionaEtiquetasRemetente"),
                         SelecionaEtiquetasRemetente);
    NamedProcedures::add(QStringLiteral("SelecionaEtiquetasProdutosBarras"),
                         SelecionaEtiquetasProdutosBarras);
}

} // namespace labels
