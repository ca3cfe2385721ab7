/*
 * Runs the entry form for one balance adjustment, from its opening to the posting of the
 * adjustment and its product. The callbacks of the declaration share one AdjustmentFormState by
 * reference, while the data itself sits in the global record buffers of ACERTBAL, PRODUTO and
 * FILIAIS. Typing a quantity moves the stock in the PRODUTO buffer so that it can be checked at
 * once. OK reads the product afresh and starts again from the stored move, so what was typed is
 * not counted twice. GravaAcertoBalanco runs only after prepareProduct has accepted everything,
 * and its result decides whether the form closes, tries again or stays open.
 */
#include "adjustments/CadastraAcertoBalanco.h"

#include "adjustments/AdjustmentStock.h"
#include "platform/rt/CoroutineFrameWarning.h"
#include "platform/win/EntryEntering.h"
#include "platform/win/browse/FormControls.h"

#include "shell/ShellGlobals.h"
#include "shell/browse/StandardForm.h"
#include "stock/CalculaEstoque.h"
#include "stock/EntryChecks.h"
#include "stock/GravaAcertoBalanco.h"
#include "stock/LastPostingDate.h"
#include "stock/NegativeStockCheck.h"
#include "stock/OpeningNotice.h"

#include "qbe/QBEClass.h"
#include "qbe/QbeFormProcedure.h"

#include "data/files/ACERTBAL.h"
#include "data/files/FILIAIS.h"
#include "data/files/LASTLANC.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/DayDigits.h"
#include "platform/rt/Picture.h"
#include "platform/win/Message.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/Window.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FormDeclaration.h"
#include "platform/win/browse/FormPanel.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

TREV_COROUTINE_FRAMES_BEGIN

namespace adjustments {

using data::ACERTBAL;
using data::FILIAIS;
using data::PRODUTO;
using files::expr::Value;

namespace {

// Positions in the form's field list, counted from 0, so productControl is 5 and quantityControl
// is 9. The order must stay that of d.fields in declareAdjustmentForm: focusControl, the locking
// in openAdjustment, the search table and the search flags all index by it. A field added in one
// list only would send the focus and the locks to the wrong control.
enum AdjustmentControl
{
    sequenceControl,
    dateControl,
    typeControl,
    roomControl,
    roomNameControl,
    productControl,
    productNameControl,
    packageControl,
    packageSizeControl,
    quantityControl,
    costControl,
    totalControl,
    remarkControl,
};

// What one open form keeps besides its record.
struct AdjustmentFormState
{
    rt::Decimal oldQuantity; // the quantity when its field last took the focus
    bool okPressed = false;  // never cleared: the stock no longer moves while typing
    bool refusingDelete = false;
    AdjustmentMove stored; // what the stored record already moved (nothing for a new one)
    // Null until openAdjustment sets it, which is why the date's entered callback tests it first.
    win::FormPanel *form = nullptr;
};

// The adjusted product: the adjustment's room and code.
bool readProduct(bool watched)
{
    auto &pro = PRODUTO.rec();
    const auto &ace = ACERTBAL.rec();
    // Clearing also drops a stock moved while typing, so after this read the buffer no longer
    // carries any unposted move.
    pro.clear();
    pro.CODIGOFILIAL = quint32(ace.CODIGOFILIAL.value());
    pro.CODIGOPRODUTO = ace.CODIGOPRODUTO.clipped();
    // The watch has to come before the read it applies to. prepareProduct asks for it because its
    // read is the one that the posting builds on; readNames reads for display and does without.
    if (watched)
        PRODUTO.watch();
    return PRODUTO.get(pro.CHAVE_01);
}

// The names beside the codes; the product read here is the one whose stock moves.
void readNames()
{
    FILIAIS.rec().clear();
    FILIAIS.rec().CODIGOFILIAL = quint32(ACERTBAL.rec().CODIGOFILIAL.value());
    // An unknown room does not stop the form, it shows a blank name. The product below is treated
    // the same way, and OK is what insists that it exists.
    if (!FILIAIS.get(FILIAIS.rec().CHAVE_01))
        FILIAIS.rec().NOMEFILIAL = "";
    if (!readProduct(false))
        PRODUTO.rec().NOMEPRODUTO = "";
}

// Takes packaging and cost from whatever product the PRODUTO buffer holds, so the right one must
// have been read first. It runs after a product lookup, in the product's rule and again at OK,
// where the fresh cost replaces the one shown earlier.
void copyFromProduct()
{
    auto &ace = ACERTBAL.rec();
    const auto &pro = PRODUTO.rec();
    ace.EMBALAGEM = pro.EMBALAGEM.clipped();
    ace.QUANTIDADEEMBAL = rt::Decimal(qint64(pro.QUANTEMBALAGEM.value()));
    ace.PRECOCUSTO = pro.PRECOCUSTO.value();
}

// Reads the record buffer at the moment of the call, so the answer follows the user's edits.
// openAdjustment calls it before any edit to keep the stored move; the later calls give the move
// as it now stands.
AdjustmentMove currentMove()
{
    return {ACERTBAL.rec().TIPOMOVIMENTO.clipped(), ACERTBAL.rec().QUANTIDADE.value()};
}

// Whether the adjustment, with `withMovement` the product's stock it gives, leaves a
// negative stock on its day, the days it carries through or today: the stored version taken
// back from every stored balance, this one applied. nullopt: beyond the package arithmetic.
std::optional<bool> leavesNegative(const AdjustmentFormState &state,
                                   const rt::Decimal &withMovement)
{
    const auto &ace = ACERTBAL.rec();
    // The package size comes from the PRODUTO buffer, which must still hold the adjusted product
    // when this is called.
    const rt::Decimal size(qint64(PRODUTO.rec().QUANTEMBALAGEM.value()));
    // Uses the stored move and not oldQuantity: the stored balances know nothing of the moves made
    // in the buffer while typing. For a new adjustment the stored move is empty and nothing is
    // taken back.
    const AdjustmentMove stored = state.stored, move = currentMove();
    return stock::leavesNegativeStock(
        ace.CODIGOFILIAL, ace.CODIGOPRODUTO.clipped(), ace.DATAMOVIMENTO, size, withMovement,
        [&](const rt::Decimal &balance) { return stockAfter(balance, size, stored, move); });
}

// `stock`: what the adjustment leaves the product (a later count keeps its own).
QCoro::Task<> warnCriticalPoint(const rt::Decimal &stock)
{
    const auto &pro = PRODUTO.rec();
    // Reaching the point is enough to warn: with a critical point of 5, a stock of 5 warns and
    // 5.01 does not. The warning refuses nothing, and both callers go on after it.
    if (stock > pro.PONTOCRITICO.value())
        co_return;
    QApplication::beep();
    co_await win::message(criticalPointMessage(pro.PONTOCRITICO.value()), QStringLiteral("Aviso"),
                          win::Icon::Warning, win::Button::Ok);
}

QCoro::Task<> warnNegative()
{
    co_await win::message(negativeStockMessage(), QStringLiteral("ATENÇÃO"), win::Icon::Warning,
                          win::Button::Yes);
}

QCoro::Task<> warnOverflow()
{
    co_await win::message(stock::packageOverflowMessage(), QStringLiteral("ATENÇÃO"),
                          win::Icon::Warning, win::Button::Yes);
}

// A posting dated after the adjustment: said, and true.
QCoro::Task<bool> laterPostingExists()
{
    const int32_t last = stock::UltimaDataLancamento();
    // A posting on the same day is not later: both values are day numbers, and equal ones pass. An
    // empty date is 0, so with any posting on file it counts as too early.
    if (last <= ACERTBAL.rec().DATAMOVIMENTO.value())
        co_return false;
    const QString text = QStringLiteral("Existe lançamento com data maior do que a data "
                                        "informada: ") +
                         rt::Picture::parse(u"@D06").format(last) +
                         QStringLiteral("|Informe a data do movimento corretamente");
    co_await win::message(text, QStringLiteral("Aviso"), win::Icon::Error, win::Button::Yes,
                          win::Button::Yes);
    co_return true;
}

// A new adjustment dated before the last posting loses its date.
QCoro::Task<bool> checkNewDate(AdjustmentFormState &state)
{
    // Request 1 is an insertion. A change keeps its date read-only, and checkStoredDate looks at
    // it once when the form opens.
    if (state.form->request() != 1)
        co_return true;
    const bool later = co_await laterPostingExists();
    if (!later)
        co_return true;
    // The zero does more than blank the field: it is what keeps the date's entered callback from
    // raising the same message again when the focus comes back.
    ACERTBAL.rec().DATAMOVIMENTO = 0;
    state.form->redisplay();
    co_return false;
}

// A negative quantity or cost, or a quantity the package arithmetic would read
// otherwise than typed: what to say; nullopt when it may go.
std::optional<QString> entryRefusal()
{
    // The quantity is judged first and the cost only when the quantity passes, so the user gets
    // one message at a time. The package size is read from the PRODUTO buffer, so the product must
    // be loaded before this is called.
    const auto &ace = ACERTBAL.rec();
    auto refusal = stock::quantityRefusal(QStringLiteral("Quantidade"),
                                          rt::Decimal(qint64(PRODUTO.rec().QUANTEMBALAGEM.value())),
                                          ace.QUANTIDADE.value());
    if (!refusal)
        refusal = stock::negativeRefusal(QStringLiteral("Preço de Custo"), ace.PRECOCUSTO.value());
    return refusal;
}

QCoro::Task<> warnRefusal(const QString &text)
{
    co_await win::message(text, QStringLiteral("ATENÇÃO"), win::Icon::Warning, win::Button::Ok);
}

// The quantity typed: its value and the product's stock follow at once.
QCoro::Task<bool> quantityAccepted(AdjustmentFormState &state)
{
    if (state.okPressed)
        co_return true; // OK recomputes from the product as stored
    auto &ace = ACERTBAL.rec();
    auto &pro = PRODUTO.rec();
    if (const auto refusal = entryRefusal()) {
        co_await warnRefusal(*refusal);
        // Nothing has been moved yet at this point, so restoring the quantity is enough and the
        // stock can be left as it is.
        ace.QUANTIDADE = state.oldQuantity;
        state.form->redisplay();
        co_return false;
    }
    ace.VALORTOTAL = ace.QUANTIDADE.value() * ace.PRECOCUSTO.value();
    // The previous quantity is taken back before the new one is applied. On an entry, 4 retyped as
    // 6 goes back by 4 and forward by 6; without the first step the stock would rise by 10 in all.
    const AdjustmentMove old{ace.TIPOMOVIMENTO.clipped(), state.oldQuantity};
    const auto moved =
        stockAfter(pro.ESTOQUEATUAL.value(), rt::Decimal(qint64(pro.QUANTEMBALAGEM.value())), old,
                   currentMove());
    state.form->redisplay();
    if (!moved) {
        co_await warnOverflow();
        co_return false;
    }
    // Stock and oldQuantity change together, before the checks that may still refuse. If the rule
    // runs again without the field being entered anew, it takes back exactly this quantity instead
    // of adding it a second time.
    pro.ESTOQUEATUAL = *moved;
    state.oldQuantity = ace.QUANTIDADE.value(); // what the stock holds now
    const auto negative = leavesNegative(state, *moved);
    if (!negative) {
        co_await warnOverflow();
        co_return false;
    }
    if (*negative) {
        co_await warnNegative();
        co_return false;
    }
    co_await warnCriticalPoint(stock::stockLeftBy(ace.CODIGOFILIAL, ace.CODIGOPRODUTO.clipped(),
                                                  ace.DATAMOVIMENTO, *moved));
    co_return true;
}

void focusControl(win::FormPanel &form, int control)
{
    QWidget *w = form.controlAt(control);
    // The callers pass the date, product or quantity control, all on the first tab. The tab is
    // brought forward first because a control on a hidden page cannot show the focus. The remark
    // sits on the second tab, so this method does not suit it as it stands.
    form.sheet()->setCurrentIndex(0);
    w->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
}

// OK: the product read again, watched, and its stock recomputed from what is stored
// now (another station may have posted meanwhile): the stored adjustment taken back,
// this one applied. False keeps the form open on the control at fault.
QCoro::Task<bool> prepareProduct(AdjustmentFormState &state)
{
    win::FormPanel &form = *state.form;
    if (!readProduct(true)) {
        co_await win::message(QStringLiteral("Produto não encontrado neste Trevolandime."),
                              QStringLiteral("Aviso"), win::Icon::Warning, win::Button::Ok);
        focusControl(form, productControl);
        co_return false;
    }
    // Has to come before the checks and the total, which use the cost and package size just read.
    // The values shown until now may come from an older read of the product.
    copyFromProduct();
    auto &ace = ACERTBAL.rec();
    auto &pro = PRODUTO.rec();
    if (const auto refusal = entryRefusal()) {
        form.redisplay();
        co_await warnRefusal(*refusal);
        focusControl(form, quantityControl);
        co_return false;
    }
    // A declined confirmation sends the user back to the date, since the date is what put the
    // adjustment before the opening.
    if (!co_await stock::confirmBeforeOpening(ace.CODIGOFILIAL, ace.CODIGOPRODUTO.clipped(),
                                              ace.DATAMOVIMENTO)) {
        focusControl(form, dateControl);
        co_return false;
    }
    // Computed again because the cost may have changed with the fresh read: 3 at 2.50 gives 7.50,
    // whatever total was on screen.
    ace.VALORTOTAL = ace.QUANTIDADE.value() * ace.PRECOCUSTO.value();
    // Starts from the stock just read and from state.stored, not from oldQuantity. A stored entry
    // of 4 now standing at 6 takes back 4 and adds 6; a new adjustment has an empty stored move
    // and only adds its own.
    const auto moved =
        stockAfter(pro.ESTOQUEATUAL.value(), rt::Decimal(qint64(pro.QUANTEMBALAGEM.value())),
                   state.stored, currentMove());
    form.redisplay();
    // One optional carries three answers: empty is an overflow, in the new stock or in a day's
    // balance, true is a negative stock, and false lets the posting go on. `moved` is tested first
    // because the check dereferences it.
    const auto negative = moved ? leavesNegative(state, *moved) : std::nullopt;
    if (!negative || *negative) {
        if (negative)
            co_await warnNegative();
        else
            co_await warnOverflow();
        focusControl(form, quantityControl);
        co_return false;
    }
    // As the posting leaves it: one dated before a later opening leaves its count.
    pro.ESTOQUEATUAL = stock::stockLeftBy(ace.CODIGOFILIAL, ace.CODIGOPRODUTO.clipped(),
                                          ace.DATAMOVIMENTO, *moved);
    co_await warnCriticalPoint(pro.ESTOQUEATUAL.value());
    // The product's date is kept as digits and not as a day number, hence the conversion. No
    // refusal follows from here on: the method returns true and the caller posts both buffers.
    pro.ULTIMAATUALIZA = rt::dayToDigits(ace.DATAMOVIMENTO.value());
    ace.PRECOCUSTOMEDIO = pro.PRECOCUSTOMEDIO.value();
    pro.PRECOCUSTO = ace.PRECOCUSTO.value();
    co_return true;
}

QCoro::Task<> completeAdjustment(AdjustmentFormState &state)
{
    win::FormPanel &form = *state.form;
    const bool ready = co_await prepareProduct(state);
    if (!ready)
        co_return;
    // Goes round again only when the user answers Yes to the warning, posting the same buffers
    // once more. The other paths return: success closes the form with 1, and No closes it with 2,
    // the response refuseDelete also gives.
    for (;;) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int result = co_await stock::GravaAcertoBalanco(1);
        // Qt stacks override cursors, so each attempt must pop the one it pushed. Doing it before
        // the result is examined also gives the warning box a normal pointer.
        QApplication::restoreOverrideCursor();
        if (result == 0) {
            form.finishWith(1);
            co_return;
        }
        // Only result 1 offers a retry. Any other nonzero result skips the question and drops to
        // the lines below the block.
        if (result == 1) {
            const int answer =
                co_await win::BrowseServices::instance().warning(16, ACERTBAL.label(), QString());
            if (answer == win::Button::Yes)
                continue;
            if (answer == win::Button::No) {
                form.finishWith(2);
                co_return;
            }
        }
        // Cancel, or the other station's product now in the buffer: the date again.
        form.redisplay();
        focusControl(form, dateControl);
        co_return;
    }
}

void disableLookups(win::FormPanel &form)
{
    // The prefix matches both the room's "?LookupButton" and the product's "?LookupButton:2". A
    // lookup button added later is covered too if its name begins the same way.
    for (auto *button : form.findChildren<QPushButton *>())
        if (button->objectName().startsWith(QStringLiteral("?LookupButton")))
            button->setEnabled(false);
}

// A change dated before a later posting: shown, never edited.
void lockData(win::FormPanel &form)
{
    for (int i = 0; i < form.controlCount(); ++i) {
        QWidget *w = form.controlAt(i);
        w->setEnabled(false);
        // The prompt is a widget of its own, so it is greyed separately. Controls outside a form
        // layout, or without a label in it, are passed over.
        if (auto *layout = qobject_cast<QFormLayout *>(w->parentWidget()->layout()))
            if (QWidget *prompt = layout->labelForField(w))
                prompt->setEnabled(false);
    }
    disableLookups(form);
}

QCoro::Task<> refuseDelete(win::FormPanel *form)
{
    co_await win::BrowseServices::instance().warning(21, QString(), QString());
    form->finishWith(2);
}

QCoro::Task<> checkStoredDate(win::FormPanel *form)
{
    // The form stays open when a later posting exists; only its controls are disabled, so the
    // record can still be read.
    const bool later = co_await laterPostingExists();
    if (later)
        lockData(*form);
}

void openAdjustment(AdjustmentFormState &state, win::FormPanel &form)
{
    state.form = &form;
    // A refused delete leaves before any names are read or controls locked: the form only has to
    // stand behind the warning and then close.
    if (state.refusingDelete) {
        form.host().run([&form]() { return refuseDelete(&form); });
        return;
    }
    readNames();
    state.oldQuantity = rt::Decimal();
    state.okPressed = false;
    // Must be taken before the user can edit, while the buffer of a change still holds the record
    // as stored. The empty move of an insertion has no type, so stockAfter takes nothing back for
    // it.
    state.stored = form.request() == 2 ? currentMove() : AdjustmentMove{};
    form.redisplay();
    // The room changes only through its lookup button; a stored adjustment keeps its
    // room, product and date.
    std::vector<int> locked{roomControl};
    if (form.request() == 2)
        locked.insert(locked.end(), {productControl, dateControl});
    for (int control : locked)
        if (auto *edit = qobject_cast<QLineEdit *>(form.controlAt(control)))
            win::formcontrols::setReadOnly(edit, true);
    if (form.request() != 2)
        return;
    // Its stock was moved in that room's product: another room or product would take
    // it back from the wrong one.
    disableLookups(form);
    // This callback is a plain function and cannot await a message box, so the date check is
    // handed to the form's host as a task.
    form.host().run([&form]() { return checkStoredDate(&form); });
}

win::FormField adjustmentField(const char *name, const char *prompt, const char *picture,
                               const char *tip)
{
    win::FormField f;
    f.field = ACERTBAL.fieldIndex(QString::fromLatin1(name));
    f.name = u'?' + ACERTBAL.fieldName(f.field);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    f.tip = QString::fromUtf8(tip);
    f.autoEntry = false;
    f.history = false; // no ditto in this form
    return f;
}

// Builds a display field with no file field and no setter. The text is fetched through the
// callback when the form asks for it, so a redisplay shows whatever name the FILIAIS or PRODUTO
// buffer then holds.
win::FormField shownName(const char *name, const char *picture, std::function<QString()> text)
{
    win::FormField f;
    f.name = QString::fromLatin1(name);
    f.readOnly = true;
    f.autoEntry = false;
    f.history = false;
    f.picture = QString::fromLatin1(picture);
    f.get = [text = std::move(text)] { return Value::string(text()); };
    return f;
}

win::FormField typeField()
{
    win::FormField type;
    type.name = QStringLiteral("?ACE:TIPOMOVIMENTO");
    type.prompt = QStringLiteral("Tipo do Movimento");
    type.kind = win::ControlKind::Radio;
    type.dropList = {QStringLiteral("&Entrada"), QStringLiteral("&Saída")};
    type.autoEntry = false;
    type.history = false;
    type.get = [] {
        // The choices count from 1: "E" shows as 1 and "S" as 2, in the order of dropList. Any
        // other type gives 0, which is neither choice.
        const QString t = ACERTBAL.rec().TIPOMOVIMENTO.clipped();
        return Value::number(rt::Decimal(t == u"E" ? 1 : t == u"S" ? 2 : 0));
    };
    type.set = [](const Value &value) {
        // Only choice 2 stores "S"; every other number stores "E".
        ACERTBAL.rec().TIPOMOVIMENTO = value.toNumber() == rt::Decimal(2) ? "S" : "E";
    };
    return type;
}

win::FormField roomField()
{
    win::FormField room =
        adjustmentField("CODIGOFILIAL", "Trevolandime:", "@N03", "Código numérico da filial");
    win::FormLookup l;
    l.file = &FILIAIS;
    l.keyField = FILIAIS.fieldIndex(QStringLiteral("CODIGOFILIAL"));
    l.find = [] { return FILIAIS.get(FILIAIS.rec().CHAVE_01); };
    l.browse = win::NamedProcedures::later(QStringLiteral("PesquisaTrevolandimes"));
    l.copy = {{l.keyField, room.field}};
    // The product is stored per room, so a new room means another product record for the same
    // code. readNames therefore reads the product again as well as the room's name.
    l.copied = readNames;
    l.button = QStringLiteral("?LookupButton");
    room.lookup = l;
    return room;
}

win::FormField productField(AdjustmentFormState &state)
{
    win::FormField product = adjustmentField("CODIGOPRODUTO", "Código do Produto:", "@s15",
                                             "Código alfanumérico do produto");
    product.autoEntry = true;
    win::FormLookup l;
    l.file = &PRODUTO;
    l.keyField = PRODUTO.fieldIndex(QStringLiteral("CODIGOPRODUTO"));
    // The product key needs both room and code, and the lookup's own key field is the code alone.
    // Without the room set here, the read would use whichever room the buffer last held.
    l.find = [] {
        PRODUTO.rec().CODIGOFILIAL = quint32(ACERTBAL.rec().CODIGOFILIAL.value());
        return PRODUTO.get(PRODUTO.rec().CHAVE_01);
    };
    // The products of the working room: the room's own product is read again at OK.
    l.browse = win::NamedProcedures::later(QStringLiteral("PesquisaProdutos"));
    l.copy = {{l.keyField, product.field}};
    l.copied = copyFromProduct;
    l.button = QStringLiteral("?LookupButton:2");
    product.lookup = l;
    // Refuses nothing: it brings packaging and cost over from the product and shows them. A
    // missing product is caught at OK by prepareProduct.
    product.rule = [&state]() -> QCoro::Task<bool> {
        copyFromProduct();
        state.form->redisplay();
        co_return true;
    };
    return product;
}

// The callbacks built here capture `state` by reference, so it must outlive the declaration and
// the form run from it. CadastraAcertoBalanco keeps both in its own frame and declares the state
// first.
win::FormDeclaration declareAdjustmentForm(AdjustmentFormState &state)
{
    win::FormDeclaration d;
    d.procedure = QStringLiteral("CadastraAcertoBalanco");
    d.file = &ACERTBAL;
    d.files = {&PRODUTO, &FILIAIS, &data::LASTLANC};
    d.iniNumber = 14;
    d.accessName = d.procedure;
    // One bar in the text and 30 more make 31, so the template has 32 entries. "Tela" is entry 1
    // counting from 0, the bit that screenRight sets below.
    d.rightsTemplate = QStringLiteral("Access|Tela") + QString(30, u'|');
    d.screenRight = 1u << 1;
    d.titles = {{1, QStringLiteral("Registro será incluido")},
                {2, QStringLiteral("Registro será alterado")},
                {6, QStringLiteral("Visualiza Registro")}};
    d.tabs = {QStringLiteral("&1-Dados"), QStringLiteral("&2-OBS")};
    d.closeCheck = win::CloseCheck::AskAbandon;
    d.finalPassLookups = false;
    d.historyPerContext = true;
    // The room has to be given here, because openAdjustment makes its field read-only and only the
    // lookup can change it afterwards.
    d.prime = [] {
        auto &ace = ACERTBAL.rec();
        ace.TIPOMOVIMENTO = "E";
        ace.CODIGOFILIAL = quint16(shell::ShellGlobals::filialAtual);
        ace.DATAMOVIMENTO = rt::today();
    };
    win::FormNumbering numbering;
    // The written return type matters: without it the lambda would return a copy of the key
    // instead of a reference to it.
    numbering.key = []() -> const files::Key & { return ACERTBAL.rec().CHAVE_02; };
    numbering.field = ACERTBAL.fieldIndex(QStringLiteral("SEQUENCIA"));
    d.numbering = numbering;

    win::FormField sequence =
        adjustmentField("SEQUENCIA", "Sequência:", "@n09", "Sequência numérica do lançamento");
    sequence.readOnly = true;
    win::FormField date =
        adjustmentField("DATAMOVIMENTO", "Data do Movimento:", "@D06", "Data do movimento:");
    date.entered = [&state] {
        // A date already cleared waits for the user's: asking again on every return of
        // the focus would never let go.
        win::FormPanel *form = state.form;
        if (form && form->request() == 1 && !form->accepting() &&
            ACERTBAL.rec().DATAMOVIMENTO.value() != 0)
            win::EntryEntering::later(form->host(), [&state]() -> QCoro::Task<> {
                const bool kept = co_await checkNewDate(state);
                if (!kept)
                    focusControl(*state.form, dateControl);
            });
    };
    date.rule = [&state] { return checkNewDate(state); };
    const auto shownOnly = [](win::FormField f) {
        f.readOnly = true;
        return f;
    };
    win::FormField package =
        shownOnly(adjustmentField("EMBALAGEM", "Embalagem:", "@s5", "Embalagem do produto"));
    package.autoEntry = true;
    win::FormField quantity =
        adjustmentField("QUANTIDADE", "Quantidade:", "@n-15..2", "Quantidade do produto");
    // Notes the quantity on entering so that the rule can take it back. On a change this is first
    // the stored quantity, which the product's stock already includes.
    quantity.entered = [&state] { state.oldQuantity = ACERTBAL.rec().QUANTIDADE.value(); };
    quantity.rule = [&state] { return quantityAccepted(state); };
    // The memo, through get/set.
    win::FormField remark;
    remark.name = QStringLiteral("?ACE:OBSERVACAO");
    remark.prompt = QStringLiteral("Observação:");
    remark.tip = QStringLiteral("Qualquer observação sobre o lançamento");
    remark.kind = win::ControlKind::Text;
    remark.tab = 1;
    remark.autoEntry = false;
    remark.history = false;
    remark.get = [] { return Value::string(ACERTBAL.rec().OBSERVACAO.text()); };
    remark.set = [](const Value &value) { ACERTBAL.rec().OBSERVACAO = value.toText(); };

    d.fields = {
        sequence,
        date,
        typeField(),
        roomField(),
        shownName("?FIL:NOMEFILIAL", "@s20", [] { return FILIAIS.rec().NOMEFILIAL.clipped(); }),
        productField(state),
        shownName("?PRO:NOMEPRODUTO", "@s50", [] { return PRODUTO.rec().NOMEPRODUTO.clipped(); }),
        package,
        shownOnly(adjustmentField("QUANTIDADEEMBAL", "Qtde Embalagem:", "@n-15..2",
                                  "Quantidade na embalagem")),
        quantity,
        shownOnly(adjustmentField("PRECOCUSTO", "Preço de Custo:", "@n-15.`2",
                                  "Preço de custo a acertar")),
        shownOnly(
            adjustmentField("VALORTOTAL", "Valor Total:", "@n-15.`2", "Valor total do lançamento")),
        remark};
    d.onOpen = [&state](win::FormPanel &form) { openAdjustment(state, form); };
    d.okPressed = [&state](win::FormPanel &) -> QCoro::Task<bool> {
        // Stays set when prepareProduct refuses and the form remains open. From then on a retyped
        // quantity is accepted without checks or a new total, and the next OK does both.
        state.okPressed = true;
        co_return true;
    };
    d.complete = [&state](win::FormPanel &) { return completeAdjustment(state); };
    return d;
}

// Neither the toolbar's save-and-move buttons nor insert-another act here.
class AdjustmentForm : public shell::StandardForm
{
public:
    using StandardForm::StandardForm;

protected:
    QCoro::Task<> posted(int event) override
    {
        // Swallows 2000, 2004 to 2009 and 2012; other events, such as 2001 or 2010, still reach
        // the standard form.
        if (event == 2000 || (event >= 2004 && event <= 2009) || event == 2012)
            co_return;
        co_await StandardForm::posted(event);
    }
};

void adjustmentSearchFields(qbe::QBEClass &q)
{
    q.init(QStringLiteral("CadastraAcertoBalanco"));
    struct AdjustmentSearchable
    {
        const char *name;
        int kind;
        const char *picture;
        int control;
    };
    // The room and product names are left out because they belong to other files and are no fields
    // of ACERTBAL. The table is static and constant, so it is set up once and shared by later
    // searches.
    static const AdjustmentSearchable searchable[] = {
        {"CODIGOFILIAL", qbe::NumberKind, "@N03", roomControl},
        {"CODIGOPRODUTO", qbe::StringKind, "@s15", productControl},
        {"DATAMOVIMENTO", qbe::DateKind, "@D06", dateControl},
        {"EMBALAGEM", qbe::StringKind, "@s5", packageControl},
        {"OBSERVACAO", qbe::TextKind, "@s100", remarkControl},
        {"PRECOCUSTO", qbe::NumberKind, "@n-15.`2", costControl},
        {"QUANTIDADE", qbe::NumberKind, "@n-15..2", quantityControl},
        {"QUANTIDADEEMBAL", qbe::NumberKind, "@n-15..2", packageSizeControl},
        {"SEQUENCIA", qbe::NumberKind, "@n09", sequenceControl},
        {"TIPOMOVIMENTO", qbe::OptionKind, "@s1", typeControl},
        {"VALORTOTAL", qbe::NumberKind, "@n-15.`2", totalControl},
    };
    for (const AdjustmentSearchable &s : searchable) {
        const QString name = QString::fromLatin1(s.name);
        // The search counts controls from 1 and the enum from 0, hence the + 1: productControl, 5,
        // is passed as 6.
        q.addField(QStringLiteral("ACERTBAL"), QStringLiteral("ACE"), name,
                   QStringLiteral("ACERTBAL.") + name, QString::fromLatin1(s.picture), QString(),
                   s.kind, true, s.control + 1);
    }
}

void prepareAdjustmentSearch(win::FormPanel &form)
{
    for (const char *name : {"?LookupButton", "?LookupButton:2"})
        if (auto *button = form.findChild<QWidget *>(QString::fromLatin1(name)))
            button->hide();
}

// Kept outside the procedure because its locals end with each call; a position stored through
// savedX and savedY is still there the next time.
int adjustmentSearchX = 0;
int adjustmentSearchY = 0;

} // namespace

QCoro::Task<> CadastraAcertoBalanco()
{
    AdjustmentFormState state;
    const win::FormDeclaration declaration = declareAdjustmentForm(state);
    qbe::QbeFormSetup setup;
    setup.declaration = &declaration;
    setup.fields = adjustmentSearchFields;
    // One flag for each declared field, all 0 at first. The two name fields, which have no entry
    // in the search table, are then set to 1.
    setup.flags.assign(declaration.fields.size(), 0);
    setup.flags[roomNameControl] = setup.flags[productNameControl] = 1;
    setup.savedX = &adjustmentSearchX;
    setup.savedY = &adjustmentSearchY;
    setup.onQuery = prepareAdjustmentSearch;
    // A delete is refused over the record shown.
    if (rt::Context::current().solicitacao == 3) {
        // Request 3 becomes 6, the viewing request, so the form opens on the record without
        // changing it. The flag is what tells openAdjustment to warn and close, since the request
        // itself no longer says delete.
        state.refusingDelete = true;
        rt::Context::current().solicitacao = 6;
    }
    // The lambda refers to locals of this coroutine. That holds because the co_await keeps the
    // frame, with its state, declaration and setup, alive until the form has ended.
    co_await qbe::runWithSearchMode(setup, [&]() -> QCoro::Task<> {
        AdjustmentForm procedure(declaration);
        co_await procedure.run();
    });
}

} // namespace adjustments

TREV_COROUTINE_FRAMES_END
