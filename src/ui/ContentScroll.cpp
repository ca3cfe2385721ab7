#include "ui/ContentScroll.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace ui {

namespace {

constexpr const char *scrollName = "?ContentScroll";

} // namespace

QScrollArea *ContentScroll::of(const QWidget *window)
{
    return window ? window->findChild<QScrollArea *>(QString::fromLatin1(scrollName),
                                                     Qt::FindDirectChildrenOnly)
                  : nullptr;
}

bool ContentScroll::fit(QWidget *window, const QSize &room)
{
    if (!window || !room.isValid())
        return false;
    if (of(window))
        return true;
    QLayout *layout = window->layout();
    if (!layout)
        return false;
    layout->activate();
    const QSize needed = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return false;
    // The layout and the controls it holds move to a page the scroll area shows; the
    // window keeps its object names below it, so lookups by name still find them.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("?ContentPage"));
    page->setLayout(layout);
    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(QString::fromLatin1(scrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(page);
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // A window already shown shows no child added later unless told to.
    page->show();
    scroll->show();
    // As small as the room allows: the scroll bars take over from there.
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    window->setMinimumSize(needed.boundedTo(room - QSize(bar, bar)).boundedTo(QSize(200, 150)));
    return true;
}

} // namespace ui
