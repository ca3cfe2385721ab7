/*
 * Declares the form that edits a label definition and adds two things to it: paper presets and a
 * button that asks for a printer. Both write to the DynaLbls record buffer and then redisplay the
 * form. The paper callback receives no form, so onOpen notes the open form under its context and
 * the entry is removed when the form is destroyed. Code that waits for a dialog holds the form
 * through a QPointer, since it may be gone by the time the dialog closes.
 */
#include "labels/UpdateDynaLbls.h"

#include "labels/PaperPresets.h"
#include "shell/browse/StandardForm.h"

#include "data/files/DynaLbls.h"
#include "platform/rt/Context.h"
#include "platform/win/DialogWait.h"
#include "platform/win/EntryEntering.h"
#include "platform/win/Window.h"
#include "platform/win/browse/FormPanel.h"

#include <QFormLayout>
#include <QHash>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace labels {

using data::DynaLbls;

namespace {

// Empty unless setPrinterDialog() has filled it; askPrinter() then calls it in place of the Qt
// dialog.
PrinterDialog &printerDialog()
{
    static PrinterDialog dialog;
    return dialog;
}

// The chosen device name, or empty when the user gives up. The form waits meanwhile.
QCoro::Task<QString> askPrinter(QPointer<win::FormPanel> form)
{
    if (printerDialog())
        co_return printerDialog()();
    QPrinter printer;
    // The dialog is a child of the form's window and is deleted along with it. The QPointer turns
    // null in that case, which the check after the wait counts as giving up.
    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, form ? form->window() : nullptr);
    dialog->setObjectName(QStringLiteral("PrinterDialog"));
    dialog->setWindowTitle(QStringLiteral("Escolha uma Impressora..."));
    const int result = co_await win::awaitDialog(dialog, form);
    const QString chosen =
        dialog && result == QDialog::Accepted ? printer.printerName() : QString();
    delete dialog; // before the printer it points at
    co_return chosen;
}

// The open form of each context, for the presets and the printer button.
struct OpenLabelForm
{
    win::FormPanel *form = nullptr;
};

// Keyed by context, so forms open on different contexts do not get each other's presets.
QHash<rt::Context *, OpenLabelForm> &openForms()
{
    static QHash<rt::Context *, OpenLabelForm> forms;
    return forms;
}

void showPaperSize(win::FormPanel &form, bool visible)
{
    for (const char *name : {"?DYN:PaperWidth", "?DYN:PaperHeight"}) {
        QWidget *w = form.control(QString::fromLatin1(name));
        // Hiding the row of the form layout takes the prompt away together with the entry. A
        // control that is missing, or not in such a layout, is passed over.
        if (auto *layout = w ? qobject_cast<QFormLayout *>(w->parentWidget()->layout()) : nullptr)
            layout->setRowVisible(w, visible);
    }
}

// The device chosen in the printer dialog goes into the form's record buffer.
QCoro::Task<> askIntoForm(QPointer<win::FormPanel> form)
{
    const QString device = co_await askPrinter(form);
    // The form is checked after the wait and before the record is touched: with the form gone, the
    // buffer is no longer its own to fill.
    if (device.isEmpty() || !form)
        co_return;
    // Cut to 30 characters, the length of the entry's @s30 picture.
    DynaLbls.rec().PRINTERNAME = device.left(30);
    form->redisplay();
}

void addPrinterButton(win::FormPanel &form)
{
    if (QWidget *printer = form.control(QStringLiteral("?DYN:PrinterName"))) {
        QPushButton *button =
            win::FormPanel::addButtonBeside(printer, QStringLiteral("?SelectPrinter"));
        // The dialog opens when the clerk moves to the button (a click, Tab), not when it
        // is pressed, nor when the keyboard comes back to it from a menu or the dialog.
        QPointer<win::FormPanel> panel(&form);
        win::EntryEntering::watchLater(form.host(), button,
                                       [panel]() { return askIntoForm(panel); });
        // Tab from the printer's entry reaches it, and asks for the printer.
        QWidget::setTabOrder(printer, button);
    }
}

// Runs on a pick from the paper list only: a typed paper keeps the sizes.
QCoro::Task<> applyPaperPreset()
{
    const auto open = openForms().find(&rt::Context::current());
    if (open == openForms().end())
        co_return;
    win::FormPanel *openForm = open->form;
    // "5   8.5x14" sets 8.5 by 14 and hides the size entries; "256 Definido" sets 8.5 by 11 and
    // shows them for editing. A paper without a preset changes neither the sizes nor what is
    // visible.
    if (const auto preset = paperPreset(DynaLbls.rec().PAPERNAME.clipped())) {
        auto &r = DynaLbls.rec();
        // The double goes through its short text form, so 8.5 becomes the decimal 8.5 without
        // binary rounding digits.
        r.PAPERWIDTH = rt::Decimal::parse(QString::number(preset->width)).value();
        r.PAPERHEIGHT = rt::Decimal::parse(QString::number(preset->height)).value();
        showPaperSize(*openForm, preset->showSize);
        openForm->redisplay();
    }
}

// `name` is used twice, for the control name after "?DYN:" and for the field in the file, so it
// has to match a DynaLbls field.
win::FormField labelField(const char *name, const char *prompt, const char *picture)
{
    win::FormField f;
    f.name = QStringLiteral("?DYN:") + QString::fromLatin1(name);
    f.prompt = QString::fromUtf8(prompt);
    f.field = DynaLbls.fieldIndex(QString::fromLatin1(name));
    f.picture = QString::fromLatin1(picture);
    return f;
}

// The limits are given as text to become exact decimals. value() expects them to parse, so they
// must be plain numbers with a point.
win::FormField spinField(const char *name, const char *prompt, const char *low, const char *high,
                         double step)
{
    win::FormField f = labelField(name, prompt, "@n-7.3");
    f.kind = win::ControlKind::Spin;
    f.step = step;
    f.range = {rt::Decimal::parse(QString::fromLatin1(low)).value(),
               rt::Decimal::parse(QString::fromLatin1(high)).value()};
    return f;
}

} // namespace

void setPrinterDialog(PrinterDialog dialog)
{
    printerDialog() = std::move(dialog);
}

// Built on the first call and then shared, so the callbacks look up the current record and context
// when they run and keep none from the time of building.
const win::FormDeclaration &labelDefinitionForm()
{
    static const win::FormDeclaration d = [] {
        win::FormDeclaration d;
        d.procedure = QStringLiteral("UpdateDynaLbls");
        d.file = &DynaLbls;
        d.buttonTips = false; // its buttons carry no tips
        d.iniNumber = 12;
        d.titles = {{1, QStringLiteral("Registo será incluido")},
                    {2, QStringLiteral("Registro será alterado")}};
        d.closeCheck = win::CloseCheck::AskAbandon;

        win::FormField type = labelField("LabelType", "Tipo da Etiqueta:", "@n1");
        type.kind = win::ControlKind::Radio;
        type.dropList = {QStringLiteral("Matricial"), QStringLiteral("Laser")};
        // The two texts stand for the values 1 and 2.
        type.range = {rt::Decimal(qint64(1)), rt::Decimal(qint64(2))};
        win::FormField paper = labelField("PaperName", "Tipo do Papel:", "@s20");
        paper.kind = win::ControlKind::PickList;
        paper.dropList = {QStringLiteral("1  8.5x11"), QStringLiteral("5   8.5x14"),
                          QStringLiteral("9   A4"), QStringLiteral("256 Definido")};
        paper.picked = applyPaperPreset;
        win::FormField name = labelField("LabelName", "Nome da Etiqueta:", "@s33");
        win::FormField printer = labelField("PrinterName", "Impressora:", "@s30");
        // The entry history keeps six values of each of the three texts.
        for (win::FormField *f : {&name, &paper, &printer})
            f->autoEntryValues = 6;
        // The list takes copies, so changes to name, type, paper and printer must be made before
        // this point.
        d.fields = {name,
                    type,
                    paper,
                    spinField("PaperWidth", "Largura:", "0.25", "16", 0.25),
                    spinField("PaperHeight", "Altura:", "0.25", "16", 0.25),
                    spinField("LabelWidth", "Largura da Etiqueta:", "0.25", "16", 0.001),
                    spinField("LabelHeight", "Altura da Etiqueta:", "0.25", "16", 0.001),
                    spinField("TopMargin", "Margem do Topo:", "0", "5", 0.001),
                    spinField("LeftMargin", "Margem Esquerda:", "0", "2.5", 0.001),
                    printer,
                    spinField("XPrintAdj", "Horizontal:", "-3", "3", 0.01),
                    spinField("YPrintAdj", "Vertical:", "-3", "3", 0.01)};
        // Groups the last two fields, the horizontal and vertical adjustments. With twelve fields
        // these are indexes 10 and 11; a field added after them would shift the group.
        for (size_t i = d.fields.size() - 2; i < d.fields.size(); ++i)
            d.fields[i].group = QStringLiteral("Distância dos campos");
        // The starting values of a new definition: a label of 3.5 by 1 inches without margins. The
        // paper text gives the number "1", which is not the user-defined paper, so the size
        // entries start hidden.
        d.prime = [] {
            auto &r = DynaLbls.rec();
            r.LABELNAME = QStringLiteral("Nova Definição");
            r.LABELTYPE = 1;
            r.PAPERNAME = QStringLiteral("1    8.5x11");
            r.PAPERWIDTH = rt::Decimal::parse(QStringLiteral("3.6")).value();
            r.PAPERHEIGHT = rt::Decimal(qint64(11));
            r.LABELWIDTH = rt::Decimal::parse(QStringLiteral("3.5")).value();
            r.LABELHEIGHT = rt::Decimal(qint64(1));
            r.TOPMARGIN = rt::Decimal(qint64(0));
            r.LEFTMARGIN = rt::Decimal(qint64(0));
        };
        d.onOpen = [](win::FormPanel &form) {
            rt::Context *context = &rt::Context::current();
            const QString paper = DynaLbls.rec().PAPERNAME.clipped();
            // Noted before the clerk can pick a paper, because applyPaperPreset() does nothing for
            // a context without an entry.
            openForms().insert(context, {&form});
            // No pick has happened yet, so the visibility of the size entries is set from the
            // paper in the record.
            showPaperSize(form, isUserDefinedPaper(paper));
            addPrinterButton(form);
            // Without this the map would keep a pointer to a deleted form, and a later pick on the
            // same context could follow it.
            QObject::connect(&form, &QObject::destroyed,
                             [context] { openForms().remove(context); });
        };
        return d;
    }();
    return d;
}

QCoro::Task<> UpdateDynaLbls()
{
    co_await shell::runForm(labelDefinitionForm());
}

} // namespace labels
