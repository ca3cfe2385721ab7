#pragma once

#include "platform/win/Window.h"

class QLabel;
class QPushButton;

namespace qbe {

// "Começa Procura": what to do with the records the criteria find. The buttons'
// order depends on the form's layout (0, 1 or 2) and on whether tags exist.
class ActionWindow : public win::Window
{
    Q_OBJECT

public:
    ActionWindow(int layout, bool tagsPresent);

    // 0 cancel, 1 edit, 2 tag, 3 untag.
    int result() const { return m_result; }
    // The shown buttons from left to right.
    QList<QPushButton *> shownButtons() const;

private:
    void place(const QList<QPushButton *> &order);

    int m_result = 0;
    QLabel *m_prompt;
    QPushButton *m_select, *m_untag, *m_edit, *m_cancel;
};

} // namespace qbe
