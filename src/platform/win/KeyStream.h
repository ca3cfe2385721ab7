#pragma once

#include <QLoggingCategory>

#include <functional>

class QAbstractButton;
class QDialog;

namespace rt {
class Context;
}

namespace win {

class Window;

// Every key's way through the program, for a key gone astray on a clerk's machine:
// QT_LOGGING_RULES="trev.keys.debug=true".
Q_DECLARE_LOGGING_CATEGORY(keyTrace)

// The keyboard as one ordered stream. Every key the clerk types passes here before any
// control sees it. A key acts in its own turn; when what it started has not settled yet
// (a handler still working, a window closing, the window it opened not yet holding the
// keyboard), the keys typed after it wait, in order, and then go one a turn to where the
// keyboard is. A button pressed by its letter is pressed in the letter's own turn.
// README.md tells what it guarantees and where each kind of window enters it.
class KeyStream
{
public:
    static void install(); // once is enough; later calls do nothing

    // How long the stream waits (milliseconds): before it activates the window the keys go
    // to when none holds the keyboard, for a window to take the keyboard, and behind an
    // action that shows no end. Tests shorten them.
    struct Limits
    {
        int activation = 100;
        int keyboardPatience = 1500;
        int actionPatience = 8000;
    };
    static void setLimits(const Limits &limits);
    static Limits limits();

    // What the stream did, for its tests: keys and clicks held now, held input that went
    // on only because a patience ran out, and the most that went on at once.
    struct Counts
    {
        int held = 0;
        int patient = 0;
        int longestRun = 0;
    };
    static Counts counts();
    static void resetCounts();

    // A handler of `window` starts: true when it belongs to an action the clerk started
    // (its end is then reported with handlerEnds).
    static bool handlerBegins(Window &window);
    static void handlerEnds(Window *window);
    static void forget(Window &window); // it is going

    // A coroutine of `context` is queued to go on, and has gone on.
    static void resumptionQueued(rt::Context &context);
    static void resumptionRan(rt::Context &context);
    // A procedure starts on a new context.
    static void contextStarted(rt::Context &context);
    // A toolkit dialog the current context waits for, shown and answered.
    static void dialogShown(QDialog &dialog);
    static void dialogDone(QDialog *dialog);

    // A button pressed by its letter: it acts now, in the letter's turn, not a moment
    // later while the next keys go elsewhere.
    static void press(QAbstractButton &button);

    // Runs `step` from the event loop (unless `receiver` has gone) as a continuation of
    // `context`: what it starts (a window's opened event opening the next window) belongs
    // to the action going on, and the keys typed meanwhile wait for it.
    static void later(QObject *receiver, rt::Context &context, std::function<void()> step);
};

} // namespace win
