#include "ui/ContentFit.h"

#include "ui/WindowGeometry.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

namespace ui {

namespace {

// How much wider a list must be to show every column.
int missingColumnWidth(QAbstractItemView *view)
{
    QHeaderView *header = nullptr;
    if (auto *tree = qobject_cast<QTreeView *>(view))
        header = tree->header();
    else if (auto *table = qobject_cast<QTableView *>(view))
        header = table->horizontalHeader();
    if (!header)
        return 0;
    int columns = header->length();
    if (auto *table = qobject_cast<QTableView *>(view);
        table && table->verticalHeader()->isVisible())
        columns += table->verticalHeader()->width();
    // Room for the scroll bar the rows may come to need. None for a list that never shows
    // one (its own thumb beside it), nor for one whose last column stretches over the rest:
    // that column gives way to it. Counted there, each opening would grow the window by it.
    const QScrollBar *bar = view->verticalScrollBar();
    const bool needsRoom =
        bar->isVisible() || (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                             !header->stretchLastSection());
    const int scrollBar =
        needsRoom ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) : 0;
    const int needed = columns + 2 * view->frameWidth() + scrollBar;
    return std::max(0, needed - view->width());
}

int titleWidth(QWidget *window)
{
    QWidget *target = WindowGeometry::target(window);
    const QString title = window->windowTitle();
    if (title.isEmpty())
        return 0;
    const QStyle *style = target->style();
    const int buttons = 3 * style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, target);
    QFont font = target->font();
    font.setBold(true); // title bars draw bold
    return QFontMetrics(font).horizontalAdvance(title) + buttons + 24;
}

QSize room(QWidget *window)
{
    QWidget *target = WindowGeometry::target(window);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(target))
        if (QMdiArea *area = sub->mdiArea())
            return area->viewport()->size() - (target->size() - window->size());
    const QScreen *screen = target->screen() ? target->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize decoration = target->frameGeometry().size() - target->size();
    return screen->availableGeometry().size() - decoration;
}

} // namespace

QSize ContentFit::wanted(QWidget *window)
{
    QSize wanted = window->size();
    if (window->layout())
        wanted = wanted.expandedTo(window->sizeHint()).expandedTo(window->minimumSizeHint());
    int columns = 0;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        if (view->isVisibleTo(window))
            columns = std::max(columns, missingColumnWidth(view));
    wanted.rwidth() =
        std::max(wanted.width() + columns,
                 titleWidth(window) - (WindowGeometry::target(window)->width() - window->width()));
    return wanted;
}

bool ContentFit::grow(QWidget *window)
{
    if (!window || WindowGeometry::isMaximized(window) || !WindowGeometry::isResizable(window))
        return false;
    QSize inner = wanted(window);
    const QSize limit = room(window);
    if (limit.isValid())
        inner = inner.boundedTo(limit);
    inner = inner.expandedTo(window->size());
    if (inner == window->size())
        return false;
    QWidget *target = WindowGeometry::target(window);
    target->resize(target->size() + (inner - window->size()));
    return true;
}

} // namespace ui
