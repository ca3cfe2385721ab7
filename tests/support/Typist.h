#pragma once

#include <QList>
#include <QString>
#include <Qt>

class QLineEdit;
class QWidget;
class QWindow;

// Keys as a user or a bar-code scanner types them: each goes through the window's event
// queue to whatever control has the focus when it arrives, `delay` milliseconds after
// the previous one (the events in between are processed). "\t" is Tab, "\r" Enter.
namespace typist {

inline constexpr int normalPace = 120; // about eight keys a second
inline constexpr int scannerPace = 40; // twenty-five keys a second

void type(QWidget *window, const QString &keys, int delay);
// The keys all queued for the window at once, as a scanner's burst reaches a busy program:
// none is delivered before the event loop next runs, each then to the control that has
// the focus when it arrives.
void burst(QWidget *window, const QString &keys);
// The same queued for `window` itself, as the window system sends keys to the window the
// keyboard was on when they were typed (a box that is closing, say).
void burst(QWindow *window, const QString &keys);

// One key with its modifiers (Alt+O, F2), or a character ("\t" Tab, "\r" Enter).
struct Stroke
{
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = QString();
};
QList<Stroke> strokes(const QString &keys);
// Strokes queued for `window` at once, as one burst of a scanner or of xdotool.
void burst(QWindow *window, const QList<Stroke> &keys);

// A bar-code scanner reading `code` into `entry`: its window active, the entry focused
// with its text selected (as Tab leaves it), then the code and Enter with no pause
// between keys. True once the focus has moved on to another control of the window.
bool scan(QLineEdit *entry, const QString &code);

} // namespace typist
