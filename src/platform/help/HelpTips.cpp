/*
 * Looks up the help text for a control in an INI file and shows it in a small tool window.
 * showTip() closes the tip that was open, builds the new one from the shared settings, and records
 * it with its control and top-level window; releaseWindow() uses that record to decide when to
 * close it. Settings and record are function-local statics, so setUp() must run before a tip is
 * shown for its values to apply.
 */
#include "platform/help/HelpTips.h"

#include "platform/rt/Ini.h"
#include "platform/win/DesktopPlacement.h"
#include "platform/win/DialogOwner.h"
#include "platform/win/TitleWidth.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace help {

namespace {

TipSettings &current()
{
    static TipSettings s;
    return s;
}

// QPointers turn null when their widget is deleted, so a tip closed by the user or a control that
// is gone leaves no dangling pointer here.
struct OpenTip
{
    QPointer<QWidget> tip;
    QPointer<QWidget> owner;   // the window of the control
    QPointer<QWidget> control; // a window inside the frame is not its own top level
};

OpenTip &openOne()
{
    static OpenTip o;
    return o;
}

// Unpacks red from the low byte, then green, then blue: 0x0E3FCC9 gives red 201, green 252, blue
// 227.
QColor fromWindowsColour(uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

void HelpTips::setUp(const TipSettings &settings)
{
    current() = settings;
}

const TipSettings &HelpTips::settings()
{
    return current();
}

QString HelpTips::tipText(const QString &tipFile, const QString &procedure, const QString &control)
{
    // The tip file ships beside the program, never in the per-user folder.
    const QString file = tipFile.contains(QLatin1Char('\\')) || tipFile.contains(QLatin1Char('/'))
                             ? tipFile
                             : QStringLiteral(".\\") + tipFile;
    QString text = rt::getIni(procedure, control, QString(), file).trimmed();
    // Trimming comes before "|" is replaced, so a "|" at either end of the tip still yields an
    // empty line.
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return text;
}

QWidget *HelpTips::showTip(QWidget *control, const QString &kind, const QString &controlName,
                           const QString &procedure, const QString &tipFile)
{
    if (QWidget *old = openOne().tip)
        old->close();
    QString text = tipText(tipFile, procedure, controlName);
    if (text.isEmpty())
        text = current().noTipText;

    auto *tip = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    tip->setAttribute(Qt::WA_DeleteOnClose);
    tip->setObjectName(QStringLiteral("HelpTip"));
    tip->setWindowTitle(current().caption);
    tip->setProperty("controlKind", kind);
    tip->setProperty("controlName", controlName);
    QPalette palette = tip->palette();
    palette.setColor(QPalette::Window, fromWindowsColour(current().colour));
    tip->setPalette(palette);
    tip->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(tip);
    auto *label = new QLabel(text, tip);
    label->setObjectName(QStringLiteral("TipText"));
    label->setWordWrap(!current().widthFollowsText);
    label->setTextInteractionFlags(current().editable ? Qt::TextEditorInteraction
                                                      : Qt::TextSelectableByMouse);
    layout->addWidget(label);
    tip->adjustSize();
    // Wide enough for its title.
    tip->resize(std::max(tip->width(), win::titleWidth(*tip, tip->windowTitle())), tip->height());
    if (control) {
        // Below the control, and with its title bar and borders wholly on the screen.
        QRect client(control->mapToGlobal(QPoint(0, control->height() + 2)), tip->size());
        if (const QScreen *screen = control->screen())
            client = win::DesktopPlacement::keptInside(
                client, win::DesktopPlacement::frameMargins(*tip), screen->availableGeometry());
        tip->setGeometry(client);
        win::DialogOwner::keepAbove(*tip, control);
    }
    openOne() = {tip, control ? control->window() : nullptr, control};
    tip->show();
    return tip;
}

QWidget *HelpTips::openTip()
{
    return openOne().tip;
}

void HelpTips::releaseWindow(QWidget *window)
{
    OpenTip &o = openOne();
    // The tip goes when its window or control no longer exists, when its window is the one
    // closing, or when the control sits inside the closing window, as with a child window in a
    // frame. A tip shown without a control has both pointers null, so the next call closes it
    // whatever the window.
    if (o.tip && (!o.owner || !o.control || o.owner == window ||
                  (window && window->isAncestorOf(o.control))))
        o.tip->close();
}

} // namespace help
