#pragma once

#include "platform/win/Window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qbe {

class QBEClass;

// "Entre valor de procura" or, for a range, "Entre limites do intervalo": the value
// (and upper bound) of the current criterion, typed through the field's picture, or
// the check box of a check field. "&OK" writes them into the criterion.
class ValueWindow : public win::Window
{
    Q_OBJECT

public:
    explicit ValueWindow(QBEClass &qbe);

    bool confirmed() const { return m_confirmed; }

    QLineEdit *valueEntry() const { return m_value; }
    QLineEdit *limitEntry() const { return m_limit; }
    QCheckBox *checkBox() const { return m_check; }

private:
    void layOut();
    QString shown(const QString &stored) const;
    bool stored(const QLineEdit *entry, QString &out) const;
    bool limitAbove(const QString &value, const QString &limit) const;
    void accept();

    QBEClass &m_qbe;
    bool m_range = false;
    bool m_checkField = false;
    bool m_numbers = false; // both bounds held numbers when the window opened
    QString m_trueValue, m_falseValue;
    bool m_confirmed = false;
    QLabel *m_valuePrompt, *m_limitPrompt;
    QLineEdit *m_value, *m_limit;
    QCheckBox *m_check;
    QPushButton *m_ok, *m_cancel;
};

} // namespace qbe
