/*
 * Builds a frameless window around one centred label whose text can be replaced while it is open.
 */
#include "shell/PopupHelpMessage.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace shell {

PopupHelpMessage::PopupHelpMessage(const QString &name, const QString &text)
    : m_text(new QLabel(text, this))
{
    setObjectName(name);
    setWindowFlag(Qt::FramelessWindowHint);
    m_text->setObjectName(QStringLiteral("?MESSAGETEXT"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setMinimumWidth(m_text->fontMetrics().averageCharWidth() * 30);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
}

void PopupHelpMessage::setText(const QString &text)
{
    m_text->setText(text);
    // Paints at once, so the new text shows even if the following writes keep the event loop busy.
    m_text->repaint();
}

} // namespace shell
