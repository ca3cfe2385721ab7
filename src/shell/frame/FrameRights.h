#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class QMainWindow;

namespace shell {

// The frame's rights on "Menu Principal": which bit governs which menu, item or
// toolbar button. A control whose bit is missing is greyed, never hidden.
class FrameRights
{
public:
    static inline const QString accessName = QStringLiteral("Menu Principal");
    static const QString rightsTemplate;

    static constexpr int accessBit = 0;

    // The bit governing a control name, -1 for controls no bit governs.
    static int bitOf(const QString &controlName);
    // The control names a bit governs.
    static QList<QString> controlsOf(int bit);
    static QList<int> bits();

    static bool mayOpen(int32_t word) { return (word & 1) != 0; }

    // Enables every item of the frame's menu bar and toolbars whose bit is present and
    // which is built (a procedure registered by its name), greys the rest. The windows
    // inside the frame keep their own states.
    static void apply(QMainWindow *frame, int32_t word);
};

} // namespace shell
