/*
 * Runs the form for one item of an exit on the shared MOVVENDA, PRODUTO and VENDAS buffers, with
 * ExitItemState holding what they cannot. The lookup notes the chosen product's stock, the
 * quantity callbacks preview the new stock and value in the buffers, and postItem works them out
 * again before GravaSaidaItem stores them. Stock is always reckoned from the noted figure, so a
 * preview is never subtracted from twice. An item opened with a request other than 1 has its
 * controls disabled.
 */
#include "exits/CadastraVendasItens.h"

#include "exits/ExitLookups.h"
#include "exits/ExitQuantity.h"

#include "documents/MovementForm.h"
#include "shell/AuditKeys.h"
#include "stock/CalculaEstoque.h"
#include "stock/EntryChecks.h"
#include "stock/ExitPostings.h"
#include "stock/NegativeStockCheck.h"
#include "stock/OpeningNotice.h"

#include "data/files/CLIENTES.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "platform/rt/DayDigits.h"
#include "platform/win/Message.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/FormPanel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace exits {

using data::MOVVENDA;
using data::PRODUTO;
using data::VENDAS;
using files::expr::Value;

// What the item form keeps besides the buffers.
struct ExitItemState
{
    // Null until openItemForm sets it and again once the panel is destroyed, so the helpers test
    // it before use.
    win::FormPanel *panel = nullptr;
    rt::Decimal valueAtOpening; // the item's value as the form received it
    rt::Decimal before;         // the product's stock before this item
    // Needed beside `before` because a stock of 0 is a valid figure and could not mean "not taken
    // yet".
    bool beforeTaken = false;
    QString words; // LOC:MENSAGEM
    // The quantity, product and stock last checked against the stock: the final pass
    // after OK does not warn about them again.
    bool checked = false;
    // The starting stock is part of what is compared: the same quantity of the same product is
    // checked again if that stock has changed.
    rt::Decimal checkedQuantity, checkedBefore;
    QString checkedProduct;
};

namespace {

// The order must match form.fields in declareExitItemForm, since these values index the panel's
// controls and the audited field.
enum ExitItemControl
{
    ProductControl,
    ProductNameControl,
    QuantityControl,
    PriceControl,
    ValueControl,
    StockControl,
    WordsControl,
};

// Reads PRODUTO's buffer at each call, so the product concerned must be loaded there first.
rt::Decimal packageSize()
{
    return rt::Decimal(static_cast<long long>(PRODUTO.rec().QUANTEMBALAGEM.value()));
}

// The texts are taken by value so that the coroutine owns them while the message is open.
QCoro::Task<> warn(QString text, QString caption, win::Icon icon)
{
    QApplication::beep();
    co_await win::message(text, caption, icon, win::Button::Ok);
}

// Must run while ESTOQUEATUAL holds the stock as read, before a preview overwrites it; otherwise
// the item's quantity would be taken out twice.
void takeStockBefore(ExitItemState &state)
{
    state.before = PRODUTO.rec().ESTOQUEATUAL;
    state.beforeTaken = true;
}

void redisplay(ExitItemState &state)
{
    if (state.panel)
        state.panel->redisplay();
}

void focusOn(ExitItemState &state, int control)
{
    if (state.panel)
        state.panel->controlAt(control)->setFocus();
}

// The quantity takes the focus: it is always taken from the stock before this item.
void quantityEntered(ExitItemState &state)
{
    auto &pro = PRODUTO.rec();
    auto &movv = MOVVENDA.rec();
    // Covers a product loaded without a noted stock. It is done once, because on a later entry the
    // buffer may already hold a preview.
    if (!state.beforeTaken && !pro.NOMEPRODUTO.clipped().isEmpty())
        takeStockBefore(state);
    // Undoes the last preview: with 10 in stock and 3 typed, coming back to the field shows 10
    // again, not 7.
    if (state.beforeTaken)
        pro.ESTOQUEATUAL = state.before;
    // With no product name in the buffer there is nothing to take stock from, so the code is
    // blanked and the user goes back to the product.
    if (pro.NOMEPRODUTO.clipped().isEmpty()) {
        movv.CODIGOPRODUTO = QString();
        focusOn(state, ProductControl);
        return;
    }
    movv.PRECO = pro.PRECOCUSTO.value();
    movv.VALORTOTAL = movv.QUANTIDADE * movv.PRECO;
}

// The quantity back to 0 and the product's stock as it was before this item.
void refuseQuantity(ExitItemState &state)
{
    // Needs state.before to be taken already. Dropping `checked` makes the next quantity go
    // through the stock check, even if it equals the one last accepted.
    MOVVENDA.rec().QUANTIDADE = 0;
    PRODUTO.rec().ESTOQUEATUAL = state.before;
    state.checked = false;
    redisplay(state);
}

// A quantity the posting would read otherwise than typed, or a negative value: what
// to say; nullopt when the item may go.
std::optional<QString> entryRefusal()
{
    // The price is looked at only when the quantity passes, so one text at most comes back.
    auto refusal = stock::quantityRefusal(QStringLiteral("Quantidade"), packageSize(),
                                          MOVVENDA.rec().QUANTIDADE.value());
    if (!refusal)
        refusal =
            stock::negativeRefusal(QStringLiteral("Preço de Custo"), MOVVENDA.rec().PRECO.value());
    return refusal;
}

// As the posting leaves it: an item dated before a later opening leaves its count.
rt::Decimal stockLeft(const rt::Decimal &withItem)
{
    // The result may differ from `withItem`. It is the figure shown and stored, while
    // leavesNegative is given the unadjusted one.
    const auto &ven = VENDAS.rec();
    return stock::stockLeftBy(ven.CODIGOFILIAL, MOVVENDA.rec().CODIGOPRODUTO.clipped(),
                              ven.DATAMOVIMENTO, withItem);
}

// Whether the item, `withItem` the product's stock it gives, leaves a negative stock on
// its day, the days it carries through or today. nullopt: beyond the package arithmetic.
std::optional<bool> leavesNegative(const rt::Decimal &withItem)
{
    const auto &ven = VENDAS.rec();
    const auto &movv = MOVVENDA.rec();
    const rt::Decimal size = packageSize(), quantity = movv.QUANTIDADE.value();
    // The lambda takes this item's quantity out of whatever balance it is given, by the same
    // package arithmetic as the posting.
    return stock::leavesNegativeStock(
        ven.CODIGOFILIAL, movv.CODIGOPRODUTO.clipped(), ven.DATAMOVIMENTO, size, withItem,
        [&](const rt::Decimal &balance) {
            return stock::CalculaEstoque(u"-", size, quantity, balance);
        });
}

// The quantity field's rule: true lets the entry stand. Each refusal first resets the quantity and
// stock through refuseQuantity, then shows its message, so the form behind the message already
// shows the restored figures.
QCoro::Task<bool> quantityAccepted(ExitItemState &state)
{
    auto &pro = PRODUTO.rec();
    auto &movv = MOVVENDA.rec();
    // Copied once, so the checks, the value and the remembered figures agree even though messages
    // are awaited in between.
    const rt::Decimal quantity = movv.QUANTIDADE;
    const QString product = movv.CODIGOPRODUTO.clipped();
    // Stock is checked for a new item only; an existing one has already been taken out.
    const bool insert = state.panel && state.panel->request() == 1;
    if (insert) {
        if (const auto refusal =
                stock::quantityRefusal(QStringLiteral("Quantidade"), packageSize(), quantity)) {
            refuseQuantity(state);
            co_await warn(*refusal, QStringLiteral("ATENÇÃO"), win::Icon::Error);
            co_return false;
        }
    }
    // All four must hold to skip the check. A quantity of 5 accepted with a warning passes
    // silently the second time; changing it to 6 runs the check and the warning again.
    const bool known = state.checked && state.checkedQuantity == quantity &&
                       state.checkedProduct == product && state.checkedBefore == state.before;
    if (insert && !known) {
        // Starts from state.before, not from the buffer's ESTOQUEATUAL, which may hold the preview
        // of an earlier quantity.
        const auto after = stock::CalculaEstoque(u"-", packageSize(), quantity, state.before);
        if (!after) {
            refuseQuantity(state);
            co_await warn(stock::packageOverflowMessage(), QStringLiteral("ATENÇÃO"),
                          win::Icon::Error);
            co_return false;
        }
        // Previewed before the tests below, so that the critical point is compared with the stock
        // as it would be left.
        pro.ESTOQUEATUAL = stockLeft(*after);
        redisplay(state);
        const auto negative = leavesNegative(*after);
        // An empty answer refuses the quantity just as a negative stock does; only the message
        // differs.
        if (!negative || *negative) {
            refuseQuantity(state);
            co_await warn(negative ? QStringLiteral("Estoque não pode ficar negativo.")
                                   : stock::packageOverflowMessage(),
                          QStringLiteral("ATENÇÃO"), win::Icon::Error);
            co_return false;
        }
        // Reaching the critical point is enough: with a point of 10, a stock left at 10 warns and
        // one at 11 does not. This only warns, and the quantity still stands.
        if (pro.ESTOQUEATUAL.value() <= pro.PONTOCRITICO.value())
            co_await warn(stock::criticalPointWarning(pro.PONTOCRITICO), QStringLiteral("Aviso"),
                          win::Icon::Warning);
    }
    if (insert)
        movv.PRECO = pro.PRECOCUSTO.value(); // the price of the product chosen last
    // Outside the insert test, so any other request keeps the price recorded in the item.
    movv.VALORTOTAL = quantity * movv.PRECO;
    const ExitQuantity parts(quantity);
    const long long size = pro.QUANTEMBALAGEM.value();
    // Applies to every request and comes after the preview, which is why a refusal here must also
    // put the stock back.
    if (!parts.fitsPackage(size)) {
        refuseQuantity(state);
        co_await warn(parts.unitsRefusal(size), QStringLiteral("Aviso"), win::Icon::Error);
        co_return false;
    }
    // Remembered only past the last refusal, so a refused quantity is never taken as checked.
    state.words = parts.inWords(pro.EMBALAGEM.clipped());
    state.checked = true;
    state.checkedQuantity = quantity;
    state.checkedProduct = product;
    state.checkedBefore = state.before;
    redisplay(state);
    co_return true;
}

void restoreTotals(const ExitItemState &state)
{
    auto &ven = VENDAS.rec();
    // The reverse of the sum in postItem, and right only while VALORTOTAL is the value posted. A
    // total of 100 raised to 125 by a new item of 25 returns to 100: 125 + 0 - 25.
    ven.VALORNOTAFISCAL = ven.VALORNOTAFISCAL + state.valueAtOpening - MOVVENDA.rec().VALORTOTAL;
    ven.VALORTOTALNF = ven.VALORNOTAFISCAL.value();
}

// The item posted: the exit's totals, the product's stock computed here from the stock
// before the item (whatever product the buffer was last read into), its last movement
// and the item's snapshot of the product.
QCoro::Task<int> postItem(ExitItemState &state)
{
    auto &ven = VENDAS.rec();
    auto &movv = MOVVENDA.rec();
    auto &pro = PRODUTO.rec();
    if (const auto refusal = entryRefusal()) {
        co_await warn(*refusal, QStringLiteral("ATENÇÃO"), win::Icon::Error);
        co_return 2; // nothing posted, the form stays open
    }
    // Asked before any total or stock is changed, so a "no" leaves nothing to undo.
    if (!co_await stock::confirmBeforeOpening(ven.CODIGOFILIAL, movv.CODIGOPRODUTO.clipped(),
                                              ven.DATAMOVIMENTO, stock::MovementDate::WorkingDate))
        co_return 2; // the clerk changes the working date
    // The buffer already shows the stock less this item. With 10 before and 3 typed it holds 7,
    // and subtracting from that would give 4 instead of 7.
    const auto after =
        stock::CalculaEstoque(u"-", packageSize(), movv.QUANTIDADE.value(), state.before);
    // A failed calculation gives an empty `negative` too, so the test below catches both overflow
    // cases and `after` surely holds a value past it.
    const auto negative = after ? leavesNegative(*after) : std::nullopt;
    if (!negative || *negative) {
        co_await warn(negative ? QStringLiteral("Estoque não pode ficar negativo.")
                               : stock::packageOverflowMessage(),
                      QStringLiteral("ATENÇÃO"), win::Icon::Error);
        co_return 2; // nothing posted, the form stays open
    }
    // The value at opening is taken off first, so the item's value replaces the earlier one
    // instead of adding to it. For a new item opened at 0, a total of 100 and a value of 25 give
    // 125.
    ven.VALORNOTAFISCAL = ven.VALORNOTAFISCAL - state.valueAtOpening + movv.VALORTOTAL;
    ven.VALORTOTALNF = ven.VALORNOTAFISCAL.value();
    pro.ESTOQUEATUAL = stockLeft(*after);
    pro.ULTIMAATUALIZA = rt::dayToDigits(ven.DATAMOVIMENTO);
    // Copied after the product's stock is set, so the item records the stock left after it, not
    // before it.
    movv.ESTOQUEATUAL = pro.ESTOQUEATUAL.value();
    movv.PRECOCUSTOMEDIO = pro.PRECOCUSTOMEDIO.value();
    movv.PRECOPROMOCAO = pro.PROMOCAO.value();
    movv.PRECOCOLOCACAO = pro.PRECOCOLOCACAO.value();
    const int result = co_await stock::GravaSaidaItem(1);
    if (result == 2) {
        // Another station changed the exit or the product: both are read again, and
        // the next try starts from the stored totals and the stored stock.
        VENDAS.watch();
        VENDAS.getPosition(VENDAS.pointer());
        PRODUTO.watch();
        // The starting stock is renewed only if the product was read; otherwise the earlier one
        // stays.
        if (PRODUTO.get(pro.CHAVE_01))
            takeStockBefore(state);
        state.checked = false;
        redisplay(state);
    }
    co_return result;
}

// An existing item opens with every control disabled and the product read.
void openExisting(ExitItemState &state, win::FormPanel &panel, QLabel *notice)
{
    auto &pro = PRODUTO.rec();
    auto &movv = MOVVENDA.rec();
    pro.CODIGOFILIAL = movv.CODIGOFILIAL.value();
    pro.CODIGOPRODUTO = movv.CODIGOPRODUTO.text();
    // A product not found leaves a cleared buffer, so the form does not show the one read before.
    if (!PRODUTO.get(pro.CHAVE_01))
        pro.clear();
    // Worked out here because the quantity's rule, which otherwise sets the words, has not run
    // yet.
    state.words = ExitQuantity(movv.QUANTIDADE).inWords(pro.EMBALAGEM.clipped());
    for (int i = 0; i < panel.controlCount(); ++i)
        panel.controlAt(i)->setEnabled(false);
    // The lookup button is not reached through controlAt, so it is found by the name given in
    // declareExitItemForm.
    if (QWidget *lookup = panel.findChild<QWidget *>(QStringLiteral("?LookupButton")))
        lookup->setEnabled(false);
    notice->show();
    panel.redisplay();
}

void openItemForm(ExitItemState &state, win::FormPanel &panel)
{
    state.panel = &panel;
    // The handler refers to `state`, which must outlive the panel; it lives in the frame of
    // CadastraVendasItens.
    QObject::connect(&panel, &QObject::destroyed, [&state] { state.panel = nullptr; });
    // Taken before any entry can change the value, since postItem and restoreTotals both rely on
    // it.
    state.valueAtOpening = MOVVENDA.rec().VALORTOTAL;

    QWidget *product = panel.controlAt(ProductControl);
    auto *notice = new QLabel(
        QStringLiteral("Um item só pode ser cancelado. Não pode ser alterado nem excluido !"),
        panel.sheet()->widget(0));
    notice->setObjectName(QStringLiteral("?MENSAGEM"));
    notice->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // Stays hidden for a new item; openExisting shows it.
    notice->hide();
    win::FormPanel::addFullRow(product, notice);

    auto *important = new QPushButton(QStringLiteral("Informação Importante"), &panel);
    important->setObjectName(QStringLiteral("?Importante"));
    // Keeps Enter from pressing this button in place of the form's default one.
    important->setAutoDefault(false);
    panel.addButton(important);
    panel.host().on(important, &QPushButton::clicked, []() -> QCoro::Task<> {
        co_await win::message(packageNotationNote(), QStringLiteral("Importante"),
                              win::Icon::Information, win::Button::Ok);
    });

    if (panel.request() != 1)
        openExisting(state, panel, notice);
}

// Binds the control to a MOVVENDA field by its index. Prompts are decoded as UTF-8 because they
// carry accents, while names and pictures are plain ASCII.
win::FormField itemField(const char *name, const char *prompt, const char *picture)
{
    win::FormField f;
    f.field = MOVVENDA.fieldIndex(QString::fromLatin1(name));
    f.name = QStringLiteral("?MOVV:") + QString::fromLatin1(name);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    f.autoEntry = false;
    return f;
}

// A display-only control: its text comes from `get` and no buffer field is bound to it.
win::FormField shown(const char *name, const char *prompt, const char *picture,
                     std::function<Value()> get)
{
    win::FormField f;
    f.name = QString::fromLatin1(name);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    f.get = std::move(get);
    f.readOnly = true;
    f.history = false;
    f.autoEntry = false;
    return f;
}

// The callbacks hold `state` by reference, so the declaration must not be used after it is gone.
documents::MovementFormDeclaration declareExitItemForm(ExitItemState &state)
{
    documents::MovementFormDeclaration d;
    d.kind = documents::FormKind::Item;
    win::FormDeclaration &form = d.form;
    form.procedure = QStringLiteral("CadastraVendasItens");
    form.file = &MOVVENDA;
    form.files = {&data::CLIENTES, &data::LASTLANC, &data::POSESTOK, &PRODUTO, &VENDAS};
    form.iniNumber = 13;
    form.accessName = form.procedure;
    form.rightsTemplate = documents::screenRightNames();
    form.screenRight = documents::screenRightBit;
    form.tabs = {QStringLiteral("&1-Item")};

    win::FormField product = itemField("CODIGOPRODUTO", "Código do Produto:", "@s15");
    product.tip = QStringLiteral("Código alfanumérico do produto");
    product.required = true;
    product.autoEntry = true;
    product.autoEntryValues = 6;
    win::FormLookup lookup;
    lookup.file = &PRODUTO;
    // Sets only CODIGOFILIAL, from the exit; the product code must already be in PRODUTO's buffer
    // for the keyed read.
    lookup.find = [] {
        auto &pro = PRODUTO.rec();
        pro.CODIGOFILIAL = VENDAS.rec().CODIGOFILIAL.value();
        return PRODUTO.get(pro.CHAVE_01);
    };
    lookup.keyField = PRODUTO.fieldIndex(QStringLiteral("CODIGOPRODUTO"));
    lookup.browse = [] {
        PRODUTO.rec().CODIGOFILIAL = VENDAS.rec().CODIGOFILIAL.value();
        return productLookup();
    };
    lookup.copy = {{lookup.keyField, product.field}};
    // Another product means another starting stock, and the last check no longer applies to it.
    lookup.copied = [&state] {
        takeStockBefore(state);
        state.checked = false;
    };
    // A product read again replaces the previewed stock in the buffer, so the starting stock is
    // noted afresh.
    lookup.reread = lookup.copied;
    lookup.blankAllowed = false;
    lookup.button = QStringLiteral("?LookupButton");
    product.lookup = lookup;

    const int productName = PRODUTO.fieldIndex(QStringLiteral("NOMEPRODUTO"));
    win::FormField name = shown("?PRO:NOMEPRODUTO", "", "@s50", [productName] {
        return win::FieldAccess::read(PRODUTO.record(), productName);
    });

    win::FormField quantity = itemField("QUANTIDADE", "Quantidade:", "@n10.2");
    quantity.tip = QStringLiteral("Quantidade");
    // `entered` puts the stock back before typing, and `rule` checks the quantity and previews the
    // stock again.
    quantity.entered = [&state] { quantityEntered(state); };
    quantity.rule = [&state] { return quantityAccepted(state); };

    win::FormField price = itemField("PRECO", "Preço de Custo:", "@n-14.2");
    price.tip = QStringLiteral("Preço de venda");
    price.readOnly = true;
    win::FormField value = itemField("VALORTOTAL", "Valor Total:", "@n-14.2");

    const int stockField = PRODUTO.fieldIndex(QStringLiteral("ESTOQUEATUAL"));
    win::FormField stockShown =
        shown("?PRO:ESTOQUEATUAL", "Estoque Atual:", "@n-14.2",
              [stockField] { return win::FieldAccess::read(PRODUTO.record(), stockField); });
    stockShown.tip = QStringLiteral("Posição atual do estoque");
    stockShown.auditPicture = QStringLiteral("@n-15.4");
    stockShown.auditFile = &PRODUTO;
    stockShown.auditFileLabel = QStringLiteral("PRODUTO");
    stockShown.auditField = stockField;

    win::FormField words =
        shown("?LOC:MENSAGEM", "", "@s40", [&state] { return Value::string(state.words); });

    // Keep this order in step with ExitItemControl.
    form.fields = {product, name, quantity, price, value, stockShown, words};
    // The blank product name is what quantityEntered tests to tell that no product has been chosen
    // yet.
    form.prime = [] {
        MOVVENDA.rec().TEMCOMISSAO = QStringLiteral("Não");
        PRODUTO.rec().NOMEPRODUTO = QString();
    };
    form.onOpen = [&state](win::FormPanel &panel) { openItemForm(state, panel); };

    d.cancelledField = MOVVENDA.fieldIndex(QStringLiteral("CANCELADA"));
    d.askCancellation = documents::CancelaSaidaItem;
    d.cancelButton = true;
    d.post = [&state] { return postItem(state); };
    d.postCancellation = [] { return stock::GravaCancelamentoSaidaItem(1); };
    d.undoPosting = [&state](documents::MovementForm &) { restoreTotals(state); };
    // Only the stock field answers, and only when an audit handler is registered.
    d.fieldAudit = [](documents::MovementForm &form, int field) -> QCoro::Task<> {
        if (field == StockControl && shell::AuditKeys::handler())
            co_await shell::AuditKeys::handler()(form, shell::AuditKeys::inspectFields);
    };
    return d;
}

} // namespace

QCoro::Task<> CadastraVendasItens()
{
    // Declared before the declaration that refers to it, so it is destroyed after it; both stay in
    // this coroutine's frame until the form ends.
    ExitItemState state;
    const documents::MovementFormDeclaration declaration = declareExitItemForm(state);
    co_await documents::runMovementForm(declaration);
}

} // namespace exits
