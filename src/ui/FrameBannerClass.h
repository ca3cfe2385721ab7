#pragma once

#include "ui/BannerText.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class QMdiArea;

namespace ui {

// Texts drawn on the frame's client area, under the MDI windows, with optional light
// and dark shadow copies; a text can be a hot spot whose click (press and release on
// it) posts an event number to the frame.
class FrameBannerClass : public QWidget
{
    Q_OBJECT
public:
    static constexpr int titleEvent = 1400;

    explicit FrameBannerClass(QMdiArea *area);

    void setTextMargins(int top, int left, int right, int bottom);
    // Adds the text of that name (any case), or replaces it.
    void setText(const QString &label, const BannerText &text);
    // Adds a hot spot on the item of that name; an existing one is kept.
    void addHotSpot(const QString &label, int eventId);

    // The frame's two lines: the program title (a hot spot for 1400) and the version.
    void setUpStandard(const QString &versionLine);

    // Where an item was last drawn (empty before its first drawing).
    QRect itemRect(const QString &label) const;
    // Where an item goes in the current client area.
    QRect placeText(const QString &label) const;

signals:
    // A hot spot was clicked: its event number and the button's key code (129 left,
    // 130 right).
    void eventPosted(int eventId, int keyCode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Item
    {
        QString label; // upper case
        BannerText text;
        QRect drawn;
    };
    struct HotSpot
    {
        QString label;
        int eventId;
        bool mouseDown = false;
    };
    const Item *find(const QString &label) const;
    QFont fontOf(const BannerText &text) const;

    QPointer<QMdiArea> m_area;
    QMargins m_margins;
    QList<Item> m_items;
    QList<HotSpot> m_hotSpots;
};

} // namespace ui
