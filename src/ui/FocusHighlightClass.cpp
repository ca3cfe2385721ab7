/*
 * Follows the application's focus and marks the focused control of one window by recolouring it,
 * by putting a FocusBox under it, or both, as the settings say. Each focus change inside the
 * window first undoes the old mark with restoreControl and then applies the new one with
 * highlightControl. The two share the remembered control, its saved palette and font, and the box,
 * so they have to run in that order.
 */
#include "ui/FocusHighlightClass.h"

#include "ui/FocusBox.h"
#include "ui/WindowsColor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWidget>

namespace ui {

namespace {

// The control a focus widget belongs to (the line edit of a spin box is the spin box).
QWidget *controlOf(QWidget *focus)
{
    if (!focus)
        return nullptr;
    // An editable combo box or a spin box gives the focus to an inner line edit, while the mark
    // belongs around the whole control. A missing parent simply fails both casts.
    QWidget *parent = focus->parentWidget();
    if (qobject_cast<QAbstractSpinBox *>(parent) || qobject_cast<QComboBox *>(parent))
        return parent;
    return focus;
}

} // namespace

FocusHighlightClass::~FocusHighlightClass()
{
    restoreControl();
}

void FocusHighlightClass::init(QWidget *window, const FocusHighlightSettings &settings)
{
    m_window = window;
    m_settings = settings;
    // This replaces the whole set, so excludeControlKind has to be called after init to have an
    // effect.
    m_excluded = {ControlKind::Other, ControlKind::Button};
    // The unique connection keeps a second init from handling every focus change twice.
    connect(qApp, &QApplication::focusChanged, this, &FocusHighlightClass::onFocusChanged,
            Qt::UniqueConnection);
    // The focus may already be inside the window, in which case no change would be signalled for
    // it.
    if (window && window->isAncestorOf(QApplication::focusWidget()))
        highlightControl(controlOf(QApplication::focusWidget()));
}

void FocusHighlightClass::excludeControlKind(ControlKind kind)
{
    // A mark already shown stays; the exclusion counts from the next highlightControl.
    m_excluded.insert(kind);
}

bool FocusHighlightClass::canHighlight(const QWidget *control) const
{
    // The box is created as a sibling, so a control without a parent cannot carry one.
    if (!control || !control->isVisible() || !control->parentWidget())
        return false;
    return !m_excluded.contains(controlKindOf(control));
}

void FocusHighlightClass::onFocusChanged(QWidget *, QWidget *now)
{
    // When the focus goes to another window or leaves the application, the current mark stays.
    if (!m_window || !now || !m_window->isAncestorOf(now))
        return;
    QWidget *control = controlOf(now);
    if (control == m_control && m_box)
        return;
    restoreControl();
    highlightControl(control);
}

void FocusHighlightClass::highlightControl(QWidget *control)
{
    if (!canHighlight(control)) {
        // Forgetting the control makes a later restoreControl leave palettes and fonts alone.
        m_control = nullptr;
        return;
    }
    m_control = control;
    // Saved before any change below, as these are the values restoreControl puts back.
    m_savedPalette = control->palette();
    m_savedFont = control->font();
    const bool required = isRequired(control);
    const ControlKind kind = controlKindOf(control);
    // restoreControl repeats this test, so the two conditions must change together.
    if (m_settings.changeColor && kind != ControlKind::List) {
        if (m_settings.useBoldText) {
            QFont bold = control->font();
            bold.setWeight(QFont::Bold);
            control->setFont(bold);
        }
        QPalette palette = control->palette();
        palette.setColor(QPalette::Base,
                         WindowsColor::toQColor(required ? m_settings.backgroundColorRequired
                                                         : m_settings.backgroundColor));
        control->setPalette(palette);
    }
    if (m_settings.displayBox) {
        const QColor fill = WindowsColor::toQColor(required ? m_settings.boxFillColorRequired
                                                            : m_settings.boxFillColor);
        const QColor border = WindowsColor::toQColor(required ? m_settings.boxBorderColorRequired
                                                              : m_settings.boxBorderColor);
        m_box = new FocusBox(control, fill, border, m_settings.boxSize);
    }
}

void FocusHighlightClass::restoreControl()
{
    // The box is a child of the control's parent and may have been destroyed with it; the QPointer
    // is then null and the delete does nothing.
    delete m_box.data();
    m_box = nullptr;
    if (!m_control)
        return;
    if (m_settings.changeColor && controlKindOf(m_control) != ControlKind::List) {
        m_control->setPalette(m_savedPalette);
        if (m_settings.useBoldText)
            m_control->setFont(m_savedFont);
    }
}

FocusBox *FocusHighlightClass::box() const
{
    return m_box;
}

void FocusHighlightClass::refresh()
{
    // m_control survives restoreControl, which is what lets the same control be marked again; with
    // none remembered, highlightControl just returns.
    QWidget *control = m_control;
    restoreControl();
    highlightControl(control);
}

} // namespace ui
