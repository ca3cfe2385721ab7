#pragma once

#include <QImage>
#include <QWidget>

namespace ui {

// The preview's client area: a grey desk with the shown page on it, as a white
// sheet with a grey border. Clicks on the sheet zoom (left in, right out).
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    // Puts the page image at (x, 0); the view grows to hold it and fills `area`.
    void showPage(const QImage &image, int x, QSize area);
    QRect pageRect() const { return m_page; }

signals:
    void pageClicked(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    QRect m_page;
};

} // namespace ui
