/*
 * Runs the form that enters, changes and cancels equipment deliveries and keeps the product's
 * stock in step with them. Opening or moving to a delivery reads its department, consumer and
 * product; readProduct then hands the stock as read and the stored quantity to m_stock, and later
 * figures are worked out from that base. The PRODUTO buffer's stock field doubles as display and
 * as the value to post, so it holds a calculated number once showStock has run. Posting goes
 * through postDelivery, where 0 means stored and other results leave the form to be corrected or
 * retried.
 */
#include "epi/DeliveryForm.h"

#include "epi/EpiBrowseNote.h"

#include "documents/CancellationDateWindow.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "stock/CalculaEstoque.h"
#include "stock/DeliveryPostings.h"
#include "stock/EntryChecks.h"
#include "stock/NegativeStockCheck.h"
#include "stock/OpeningNotice.h"
#include "ui/TimeDiffClass.h"

#include "data/files/CLIENTES.h"
#include "data/files/EPI.h"
#include "data/files/HISTORIC.h"
#include "data/files/PRODUTO.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/win/EntryEntering.h"
#include "platform/win/Message.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FormPanel.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace epi {

using data::CLIENTES;
using data::EPI;
using data::HISTORIC;
using data::PRODUTO;

namespace {

// Values of the panel's request that this form tells apart: an insertion has no stored quantity
// and cannot move between records.
constexpr int insertRequest = 1;
constexpr int changeRequest = 2;

// Keeps the window's last position for the run whenever it moves.
class PositionWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            DeliveryForm::keptPosition() = static_cast<QWidget *>(watched)->pos();
        // The move is noted and then passed on, so the frame still handles it as usual.
        return QObject::eventFilter(watched, event);
    }
};

// The widget of `control`'s row in its page's form layout (an entry with a "..."
// button sits in a row widget of its own).
QWidget *rowWidget(QWidget *control)
{
    QWidget *parent = control->parentWidget();
    return qobject_cast<QFormLayout *>(parent->layout()) ? control : parent;
}

// Puts the `moved` controls into the row of `beside`, after it; their own rows go.
void joinRow(QWidget *beside, std::initializer_list<QWidget *> moved)
{
    // From here on `beside` is the widget the form layout manages, which for an entry with a
    // button is its wrapping row and not the entry itself.
    beside = rowWidget(beside);
    QWidget *page = beside->parentWidget();
    auto *form = qobject_cast<QFormLayout *>(page->layout());
    if (!form)
        return;
    int row = -1;
    QFormLayout::ItemRole role = QFormLayout::FieldRole;
    form->getWidgetPosition(beside, &row, &role);
    // A widget that is not in the form layout has no row to join, and nothing has been altered
    // yet.
    if (row < 0)
        return;
    auto *holder = new QWidget(page);
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    // Deleting the layout item frees the cell but leaves the widget alive; it gets a new parent on
    // the next line.
    delete form->takeAt(form->indexOf(beside));
    beside->setParent(holder);
    line->addWidget(beside);
    for (QWidget *widget : moved) {
        // A control that already has a row is lifted out of it, while a loose one, such as the
        // "Meses" label, goes straight into the line. The rows taken away lie below the one being
        // joined, so the row number found above remains right.
        if (form->indexOf(widget) >= 0) {
            const QFormLayout::TakeRowResult taken = form->takeRow(widget);
            if (taken.labelItem) {
                // takeRow hands the items over without deleting them. The old prompt is no longer
                // wanted and goes with its item; for the field just the item is deleted, as its
                // widget is moved.
                delete taken.labelItem->widget();
                delete taken.labelItem;
            }
            delete taken.fieldItem;
        }
        widget->setParent(holder);
        line->addWidget(widget);
        // Giving a widget a new parent hides it, so it has to be shown again.
        widget->show();
    }
    line->addStretch();
    form->setWidget(row, QFormLayout::FieldRole, holder);
    beside->show();
}

// Serves as the test for "no product": a failed read clears the PRODUTO buffer, and with it the
// name.
bool isBlankName()
{
    return PRODUTO.rec().NOMEPRODUTO.clipped().isEmpty();
}

} // namespace

// DeliveryFormParts is built before MovementForm, so the finished declaration can be passed on.
// The pointer set here is what the declaration's hooks call through.
DeliveryForm::DeliveryForm() : MovementForm(DeliveryFormParts::declaration)
{
    DeliveryFormParts::form = this;
    // Placement is left out of the helper because this form restores its own position from
    // keptPosition; two mechanisms would move the window against each other.
    setHelperProfile(ui::WindowHelperProfile::standard().withoutPlacement());
}

// One value shared by the forms of this class for as long as the program runs. It stays empty
// until the first of them has opened.
std::optional<QPoint> &DeliveryForm::keptPosition()
{
    static std::optional<QPoint> position;
    return position;
}

// Inside an MDI area it is the surrounding subwindow that moves on the screen, so positions are
// read from and applied to that widget.
QWidget *DeliveryForm::positioned() const
{
    QWidget *w = window();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        return sub;
    return w;
}

void DeliveryForm::createControls(shell::ProcedureWindow &window)
{
    // The base creates the panel and the standard buttons that the lines below rename and
    // rearrange.
    MovementForm::createControls(window);
    window.setWindowTitle(QStringLiteral("MOVIMENTO de EPI"));
    buildMoveButtons(window);
    win::FormPanel *form = panel();
    // The window's own texts and tips, not the frame's.
    const auto label = [&window](const char *name, const char *text, const char *tip) {
        if (auto *button = window.findChild<QPushButton *>(QString::fromLatin1(name)))
            setButton(button, QString::fromUtf8(text), QString::fromUtf8(tip));
    };
    label("?OK", "OK", "Clique aqui para gravar as informações da tela");
    label("?Cancel", "Cancela", "Clique aqui para fechar esta tela");
    label("?Help", "Ajuda", "Clique aqui para obter ajuda");
    auto *months = new QLabel(QStringLiteral("Meses"), form);
    months->setObjectName(QStringLiteral("?Meses"));
    // The equipment's months, their unit and the product's own validity date are put on one line.
    joinRow(form->controlAt(ValidityControl), {months, form->controlAt(CaValidityControl)});
    // Depends on the declaration placing each name directly after its code, so that shown - 1 is
    // the code's control.
    for (int shown : {DepartmentNameControl, ConsumerNameControl, ProductNameControl})
        joinRow(form->controlAt(shown - 1), {form->controlAt(shown)});
}

void DeliveryForm::buildMoveButtons(shell::ProcedureWindow &window)
{
    struct MoveButton
    {
        const char *name, *icon, *tip;
        QKeySequence keys;
    };
    // The order must follow the Move values, because the loop turns the index into a Move and
    // setMoveButtons uses the same index to tell backward from forward.
    const MoveButton buttons[] = {
        {"?VCFBofButton", "VCSFIRST.ICO", "First Record [CtrlHome]",
         QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {"?VCFPrevpButton", "VCSPRIOR.ICO", "Previous 10 Records [PgDnKey]",
         QKeySequence(Qt::Key_PageDown)},
        {"?VCFPrevButton", "VCSUP.ICO", "Previous [CtrlLeft]",
         QKeySequence(Qt::CTRL | Qt::Key_Left)},
        {"?VCFNextButton", "VCSDOWN.ICO", "Next [CtrlRight]",
         QKeySequence(Qt::CTRL | Qt::Key_Right)},
        {"?VCFNextPButton", "VCSNEXT.ICO", "Next 10 Records [PgUpKey]",
         QKeySequence(Qt::Key_PageUp)},
        {"?VCFEofButton", "VCSLAST.ICO", "Last Record [CtrlEnd]",
         QKeySequence(Qt::CTRL | Qt::Key_End)},
    };
    // Shown when the icon files are missing.
    const char *const marks[] = {"|<", "<<", "<", ">", ">>", ">|"};
    auto *row = new QHBoxLayout;
    row->setContentsMargins(6, 6, 6, 0);
    for (int i = 0; i < int(std::size(buttons)); ++i) {
        const MoveButton &b = buttons[i];
        auto *button = new QPushButton(&window);
        button->setObjectName(QString::fromLatin1(b.name));
        setButton(button, QString(), QString::fromLatin1(b.tip), QString::fromLatin1(b.icon));
        if (button->icon().isNull())
            button->setText(QString::fromLatin1(marks[i]));
        button->setAutoDefault(false);
        // The entry being edited keeps the focus when a button is clicked, so the move itself
        // decides whether the entries are accepted.
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
        // Copied into a constant of this round, so each button's handler keeps its own direction.
        const Move move = Move(i);
        window.on(button, &QPushButton::clicked, [this, move]() { return this->move(move); });
        auto *shortcut = new QShortcut(b.keys, &window);
        // The key works while the focus is inside this window, so another open window does not set
        // off a move here.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The key acts through the button, so reaching an end of the file or inserting a delivery
        // disables both together.
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled())
                button->click();
        });
        m_moves[size_t(i)] = button;
    }
    row->addStretch();
    if (auto *layout = qobject_cast<QVBoxLayout *>(window.layout()))
        layout->insertLayout(0, row);
}

void DeliveryForm::opened()
{
    MovementForm::opened();
    setMoveButtons(std::nullopt);
    QWidget *frame = positioned();
    // The first form of the run records where it was placed; later ones are moved to the last
    // position noted.
    if (keptPosition())
        frame->move(*keptPosition());
    else
        keptPosition() = frame->pos();
    // Installed after the initial placement, so that moving the frame into position is not itself
    // noted. The watcher belongs to the frame and goes with it.
    frame->installEventFilter(new PositionWatch(frame));
}

// Sets the buttons for the place reached. While inserting, the whole row is disabled; otherwise
// First disables the three backward buttons, Last the three forward ones, and no value leaves all
// six enabled.
void DeliveryForm::setMoveButtons(std::optional<Move> reached)
{
    const bool insert = panel()->request() == insertRequest;
    for (int i = 0; i < int(m_moves.size()); ++i) {
        const bool backward = i < Next;
        bool enabled = !insert;
        if (reached == First)
            enabled = enabled && !backward;
        else if (reached == Last)
            enabled = enabled && backward;
        m_moves[size_t(i)]->setEnabled(enabled);
    }
}

void DeliveryForm::formOpened(win::FormPanel &)
{
    // For a change, this quantity is already out of the stock and must be allowed for in later
    // sums; a new delivery has taken nothing yet. Set before readRelated, which passes it on to
    // m_stock.
    m_storedQuantity = panel()->request() == changeRequest ? EPI.rec().QUANTIDADE.value() : 0;
    readRelated();
}

// The department, the consumer and the product of the delivery in the buffer.
void DeliveryForm::readRelated()
{
    auto &epi = EPI.rec();
    auto &cli = CLIENTES.rec();
    cli.clear();
    cli.CODIGOCLIENTE = epi.CODIGOEMPRESA.value();
    // A code with no record shows an empty name, not the code searched for beside an old name.
    if (!CLIENTES.get(cli.CHAVE_01))
        cli.clear();
    auto &his = HISTORIC.rec();
    his.clear();
    // Consumer 0 means a delivery to the department itself, so nothing is searched and the name
    // remains blank.
    if (epi.MATRICULA != 0) {
        his.GRUPOHISTORICO = epi.CODIGOEMPRESA.value();
        his.CODIGOHISTORICO = epi.MATRICULA.value();
        if (!HISTORIC.get(his.CHAVE_01))
            his.clear();
    }
    auto &pro = PRODUTO.rec();
    pro.clear();
    // A delivery that names its product takes from it; older ones from the CA's in
    // the working stock room. A CA of 0 is no equipment: not the first product of
    // the room that has no CA.
    bool found = false;
    if (!epi.CODIGOPRODUTO.clipped().isEmpty()) {
        pro.CODIGOFILIAL = epi.CODIGOFILIAL.value();
        pro.CODIGOPRODUTO = epi.CODIGOPRODUTO.text();
        PRODUTO.watch();
        found = PRODUTO.get(pro.CHAVE_05);
    } else if (epi.CA.value() != 0) {
        pro.CODIGOFILIAL = shell::ShellGlobals::filialAtual;
        pro.CA = epi.CA.value();
        PRODUTO.watch();
        found = PRODUTO.get(pro.CHAVE_08);
    }
    if (!found)
        pro.clear();
    // Reset before readProduct: with no quantity being tried, showStock works from the stored one,
    // not from a figure typed for the previous delivery.
    m_shownFor.reset();
    readProduct();
    const bool cancelled = epi.CANCELADA.clipped() == u"C";
    // A cancelled delivery can be looked at and moved past, but its fields are closed to editing.
    setFieldsEnabled(!cancelled);
    panel()->redisplay();
}

// Runs after a consumer is picked in the lookup, which may have replaced the delivery's
// department. The record is read from the new code and its name shown.
void DeliveryForm::consumerChosen()
{
    auto &cli = CLIENTES.rec();
    cli.clear();
    cli.CODIGOCLIENTE = EPI.rec().CODIGOEMPRESA.value();
    if (!CLIENTES.get(cli.CHAVE_01))
        cli.clear();
    panel()->redisplayControl(DepartmentNameControl);
}

// The product in the buffer is the delivery's: its stock, as read, is where every
// quantity is taken from.
void DeliveryForm::readProduct()
{
    auto &pro = PRODUTO.rec();
    // This read also restores the file's stock to the buffer, where showStock may have put a
    // calculated figure. Without it a second call would take the quantity off an already reduced
    // stock.
    if (PRODUTO.pointer() != 0 && !isBlankName()) {
        // Read again under watch: a change by another station makes the posting fail.
        const qint64 position = PRODUTO.pointer();
        PRODUTO.watch();
        if (!PRODUTO.getPosition(position))
            pro.clear();
    }
    // Covers both a delivery without a product and one whose product could not be read again.
    // Clearing m_stock keeps the previous product's figures out of later sums.
    if (isBlankName()) {
        m_stock.clear();
        return;
    }
    m_stock.read(rt::Decimal(qint64(pro.QUANTEMBALAGEM.value())), pro.ESTOQUEATUAL.value(),
                 m_storedQuantity);
    showStock();
}

// Puts the stock the delivery would leave into the PRODUTO buffer and redisplays it. The quantity
// used is the one being tried, or the stored one if none is, and if the sum overflows the package
// arithmetic the stock as read is shown.
void DeliveryForm::showStock()
{
    if (isBlankName())
        return;
    const auto shown = m_shownFor ? m_stock.after(*m_shownFor) : m_stock.after(m_storedQuantity);
    PRODUTO.rec().ESTOQUEATUAL = stockLeft(shown.value_or(m_stock.readStock()));
    if (panel())
        panel()->redisplayControl(StockControl);
}

// A delivery dated before a later opening leaves the stock that opening counted; a
// cancellation moves the stock on the day it is cancelled.
rt::Decimal DeliveryForm::stockLeft(const rt::Decimal &withDelivery) const
{
    const auto &epi = EPI.rec();
    const auto &pro = PRODUTO.rec();
    const bool cancelling = epi.CANCELADA.clipped() == u"C";
    // The day decides which openings count: the cancellation's day for a cancelled delivery, the
    // delivery day otherwise.
    const int32_t day = cancelling ? int32_t(epi.DATACANCELA) : int32_t(epi.DATAENTREGA);
    // With no date yet there is no opening to compare with, and the plain sum stands.
    if (day == 0)
        return withDelivery;
    return stock::stockLeftBy(pro.CODIGOFILIAL, pro.CODIGOPRODUTO.clipped(), day, withDelivery);
}

// Whether delivering `quantity` in place of the stored one, `withDelivery` the product's
// stock it gives, leaves a negative stock on the delivery's day, the days it carries
// through or today. nullopt: beyond the package arithmetic.
std::optional<bool> DeliveryForm::leavesNegative(const rt::Decimal &withDelivery,
                                                 qint64 quantity) const
{
    const auto &pro = PRODUTO.rec();
    // The check is given the same package arithmetic as a callback, so it can apply this quantity
    // to the balances it examines and not just to the current stock.
    return stock::leavesNegativeStock(
        pro.CODIGOFILIAL, pro.CODIGOPRODUTO.clipped(), EPI.rec().DATAENTREGA, m_stock.packageSize(),
        withDelivery, [&](const rt::Decimal &balance) { return m_stock.moved(balance, quantity); });
}

// Accepts the date as it is; the rule exists to recalculate the stock shown, which depends on the
// day.
QCoro::Task<bool> DeliveryForm::dateAccepted()
{
    showStock();
    co_return true;
}

void DeliveryForm::setFieldsEnabled(bool enabled)
{
    win::FormPanel *form = panel();
    // Walks the control numbers from first to last inclusive, so it relies on the order of the
    // declaration's fields. The stock field lies outside the range.
    for (int i = DepartmentControl; i <= NextExchangeControl; ++i) {
        QWidget *control = form->controlAt(i);
        control->setEnabled(enabled);
    }
    for (const char *name : {"?CallLookup", "?CallLookup:2", "?CallLookup:3"})
        if (auto *button = window()->findChild<QPushButton *>(QString::fromLatin1(name)))
            button->setEnabled(enabled);
    // The equipment of a stored delivery stays: to change it, cancel and deliver again.
    if (form->request() != insertRequest) {
        // Comes after the general enabling above, which would otherwise open the CA and its lookup
        // again.
        form->controlAt(CaControl)->setEnabled(false);
        if (auto *button = window()->findChild<QPushButton *>(QStringLiteral("?CallLookup:3")))
            button->setEnabled(false);
    }
}

QCoro::Task<bool> DeliveryForm::caAccepted()
{
    auto &epi = EPI.rec();
    // Suggests the validity just when the clerk has left it at 0 and the product has a date of its
    // own; a number already entered is kept.
    if (epi.VALIDADE == 0 && !isBlankName() && PRODUTO.rec().VALIDADE != 0) {
        ui::TimeDiffClass difference;
        // Takes the part after the last hyphen of the difference between today and the product's
        // validity: text ending in "-14" gives 14. Text that is not a number becomes 0, which
        // leaves the field unfilled.
        const QString months =
            difference.dateDiff(rt::today(), PRODUTO.rec().VALIDADE.value(), 8).section(u'-', -1);
        epi.VALIDADE = months.trimmed().toInt();
        panel()->redisplayControl(ValidityControl);
    }
    panel()->redisplayControl(ProductNameControl);
    panel()->redisplayControl(CaValidityControl);
    showStock();
    co_return true;
}

void DeliveryForm::quantityEntered()
{
    if (isBlankName()) {
        // No equipment chosen yet: the CA first.
        EPI.rec().CA = 0;
        QWidget *ca = panel()->controlAt(CaControl);
        // The focus is moved once the entering has finished; moving it now, from inside the
        // quantity's own entering, would interfere with the change of focus under way.
        win::EntryEntering::later(panel()->host(), [ca]() -> QCoro::Task<> {
            ca->setFocus();
            co_return;
        });
        return;
    }
    m_shownFor = 0; // the field starts from the stock without this delivery
    showStock();
}

// Checks the quantity in steps: negative number, package overflow, negative stock, and last a
// warning at the critical point. A refusal sets the quantity to 0 and shows the stock as if
// nothing were delivered, so screen and buffer agree when the clerk tries again.
QCoro::Task<bool> DeliveryForm::quantityAccepted()
{
    // A cancellation gives the pieces back at OK: nothing is taken, nothing warned.
    if (panel()->accepting() && pendingCancellation().confirmed)
        co_return true;
    auto &epi = EPI.rec();
    const qint64 quantity = epi.QUANTIDADE.value();
    if (const auto refusal =
            stock::negativeRefusal(QStringLiteral("Quantidade"), rt::Decimal(quantity))) {
        co_await win::message(*refusal, QStringLiteral("ATENÇÃO"), win::Icon::Warning);
        epi.QUANTIDADE = 0;
        m_shownFor = 0;
        showStock();
        panel()->redisplayControl(QuantityControl);
        co_return false;
    }
    // Nothing to check without a product, or when the stock shown already stands for this
    // quantity. After 5 has been accepted, the same rule run again at OK finds 5 and passes
    // without repeating the warning. Entering the field sets the shown quantity to 0, so a stored
    // 5 left unchanged is checked again.
    if (isBlankName() || (m_shownFor && *m_shownFor == quantity) ||
        (!m_shownFor && quantity == m_storedQuantity))
        co_return true;
    const auto after = m_stock.after(quantity);
    if (!after) {
        co_await win::message(stock::packageOverflowMessage(), QStringLiteral("ATENÇÃO"),
                              win::Icon::Warning);
        epi.QUANTIDADE = 0;
        m_shownFor = 0;
        showStock();
        panel()->redisplayControl(QuantityControl);
        co_return false;
    }
    const auto negative = leavesNegative(*after, quantity);
    // Three outcomes: no value means the arithmetic overflowed, true means a balance would go
    // below zero, and both refuse with their own message. False lets the quantity through.
    if (!negative || *negative) {
        QApplication::beep();
        co_await win::message(negative ? QStringLiteral("Estoque não pode ficar negativo.")
                                       : stock::packageOverflowMessage(),
                              QStringLiteral("ATENÇÃO"), win::Icon::Warning);
        epi.QUANTIDADE = 0;
        m_shownFor = 0;
        showStock();
        panel()->redisplayControl(QuantityControl);
        co_return false;
    }
    // Must precede the critical point test, which reads the stock showStock has just put into the
    // buffer.
    m_shownFor = quantity;
    showStock();
    const rt::Decimal critical = PRODUTO.rec().PONTOCRITICO.value();
    // Warns when the stock is at the critical point as well as below it: with a point of 10, a
    // remaining 10 warns and 11 does not. It is a notice and does not refuse the quantity.
    if (!(critical < PRODUTO.rec().ESTOQUEATUAL.value())) {
        QApplication::beep();
        co_await win::message(stock::criticalPointWarning(critical), QStringLiteral("Aviso"),
                              win::Icon::Warning);
    }
    co_return true;
}

QCoro::Task<documents::CancellationChoice> DeliveryForm::askCancellation()
{
    const documents::CancellationChoice choice = co_await documents::CancelaSaidaItem();
    // The window may have been closed while the question was open. A confirmed cancellation closes
    // the fields now, while the posting itself comes later through postCancellation.
    if (choice.confirmed && window()->isOpen()) {
        setFieldsEnabled(false);
        panel()->redisplay();
    }
    co_return choice;
}

// Places the stock to be posted in the PRODUTO buffer, adjusted for openings by stockLeft. No
// value means the package arithmetic overflowed; the buffer is then left untouched and the caller
// refuses the posting.
bool DeliveryForm::storesStock(std::optional<rt::Decimal> stock)
{
    if (!stock)
        return false;
    PRODUTO.rec().ESTOQUEATUAL = stockLeft(*stock);
    panel()->redisplayControl(StockControl);
    return true;
}

// Common path of a new delivery, a change and a cancellation. The mark in CANCELADA tells a
// cancellation apart, so it must be in the buffer before the call. The result is 0 when stored and
// 1 when refused here; a failed posting returns its own code.
QCoro::Task<int> DeliveryForm::postDelivery(bool isNew)
{
    auto &epi = EPI.rec();
    const bool cancelling = epi.CANCELADA.clipped() == u"C";
    // A cancellation is let through with a negative quantity, so a delivery stored that way can
    // still be cancelled.
    if (const auto refusal = stock::negativeRefusal(QStringLiteral("Quantidade"),
                                                    rt::Decimal(qint64(epi.QUANTIDADE.value())));
        refusal && !cancelling) {
        co_await win::message(*refusal, QStringLiteral("ATENÇÃO"), win::Icon::Warning);
        co_return 1;
    }
    const auto &pro = PRODUTO.rec();
    if (isNew && !co_await stock::confirmBeforeOpening(
                     pro.CODIGOFILIAL, pro.CODIGOPRODUTO.clipped(), epi.DATAENTREGA))
        co_return 1; // the clerk changes the date
    // From the stock as read, whatever was shown: a quantity entered but never
    // accepted is taken all the same.
    const auto stock = cancelling ? m_stock.before() : m_stock.after(epi.QUANTIDADE.value());
    if (!storesStock(stock)) {
        co_await win::message(stock::packageOverflowMessage(), QStringLiteral("ATENÇÃO"),
                              win::Icon::Warning);
        co_return 1;
    }
    // A change is told the quantity stored before, because the record's buffer now holds the new
    // one.
    const int result = isNew ? co_await stock::GravaMovimentoEPI()
                             : co_await stock::GravaAlteracaoMovimentoEPI(m_storedQuantity);
    if (result == 0)
        co_return 0;
    if (isNew)
        co_await win::BrowseServices::instance().warning(14, EPI.label(), QString());
    // The product may have changed at another station: what a retry stores starts
    // from its stock as it is now.
    readProduct();
    co_return result;
}

QCoro::Task<int> DeliveryForm::postNew()
{
    const int result = co_await postDelivery(true);
    co_return result;
}

QCoro::Task<int> DeliveryForm::postChange()
{
    const int result = co_await postDelivery(false);
    co_return result;
}

QCoro::Task<int> DeliveryForm::postCancellation()
{
    auto &epi = EPI.rec();
    // Day and mark are set before posting: postDelivery recognises the cancellation by the mark,
    // and stockLeft takes the stock's day from DATACANCELA.
    epi.DATACANCELA = pendingCancellation().day;
    epi.CANCELADA = QStringLiteral("C");
    const int result = co_await postDelivery(false);
    co_return result;
}

// Reads the delivery a button leads to, in CHAVE_01 order over the whole file and not just the
// browse's consumer. False means that a read failed on the way, whether at an end of the file or
// through an error; the caller tells them apart.
bool DeliveryForm::readMove(Move move)
{
    const auto &key = EPI.rec().CHAVE_01;
    const qint64 here = EPI.pointer();
    const EpiBrowseNote &note = epiBrowseNote();
    // The note counts when it was left in this window's context and there is a current record to
    // start from.
    const bool fromBrowse = note.context == window()->context().id() && note.tab == 1 && here != 0;
    if (move == First || move == Last) {
        EPI.setKeyOrder(key);
        return move == First ? EPI.next() : EPI.previous();
    }
    if (fromBrowse) {
        // Positions the file at the current delivery, so the first next() reads that same record
        // and the loop below starts from it. Without this, the steps would follow wherever the
        // browse last left the file.
        EPI.set(key, here);
        if (!EPI.next())
            return false;
    }
    const bool forward = move == Next || move == NextPage;
    // A page is pageMoves single steps. If the file ends partway the result is false, and move()
    // goes to the end instead.
    const int steps = (move == Next || move == Previous) ? 1 : pageMoves;
    for (int i = 0; i < steps; ++i) {
        if (!(forward ? EPI.next() : EPI.previous()))
            return false;
    }
    return true;
}

// Leaves the present delivery for another: checks the required fields, offers to save changes,
// reads the target, then sets up the form as if it had been opened on that record. A move is
// ignored while inserting or while OK is being processed.
QCoro::Task<> DeliveryForm::move(Move move)
{
    win::FormPanel *form = panel();
    if (form->request() == insertRequest || form->accepting())
        co_return;
    const auto &epi = EPI.rec();
    // A required field left empty keeps the form where it is.
    const std::pair<int, bool> required[] = {{DepartmentControl, epi.CODIGOEMPRESA == 0},
                                             {DeliveryDateControl, epi.DATAENTREGA == 0},
                                             {CaControl, epi.CA == 0},
                                             {QuantityControl, epi.QUANTIDADE == 0},
                                             {ValidityControl, epi.VALIDADE == 0}};
    for (const auto &[control, empty] : required) {
        if (empty) {
            form->controlAt(control)->setFocus();
            co_return;
        }
    }
    if (form->changed()) {
        const int answer =
            co_await win::message(QStringLiteral("Do you want to save record changes?"),
                                  QStringLiteral("The record has changed"), win::Icon::Question,
                                  win::Button::Yes | win::Button::No, win::Button::Yes);
        if (!window()->isOpen())
            co_return;
        // On No the edits are dropped, since the next record is read over them. On Yes the entries
        // are accepted and stored first, and a refusal in either step keeps the form on this
        // delivery.
        if (answer == win::Button::Yes) {
            const bool accepted = co_await form->acceptAll();
            if (!accepted)
                co_return;
            const ChangeOutcome outcome = co_await storeChange();
            if (outcome == ChangeOutcome::Closing) {
                form->finishWith(2);
                co_return;
            }
            if (outcome == ChangeOutcome::Staying) {
                form->redisplay();
                form->focusFirst();
                co_return;
            }
            form->setResponse(1);
        }
    }
    rt::ContextScope scope(window()->context());
    // Noted before reading, so that an error can bring the form back here.
    const qint64 here = EPI.pointer();
    std::optional<Move> reached;
    if (move == First || move == Last)
        reached = move;
    if (!readMove(move)) {
        // Running off an end is not an error: the last or first delivery is read instead. With
        // three deliveries left, a page forward lands on the last, and `reached` then disables the
        // forward buttons.
        if (files::errorCode() == files::RecordNotAvailable || files::errorCode() == 0) {
            reached = (move == Next || move == NextPage) ? Last : First;
            readMove(*reached);
        } else {
            // A read error: back to the delivery it left.
            QApplication::beep();
            EPI.getPosition(here);
            reached.reset();
        }
    }
    // A cancellation confirmed but not yet posted belongs to the delivery being left and must not
    // be applied to the new one.
    dropPendingCancellation();
    form->setRequest(changeRequest);
    // Taken from the new record before readRelated, which hands it to m_stock as the quantity
    // already out of the stock.
    m_storedQuantity = EPI.rec().QUANTIDADE.value();
    // The new record becomes the basis for changed(); otherwise it would be compared with the
    // delivery just left.
    form->takeCopy();
    readRelated();
    setMoveButtons(reached);
}

QCoro::Task<> CadastraMovimentoEPI()
{
    // The form stays in this coroutine's frame until run() ends, so the hooks that point to it
    // remain valid throughout.
    DeliveryForm form;
    co_await form.run();
}

} // namespace epi
