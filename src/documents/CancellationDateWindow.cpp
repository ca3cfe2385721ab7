/*
 * Asks for a cancellation date and hands it back as a value. The four entry functions pick a kind,
 * which sets the procedure name, the title and the files added; askCancellationDate() runs the
 * window and returns its choice. Entering the date field shows today, take() turns its text into
 * m_day, and ok() checks that day against the last posting date. The window closes through
 * leave(), reached from an accepted OK or from Cancel.
 */
#include "documents/CancellationDateWindow.h"

#include "shell/CloseCommand.h"
#include "shell/ProcedureWindow.h"
#include "stock/LastPostingDate.h"

#include "data/files/COMPRAS.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/VENDAS.h"
#include "platform/rt/DayDate.h"
#include "platform/win/EntryEntering.h"
#include "platform/win/EntryRefusal.h"
#include "platform/win/Message.h"

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

QString cancellationTitle(CancellationKind kind)
{
    switch (kind) {
    case CancellationKind::Purchase:
        return QStringLiteral("Cancelamento da COMPRA");
    case CancellationKind::Exit:
        return QStringLiteral("Cancelamento da SAÍDA");
    // Both item kinds share the title returned after the switch, which also covers a value outside
    // the enum.
    case CancellationKind::PurchaseItem:
    case CancellationKind::ExitItem:
        break;
    }
    return QStringLiteral("Cancelamento do ITEM");
}

bool purchaseFamily(CancellationKind kind)
{
    return kind == CancellationKind::Purchase || kind == CancellationKind::PurchaseItem;
}

} // namespace

QString cancellationProcedure(CancellationKind kind)
{
    switch (kind) {
    case CancellationKind::Purchase:
        return QStringLiteral("CancelaCompra");
    case CancellationKind::PurchaseItem:
        return QStringLiteral("CancelaCompraItem");
    case CancellationKind::Exit:
        return QStringLiteral("CancelaSaida");
    case CancellationKind::ExitItem:
        break;
    }
    return QStringLiteral("CancelaSaidaItem");
}

CancellationDateWindow::CancellationDateWindow(CancellationKind kind)
    : WindowProcedure(cancellationProcedure(kind)), m_kind(kind),
      m_picture(rt::Picture::parse(u"@d06"))
{
    if (purchaseFamily(kind)) {
        addFile(data::COMPRAS);
        addFile(data::MOVENTRA);
    } else {
        addFile(data::MOVVENDA);
        addFile(data::VENDAS);
    }
    addFile(data::LASTLANC);
    // Only OK and Cancel leave the window.
    setCloseCheck(true);
}

void CancellationDateWindow::createControls(shell::ProcedureWindow &window)
{
    window.setWindowTitle(cancellationTitle(m_kind));
    auto *layout = new QVBoxLayout(&window);
    auto *panel = new QFrame(&window);
    panel->setObjectName(QStringLiteral("?Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *fields = new QFormLayout(panel);
    m_date = new QLineEdit(panel);
    m_date->setObjectName(QStringLiteral("?DataMov"));
    m_date->setStatusTip(QStringLiteral("Data do cancelamento informada"));
    m_date->setMaxLength(10);
    // Today each time the date is entered: by the clerk, at the opening, after the warning;
    // never when the keyboard comes back from a menu over it.
    win::EntryEntering::watch(window, m_date, [this] { showToday(); });
    // take() runs here and again in ok(), so OK works on the text as it stands even when the entry
    // was not left first.
    window.onLeaving(m_date, [this] { take(); });
    fields->addRow(new QLabel(QStringLiteral("Data do Cancelamento:"), panel), m_date);
    layout->addWidget(panel);

    auto *ok = new QPushButton(&window);
    ok->setObjectName(QStringLiteral("?OK"));
    setButton(ok, QStringLiteral("&OK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(&window);
    cancel->setObjectName(QStringLiteral("?Cancel"));
    setButton(cancel, QStringLiteral("&Cancela"), QStringLiteral("Cancela Esta Operação"),
              QStringLiteral("cancela.ico"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);

    window.on(ok, &QPushButton::clicked, [this]() { return this->ok(); });
    window.on(cancel, &QPushButton::clicked, [this] {
        // Back to the defaults: the caller reads confirmed as false and day as 0.
        m_choice = {};
        leave();
    });
}

QCoro::Task<> CancellationDateWindow::windowShown()
{
    shell::removeCloseCommand(window());
    // Entering the field this way sets off the watch made in createControls(), which fills in
    // today.
    win::EntryEntering::enter(m_date);
    co_return;
}

QCoro::Task<bool> CancellationDateWindow::queryClose()
{
    // False until leave() has run, which keeps the window open against other ways of closing it.
    co_return m_leaving;
}

void CancellationDateWindow::showToday()
{
    // The day and the text are set together, so m_day is a date that take() can put back.
    m_day = rt::today();
    m_date->setText(m_picture.format(m_day));
    m_date->selectAll();
}

bool CancellationDateWindow::take()
{
    // An emptied entry counts as day 0; what the picture cannot read is refused.
    const QString typed = m_date->text().trimmed();
    const auto read = typed.isEmpty() ? std::optional<int32_t>(0) : m_picture.deformatDate(typed);
    if (!read) {
        // Text that reads as no date leaves m_day alone; the callback shows that last good day
        // again.
        win::refuseEntry(m_date, [this] { m_date->setText(m_picture.format(m_day)); });
        return false;
    }
    m_day = *read;
    // An empty entry stays empty instead of showing day 0 as a date.
    if (!typed.isEmpty())
        m_date->setText(m_picture.format(m_day)); // as dates show, however typed
    return true;
}

QCoro::Task<> CancellationDateWindow::ok()
{
    if (!take())
        co_return;
    const int32_t day = m_day;
    const int32_t last = stock::UltimaDataLancamento();
    // Equal days pass: with a last posting on day 81000, day 80999 is refused and 81000 accepted.
    // An empty entry counts as 0, so a last posting above 0 refuses it.
    if (last > day) {
        const QString text = QStringLiteral("Existe lançamento com data maior do que a data "
                                            "informada: ") +
                             m_picture.format(last) + QStringLiteral("|Informe a data do ") +
                             QStringLiteral("cancelamento corretamente");
        co_await win::message(text, QStringLiteral("Aviso"), win::Icon::Warning, win::Button::Ok);
        // Entering again puts today in place of the refused date.
        win::EntryEntering::enter(m_date);
        co_return;
    }
    // Set before leave(), because the caller reads the choice once the window has ended.
    m_choice = {true, day};
    leave();
}

void CancellationDateWindow::leave()
{
    // Must come before close(), as queryClose() answers with this flag.
    m_leaving = true;
    close();
}

QCoro::Task<CancellationChoice> askCancellationDate(CancellationKind kind)
{
    CancellationDateWindow window(kind);
    co_await window.run();
    // choice() refers into the window, so the value is copied out before the window goes with this
    // coroutine's frame.
    co_return window.choice();
}

QCoro::Task<CancellationChoice> CancelaCompra()
{
    return askCancellationDate(CancellationKind::Purchase);
}

QCoro::Task<CancellationChoice> CancelaCompraItem()
{
    return askCancellationDate(CancellationKind::PurchaseItem);
}

QCoro::Task<CancellationChoice> CancelaSaida()
{
    return askCancellationDate(CancellationKind::Exit);
}

QCoro::Task<CancellationChoice> CancelaSaidaItem()
{
    return askCancellationDate(CancellationKind::ExitItem);
}

} // namespace documents
