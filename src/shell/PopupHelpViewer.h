#pragma once

#include "platform/win/Window.h"
#include "shell/PopupHelpLayout.h"

#include <QCoro/QCoroTask>

class QScrollArea;

namespace shell {

// The popup help of one control: a page of text controls laid out from its marked-up
// text, or recreated from the layout stored for it. A click closes it; the arrow and
// page keys scroll a page taller than the window.
class PopupHelpViewer : public win::Window
{
    Q_OBJECT

public:
    static constexpr int pageWidth = 220; // in the viewer's units
    static constexpr int tallest = 110;
    static constexpr int64_t background = 13434879;
    static constexpr int64_t storing = 13421823; // while the layout is being stored

    PopupHelpViewer(const std::vector<PopupHelpControl> &controls, int lines);

    // The measure of the viewer's units for a text in a font.
    static PopupHelpLayout::Measure measure();
    // The scroll position, 0 to 255.
    int scrollPosition() const { return m_position; }
    bool scrolls() const { return m_area != nullptr; }

    // ShowControlHelp: the viewer (show true) of the control's entry in the help file
    // named ("Galvero.lhl"), on the current context; the caller waits.
    static QCoro::Task<> show(QString application, QString procedure, QString control,
                              QString helpFile);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paint(int64_t colour);
    void scrollTo(int position);
    QCoro::Task<> storeLayout(int32_t id, std::vector<PopupHelpControl> controls);

    QScrollArea *m_area = nullptr;
    int m_lines = 1;
    int m_position = 0;
};

} // namespace shell
