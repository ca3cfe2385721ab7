/*
 * Measures widgets as they are laid out now and describes what is wrong in words that name the
 * widget and its pixels. Checks of position first bring both rectangles into window coordinates,
 * so widgets with different parents can be compared as long as they share a window. Checks of
 * width set the pixels a text needs against those it has. The window must therefore be shown and
 * laid out before any of them is called.
 */
#include "LayoutCheck.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace layoutcheck {

namespace {

// The origin is the window's top left corner, so rectangles from two different windows must not be
// compared.
QRect inWindow(const QWidget *w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Falls back to the class name, so that a fault about an unnamed widget still says what it is
// about.
QString describe(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

QString show(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

QString inside(const QWidget *inner, const QWidget *frame)
{
    if (!inner->isVisible())
        return describe(inner) + QStringLiteral(" is not shown");
    // The frame's margins do not count as room: a 200×100 frame with margins of 9 leaves an area
    // of 182×82, and a control reaching into the margin is reported.
    const QRect area = inWindow(frame).marginsRemoved(frame->contentsMargins());
    const QRect own = inWindow(inner);
    if (area.contains(own))
        return {};
    return describe(inner) + QStringLiteral(" ") + show(own) + QStringLiteral(" leaves ") +
           describe(frame) + QStringLiteral(" ") + show(area);
}

// Labels are measured by their text and buttons by their size hint; any other kind of visible
// control is answered as sound.
QString textWhole(const QWidget *control)
{
    if (!control->isVisible())
        return describe(control) + QStringLiteral(" is not shown");
    if (auto *label = qobject_cast<const QLabel *>(control)) {
        QString text = label->text();
        // The mnemonic mark is not drawn as a character, so "&Nome" is measured as "Nome".
        text.remove(u'&');
        const int needed = label->fontMetrics().horizontalAdvance(text);
        // A label that wraps passes at any width, since its text can go on to further lines.
        if (label->wordWrap() || needed <= label->contentsRect().width())
            return {};
        return describe(control) + QStringLiteral(" \"%1\" needs %2 px, has %3")
                                       .arg(text)
                                       .arg(needed)
                                       .arg(label->contentsRect().width());
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(control)) {
        // The hint covers the button's frame, icon or check mark besides its text, so it is
        // compared with the full width and not with the contents alone.
        const QSize needed = button->sizeHint();
        return needed.width() <= button->width()
                   ? QString()
                   : describe(control) + QStringLiteral(" \"%1\" needs %2 px, has %3")
                                             .arg(button->text())
                                             .arg(needed.width())
                                             .arg(button->width());
    }
    return {};
}

QString headingsWhole(const QHeaderView *header)
{
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // A selected row makes every heading bold.
    QFont font = header->font();
    font.setBold(font.bold() || header->highlightSections());
    const QFontMetrics metrics(font);
    QStringList cut;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
        // The margin counts on both sides: a text of 60 px with a margin of 4 needs 68, so a
        // section of 67 is reported. All the cut headings are joined into one answer.
        const int needed = metrics.horizontalAdvance(text) + 2 * margin;
        if (header->sectionSize(i) < needed)
            cut << QStringLiteral("\"%1\" needs %2 px, has %3")
                       .arg(text)
                       .arg(needed)
                       .arg(header->sectionSize(i));
    }
    return cut.join(QStringLiteral("; "));
}

QString beside(const QWidget *control, const QWidget *after)
{
    const QRect a = inWindow(control), b = inWindow(after);
    // The same line means that the two overlap in height; equal tops are not required. A QRect's
    // right edge is its left plus its width less one, so a control at 100 that is 80 wide ends at
    // 179, and the other may start from 179 to 203.
    const bool sameLine = b.top() < a.bottom() && a.top() < b.bottom();
    const bool right = b.left() >= a.right() && b.left() - a.right() <= 24;
    if (sameLine && right)
        return {};
    return describe(after) + QStringLiteral(" ") + show(b) + QStringLiteral(" is not beside ") +
           describe(control) + QStringLiteral(" ") + show(a);
}

QString labelled(const QWidget *control)
{
    // Climbs from the control, because the form's field may be a container that holds it. The
    // first parent laid out as a form decides the answer, and forms further out are not asked. A
    // row without a label gives null, which the cast passes on as no prompt.
    for (const QWidget *row = control; row && row->parentWidget(); row = row->parentWidget()) {
        auto *form = qobject_cast<QFormLayout *>(row->parentWidget()->layout());
        if (!form)
            continue;
        QWidget *label = form->labelForField(const_cast<QWidget *>(row));
        auto *text = qobject_cast<QLabel *>(label);
        if (text && text->isVisible() && !text->text().trimmed().isEmpty())
            return {};
        return describe(control) + QStringLiteral(" has no prompt shown");
    }
    return describe(control) + QStringLiteral(" is in no form row");
}

QString boxAround(const QWidget *control)
{
    // The box is tied to its control by name alone: for a control named "entry" it is the widget
    // "entry_backing", searched for in the whole window.
    const auto *box =
        control->window()->findChild<QWidget *>(control->objectName() + QStringLiteral("_backing"));
    if (!box || !box->isVisible())
        return {};
    if (inWindow(box).contains(inWindow(control)))
        return {};
    return describe(control) + QStringLiteral(" ") + show(inWindow(control)) +
           QStringLiteral(" has its box drawn at ") + show(inWindow(box));
}

QString narrowerThanScreen(const QWidget *widget, double share)
{
    const QScreen *screen = widget->screen();
    // The limit is rounded down and is itself allowed: half of 1365 available pixels gives 682, so
    // a widget 682 wide passes and one of 683 does not.
    const int limit = int(screen->availableGeometry().width() * share);
    return widget->width() <= limit
               ? QString()
               : describe(widget) +
                     QStringLiteral(" is %1 px wide, over %2 px").arg(widget->width()).arg(limit);
}

} // namespace layoutcheck
