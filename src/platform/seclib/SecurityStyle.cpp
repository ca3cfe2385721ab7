/*
 * Gives windows a common look through one style sheet whose ID selectors match object names.
 * titleBand() sets "TitleBand" itself, while a label styled as "Note" or "Error" must be given
 * that name by whoever creates it.
 */
#include "platform/seclib/SecurityStyle.h"

#include "platform/seclib/Security.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace seclib {

void applySecurityStyle(QWidget *window)
{
    // A style sheet also applies to child widgets, so one call on the window covers its whole
    // contents.
    window->setStyleSheet(QStringLiteral(R"(
        QWidget { font-size: 10pt; }
        QLabel#TitleBand { background: #2f4f6f; color: white; font-size: 12pt;
                           font-weight: bold; padding: 8px 12px; }
        QLabel#Note { color: #4a4a4a; }
        QLabel#Error { color: #a02020; }
        QLineEdit { padding: 3px; border: 1px solid #a8b4c0; border-radius: 3px; }
        QLineEdit:focus { border-color: #2f6fa0; }
        QPushButton { padding: 4px 14px; }
        QGroupBox { font-weight: bold; }
    )"));
}

QLabel *titleBand(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("TitleBand"));
    return label;
}

void makePasswordEntry(QLineEdit *entry)
{
    entry->setEchoMode(QLineEdit::Password);
    // setMaxLength() cuts longer text, whether typed or pasted.
    entry->setMaxLength(Security::passwordSize);
    entry->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                               Qt::ImhNoAutoUppercase);
    entry->setContextMenuPolicy(Qt::NoContextMenu); // no copying the password out
}

} // namespace seclib
