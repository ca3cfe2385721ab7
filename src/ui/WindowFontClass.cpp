/*
 * Changes a window's font and scales its geometry to match. The old and new fonts and the designed
 * geometry are recorded first, then the fonts and text colour are applied, and finally controls,
 * lists and the window itself are scaled by the ratio of the two fonts' character cells. The
 * scale, shift and size ratio are remembered, so that restoreGeometry() can later convert the
 * window's current size and position back to the designed measure. That call works once per font
 * change and leaves fonts and controls as they are.
 */
#include "ui/WindowFontClass.h"

#include "ui/DecorationBacking.h"
#include "ui/FocusBox.h"
#include "ui/WindowGeometry.h"
#include "ui/WindowsColor.h"

#include "platform/win/DialogUnits.h"
#include "platform/win/browse/ListColumns.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QTableView>
#include <QTreeView>
#include <QWidget>
#include <cmath>

namespace ui {

namespace {

// Controls laid out by hand: children of the window or of a plain container that
// has no layout of its own (a layout moves its widgets itself).
bool isFreelyPlaced(const QWidget *widget, const QWidget *window)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent || parent->layout() || widget->isWindow())
        return false;
    if (qobject_cast<const DecorationBacking *>(widget) || qobject_cast<const FocusBox *>(widget))
        return false; // they follow their controls
    if (parent == window)
        return true;
    // Comparing the class name accepts only the exact classes, so children of custom widgets
    // derived from QWidget or QFrame are left alone. Group boxes also match when subclassed.
    const char *kind = parent->metaObject()->className();
    return qstrcmp(kind, "QWidget") == 0 || qstrcmp(kind, "QFrame") == 0 ||
           qobject_cast<const QGroupBox *>(parent);
}

bool isFixedSize(const QWidget *widget)
{
    return widget->minimumSize() == widget->maximumSize();
}

// Gives a window a new outer size; a window of fixed size keeps a fixed size.
void applyOuterSize(QWidget *window, const QSize &outer)
{
    QWidget *target = WindowGeometry::target(window);
    if (target != window) {
        // The target can be larger than the window it holds, and that surplus must not be scaled
        // into the window. With a target of 420 by 340 around a window of 400 by 300, an outer
        // size of 520 by 440 leaves 500 by 400.
        const QSize inner = outer - (target->size() - window->size());
        if (isFixedSize(window))
            window->setFixedSize(inner);
        target->resize(outer);
        return;
    }
    if (isFixedSize(window))
        window->setFixedSize(outer);
    else
        window->resize(outer);
}

} // namespace

// Multiplies row heights and column widths by the factors. It changes the present sizes, not
// recorded ones, so each call adds to the last and the inverse factors undo it, apart from
// rounding.
void WindowFontClass::scaleLists(QWidget *window, double fx, double fy)
{
    const auto scaled = [](int size, double factor) { return int(std::lround(size * factor)); };
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (win::followsItsFont(view))
            continue;
        QHeaderView *columns = nullptr;
        if (auto *table = qobject_cast<QTableView *>(view)) {
            columns = table->horizontalHeader();
            QHeaderView *rows = table->verticalHeader();
            rows->setDefaultSectionSize(scaled(rows->defaultSectionSize(), fy));
        } else if (auto *tree = qobject_cast<QTreeView *>(view)) {
            columns = tree->header();
        }
        // Views that are neither tables nor trees have no header to scale.
        if (!columns)
            continue;
        // A stretched last column follows the list's width.
        const int last = win::stretchedColumn(columns);
        for (int i = 0; i < columns->count(); ++i)
            if (i != last && !columns->isSectionHidden(i))
                columns->resizeSection(i, scaled(columns->sectionSize(i), fx));
        // The header's own factor is multiplied along with the widths: 1.25 followed by 0.8 brings
        // it back to 1.
        win::setDesignedScale(columns, win::designedScale(columns) * fx);
    }
}

// A negative style leaves the font untouched. Otherwise the low 12 bits are the weight, so 4796
// (0x12BC) gives 700; a weight of 0 keeps the present one. Italic, underline and strike-out are
// always set or cleared from their bits.
QFont WindowFontClass::withStyle(QFont base, int style)
{
    if (style < 0)
        return base;
    const int weight = style & 0xFFF;
    // Twelve bits reach 4095, but QFont weights end at 1000.
    if (weight > 0)
        base.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    base.setItalic(style & italicBit);
    base.setUnderline(style & underlineBit);
    base.setStrikeOut(style & strikeOutBit);
    return base;
}

void WindowFontClass::setWindowFont(QWidget *window, const WindowFontSettings &settings)
{
    if (settings.disable)
        return;
    setWindowFont(window, settings.name, false, settings.size, settings.color, settings.style,
                  settings.charset);
}

// The order matters: the old font and the geometry must be recorded before applyFonts(), which can
// already make layouts move and resize things. A blank name or a size of 0 or less keeps that
// property of the old font. The unnamed parameter, the character set, has no effect.
void WindowFontClass::setWindowFont(QWidget *window, const QString &name, bool keepName, int size,
                                    int64_t color, int style, int, bool noRescale)
{
    if (m_disabled || !window)
        return;
    m_window = window;
    m_oldFont = window->font();
    m_newFont = m_oldFont;
    if (!keepName && !name.trimmed().isEmpty())
        m_newFont.setFamily(name.trimmed());
    if (size > 0)
        m_newFont.setPointSize(size);
    m_newFont = withStyle(m_newFont, style);

    captureGeometry(window);
    applyFonts(window, color);
    if (!noRescale)
        rescale(window);
    m_inited = true;
}

void WindowFontClass::captureGeometry(QWidget *window)
{
    QWidget *target = WindowGeometry::target(window);
    // pos() includes the frame of a top-level window and so matches the move() calls made later,
    // which geometry() would not.
    m_designed = QRect(target->pos(), target->size());
    m_designedMin = target->minimumSize();
    m_designedFixed = isFixedSize(window);
    m_maximized = WindowGeometry::isMaximized(window);
    // Drops the controls of an earlier call. The geometries recorded below are relative to each
    // control's parent, so nested controls can be scaled independently.
    m_controls.clear();
    for (QWidget *child : window->findChildren<QWidget *>())
        if (isFreelyPlaced(child, window))
            m_controls.append({child, child->geometry()});
}

void WindowFontClass::applyFonts(QWidget *window, int64_t color)
{
    // Controls with a font of their own keep what differs from the window's font.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        // Controls without a font of their own inherit the new one from the window below.
        if (!child->testAttribute(Qt::WA_SetFont))
            continue;
        QFont font = child->font();
        // Each property is compared on its own: in a window going from 8 to 10 points, a bold
        // 8-point control becomes 10 points and stays bold.
        if (font.family() == m_oldFont.family())
            font.setFamily(m_newFont.family());
        if (font.pointSizeF() == m_oldFont.pointSizeF())
            font.setPointSizeF(m_newFont.pointSizeF());
        if (font.weight() == m_oldFont.weight())
            font.setWeight(m_newFont.weight());
        if (font.italic() == m_oldFont.italic())
            font.setItalic(m_newFont.italic());
        if (font.underline() == m_oldFont.underline())
            font.setUnderline(m_newFont.underline());
        if (font.strikeOut() == m_oldFont.strikeOut())
            font.setStrikeOut(m_newFont.strikeOut());
        child->setFont(font);
    }
    // Set after the loop, so the children are compared while they still have their old fonts.
    window->setFont(m_newFont);
    const QColor textColor = WindowsColor::toQColor(color);
    if (textColor.isValid()) {
        // The disabled group keeps its greyed text: a control that does nothing must
        // not look as if it acted.
        QPalette palette = window->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            for (QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(group, role, textColor);
        window->setPalette(palette);
    }
}

void WindowFontClass::rescale(QWidget *window)
{
    // A cell growing from 6 by 13 to 7 by 16 turns a control at (60, 26) sized 120 by 13 into one
    // at (70, 32) sized 140 by 16. A cell without width or height leaves that direction unscaled.
    const QSizeF oldCell = win::characterCell(m_oldFont);
    const QSizeF newCell = win::characterCell(m_newFont);
    const double fx = oldCell.width() > 0 ? newCell.width() / oldCell.width() : 1.0;
    const double fy = oldCell.height() > 0 ? newCell.height() / oldCell.height() : 1.0;
    auto scaled = [fx, fy](const QRect &r) {
        return QRect(int(std::lround(r.x() * fx)), int(std::lround(r.y() * fy)),
                     int(std::lround(r.width() * fx)), int(std::lround(r.height() * fy)));
    };
    for (const RecordedControl &control : m_controls)
        if (control.widget)
            control.widget->setGeometry(scaled(control.geometry));
    // A list's row height and column widths are in dialog units too.
    scaleLists(window, fx, fy);
    // Kept before the early return below, because the lists of a maximised window are scaled too
    // and must be scaled back.
    m_scale = QSizeF(fx, fy);

    // Neutral values for a maximised window: if it is back to normal when restoreGeometry() runs,
    // its size is not converted.
    m_shift = QPoint();
    m_ratio = QSizeF(1, 1);
    if (m_maximized)
        return; // a maximised window keeps its size; its controls moved above

    QWidget *target = WindowGeometry::target(window);
    const QRect grown = scaled(m_designed);
    QSize size = grown.size();
    // A layout may need more room than the scaled size gives.
    if (window->layout())
        size = size.expandedTo(target->minimumSizeHint());
    // Done before the resize, since an unscaled minimum could stop the window from shrinking to a
    // smaller font.
    if (!m_designedFixed && !m_designedMin.isEmpty() && target == window)
        target->setMinimumSize(scaled(QRect(QPoint(), m_designedMin)).size());
    applyOuterSize(window, size);
    // Read back because size limits may have changed the request; centring and ratio must use the
    // real size.
    size = target->size();

    QPoint position = m_designed.topLeft();
    if (window->property(centredProperty).toBool()) {
        // Keeps the centre in place: at x = 100, growing from 400 to 500 wide moves the window to
        // 50. A coordinate of 0 or less is left as it is, and the result never goes below 0.
        if (position.x() > 0)
            position.setX(std::max(0, m_designed.x() + (m_designed.width() - size.width()) / 2));
        if (position.y() > 0)
            position.setY(std::max(0, m_designed.y() + (m_designed.height() - size.height()) / 2));
    }
    target->move(position);
    // Continuing that example, the shift is -50 and the width ratio 0.8.
    m_shift = position - m_designed.topLeft();
    m_ratio = QSizeF(double(m_designed.width()) / std::max(1, size.width()),
                     double(m_designed.height()) / std::max(1, size.height()));
}

void WindowFontClass::restoreGeometry()
{
    if (!m_inited)
        return;
    // Cleared first, so a second call does nothing until a font is set again.
    m_inited = false;
    QWidget *window = m_window;
    // Uses the inverse factors. This comes before the maximised check, as lists were scaled in
    // that state too.
    if (window && !m_scale.isEmpty())
        scaleLists(window, 1 / m_scale.width(), 1 / m_scale.height());
    m_scale = QSizeF();
    if (!window || WindowGeometry::isMaximized(window))
        return;
    QWidget *target = WindowGeometry::target(window);
    // Based on the present size, so a resize by the user survives in proportion: 600 wide at a
    // ratio of 0.8 becomes 480.
    const QSize size(int(m_ratio.width() * target->width()),
                     int(m_ratio.height() * target->height()));
    // Takes the centring shift back out, so a window still at 50 with a shift of -50 returns to
    // 100; the result is at least 1.
    const QPoint position(std::max(1, target->x() - m_shift.x()),
                          std::max(1, target->y() - m_shift.y()));
    // The scaled minimum would otherwise block the smaller size.
    if (!isFixedSize(window))
        window->setMinimumSize(window->minimumSize().boundedTo(size));
    applyOuterSize(window, size);
    target->move(position);
}

} // namespace ui
