/*
 * Asks for a one-line description in a small window of fixed size. The constructor builds and
 * places everything; once the window has closed, the caller reads accepted() and then
 * description(). Only OK sets the accepted flag, so any other way of closing counts as a refusal.
 */
#include "qbe/SetDescriptionWindow.h"

#include "platform/rt/Text.h"
#include "qbe/QbeUnits.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qbe {

SetDescriptionWindow::SetDescriptionWindow(const QString &description)
{
    setObjectName(QStringLiteral("QbeSetDescription"));
    setWindowTitle(QStringLiteral("Conjunto de Critérios para Pesquisa"));
    const QbeUnits u(*this);
    auto *prompt = new QLabel(QStringLiteral("&Descrição:"), this);
    prompt->setObjectName(QStringLiteral("?DescriptionPrompt"));
    m_entry = new QLineEdit(this);
    m_entry->setObjectName(QStringLiteral("?QS_:Description"));
    // Set before the text, so a longer description is cut to 250 characters.
    m_entry->setMaxLength(maxDescription);
    m_entry->setText(rt::clip(description));
    prompt->setBuddy(m_entry);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("?OK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancela"), this);
    cancel->setObjectName(QStringLiteral("?Cancel"));
    on(ok, &QPushButton::clicked, [this]() {
        // Set before close(), because whoever awaits the closing may read it straight away.
        m_accepted = true;
        close();
    });
    on(cancel, &QPushButton::clicked, [this]() { close(); });
    setDialogKeys();
    prompt->setGeometry(u.rect(6, 8, 44, 12));
    m_entry->setGeometry(u.rect(52, 6, 200, 13));
    ok->setGeometry(u.rect(148, 26, 50, 14));
    cancel->setGeometry(u.rect(202, 26, 50, 14));
    // The size must be final before centring, which works from half the width and height.
    setFixedSize(u.across(258), u.down(46));
    centreOnScreen(*this);
    m_entry->setFocus();
}

QString SetDescriptionWindow::description() const
{
    return rt::clip(m_entry->text());
}

} // namespace qbe
