/*
 * Creates the helpers a profile asks for and runs them on one window in a fixed order. open() puts
 * them to work, and close() saves the placement and gives back the designed geometry while the
 * window still exists. A helper the profile leaves out stays a null pointer, tested before use,
 * and the guarded window pointer turns null if the window is deleted first.
 */
#include "ui/WindowHelperSet.h"

#include "ui/ContentFit.h"

#include "ui/RestoreWindowPlacement.h"
#include "ui/SaveWindowPlacement.h"
#include "ui/UiFiles.h"
#include "ui/WindowAnimation.h"

#include <QWidget>

namespace ui {

WindowHelperSet::WindowHelperSet(const WindowHelperProfile &profile) : m_profile(profile)
{
    if (profile.decorate)
        m_decorator = std::make_unique<ControlDecoratorClass>();
    if (profile.focusHighlight)
        m_focus = std::make_unique<FocusHighlightClass>();
    if (profile.windowFont)
        m_font = std::make_unique<WindowFontClass>();
    if (profile.animated)
        m_gradient = std::make_unique<GradientBackgroundClass>();
}

// The growth object's callback captures `this`, and its owner, the window, may outlive the set, so
// it goes first. If the window has already taken it along, the pointer is null and the delete does
// nothing.
WindowHelperSet::~WindowHelperSet()
{
    // Released in the reverse order of creation: font, focus, decoration.
    delete m_growth.data();
    m_gradient.reset();
    m_font.reset();
    m_focus.reset();
    m_decorator.reset();
}

void WindowHelperSet::open(QWidget *window, const QString &procedureName)
{
    if (!window || m_open)
        return;
    m_window = window;
    m_procedure = procedureName;
    // The font comes first because it can resize the window and its controls; decoration and focus
    // mark then start from the changed layout.
    if (m_font)
        m_font->setWindowFont(window, WindowFontSettings::programWide());
    if (m_decorator) {
        m_decorator->addStandardRules(m_profile.decorationRules);
        m_decorator->decorateWindow(window);
    }
    if (m_profile.animated)
        WindowAnimation::open(window);
    if (m_focus) {
        m_focus->init(window);
        m_focus->excludeControlKind(ControlKind::ComboBox);
        m_focus->excludeControlKind(ControlKind::DropList);
        m_focus->excludeControlKind(ControlKind::List);
    }
    // The stored placement follows the font's rescaling, and the monitor step comes last so that
    // it can bring a position on a screen no longer present back into view.
    if (m_profile.keepPlacement)
        RestoreWindowPlacement(galveroIni, procedureName, window);
    if (m_profile.placeOnMonitor)
        m_monitor.placeWindow(window);
    m_open = true;
}

void WindowHelperSet::close()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_window) {
        // Saved before the font's rescaling is undone, so the file gets the geometry the user saw.
        if (m_profile.keepPlacement)
            SaveWindowPlacement(galveroIni, m_procedure, m_window);
        if (m_font)
            m_font->restoreGeometry();
    }
    // The backings and the focus mark stay until the set is released, so the window
    // keeps its look until it is gone.
}

void WindowHelperSet::fitToContent()
{
    if (!m_open || !m_window)
        return;
    if (ContentFit::grow(m_window))
        keepOnScreen();
    // Created once per window; further calls only repeat the immediate fit above.
    if (!m_growth)
        m_growth = new ContentGrowth(m_window, [this] {
            // As large as the room allows; what still does not fit scrolls.
            ContentFit::grow(m_window);
            keepOnScreen();
        });
}

void WindowHelperSet::keepOnScreen()
{
    if (m_open && m_window && m_profile.placeOnMonitor)
        m_monitor.placeWindow(m_window);
}

WindowAnimation *WindowHelperSet::animateClose()
{
    // Must be called before close(), which clears `m_open` and would make this return null.
    if (!m_profile.animated || !m_window || !m_open)
        return nullptr;
    return WindowAnimation::close(m_window);
}

void WindowHelperSet::relayout()
{
    if (m_decorator)
        m_decorator->relayout();
    if (m_focus)
        m_focus->refresh();
}

} // namespace ui
