#pragma once

#include "platform/win/Window.h"

class QLineEdit;

namespace qbe {

// "Conjunto de Critérios para Pesquisa": the description of a saved criteria set.
class SetDescriptionWindow : public win::Window
{
    Q_OBJECT

public:
    static constexpr int maxDescription = 250;

    explicit SetDescriptionWindow(const QString &description);

    bool accepted() const { return m_accepted; }
    QString description() const;
    QLineEdit *entry() const { return m_entry; }

private:
    bool m_accepted = false;
    QLineEdit *m_entry;
};

} // namespace qbe
