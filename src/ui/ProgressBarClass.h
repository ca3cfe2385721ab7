#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>

class QProgressBar;

namespace ui {

// The progress bar of the processes: laid over the window's own progress control,
// with its own bar and background colours (as stored: red in the low byte; -1 keeps
// the system colour) and a text centred over it. The text is inverted against what
// lies under it, so it stays readable over the bar and over the background alike.
class ProgressBarClass : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxTextLength = 127;

    // Bar and background colours of a process (-1: the system colour).
    struct Colors
    {
        int64_t bar = -1;
        int64_t background = -1;
    };
    static Colors colorsFor(const QString &processName);

    explicit ProgressBarClass(QWidget *parent = nullptr);

    // Lays a bar over `control` (same place and size), with the process's colours and
    // the range 0 to 100, hides the control and follows its value and text from then on.
    // Null when the control lies on no window.
    static ProgressBarClass *overlay(QProgressBar *control, const QString &processName);

    void setBarColor(int64_t color);
    void setBackColor(int64_t color);
    void setRange(int from, int to);
    void setPosition(int position);
    // Shows `text` over the bar; with `replace`, the same text again changes nothing.
    void drawText(const QString &text, bool replace = true);

    int position() const { return m_position; }
    QString barText() const { return m_text; }
    QColor barColor() const;
    QColor backColor() const;

    // The bar as it is drawn.
    QImage render() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int64_t m_barColor = -1;
    int64_t m_backColor = -1;
    int m_from = 0;
    int m_to = 100;
    int m_position = 0;
    QString m_text;
};

} // namespace ui
