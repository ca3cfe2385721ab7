#pragma once

#include "platform/win/Window.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace exports {

// "Informe um Formato...": one entry for a field's picture, "&OK" and "&Cancela".
class FormatWindow : public win::Window
{
    Q_OBJECT
public:
    explicit FormatWindow(const QString &picture);

    QLineEdit *entry() const { return m_entry; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QLineEdit *m_entry;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace exports
