#pragma once

#include "ui/DecorationRule.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace ui {

// The drawn backing of one decorated control: a sibling lying just under it that
// follows its position and size and takes its colours from the first rule that
// applies to the control's current state.
class DecorationBacking : public QWidget
{
    Q_OBJECT
public:
    DecorationBacking(QWidget *control, const QList<DecorationRule> *rules);

    QWidget *control() const { return m_control; }
    // The rule that decides the control's look now (none: nothing is drawn).
    std::optional<DecorationRule> currentRule() const;
    // Puts the backing around its control again.
    void relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect backingRect() const;

    QPointer<QWidget> m_control;
    const QList<DecorationRule> *m_rules;
};

} // namespace ui
