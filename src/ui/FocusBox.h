#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace ui {

// The box drawn around the control with the focus, just under the control and
// following it when it moves or changes size.
class FocusBox : public QWidget
{
    Q_OBJECT
public:
    FocusBox(QWidget *control, const QColor &fill, const QColor &border, int reach);

    QWidget *control() const { return m_control; }
    QColor fillColor() const { return m_fill; }
    QColor borderColor() const { return m_border; }
    void relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_control;
    QColor m_fill;
    QColor m_border;
    int m_reach;
};

} // namespace ui
