/*
 * Declares the purchase entry form, a COMPRAS header with its MOVENTRA items, and hands it to the
 * general movement form, which runs it. purchaseDeclaration gathers fields, lookups, date rules,
 * posting calls and the item list, mostly as callbacks that work on the shared record buffers.
 * openPurchaseForm then adjusts the built window: it adds the total, fills in the names and
 * disables what the record's state does not allow. A small shared state carries the open panel to
 * the callbacks that are made before the panel exists.
 */
#include "purchases/CadastraCompras.h"

#include "platform/rt/CoroutineFrameWarning.h"
#include "purchases/CadastraComprasItens.h"

#include "audit/AuditFieldInspection.h"
#include "documents/CancellationDate.h"
#include "documents/MovementForm.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/run/RangeEntries.h"
#include "stock/LastPostingDate.h"
#include "stock/PurchasePostings.h"

#include "data/DocumentItems.h"
#include "data/audit/AuditSearchKey.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"
#include "platform/win/Message.h"
#include "platform/win/browse/DependentList.h"
#include "platform/win/browse/FormPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

TREV_COROUTINE_FRAMES_BEGIN

namespace purchases {

using data::COMPRAS;
using data::FILIAIS;
using data::FORNECE;
using data::MOVENTRA;
using files::expr::Value;

namespace {

// Positions of the controls in the form, which are the positions in the field list built by
// purchaseDeclaration. A field added, removed or moved there needs the same change here, or the
// wrong controls are disabled and audited.
enum PurchaseControl
{
    purchaseRoom,
    purchaseRoomName,
    purchaseCancelled,
    purchaseIssued,
    purchaseMoved,
    purchaseNumber,
    purchaseSeries,
    purchaseSupplier,
    purchaseSupplierName,
    purchaseRemark,
};

const QString noticeCaption = QStringLiteral("Aviso");

// A field bound to a COMPRAS column. Prompts and tips carry accents and are read as UTF-8, while
// the other texts are plain ASCII. Automatic entry is off unless the caller turns it on, as it
// does for the series.
win::FormField purchaseField(const char *field, const char *name, const char *prompt,
                             const char *picture, const char *tip)
{
    win::FormField f;
    f.field = COMPRAS.fieldIndex(QString::fromLatin1(field));
    f.name = QString::fromLatin1(name);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    f.tip = QString::fromUtf8(tip);
    f.autoEntry = false;
    return f;
}

// A read-only field with no file column behind it: its text is asked from the callback, so it
// follows whatever record buffer the callback reads.
win::FormField shownText(const char *name, const char *picture, std::function<QString()> text)
{
    win::FormField f;
    f.name = QString::fromLatin1(name);
    f.picture = QString::fromLatin1(picture);
    f.readOnly = true;
    f.history = false;
    f.autoEntry = false;
    f.get = [text = std::move(text)] { return Value::string(text()); };
    return f;
}

// The names beside the codes: each read by its code, blank when not found.
void readNames()
{
    const auto &com = COMPRAS.rec();
    auto &fil = FILIAIS.rec();
    fil.clear();
    fil.CODIGOFILIAL = static_cast<quint16>(com.CODIGOFILIAL);
    // On a miss the buffer is emptied again, so the code just put there does not stay behind as if
    // a record had been read.
    if (!FILIAIS.get(fil.CHAVE_01))
        fil.clear();
    auto &forn = FORNECE.rec();
    forn.clear();
    forn.CODIGOFORNE = static_cast<quint32>(com.FORNECE);
    if (!FORNECE.get(forn.CHAVE_01))
        forn.clear();
}

bool isCancelled()
{
    return COMPRAS.rec().CANCELADA == u"C";
}

QCoro::Task<bool> notAfterToday(int32_t day)
{
    // Today itself passes, and so does an empty date, which is 0.
    if (day <= rt::today())
        co_return true;
    co_await win::message(QStringLiteral("Você está tentando fazer um lançamento com data maior "
                                         "que a data de hoje.|Isso não é possível,"),
                          noticeCaption, win::Icon::Warning);
    co_return false;
}

QString laterPostingMessage(int32_t last)
{
    return QStringLiteral("Existe lançamento com data maior do que a data informada: ") +
           rt::Picture::parse(u"@d06").format(last) + QStringLiteral("|Informe a data do ") +
           QStringLiteral("movimento corretamente");
}

QCoro::Task<bool> issueAccepted()
{
    const bool ok = co_await notAfterToday(COMPRAS.rec().DATAEMISSAO);
    co_return ok;
}

// Refuses a movement date after today and, for request 1 only, one that is earlier than the last
// posting. For request 2 the last posting is compared once, when the form opens. With no panel
// yet, just the first check applies.
QCoro::Task<bool> movementDateAccepted(win::FormPanel *form)
{
    auto &com = COMPRAS.rec();
    const bool ok = co_await notAfterToday(com.DATAMOVIMENTO);
    if (!ok)
        co_return false;
    if (form && form->request() == 1) {
        const int32_t last = stock::UltimaDataLancamento();
        // An equal date is accepted: with the last posting on day 80000, a movement on 80000
        // passes and one on 79999 is refused.
        if (last > com.DATAMOVIMENTO) {
            co_await win::message(laterPostingMessage(last), noticeCaption, win::Icon::Warning);
            // The refused date is taken out of the record buffer, and the redisplay brings the
            // form into line with it.
            com.DATAMOVIMENTO = 0;
            form->redisplay();
            co_return false;
        }
    }
    co_return true;
}

// What the form keeps while it is open.
struct PurchaseFormState
{
    // Not owned; null until openPurchaseForm sets it, so the callbacks that use it check first.
    win::FormPanel *panel = nullptr;
    bool locked = false; // dated before the last posting: only F12 is left
};

using PurchaseState = std::shared_ptr<PurchaseFormState>;

// Gives null when the window has no button of that name, so callers test the result.
QPushButton *buttonOf(win::FormPanel &form, const char *name)
{
    return form.window()->findChild<QPushButton *>(QString::fromLatin1(name));
}

void disableControls(win::FormPanel &form, std::initializer_list<int> controls)
{
    for (int control : controls)
        form.controlAt(control)->setEnabled(false);
}

// A stored header keeps its key: its items are filed under it.
void freezeKey(win::FormPanel &form)
{
    disableControls(
        form, {purchaseRoom, purchaseMoved, purchaseNumber, purchaseSeries, purchaseSupplier});
    // The lookup buttons go as well, since they could still put another code into a disabled
    // field.
    for (const char *name : {"?LookupButton", "?LookupButton:2"})
        if (QPushButton *button = buttonOf(form, name))
            button->setEnabled(false);
}

// Nothing of the header and no new item; `itemsTab` false takes the items tab too.
void lockHeader(win::FormPanel &form, bool itemsTab)
{
    freezeKey(form);
    disableControls(form, {purchaseIssued, purchaseRemark});
    for (const char *name : {"?Insert:2", "?Change:2", "?Delete:2"})
        if (QPushButton *button = buttonOf(form, name)) {
            // Hidden as well as disabled, so the items can be looked at but not edited from here.
            button->setEnabled(false);
            button->hide();
        }
    // Tab 1, counted from 0, holds the items. A cancelled purchase closes it, while one dated
    // before the last posting leaves it open for reading.
    if (!itemsTab)
        form.sheet()->setTabEnabled(1, false);
}

QCoro::Task<> showLaterPosting(int32_t last)
{
    co_await win::message(laterPostingMessage(last), noticeCaption, win::Icon::Warning);
}

// Adds the read-only total to the left of the item buttons. It finds its place through the insert
// button: the second entry of the parent's layout is expected to be the row of buttons, so a
// change to that layout affects this. Without an insert button there is no total, and showTotal
// then finds nothing to fill.
void addTotalControl(win::FormPanel &form)
{
    QPushButton *insert = buttonOf(form, "?Insert:2");
    if (!insert)
        return;
    auto *row = qobject_cast<QHBoxLayout *>(insert->parentWidget()->layout()->itemAt(1)->layout());
    auto *total = new QLineEdit(insert->parentWidget());
    total->setObjectName(QStringLiteral("?TOTALCOMPRAS"));
    total->setReadOnly(true);
    // Takes no focus, so the Tab key passes it by.
    total->setFocusPolicy(Qt::NoFocus);
    total->setAlignment(Qt::AlignRight);
    total->setMaximumWidth(140);
    if (row)
        row->insertWidget(0, total);
}

// Runs after each load of the item list. The sum comes from the file and not from the rows on
// show, so it also covers items outside the visible page.
void showTotal(documents::MovementForm &form)
{
    const rt::Decimal total = purchaseItemsTotal();
    if (auto *shown = form.window()->findChild<QLineEdit *>(QStringLiteral("?TOTALCOMPRAS")))
        shown->setText(rt::Picture::parse(u"@n-14.`2b").format(total).trimmed());
}

void openPurchaseForm(const PurchaseState &state, win::FormPanel &form)
{
    // Set first, because the movement date rule and the headerStored callback reach the form
    // through it.
    state->panel = &form;
    // The name fields read the FILIAIS and FORNECE buffers, so these must be filled before the
    // redisplay below.
    readNames();
    addTotalControl(form);
    // The working context fixes the stock room and the movement date (the stock room is
    // the first field: it has the focus at opening).
    disableControls(form, {purchaseRoom, purchaseMoved});
    // Tested before the request, so a cancelled purchase is locked whole and gets no message about
    // later postings.
    if (isCancelled()) {
        for (int i = 0; i < form.controlCount(); ++i)
            form.controlAt(i)->setEnabled(false);
        lockHeader(form, false);
        if (QPushButton *cancel = buttonOf(form, "?CancelaLanc"))
            cancel->setEnabled(false);
        form.okButton()->setEnabled(false);
    } else if (form.request() == 2) {
        // The key is frozen for every stored header, even when no later posting locks the rest.
        freezeKey(form);
        const int32_t last = stock::UltimaDataLancamento();
        // A movement on the same day as the last posting stays open to changes; only an earlier
        // one is locked.
        if (last > COMPRAS.rec().DATAMOVIMENTO) {
            state->locked = true;
            lockHeader(form, true);
            // This function is no coroutine and cannot wait for the box, so the host runs it. The
            // date is copied in, because the box is still open after this function has returned.
            form.host().run([last] { return showLaterPosting(last); });
        }
    }
    form.redisplay();
    // The first field is disabled: the focus goes to the first one that takes it, once
    // the opening has placed it. A plain timer: the later posting's box may already hold
    // the window waiting, and a later step would be lost.
    QTimer::singleShot(0, &form, [&form] {
        if (form.focusedControl() >= 0)
            return;
        // Controls and declared fields share one index, which lets the declaration tell which
        // controls are read-only.
        for (int i = 0; i < form.controlCount(); ++i)
            if (QWidget *control = form.controlAt(i);
                control->isEnabled() && control->focusPolicy() != Qt::NoFocus &&
                !form.declaration().fields[size_t(i)].readOnly) {
                control->setFocus(Qt::OtherFocusReason);
                return;
            }
        // Reached when no field can take the focus.
        form.okButton()->setFocus(Qt::OtherFocusReason);
    });
}

QCoro::Task<> auditSupplierName(documents::MovementForm &, int control)
{
    // The supplier's name is shown from another file, so its audit needs that file's own key;
    // other controls are left without action here.
    if (control != purchaseSupplierName)
        co_return;
    // Holds the supplier record as readNames left it. The key is built from a view that does not
    // own its bytes, so the image is kept in a variable.
    const QByteArray image = FORNECE.record().image();
    const QString key = data::AuditSearchKey(QByteArrayView(image), u"FORNECE");
    const int field = FORNECE.fieldIndex(QStringLiteral("NOMEFORNE"));
    co_await audit::BrowseAUDITField(QStringLiteral("@s40"), QStringLiteral("FORNECE"), key,
                                     FORNECE.fieldName(field), &FORNECE, field);
}

win::BrowseColumn itemColumn(const char *header, const char *field, const char *picture, int width,
                             Qt::Alignment alignment)
{
    win::BrowseColumn c;
    c.header = QString::fromUtf8(header);
    c.field = MOVENTRA.fieldIndex(QString::fromLatin1(field));
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    c.alignment = alignment;
    return c;
}

// Describes the list of items under the header: its file and order, the filter that ties it to the
// header, its columns, and the calls made around it.
documents::ItemListDeclaration purchaseItems()
{
    documents::ItemListDeclaration items;
    items.list.procedure = QStringLiteral("CadastraCompras");
    items.list.file = &MOVENTRA;
    items.list.files = {&data::PRODUTO};
    items.list.iniNumber = 5;
    win::BrowseTab tab;
    tab.key = MOVENTRA.layout().keyIndex(u"CHAVE_01");
    // The BRW5 names stand for the header's values at the time the list is read. Items match on
    // supplier, invoice number and series, the series without regard to case.
    tab.filter =
        QStringLiteral("MOVE:FORNECEDOR = BRW5::Sort1:Reset:COM:FORNECE AND MOVE:NUMERONOTAF = "
                       "BRW5::Sort1:Reset:COM:NUMERONOTAF AND UPPER(MOVE:SERIE) = "
                       "UPPER(BRW5::Sort1:Reset:COM:SERIE)");
    items.list.tabs = {tab};
    win::BrowseColumn product = itemColumn("Produto:", "CODIGOPRODUTO", "@s15", 80, Qt::AlignLeft);
    // Looks at the item in the MOVENTRA buffer at the time of the call. Only this column turns red
    // for a cancelled item, and it does so on the selected row too.
    product.colours = [] {
        win::CellColours c;
        if (MOVENTRA.rec().CANCELADA == u"C")
            c.background = c.selectedBackground = QColor(255, 0, 0);
        return c;
    };
    items.list.columns = {
        product, itemColumn("Quantidade:", "QUANTIDADE", "@n-13..4", 85, Qt::AlignRight),
        itemColumn("Preço de Custo:", "PRECOCUSTO", "@n-15..2", 95, Qt::AlignHCenter),
        itemColumn("Valor:", "VALORTOTAL", "@n-15..2", 90, Qt::AlignRight)};
    items.list.rows = 10;
    // Header and item fields are paired by position, so both lists must keep the same order and
    // length: COM:FORNECE, second here, goes with MOVE:FORNECEDOR, second there.
    items.headerFields = {QStringLiteral("COM:CODIGOFILIAL"), QStringLiteral("COM:FORNECE"),
                          QStringLiteral("COM:NUMERONOTAF"), QStringLiteral("COM:SERIE")};
    items.itemFields = {QStringLiteral("MOVE:CODIGOFILIAL"), QStringLiteral("MOVE:FORNECEDOR"),
                        QStringLiteral("MOVE:NUMERONOTAF"), QStringLiteral("MOVE:SERIE")};
    items.itemForm = CadastraComprasItens;
    items.afterLoad = showTotal;
    items.emptyOkText = QStringLiteral("Nenhum item foi incluido");
    items.emptyCloseText = QStringLiteral("Você não pode abandonar sem incluir pelo menos um item");
    return items;
}

// Builds the whole declaration before any window exists. The callbacks therefore hold a copy of
// the shared pointer to the state, and look up the panel only when they are called.
documents::MovementFormDeclaration purchaseDeclaration(const PurchaseState &state)
{
    documents::MovementFormDeclaration d;
    d.kind = documents::FormKind::Document;
    win::FormDeclaration &f = d.form;
    f.procedure = QStringLiteral("CadastraCompras");
    f.file = &COMPRAS;
    f.files = {&FILIAIS, &FORNECE, &data::LASTLANC, &MOVENTRA, &data::PRODUTO};
    f.accessName = f.procedure;
    f.rightsTemplate = documents::screenRightNames();
    f.screenRight = documents::screenRightBit;

    win::FormField room = purchaseField("CODIGOFILIAL", "?COM:CODIGOFILIAL",
                                        "Trevolandime:", "@n03", "Código numérico da filial");
    win::FormLookup rooms;
    rooms.file = &FILIAIS;
    rooms.keyField = FILIAIS.fieldIndex(QStringLiteral("CODIGOFILIAL"));
    // Searches by the code that is in the FILIAIS buffer at that moment, so the code must be put
    // there first.
    rooms.find = [] { return FILIAIS.get(FILIAIS.rec().CHAVE_01); };
    rooms.browse = [] { return shell::callNamed(QStringLiteral("PesquisaTrevolandimes")); };
    // Each pair goes from the lookup file's field to the form's field. It uses room.field, so the
    // room field must be made before its lookup.
    rooms.copy = {{rooms.keyField, room.field}};
    // Refreshes the names beside the codes once a chosen code has been copied into the header.
    rooms.copied = readNames;
    rooms.button = QStringLiteral("?LookupButton");
    room.lookup = rooms;

    win::FormField issued =
        purchaseField("DATAEMISSAO", "?COM:DATAEMISSAO", "Data da Emissão:", "@d06",
                      "Data da emissão da nota fiscal");
    issued.rule = issueAccepted;
    win::FormField moved = purchaseField("DATAMOVIMENTO", "?COM:DATAMOVIMENTO",
                                         "Data do Movimento:", "@d06", "Data do dia do lançamento");
    // The panel is read from the state on each call; taking the pointer itself here would keep the
    // null it holds now.
    moved.rule = [state] { return movementDateAccepted(state->panel); };
    win::FormField series =
        purchaseField("SERIE", "?COM:Serie", "Serie:", "@s2", "Série da nota fiscal");
    // The one field of this form with automatic entry, as purchaseField turns it off.
    series.autoEntry = true;

    win::FormField supplier = purchaseField("FORNECE", "?COM:FORNECE", "Fornecedor:", "@n06",
                                            "Código numérico do fornecedor");
    win::FormLookup suppliers;
    suppliers.file = &FORNECE;
    suppliers.keyField = FORNECE.fieldIndex(QStringLiteral("CODIGOFORNE"));
    suppliers.find = [] { return FORNECE.get(FORNECE.rec().CHAVE_01); };
    suppliers.browse = [] { return shell::callNamed(QStringLiteral("PesquisaFornecedor")); };
    suppliers.copy = {{suppliers.keyField, supplier.field}};
    suppliers.copied = readNames;
    suppliers.button = QStringLiteral("?LookupButton:2");
    supplier.lookup = suppliers;

    win::FormField remark;
    remark.kind = win::ControlKind::Text;
    remark.name = QStringLiteral("?COM:HISTORICO");
    remark.prompt = QStringLiteral("Histórico:");
    remark.tip = QStringLiteral("Qualquer observação sobre o lançamento");
    remark.autoEntry = false;
    // This field has no column index, so it reads and writes HISTORICO in the record buffer
    // through its own two functions.
    remark.get = [] { return Value::string(COMPRAS.rec().HISTORICO.text()); };
    remark.set = [](const Value &value) { COMPRAS.rec().HISTORICO = value.toText(); };

    f.fields = {
        room,
        shownText("?FIL:NOMEFILIAL", "@s20", [] { return FILIAIS.rec().NOMEFILIAL.clipped(); }),
        shownText("?MOSTRACANCELADA", "@s10",
                  [] { return isCancelled() ? QStringLiteral("Cancelada") : QString(); }),
        issued,
        moved,
        purchaseField("NUMERONOTAF", "?COM:NUMERONOTAF", "Nº Nota Fiscal:", "@n_8",
                      "Série e nº da nota fiscal"),
        series,
        supplier,
        shownText("?FOR:NOMEFORNE", "@s40", [] { return FORNECE.rec().NOMEFORNE.clipped(); }),
        remark};
    // Starting values of a new header. The stock room and movement date come from the shell's
    // working context, and the issue date starts as today, which issueAccepted lets through.
    f.prime = [] {
        auto &com = COMPRAS.rec();
        com.CADASTRO = "S";
        com.CODIGOFILIAL = static_cast<quint16>(shell::ShellGlobals::filialAtual);
        com.DATAMOVIMENTO = shell::ShellGlobals::dataLancamento;
        com.DATAEMISSAO = rt::today();
    };
    f.onOpen = [state](win::FormPanel &form) { openPurchaseForm(state, form); };

    d.cancelledField = COMPRAS.fieldIndex(QStringLiteral("CANCELADA"));
    d.askCancellation = documents::CancelaCompra;
    d.cancelButton = true;
    d.post = stock::GravaCompra;
    d.postCancellation = [] { return stock::GravaCancelamentoCompra(1); };
    // Freezes the key as soon as a new header is stored, in the same way as opening a stored one
    // does.
    d.headerStored = [state](documents::MovementForm &) {
        if (state->panel)
            freezeKey(*state->panel);
    };
    d.fieldAudit = auditSupplierName;
    d.items = purchaseItems();
    return d;
}

} // namespace

// Adds up VALORTOTAL over the items of the header in the COMPRAS buffer, leaving out those with
// any mark in CANCELADA. Items of 10.00 and 5.50 with a cancelled one of 3.00 give 15.50; a header
// without items gives the total's starting value. The header's buffer must hold the right purchase
// before the call.
rt::Decimal purchaseItemsTotal()
{
    const auto &com = COMPRAS.rec();
    auto &item = MOVENTRA.rec();
    // The walk reads each item into the shared MOVENTRA buffer, so the record found there is saved
    // now and put back at the end. Without this, the list or item form would go on with the last
    // item read.
    const QByteArray kept = MOVENTRA.record().image();
    rt::Decimal total;
    // Must come before the loop, which moves on from the place set here.
    data::seekItemsOf(com);
    while (data::nextItemOf(com)) {
        if (item.CANCELADA.clipped().isEmpty())
            total += item.VALORTOTAL;
    }
    MOVENTRA.record().setImage(kept);
    return total;
}

QCoro::Task<> CadastraCompras()
{
    // State and declaration live in this coroutine's frame until the form has closed, and the
    // callbacks share the state.
    const PurchaseState state = std::make_shared<PurchaseFormState>();
    const documents::MovementFormDeclaration declaration = purchaseDeclaration(state);
    co_await documents::runMovementForm(declaration);
}

} // namespace purchases

TREV_COROUTINE_FRAMES_END
