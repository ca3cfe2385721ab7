#pragma once

class QWidget;

namespace win {

// Every dialog and message box stays above a shown window of the program: the window
// that asks, or the frame when the asking procedure shows none. A dialog transient for
// nothing (or for a hidden window) goes behind the frame at the frame's first click,
// and the frame then looks frozen.
class DialogOwner
{
public:
    // The shown top-level window a dialog asked by `asker` stays above, or nullptr.
    static QWidget *of(const QWidget *asker);
    // Makes `dialog` transient for that window; called before the dialog is mapped.
    static void keepAbove(QWidget &dialog, const QWidget *asker);
    // From now on every dialog shown anywhere is kept above its owner (once is enough).
    static void install();
};

} // namespace win
