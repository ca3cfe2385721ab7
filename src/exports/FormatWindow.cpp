#include "exports/FormatWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace exports {

namespace {

// Dialog units of the window definition (MS Sans Serif 8) in pixels.
QRect formatDialogRect(int x, int y, int w, int h)
{
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

} // namespace

FormatWindow::FormatWindow(const QString &picture)
{
    setWindowTitle(QStringLiteral("Informe um Formato..."));
    setFixedSize(formatDialogRect(0, 0, 176, 46).size());
    auto *prompt = new QLabel(QStringLiteral("Formato:"), this);
    prompt->setObjectName(QStringLiteral("?FormatoPrompt"));
    prompt->setGeometry(formatDialogRect(5, 11, 40, 10));
    m_entry = new QLineEdit(picture, this);
    m_entry->setObjectName(QStringLiteral("?Formato"));
    m_entry->setMaxLength(30); // picture "@s30"
    m_entry->setGeometry(formatDialogRect(47, 11, 125, 10));
    prompt->setBuddy(m_entry);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("?OkButton"));
    m_ok->setGeometry(formatDialogRect(96, 29, 36, 14));
    m_ok->setDefault(true);
    // Enter checks the entry (its refusal keeps the window); only OK answers.
    setEnterPressesDefault(false);
    m_cancel = new QPushButton(QStringLiteral("&Cancela"), this);
    m_cancel->setObjectName(QStringLiteral("?CancelButton"));
    m_cancel->setGeometry(formatDialogRect(136, 29, 36, 14));
}

} // namespace exports
