#include "purchases/CadastraComprasItens.h"

#include "platform/rt/CoroutineFrameWarning.h"
#include "purchases/PurchaseItemRules.h"

#include "audit/AuditFieldInspection.h"
#include "documents/CancellationDate.h"
#include "documents/MovementForm.h"
#include "shell/run/RangeEntries.h"
#include "stock/CalculaEstoque.h"
#include "stock/EntryChecks.h"
#include "stock/OpeningNotice.h"
#include "stock/PurchasePostings.h"

#include "data/audit/AuditSearchKey.h"
#include "data/files/COMPRAS.h"
#include "data/files/FORNECE.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "platform/win/EntryEntering.h"
#include "platform/win/Message.h"
#include "platform/win/browse/FormPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>

TREV_COROUTINE_FRAMES_BEGIN

namespace purchases {

using data::COMPRAS;
using data::MOVENTRA;
using data::PRODUTO;
using files::expr::Value;

namespace {

enum ItemControl
{
    itemProduct,
    itemName,
    itemQuantity,
    itemCost,
    itemPercent,
    itemDiscounted,
    itemValue,
    itemStock,
};

// What the form keeps while it is open.
struct ItemFormState
{
    win::FormPanel *panel = nullptr;
    rt::Decimal valueAtOpening; // the item's value as it was: the totals take it out
    rt::Decimal stockBefore;    // the chosen product's stock as read
    bool okPressed = false;     // from OK on the typed values are no longer recomputed
};

using ItemState = std::shared_ptr<ItemFormState>;

win::FormField itemField(const char *field, const char *name, const char *prompt,
                         const char *picture, const char *tip)
{
    win::FormField f;
    f.field = MOVENTRA.fieldIndex(QString::fromLatin1(field));
    f.name = QString::fromLatin1(name);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    f.tip = QString::fromUtf8(tip);
    f.autoEntry = false;
    return f;
}

win::FormField productShown(const char *name, const char *prompt, const char *picture,
                            const char *tip, std::function<Value()> get)
{
    win::FormField f;
    f.name = QString::fromLatin1(name);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    f.tip = QString::fromUtf8(tip);
    f.readOnly = true;
    f.history = false;
    f.autoEntry = false;
    f.get = std::move(get);
    return f;
}

// The item's product read (watched: the posting finds another station's change) in the
// purchase's stock room; none clears the buffer, so the name shows blank and the
// quantity sends the user back to the code.
void readItemProduct()
{
    auto &pro = PRODUTO.rec();
    const auto &item = MOVENTRA.rec();
    pro.clear();
    pro.CODIGOFILIAL = static_cast<quint16>(item.CODIGOFILIAL);
    pro.CODIGOPRODUTO = item.CODIGOPRODUTO.text();
    PRODUTO.watch();
    if (item.CODIGOPRODUTO.clipped().isEmpty() || !PRODUTO.get(pro.CHAVE_01))
        pro.clear();
}

bool productIsRead()
{
    const auto &pro = PRODUTO.rec();
    const auto &item = MOVENTRA.rec();
    return !item.CODIGOPRODUTO.clipped().isEmpty() && pro.CODIGOFILIAL == item.CODIGOFILIAL &&
           pro.CODIGOPRODUTO.clipped() == item.CODIGOPRODUTO.clipped();
}

QCoro::Task<> productLookup()
{
    // The lookup lists the working stock room's products of the purchase's supplier.
    PRODUTO.rec().CODIGOFILIAL = static_cast<quint16>(COMPRAS.rec().CODIGOFILIAL);
    co_await shell::callNamed(QStringLiteral("PesquisaProdutosForne"));
}

void showAll(const ItemState &state)
{
    if (state->panel)
        state->panel->redisplay();
}

const QString quantityField = QStringLiteral("Quantidade");
const QString costField = QStringLiteral("Preço de Custo");

std::optional<QString> quantityRefusal()
{
    return stock::quantityRefusal(quantityField,
                                  rt::Decimal(qint64(PRODUTO.rec().QUANTEMBALAGEM.value())),
                                  MOVENTRA.rec().QUANTIDADE.value());
}

QCoro::Task<> refuse(const QString &text)
{
    co_await win::message(text, QStringLiteral("ATENÇÃO"), win::Icon::Warning);
}

// As the posting leaves it: an item dated before a later opening leaves its count.
rt::Decimal stockLeft(const rt::Decimal &withItem)
{
    const auto &com = COMPRAS.rec();
    return stock::stockLeftBy(com.CODIGOFILIAL, MOVENTRA.rec().CODIGOPRODUTO.clipped(),
                              com.DATAMOVIMENTO, withItem);
}

QCoro::Task<bool> quantityAccepted(ItemState state)
{
    if (state->okPressed)
        co_return true;
    auto &pro = PRODUTO.rec();
    auto &item = MOVENTRA.rec();
    if (const auto refusal = quantityRefusal()) {
        co_await refuse(*refusal);
        pro.ESTOQUEATUAL = state->stockBefore;
        item.QUANTIDADE = 0;
        itemRules::computeValue(item);
        showAll(state);
        co_return false;
    }
    const std::optional<rt::Decimal> stock = itemRules::stockWith(pro, item, state->stockBefore);
    if (!stock || stock->isNegative()) {
        const QString text = stock ? QStringLiteral("Estoque não pode ficar negativo.")
                                   : stock::packageOverflowMessage();
        co_await win::message(text, QStringLiteral("ATENÇÃO"), win::Icon::Warning);
        pro.ESTOQUEATUAL = state->stockBefore;
        item.QUANTIDADE = 0;
        itemRules::computeValue(item);
        showAll(state);
        co_return false;
    }
    pro.ESTOQUEATUAL = stockLeft(*stock);
    itemRules::computeValue(item);
    showAll(state);
    co_return true;
}

QCoro::Task<bool> priceAccepted(ItemState state, int control)
{
    if (state->okPressed)
        co_return true;
    auto &item = MOVENTRA.rec();
    switch (control) {
    case itemCost:
        if (const auto refusal = stock::negativeRefusal(costField, item.PRECOCUSTO.value())) {
            co_await refuse(*refusal);
            item.PRECOCUSTO = 0;
            itemRules::costAccepted(item);
            showAll(state);
            co_return false;
        }
        itemRules::costAccepted(item);
        break;
    case itemPercent:
        itemRules::percentAccepted(item);
        break;
    default:
        // The discounted cost is typed only without a percent; with one it is the
        // cost less the percent again.
        if (item.DESCPERCITEM.value().isZero())
            itemRules::computeValue(item);
        else
            itemRules::percentAccepted(item);
        break;
    }
    showAll(state);
    co_return true;
}

// Before the posting: the totals, the product and the item's snapshot of it. After a
// failure the buffers are as before the attempt, but for a record another station
// changed (read again by the posting): the purchase's totals or the product's stock
// are then that station's.
QCoro::Task<int> postItem(ItemState state)
{
    auto &com = COMPRAS.rec();
    auto &item = MOVENTRA.rec();
    auto &pro = PRODUTO.rec();
    // OK skips the field rules: what they refuse is refused here too, before any write.
    auto refusal = quantityRefusal();
    if (!refusal)
        refusal = stock::negativeRefusal(costField, item.PRECOCUSTO.value());
    if (refusal) {
        co_await refuse(*refusal);
        co_return 1;
    }
    if (!co_await stock::confirmBeforeOpening(com.CODIGOFILIAL, item.CODIGOPRODUTO.clipped(),
                                              com.DATAMOVIMENTO, stock::MovementDate::WorkingDate))
        co_return 1; // the clerk changes the working date
    const rt::Decimal invoiceBefore = com.VALORNOTAFISCAL, totalBefore = com.VALORTOTALNF;
    const QByteArray productBefore = PRODUTO.record().image();
    const QByteArray itemBefore = MOVENTRA.record().image();
    itemRules::applyTotals(com, item, state->valueAtOpening);
    if (!itemRules::applyProduct(pro, com, item, state->stockBefore)) {
        com.VALORNOTAFISCAL = invoiceBefore;
        com.VALORTOTALNF = totalBefore;
        co_await win::message(stock::packageOverflowMessage(), QStringLiteral("ATENÇÃO"),
                              win::Icon::Warning);
        co_return 1;
    }
    pro.ESTOQUEATUAL = stockLeft(pro.ESTOQUEATUAL.value());
    itemRules::takeProductSnapshot(item, pro);
    const QByteArray purchaseSent = COMPRAS.record().image();
    const QByteArray productSent = PRODUTO.record().image();
    const int result = co_await stock::GravaCompraItem(1);
    if (result == 0)
        co_return 0;
    MOVENTRA.record().setImage(itemBefore);
    if (result == 1 || COMPRAS.record().image() == purchaseSent) {
        com.VALORNOTAFISCAL = invoiceBefore;
        com.VALORTOTALNF = totalBefore;
    }
    if (result == 2 && PRODUTO.record().image() != productSent) {
        // The other station's product: the stock is counted from its stock.
        state->stockBefore = pro.ESTOQUEATUAL;
        if (const auto stock = itemRules::stockWith(pro, item, state->stockBefore))
            pro.ESTOQUEATUAL = *stock;
    } else {
        PRODUTO.record().setImage(productBefore);
    }
    co_return result;
}

QCoro::Task<> auditItemField(documents::MovementForm &, int control)
{
    if (control != itemName && control != itemStock)
        co_return;
    const bool name = control == itemName;
    const QByteArray image = PRODUTO.record().image();
    const QString key = data::AuditSearchKey(QByteArrayView(image), u"PRODUTO");
    const int field =
        PRODUTO.fieldIndex(name ? QStringLiteral("NOMEPRODUTO") : QStringLiteral("ESTOQUEATUAL"));
    co_await audit::BrowseAUDITField(name ? QStringLiteral("@s50") : QStringLiteral("@n-13..4"),
                                     QStringLiteral("PRODUTO"), key, PRODUTO.fieldName(field),
                                     &PRODUTO, field);
}

const QString changeMessage =
    QStringLiteral("Um item só pode ser cancelado. Não pode ser alterado nem excluido !");

void openItemForm(const ItemState &state, win::FormPanel &form)
{
    state->panel = &form;
    state->valueAtOpening = MOVENTRA.rec().VALORTOTAL;
    state->stockBefore = rt::Decimal();
    if (form.request() == 1) {
        PRODUTO.rec().clear(); // no product until one is chosen
    } else {
        // The item's fields; the product's name and stock stay open to Ctrl+Shift+A.
        for (int control :
             {itemProduct, itemQuantity, itemCost, itemPercent, itemDiscounted, itemValue})
            form.controlAt(control)->setEnabled(false);
        if (auto *button = form.findChild<QPushButton *>(QStringLiteral("?LookupButton")))
            button->setEnabled(false);
        auto *message = new QLabel(changeMessage, form.controlAt(itemStock)->parentWidget());
        message->setObjectName(QStringLiteral("?MENSAGEM"));
        QPalette palette = message->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        message->setPalette(palette);
        win::FormPanel::addFullRow(form.controlAt(itemStock), message);
        readItemProduct();
        // Nothing to type: the window's keys (F12) act from its OK button. A plain timer: at
        // the opening the window may already wait on a box, and a later step would be lost.
        QTimer::singleShot(0, &form, [&form] { form.okButton()->setFocus(); });
    }
    form.redisplay();
}

documents::MovementFormDeclaration itemDeclaration(const ItemState &state)
{
    documents::MovementFormDeclaration d;
    d.kind = documents::FormKind::Item;
    win::FormDeclaration &f = d.form;
    f.procedure = QStringLiteral("CadastraComprasItens");
    f.file = &MOVENTRA;
    f.files = {&COMPRAS, &data::FORNECE, &data::LASTLANC, &data::POSESTOK, &PRODUTO};
    f.iniNumber = 13;
    f.accessName = f.procedure;
    f.rightsTemplate = documents::screenRightNames();
    f.screenRight = documents::screenRightBit;
    f.tabs = {QStringLiteral("&1-Item")};

    win::FormField product = itemField("CODIGOPRODUTO", "?MOVE:CODIGOPRODUTO",
                                       "Código do Produto:", "@s15", "Código numérico do Produto");
    product.autoEntry = true;
    win::FormLookup lookup;
    lookup.file = &PRODUTO;
    lookup.keyField = PRODUTO.fieldIndex(QStringLiteral("CODIGOPRODUTO"));
    lookup.find = [] {
        auto &pro = PRODUTO.rec();
        pro.CODIGOFILIAL = static_cast<quint16>(MOVENTRA.rec().CODIGOFILIAL);
        return PRODUTO.get(pro.CHAVE_01);
    };
    lookup.browse = productLookup;
    // The item stays in the purchase's stock room: only the code is taken.
    lookup.copy = {{lookup.keyField, product.field}};
    lookup.copied = [state] {
        readItemProduct();
        state->stockBefore = PRODUTO.rec().ESTOQUEATUAL;
    };
    lookup.reread = lookup.copied;
    lookup.button = QStringLiteral("?LookupButton");
    product.lookup = lookup;
    product.entered = [state] { state->okPressed = false; };

    win::FormField quantity = itemField("QUANTIDADE", "?MOVE:QUANTIDADE", "Quantidade:", "@n-13..2",
                                        "Quantidade comprada");
    quantity.entered = [state] {
        PRODUTO.rec().ESTOQUEATUAL = state->stockBefore;
        if (!productIsRead()) {
            MOVENTRA.rec().CODIGOPRODUTO = QString();
            if (win::FormPanel *panel = state->panel)
                win::EntryEntering::later(panel->host(), [panel]() -> QCoro::Task<> {
                    panel->focusFirst();
                    co_return;
                });
        }
    };
    quantity.rule = [state] { return quantityAccepted(state); };
    win::FormField cost = itemField("PRECOCUSTO", "?MOVE:PRECOCUSTO", "Preço de Custo:", "@n-15.`2",
                                    "Preço de Custo");
    cost.rule = [state] { return priceAccepted(state, itemCost); };
    win::FormField percent = itemField("DESCPERCITEM", "?MOVE:DescPercItem", "% Desc:", "@n6..2",
                                       "Percentual de desconto no item");
    percent.rule = [state] { return priceAccepted(state, itemPercent); };
    win::FormField discounted = itemField("DESCONTOITEM", "?MOVE:DescontoItem",
                                          "Preço c/Desconto:", "@n13.`2", "Valor do desconto");
    discounted.rule = [state] { return priceAccepted(state, itemDiscounted); };
    win::FormField value = itemField("VALORTOTAL", "?MOVE:VALORTOTAL", "Valor Total:", "@n15.`2",
                                     "Valor Total da Compra");

    f.fields = {product,
                productShown("?PRO:NOMEPRODUTO", "", "@s50", "",
                             [] { return Value::string(PRODUTO.rec().NOMEPRODUTO.clipped()); }),
                quantity,
                cost,
                percent,
                discounted,
                value,
                productShown("?PRO:ESTOQUEATUAL", "Estoque Atual:", "@n-13..2",
                             "Posição atual do estoque",
                             [] { return Value::number(PRODUTO.rec().ESTOQUEATUAL); })};
    // OK needs the product of the code in the buffer (a lookup left unfinished or a
    // code cleared by the quantity would post another product's stock).
    f.validate = [](win::FormPanel &form) -> QCoro::Task<bool> {
        if (form.request() != 1 || productIsRead())
            co_return true;
        form.focusFirst();
        co_return false;
    };
    f.onOpen = [state](win::FormPanel &form) { openItemForm(state, form); };

    d.cancelledField = MOVENTRA.fieldIndex(QStringLiteral("CANCELADA"));
    d.askCancellation = documents::CancelaCompraItem;
    d.cancelButton = true;
    d.cancelButtonName = QStringLiteral("?Cancela");
    d.cancelButtonTip = QString();
    d.post = [state] { return postItem(state); };
    d.postCancellation = [] { return stock::GravaCancelamentoCompraItem(1); };
    d.okPressed = [state](documents::MovementForm &) { state->okPressed = true; };
    d.fieldAudit = auditItemField;
    return d;
}

} // namespace

QCoro::Task<> CadastraComprasItens()
{
    const ItemState state = std::make_shared<ItemFormState>();
    const documents::MovementFormDeclaration declaration = itemDeclaration(state);
    co_await documents::runMovementForm(declaration);
}

} // namespace purchases

TREV_COROUTINE_FRAMES_END
