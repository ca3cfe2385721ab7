/*
 * Runs the stock-room line of a window: a typed code is padded, looked up in FILIAIS and shown
 * with its name. The name label doubles as the state, since an empty one means that no registered
 * room stands behind the code. Leaving the field, the "..." button and accept() all share showName
 * or lookup, and lookup passes the code in and the choice out through the FILIAIS record buffer.
 */
#include "purchases/StockRoomEntry.h"

#include "purchases/NfeMessages.h"

#include "data/files/FILIAIS.h"
#include "platform/files/BusyText.h"
#include "platform/files/FileErrors.h"
#include "platform/win/Message.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/Procedure.h"
#include "platform/win/TabStops.h"
#include "platform/win/browse/FormPanel.h"
#include "shell/ProcedureWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace purchases {

namespace {
const QString stockRoomLookup = QStringLiteral("PesquisaTrevolandimes");
}

// The handlers capture this, so the entry must live as long as the window can call them. The
// widgets get their parent from the window's layout.
void StockRoomEntry::build(QGridLayout *grid, int row, shell::ProcedureWindow &window)
{
    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("?Numero1"));
    m_code->setValidator(new QIntValidator(0, 9999, m_code)); // picture n04
    m_code->setMaxLength(4);
    m_code->setFixedWidth(60);
    auto *callLookup = new QPushButton(QStringLiteral("..."));
    callLookup->setObjectName(QStringLiteral("?CallLookup"));
    callLookup->setFixedWidth(28);
    win::FormPanel::setLookupButton(callLookup, m_code);
    m_name = new QLabel;
    m_name->setObjectName(QStringLiteral("?LOC:TREVOLANDIME"));
    m_name->setMinimumWidth(160);
    auto *label = new QLabel(QStringLiteral("Trevolandime:"));
    label->setBuddy(m_code);
    grid->addWidget(label, row, 0);
    auto *line = new QHBoxLayout;
    line->addWidget(m_code);
    line->addWidget(callLookup);
    line->addWidget(m_name, 1);
    grid->addLayout(line, row, 1);
    window.on(callLookup, &QPushButton::clicked,
              [this]() -> QCoro::Task<> { co_await lookupButton(); });
    window.onLeaving(m_code, [this]() -> QCoro::Task<> { co_await entered(); });
}

int StockRoomEntry::code() const
{
    // Empty text converts to 0, which the other methods treat as no room.
    return m_code->text().toInt();
}

void StockRoomEntry::setCode(int code)
{
    // Through the entry's picture n04: "0001".
    m_code->setText(QString::number(code).rightJustified(4, u'0'));
}

bool StockRoomEntry::showName()
{
    auto &fil = data::FILIAIS.rec();
    fil.clear();
    fil.CODIGOFILIAL = code();
    // Code 0 reads nothing and counts as a successful read with no name.
    if (fil.CODIGOFILIAL == 0) {
        m_name->clear();
        return true;
    }
    const bool found = data::FILIAIS.get(fil.CHAVE_01);
    m_name->setText(found ? fil.NOMEFILIAL.clipped() : QString());
    // A room that does not exist also returns true, with an empty name; false is kept for a locked
    // record. Callers therefore have to look at the name as well.
    return found || files::errorCode() != files::FileLocked;
}

QCoro::Task<> StockRoomEntry::entered()
{
    setCode(code()); // the typed digits shown through the picture
    if (!showName())
        co_return; // not a missing room: OK says the file is busy
    // m_lookingUp keeps a second lookup from opening if the code loses focus while one is already
    // open.
    if (m_lookingUp || !m_name->text().isEmpty() || code() == 0 ||
        !win::NamedProcedures::find(stockRoomLookup))
        co_return;
    co_await lookup();
    if (m_name->text().isEmpty())
        m_code->setFocus();
}

QCoro::Task<bool> StockRoomEntry::lookup()
{
    const win::Procedure procedure = win::NamedProcedures::find(stockRoomLookup);
    if (!procedure)
        co_return false;
    // The typed code goes into the shared buffer before the call, and the chosen room is read from
    // the same buffer after it.
    auto &fil = data::FILIAIS.rec();
    fil.clear();
    fil.CODIGOFILIAL = code();
    rt::Context &context = rt::Context::current();
    m_lookingUp = true;
    const int answer = co_await win::call(4, procedure);
    m_lookingUp = false;
    context.resposta = 2;
    // Any answer but 1 leaves the code and the name as they were.
    if (answer != 1)
        co_return false;
    setCode(int(fil.CODIGOFILIAL));
    m_name->setText(fil.NOMEFILIAL.clipped());
    co_return true;
}

// The "..." takes no focus: a row chosen sends typing on to the next control that takes
// input, a cancel back to the code.
QCoro::Task<> StockRoomEntry::lookupButton()
{
    if (m_lookingUp || !win::NamedProcedures::find(stockRoomLookup))
        co_return;
    if (!co_await lookup()) {
        m_code->setFocus();
        m_code->selectAll();
        co_return;
    }
    if (QWidget *next = win::nextTabStop(m_code, m_code->window()))
        next->setFocus(Qt::TabFocusReason);
}

QCoro::Task<bool> StockRoomEntry::accept()
{
    // Read again, so the decision rests on the code as it stands now and not on a name shown
    // earlier.
    const bool read = showName();
    if (!m_name->text().isEmpty())
        co_return true;
    if (!read) {
        // A locked record gets the busy text and no lookup, because the code may well be
        // registered.
        co_await win::message(files::busyText(data::FILIAIS.label()), m_caption,
                              win::Icon::Warning);
    } else if (code() != 0 && win::NamedProcedures::find(stockRoomLookup)) {
        co_await lookup();
        if (!m_name->text().isEmpty())
            co_return true;
    } else {
        // Reached with code 0, or when no lookup is registered to choose from.
        co_await win::message(NfeMessages::stockRoomRequired(), m_caption, win::Icon::Warning);
    }
    m_code->setFocus();
    m_code->selectAll();
    co_return false;
}

} // namespace purchases
