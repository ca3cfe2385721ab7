/*
 * Runs the entry form of a stock exit: a VENDAS header with its MOVVENDA items. CadastraVendas
 * builds an ExitDocumentState, a declaration whose callbacks refer to it, and an ExitDocumentForm
 * that registers itself there, which is how the callbacks reach the form. Data passes through the
 * shared record buffers: a code is put into VENDAS first, then the matching read function fills
 * CLIENTES, HISTORIC or FILIAIS, and a redisplay shows the names. Rights are looked up again at
 * each use and limit buttons, keys, the item form and the cancellation. Posting is left to
 * stock::GravaSaida and stock::GravaCancelamentoSaida.
 */
#include "exits/CadastraVendas.h"

#include "exits/CadastraVendasItens.h"
#include "exits/ExitGlobals.h"
#include "exits/ExitLookups.h"
#include "exits/ExitTotals.h"

#include "documents/MovementForm.h"
#include "shell/ShellGlobals.h"
#include "stock/ExitPostings.h"
#include "stock/LastPostingDate.h"

#include "data/files/CLIENTES.h"
#include "data/files/FILIAIS.h"
#include "data/files/HISTORIC.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/USUARIO.h"
#include "data/files/VENDAS.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"
#include "platform/win/EntryEntering.h"
#include "platform/win/Message.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/DependentList.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/FormPanel.h"
#include "shell/ProcedureWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace exits {

using data::CLIENTES;
using data::FILIAIS;
using data::HISTORIC;
using data::MOVVENDA;
using data::VENDAS;
using files::expr::Value;

namespace {

// Used both to look up the rights and as the form's accessName, so the two must stay the same
// text.
const QString exitAccess = QStringLiteral("Cadastra Balcao");

// The rights of "Cadastra Balcao" (bit 2 has no name).
constexpr unsigned cancelRight = 1u << 1;
constexpr unsigned okRight = 1u << 3;
constexpr unsigned insertRight = 1u << 4;
constexpr unsigned changeRight = 1u << 5;
constexpr unsigned deleteRight = 1u << 6;

// The place of a name between the bars is the number of its bit: "Cancela" is at place 1, the
// empty name at 2, "OK" at 3, "Exclui" at 6. The names take 39 characters, and the 25 bars that
// pad them to 64 make 32 places in all. A name moved here needs its constant above moved too.
QString exitRightNames()
{
    return QStringLiteral("Access|Cancela||OK|Inclui|Altera|Exclui").leftJustified(64, u'|');
}

// Positions passed to FormPanel::controlAt. They follow the order of form.fields in
// declareExitForm, so a field added, removed or moved there has to be matched here, or another
// control gets disabled.
enum ExitControl
{
    RoomControl,
    RoomNameControl,
    CancelledControl,
    DateControl,
    NumberControl,
    DepartmentControl,
    DepartmentNameControl,
    ConsumerControl,
    ConsumerNameControl,
    MemoControl,
};

unsigned exitRights()
{
    return win::BrowseServices::instance().rights(exitAccess);
}

bool cancelled()
{
    return VENDAS.rec().CANCELADA.clipped() == u"C";
}

// Keeps the lower 16 bits for the HISTORIC key: codes up to 65535 pass unchanged, while 65541
// would become 5.
quint16 low16(quint32 value)
{
    return static_cast<quint16>(value & 0xFFFF);
}

// The names shown beside the codes: each buffer read again, cleared when missing.
void readDepartment()
{
    auto &cli = CLIENTES.rec();
    cli.clear();
    cli.CODIGOCLIENTE = VENDAS.rec().CODIGOCLIENTE.value();
    if (!CLIENTES.get(cli.CHAVE_01))
        cli.clear();
}

void readConsumer()
{
    auto &his = HISTORIC.rec();
    his.clear();
    // A consumer is found by department and code together, so the same code under another
    // department is another record. VENDAS must hold both before this is called.
    his.GRUPOHISTORICO = low16(VENDAS.rec().CODIGOCLIENTE);
    his.CODIGOHISTORICO = low16(VENDAS.rec().CODIGOVENDED);
    if (!HISTORIC.get(his.CHAVE_01))
        his.clear();
}

void readRoom()
{
    auto &fil = FILIAIS.rec();
    fil.clear();
    fil.CODIGOFILIAL = VENDAS.rec().CODIGOFILIAL.value();
    if (!FILIAIS.get(fil.CHAVE_01))
        fil.clear();
}

// A new exit: the working stock room and posting date, today, and the number the
// stock room's last one would give it (shown only: GravaSaida takes the real one).
void primeExit()
{
    auto &ven = VENDAS.rec();
    ven.PEDIDOEMITIDO = 0;
    ven.NOTAFISCALEMITIDA = 0;
    ven.CODIGOFILIAL = shell::ShellGlobals::filialAtual;
    ven.DATAMOVIMENTO = shell::ShellGlobals::dataLancamento;
    ven.DATAEMISSAO = rt::today();
    // Has to come after CODIGOFILIAL is set, which it looks up by, and before SALDOCAIXA is taken
    // from the buffer it fills.
    readRoom();
    const rt::Decimal last = FILIAIS.rec().SALDOCAIXA.value().truncated();
    // A stored 41 gives 42 and a stored 0 gives 1. Both number fields get the same value;
    // NUMERONOTAF is the one that links the items to the header.
    const rt::Decimal number = last.isZero() ? rt::Decimal(1) : last + 1;
    ven.NUMEROPEDIDO = number;
    ven.NUMERONOTAF = number;
    ven.SERIECUPOM = QStringLiteral("PD");
    ven.SERIE = QStringLiteral("PD");
}

QString latestPostingText(int32_t latest)
{
    return QStringLiteral("Existe lançamento com data maior do que a data informada: ") +
           rt::Picture::parse(u"@d06").format(latest) +
           QStringLiteral("|Informe a data do movimento corretamente");
}

// A new exit may not be dated before the latest posting: its date is cleared.
QCoro::Task<bool> latestPostingAllows()
{
    auto &ven = VENDAS.rec();
    const int32_t latest = stock::UltimaDataLancamento();
    // An exit dated on the same day as the latest posting passes; one day earlier is refused.
    // After a refusal the date is 0, so a further call refuses again as long as the latest posting
    // is above 0.
    if (latest <= ven.DATAMOVIMENTO)
        co_return true;
    ven.DATAMOVIMENTO = 0;
    co_await win::message(latestPostingText(latest), QStringLiteral("Aviso"), win::Icon::Warning,
                          win::Button::Ok);
    co_return false;
}

} // namespace

class ExitDocumentForm;

// What the exit form keeps besides the buffers.
struct ExitDocumentState
{
    // Set by the form's constructor and reset by its destructor. Callbacks test it, since they can
    // run while no form is registered.
    ExitDocumentForm *form = nullptr;
    // Read again after each load of the item list; itemCall takes its count for the limit of
    // items.
    ExitTotals totals;
    bool locked = false;        // dated before the latest posting: only cancelled
    bool latestWarned = false;  // the department's focus told it once
    bool typedConsumer = false; // the consumer lookup follows a typed code
    // What consumerLookup puts back into VENDAS when no consumer, or one that is refused, comes
    // out of the lookup.
    quint32 consumer = 0;       // the consumer code last accepted
    // The three labels are null until buildTotals makes them. They belong to the page of the item
    // list, not to this state.
    QLabel *items = nullptr;    // TOTALITENS
    QLabel *value = nullptr;    // TOTALVENDAS
    QLabel *quantity = nullptr; // GLO:TOTALQUANTIDADE
};

// The exit form: the movement form with the rights of "Cadastra Balcao" on its buttons
// and keys, and the states of a cancelled exit and of one dated before the latest posting.
class ExitDocumentForm : public documents::MovementForm
{
public:
    ExitDocumentForm(const documents::MovementFormDeclaration &declaration,
                     ExitDocumentState &state)
        : MovementForm(declaration), m_state(state)
    {
        state.form = this;
    }
    // Writes to the state, which must therefore outlive the form; CadastraVendas declares it first
    // for that reason to hold.
    ~ExitDocumentForm() override { m_state.form = nullptr; }

    // Buttons as the state and the rights allow them.
    void applyRights()
    {
        win::FormPanel *form = panel();
        // The panel and the item list may not be there yet when a base class event arrives, and
        // the buttons below come with them.
        if (!form || !itemList())
            return;
        const unsigned rights = exitRights();
        const bool rows = itemCount() > 0;
        form->okButton()->setEnabled(rights & okRight);
        // Offered only for request 2, a stored exit opened for change, and only with the right to
        // cancel.
        if (auto *cancel = form->host().findChild<QPushButton *>(QStringLiteral("?CancelaLanc")))
            cancel->setEnabled((rights & cancelRight) && form->request() == 2);
        QPushButton *insert = itemButton(1);
        QPushButton *change = itemButton(2);
        QPushButton *erase = itemButton(3);
        // A locked exit hides the three item buttons. On an open one a missing right greys insert
        // and change but hides delete, and change and delete also need at least one row.
        insert->setVisible(!m_state.locked);
        change->setVisible(!m_state.locked);
        insert->setEnabled(rights & insertRight);
        change->setEnabled((rights & changeRight) && rows);
        erase->setVisible((rights & deleteRight) && !m_state.locked);
        erase->setEnabled(rows);
    }

    void showTotals()
    {
        const ExitTotals &t = m_state.totals;
        // One test is enough for the three labels, because buildTotals sets them together before
        // it calls this.
        if (m_state.items) {
            m_state.items->setText(QString::number(t.items));
            m_state.value->setText(rt::Picture::parse(u"@n-14.2").format(t.value));
            m_state.quantity->setText(rt::Picture::parse(u"@n-12.2").format(t.quantity));
        }
    }

protected:
    void opened() override
    {
        MovementForm::opened();
        applyRights();
    }
    void gainedFocus() override
    {
        MovementForm::gainedFocus();
        applyRights();
    }
    // The base class goes first here and in the two overrides above, so that the rights have the
    // last word on the buttons it has just set.
    void refreshControls() override
    {
        MovementForm::refreshControls();
        applyRights();
    }

private:
    ExitDocumentState &m_state;
};

namespace {

// The header's controls and the item list, disabled (a cancelled or locked exit).
void disableHeader(win::FormPanel &panel, bool list)
{
    for (int i = 0; i < panel.controlCount(); ++i)
        panel.controlAt(i)->setEnabled(false);
    // The lookup buttons are reached by object name, apart from the numbered controls. The names
    // are those given in declareExitForm: 3 belongs to the department, 4 to the consumer.
    for (const char *name : {"?LookupButton:3", "?LookupButton:4"})
        if (QWidget *button = panel.findChild<QWidget *>(QString::fromLatin1(name)))
            button->setEnabled(false);
    if (list)
        if (auto *items = panel.host().findChild<win::DependentList *>())
            items->setEnabled(false);
}

// The department of a stored exit links it to its items: it is not changed any more.
void lockDepartment(win::FormPanel &panel)
{
    // Done when a stored exit is opened and again as soon as the header of a new one is stored.
    // The consumer stays open to change, within the same department.
    panel.controlAt(DepartmentControl)->setEnabled(false);
    if (QWidget *button = panel.findChild<QWidget *>(QStringLiteral("?LookupButton:3")))
        button->setEnabled(false);
}

QLabel *totalLabel(QHBoxLayout *row, QWidget *parent, const char *prompt, const char *name)
{
    row->addWidget(new QLabel(QString::fromUtf8(prompt), parent));
    auto *value = new QLabel(parent);
    value->setObjectName(QString::fromLatin1(name));
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(90);
    row->addWidget(value);
    return value;
}

void buildTotals(ExitDocumentState &state, win::FormPanel &panel)
{
    auto *list = panel.host().findChild<win::DependentList *>();
    if (!list)
        return;
    QWidget *page = list->parentWidget();
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    auto *row = new QHBoxLayout;
    state.quantity = totalLabel(row, page, "Qtde:", "?GLO:TOTALQUANTIDADE");
    row->addStretch();
    state.items = totalLabel(row, page, "Itens:", "?TOTALITENS");
    state.value = totalLabel(row, page, "Total:", "?TOTALVENDAS");
    // Puts the row directly below the list, wherever the list stands in the page's layout.
    layout->insertLayout(layout->indexOf(list) + 1, row);
    // The items may have been loaded before the labels existed, so the totals held by then are
    // shown now.
    if (state.form)
        state.form->showTotals();
}

// Takes the date by value: the coroutine keeps its own copy, whatever becomes of the lambda in
// openExitForm that started it.
QCoro::Task<> warnLocked(int32_t latest)
{
    co_await win::message(latestPostingText(latest), QStringLiteral("Aviso"), win::Icon::Warning,
                          win::Button::Ok);
}

void openExitForm(ExitDocumentState &state, win::FormPanel &panel)
{
    // The stock room, the posting date and the number are never typed: the first
    // control the user reaches is the department.
    for (int control : {RoomControl, DateControl, NumberControl})
        panel.controlAt(control)->setEnabled(false);
    // The consumer found on opening counts as accepted, so that a lookup given up later has a code
    // to return to.
    state.consumer = VENDAS.rec().CODIGOVENDED;
    readExitOrderOptions();
    readRoom();
    readDepartment();
    readConsumer();
    buildTotals(state, panel);
    // A cancelled exit is closed to entry whatever its date, so the date is not compared and
    // locked stays false.
    if (cancelled()) {
        disableHeader(panel, true);
    } else if (panel.request() == 2) {
        lockDepartment(panel);
        const int32_t latest = stock::UltimaDataLancamento();
        // Only a later posting locks the exit: one dated on the day of the latest posting can
        // still be changed.
        if (latest > VENDAS.rec().DATAMOVIMENTO) {
            state.locked = true;
            disableHeader(panel, true);
            // This function is not a coroutine and cannot wait for the answer, so the host runs
            // the warning while the opening goes on.
            panel.host().run([latest]() { return warnLocked(latest); });
        }
    }
    panel.redisplay();
}

QCoro::Task<> warnLatest(ExitDocumentState &state)
{
    const bool allowed = co_await latestPostingAllows();
    // The form is looked up after the message, as its destructor may have cleared the pointer
    // meanwhile. The redisplay shows the date that latestPostingAllows has emptied.
    if (!allowed && state.form)
        state.form->panel()->redisplay();
}

QCoro::Task<bool> departmentAccepted(ExitDocumentState &state)
{
    auto &ven = VENDAS.rec();
    // Checked for new and stored exits alike: with today the 10th, a date of the 10th passes and
    // the 11th is refused.
    if (ven.DATAMOVIMENTO > rt::today()) {
        co_await win::message(QStringLiteral("Você está tentando fazer um lançamento com data "
                                             "maior que a data de hoje.|Isso não é possível,"),
                              QStringLiteral("Aviso"), win::Icon::Warning, win::Button::Ok);
        co_return false;
    }
    ExitDocumentForm *form = state.form;
    const bool stored = form && form->headerIsStored();
    // Only a new exit whose header is not stored yet is held against the latest posting; a stored
    // one is handled by the lock in openExitForm.
    if (form && form->panel()->request() == 1 && !stored) {
        const bool allowed = co_await latestPostingAllows();
        if (!allowed) {
            form->panel()->redisplay();
            co_return false;
        }
    }
    readDepartment();
    if (form)
        form->panel()->redisplay();
    co_return true;
}

// The consumer lookup opens at the exit's department. A consumer chosen for a typed
// code brings his department along while the header is not stored; once it is, a
// consumer of another department is refused (the items belong to this one).
QCoro::Task<> consumerLookup(ExitDocumentState &state)
{
    // Takes the flag and resets it, so that a later lookup opened from the button is not mistaken
    // for one that follows a typed code.
    const bool typed = std::exchange(state.typedConsumer, false);
    auto &ven = VENDAS.rec();
    auto &his = HISTORIC.rec();
    his.GRUPOHISTORICO = low16(ven.CODIGOCLIENTE);
    co_await callByName(QStringLiteral("PesquisaConsumidores"));
    rt::Context &context = rt::Context::current();
    if (context.resposta != 1) {
        // A code left without a consumer is not kept: the next item's posting stores the
        // header as the buffer holds it.
        ven.CODIGOVENDED = state.consumer;
        co_return;
    }
    // Same department: the code is left to the lookup's own copy, and nothing else in the header
    // changes.
    if (his.GRUPOHISTORICO == low16(ven.CODIGOCLIENTE))
        co_return;
    const bool stored = state.form && state.form->headerIsStored();
    if (stored) {
        // HISTORIC is a shared buffer and other code can run while the message waits, so the
        // chosen key is kept aside and put back afterwards.
        const quint16 department = his.GRUPOHISTORICO;
        const quint16 consumer = his.CODIGOHISTORICO;
        co_await win::message(QStringLiteral("Este consumidor é de outro departamento.|O "
                                             "departamento de uma saída gravada não pode ser "
                                             "alterado."),
                              QStringLiteral("Aviso"), win::Icon::Warning, win::Button::Ok);
        his.GRUPOHISTORICO = department;
        his.CODIGOHISTORICO = consumer;
        ven.CODIGOVENDED = state.consumer;
        // Turns the answer 1 of the lookup into 2, so the refused consumer does not count as
        // chosen.
        context.resposta = 2;
        co_return;
    }
    if (typed) {
        ven.CODIGOCLIENTE = his.GRUPOHISTORICO.value();
        // The whole record is kept across readDepartment and restored, so the buffer still holds
        // the chosen consumer when the lookup ends.
        const QByteArray consumer = his.image();
        readDepartment();
        his.setImage(consumer);
    }
}

QCoro::Task<bool> consumerAccepted(ExitDocumentState &state)
{
    // From here on this code is the one to fall back to. With 12 accepted, typing an unknown 99
    // and leaving the lookup without a choice brings 12 back.
    state.consumer = VENDAS.rec().CODIGOVENDED;
    readConsumer();
    if (state.form)
        state.form->panel()->redisplay();
    co_return true;
}

// One name gives both the field and the control: "NUMERONOTAF" binds that field of VENDAS and
// names its control "?VEN:NUMERONOTAF".
win::FormField exitField(const char *name, const char *prompt, const char *picture)
{
    win::FormField f;
    f.field = VENDAS.fieldIndex(QString::fromLatin1(name));
    f.name = QStringLiteral("?VEN:") + QString::fromLatin1(name);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    f.autoEntry = false;
    return f;
}

win::FormField shownName(const char *name, const char *picture, files::DataFile &file,
                         const char *field)
{
    win::FormField f;
    f.name = QString::fromLatin1(name);
    f.picture = QString::fromLatin1(picture);
    const int index = file.fieldIndex(QString::fromLatin1(field));
    files::DataFile *from = &file;
    // Reads the file's buffer at the time of display, which is why the read functions must run
    // before a redisplay. The pointer is captured by value, so it does not depend on this call's
    // parameters.
    f.get = [from, index] { return win::FieldAccess::read(from->record(), index); };
    f.readOnly = true;
    f.history = false;
    f.autoEntry = false;
    return f;
}

win::BrowseColumn itemColumn(const char *header, const char *field, const char *picture, int width,
                             Qt::Alignment alignment)
{
    win::BrowseColumn c;
    c.header = QString::fromUtf8(header);
    c.field = MOVVENDA.fieldIndex(QString::fromLatin1(field));
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    c.alignment = alignment;
    return c;
}

// The item form behind the items tab's buttons and keys: what the rights, the state and
// the limit of 15 items allow.
QCoro::Task<> itemCall(ExitDocumentState &state)
{
    rt::Context &context = rt::Context::current();
    const int request = context.solicitacao;
    const unsigned rights = exitRights();
    // Requests are 1 insert, 2 change, 3 delete and 6 view; viewing needs no right. Buttons and
    // keys are limited elsewhere too, but this test stands right before the item form.
    const bool allowed = (request == 1 && (rights & insertRight) && !state.locked) ||
                         (request == 2 && (rights & changeRight)) ||
                         (request == 3 && (rights & deleteRight)) || request == 6;
    if (!allowed) {
        context.resposta = 2;
        co_return;
    }
    // The count comes from the last load of the list: with 14 items one more is let in, with 15 it
    // is refused. Change, delete and view are not limited.
    if (request == 1 && state.totals.items >= 15) {
        co_await win::message(QStringLiteral("O Pedido não pode ter mais do que 15 itens.|Se for "
                                             "o caso comece um novo Pedido e continue os "
                                             "lançamentos."),
                              QStringLiteral("Aviso"), win::Icon::Warning, win::Button::Ok);
        context.resposta = 2;
        co_return;
    }
    co_await CadastraVendasItens();
}

documents::ItemListDeclaration exitItems(ExitDocumentState &state)
{
    documents::ItemListDeclaration items;
    items.list.procedure = QStringLiteral("CadastraVendas");
    items.list.file = &MOVVENDA;
    win::BrowseTab tab;
    tab.key = MOVVENDA.layout().keyIndex(u"CHAVE_01");
    // Picks the items by the same four fields that headerFields and itemFields link: stock room,
    // department, number and series, the series without regard to case.
    tab.filter = QStringLiteral(
        "MOVV:CODIGOFILIAL = BRW5::Sort1:Reset:VEN:CODIGOFILIAL AND MOVV:CodigoCliente = "
        "BRW5::Sort1:Reset:VEN:CODIGOCLIENTE AND MOVV:NUMERONOTAF = "
        "BRW5::Sort1:Reset:VEN:NUMERONOTAF AND UPPER(MOVV:Serie) = "
        "UPPER(BRW5::Sort1:Reset:VEN:SERIE)");
    items.list.tabs = {tab};
    win::BrowseColumn product = itemColumn("Produto:", "CODIGOPRODUTO", "@s15", 80, Qt::AlignLeft);
    product.colours = [] {
        win::CellColours c;
        // A cancelled item is red whether its row is selected or not.
        if (MOVVENDA.rec().CANCELADA.clipped() == u"C")
            c.background = c.selectedBackground = QColor(255, 0, 0);
        return c;
    };
    items.list.columns = {
        product, itemColumn("Quantidade:", "QUANTIDADE", "@n-12.2", 85, Qt::AlignRight),
        itemColumn("Preço de Custo:", "PRECO", "@n-14.2", 115, Qt::AlignRight),
        itemColumn("Valor da Saída:", "VALORTOTAL", "@n-14.2", 95, Qt::AlignRight)};
    items.list.rows = 10;
    // The two lists are paired by position, so a field added to one needs its partner at the same
    // place in the other.
    items.headerFields = {QStringLiteral("VEN:CODIGOFILIAL"), QStringLiteral("VEN:CODIGOCLIENTE"),
                          QStringLiteral("VEN:NUMERONOTAF"), QStringLiteral("VEN:SERIE")};
    items.itemFields = {QStringLiteral("MOVV:CODIGOFILIAL"), QStringLiteral("MOVV:CODIGOCLIENTE"),
                        QStringLiteral("MOVV:NUMERONOTAF"), QStringLiteral("MOVV:SERIE")};
    items.deleteText = QStringLiteral("F6-Exclui");
    items.itemForm = [&state] { return itemCall(state); };
    items.afterLoad = [&state](documents::MovementForm &) {
        state.totals = ExitTotals::read();
        // The sum of the items goes into the header buffer at each load, so the value of the exit
        // follows its items and is never typed.
        VENDAS.rec().VALORNOTAFISCAL = state.totals.value;
        if (state.form)
            state.form->showTotals();
    };
    items.emptyOkText = QStringLiteral("Nenhum item foi incluido");
    items.emptyCloseText = QStringLiteral("Você não pode abandonar sem incluir pelo menos um item");
    return items;
}

// F2, F4 and F12 as the rights and the state allow them: F2 needs "Inclui" (and adds
// nothing to a locked exit), F12 "Cancela"; F4 only shows an item of a locked exit.
QCoro::Task<bool> exitKey(ExitDocumentState &state, documents::MovementForm &form, int key)
{
    const unsigned rights = exitRights();
    // True means the key is dealt with here and goes no further; false leaves it to the movement
    // form. A key that is not allowed therefore answers true.
    switch (key) {
    case Qt::Key_F2:
        co_return !(rights & insertRight) || state.locked;
    case Qt::Key_F4:
        if (!state.locked)
            co_return false;
        // A locked exit turns F4 into a view, request 6; with no rows the key does nothing.
        if (form.itemCount() > 0)
            co_await form.itemCall(6);
        co_return true;
    case Qt::Key_F12:
        co_return !(rights & cancelRight);
    default:
        co_return false;
    }
}

// A pending cancellation is posted only while the user holds the right.
QCoro::Task<int> postCancellation()
{
    // The right is looked up again at this point, so having been able to ask for the cancellation
    // is not enough. Without it the answer is 2 and nothing is posted.
    if (!(exitRights() & cancelRight)) {
        co_await win::message(QStringLiteral("Você não tem permissão para cancelar esta saída."),
                              QStringLiteral("Aviso"), win::Icon::Warning, win::Button::Ok);
        co_return 2;
    }
    const int result = co_await stock::GravaCancelamentoSaida(1);
    co_return result;
}

documents::MovementFormDeclaration declareExitForm(ExitDocumentState &state)
{
    // The callbacks below hold the state by reference, so the declaration may not be used after
    // the state is gone.
    documents::MovementFormDeclaration d;
    d.kind = documents::FormKind::Document;
    win::FormDeclaration &form = d.form;
    form.procedure = QStringLiteral("CadastraVendas");
    form.file = &VENDAS;
    form.files = {&CLIENTES, &FILIAIS,       &HISTORIC,     &data::LASTLANC,
                  &MOVVENDA, &data::PRODUTO, &data::USUARIO};
    form.accessName = exitAccess;
    form.rightsTemplate = exitRightNames();

    win::FormField room = exitField("CODIGOFILIAL", "Trevolandime:", "@n3");
    room.tip = QStringLiteral("Código numérico da filial");
    room.readOnly = true;
    win::FormField roomName = shownName("?FIL:NOMEFILIAL", "@s20", FILIAIS, "NOMEFILIAL");
    win::FormField mark;
    mark.name = QStringLiteral("?MOSTRACANCELADA");
    mark.picture = QStringLiteral("@s10");
    // Not tied to a field: the mark is worked out from the VENDAS buffer each time it is shown.
    mark.get = [] { return Value::string(cancelled() ? QStringLiteral("Cancelada") : QString()); };
    mark.readOnly = true;
    mark.history = false;
    mark.autoEntry = false;
    win::FormField date = exitField("DATAMOVIMENTO", "Data do Movimento:", "@d06");
    date.tip = QStringLiteral("Data do lançamento");
    date.readOnly = true;
    win::FormField number = exitField("NUMERONOTAF", "Número do Pedido:", "@n14.");
    number.tip = QStringLiteral("Sequência numérica do pedido");
    number.readOnly = true;

    win::FormField department = exitField("CODIGOCLIENTE", "Departamento:", "@n6");
    department.tip = QStringLiteral("Código numérico do cliente");
    department.required = true;
    win::FormLookup departments;
    departments.file = &CLIENTES;
    departments.find = [] { return CLIENTES.get(CLIENTES.rec().CHAVE_01); };
    departments.keyField = CLIENTES.fieldIndex(QStringLiteral("CODIGOCLIENTE"));
    departments.browse = [] { return callByName(QStringLiteral("PesquisaDepartamentos")); };
    departments.copy = {{departments.keyField, department.field}};
    departments.blankAllowed = false;
    departments.button = QStringLiteral("?LookupButton:3");
    departments.onFinalPass = true;
    department.lookup = departments;
    department.rule = [&state] { return departmentAccepted(state); };
    // A working posting date older than the latest posting is told at once.
    department.entered = [&state] {
        ExitDocumentForm *form = state.form;
        if (!form || state.latestWarned || form->headerIsStored() || form->panel()->request() != 1)
            return;
        // Set before the dates are compared, so the check runs once per form even when it finds
        // nothing to tell.
        state.latestWarned = true;
        // This callback cannot wait for a message, so the warning is handed on to run later.
        if (stock::UltimaDataLancamento() > VENDAS.rec().DATAMOVIMENTO)
            win::EntryEntering::later(form->panel()->host(),
                                      [&state]() { return warnLatest(state); });
    };

    win::FormField consumer = exitField("CODIGOVENDED", "Consumidor:", "@n6");
    consumer.tip = QStringLiteral("Código numérico do vendedor");
    consumer.required = true;
    win::FormLookup consumers;
    consumers.file = &HISTORIC;
    consumers.find = [&state] {
        auto &his = HISTORIC.rec();
        // The department has to be in the key as well, so a code that exists only under another
        // department counts as not found and marks the lookup as following a typed code.
        his.GRUPOHISTORICO = low16(VENDAS.rec().CODIGOCLIENTE);
        his.CODIGOHISTORICO = low16(VENDAS.rec().CODIGOVENDED);
        const bool found = HISTORIC.get(his.CHAVE_01);
        state.typedConsumer = !found;
        return found;
    };
    consumers.keyField = HISTORIC.fieldIndex(QStringLiteral("CODIGOHISTORICO"));
    consumers.browse = [&state] { return consumerLookup(state); };
    consumers.copy = {{consumers.keyField, consumer.field}};
    consumers.blankAllowed = false;
    consumers.button = QStringLiteral("?LookupButton:4");
    consumers.onFinalPass = true;
    consumer.lookup = consumers;
    consumer.rule = [&state] { return consumerAccepted(state); };

    win::FormField memo;
    memo.kind = win::ControlKind::Text;
    memo.name = QStringLiteral("?VEN:HISTORICO");
    memo.prompt = QStringLiteral("Histórico:");
    memo.tip = QStringLiteral("Histórico do lançamento");
    memo.autoEntry = false;
    memo.history = false;
    memo.get = [] { return Value::string(VENDAS.rec().HISTORICO.text()); };
    memo.set = [](const Value &value) { VENDAS.rec().HISTORICO = value.toText(); };

    // Keep this order equal to that of ExitControl.
    form.fields = {room,
                   roomName,
                   mark,
                   date,
                   number,
                   department,
                   shownName("?CLI:NOMECLIENTE", "@s50", CLIENTES, "NOMECLIENTE"),
                   consumer,
                   shownName("?HIS:NOMEHISTORICO", "@s40", HISTORIC, "NOMEHISTORICO"),
                   memo};
    form.prime = primeExit;
    form.onOpen = [&state](win::FormPanel &panel) { openExitForm(state, panel); };

    d.cancelledField = VENDAS.fieldIndex(QStringLiteral("CANCELADA"));
    d.askCancellation = documents::CancelaSaida;
    d.cancelButton = true;
    d.cancelsOnceStored = true; // a new exit too, once its header is stored
    d.post = [] { return stock::GravaSaida(1); };
    d.postCancellation = postCancellation;
    // The items are linked to the department from now on, so it is closed to change at once rather
    // than at the next opening.
    d.headerStored = [](documents::MovementForm &form) {
        lockDepartment(*form.panel());
        form.panel()->redisplay();
    };
    d.keyPressed = [&state](documents::MovementForm &form, int key) {
        return exitKey(state, form, key);
    };
    d.items = exitItems(state);
    return d;
}

} // namespace

QCoro::Task<> CadastraVendas()
{
    // The order matters: locals are destroyed in reverse, so the form goes first, while the state
    // its destructor writes to still exists. Waiting for run keeps the three alive as long as the
    // form is open.
    ExitDocumentState state;
    const documents::MovementFormDeclaration declaration = declareExitForm(state);
    ExitDocumentForm form(declaration, state);
    co_await form.run();
}

} // namespace exits
