/*
 * Builds a fixed-size window with a prompt and a row of buttons, and keeps the number of the
 * button pressed. The constructor creates the four buttons, picks those to show and their order,
 * and then place() sets positions and the window's size from that list. Tab order follows the same
 * list, so it matches what is seen.
 */
#include "qbe/ActionWindow.h"

#include "qbe/QbeUnits.h"

#include <QLabel>
#include <QPushButton>

namespace qbe {

namespace {

constexpr int actionLeft = 6;
constexpr int actionButtonWidth = 50;
constexpr int actionGap = 6;

} // namespace

ActionWindow::ActionWindow(int layout, bool tagsPresent)
{
    setObjectName(QStringLiteral("QbeAction"));
    setWindowTitle(QStringLiteral("Começa Procura"));
    m_prompt = new QLabel(QStringLiteral("O que deseja fazer?"), this);
    m_prompt->setObjectName(QStringLiteral("?Prompt"));
    const auto button = [this](const char *name, const char *text, int answer) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // m_result starts at 0, so a window closed without a button reads as cancel.
        on(b, &QPushButton::clicked, [this, answer]() {
            m_result = answer;
            close();
        });
        return b;
    };
    m_select = button("?Select", "&Seleciona", 2);
    m_untag = button("?Untag", "&Desmarca", 3);
    m_edit = button("?Edit", "&Edita", 1);
    m_cancel = button("?Cancel", "Cancela", 0);
    // Layout 0 leaves m_edit out; a value other than 0 and 1 puts it after m_untag.
    QList<QPushButton *> order;
    if (layout == 1)
        order = {m_edit, m_select, m_untag, m_cancel};
    else if (layout == 0)
        order = {m_select, m_untag, m_cancel};
    else
        order = {m_select, m_untag, m_edit, m_cancel};
    if (!tagsPresent)
        order.removeOne(m_untag);
    for (QPushButton *b : {m_select, m_untag, m_edit, m_cancel})
        b->setVisible(order.contains(b));
    place(order);
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Outside layout 1 the front is m_select, whether or not m_untag was removed.
    QPushButton *first = layout == 1 ? m_edit : order.front();
    first->setDefault(true);
    first->setFocus();
}

void ActionWindow::place(const QList<QPushButton *> &order)
{
    const QbeUnits u(*this);
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i]->setGeometry(u.rect(actionLeft + double(i) * (actionButtonWidth + actionGap), 24,
                                     actionButtonWidth, 14));
    // Four buttons give 6 + 4 * 56 = 230 units; the last one ends at 224, which leaves the same
    // margin of 6 on the right.
    const int width = u.across(actionLeft + double(order.size()) * (actionButtonWidth + actionGap));
    // The prompt spans the window but for its left position and 6 units.
    m_prompt->setGeometry(u.across(actionLeft), u.down(6), width - u.across(actionLeft + 6),
                          u.down(12));
    setFixedSize(width, u.down(46));
    centreOnScreen(*this);
}

QList<QPushButton *> ActionWindow::shownButtons() const
{
    QList<QPushButton *> shown;
    // isHidden() tells what the constructor hid, even before the window is shown; isVisible()
    // would be false for all of them then.
    for (QPushButton *b : {m_select, m_untag, m_edit, m_cancel})
        if (!b->isHidden())
            shown << b;
    std::sort(shown.begin(), shown.end(),
              [](const QPushButton *a, const QPushButton *b) { return a->x() < b->x(); });
    return shown;
}

} // namespace qbe
