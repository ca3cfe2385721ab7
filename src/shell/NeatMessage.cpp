#include "shell/NeatMessage.h"

#include "shell/NeatMessageGeometry.h"
#include "shell/NeatMessageOptions.h"
#include "shell/NeatMessageRecorder.h"
#include "shell/NeatMessageWindow.h"

#include "platform/files/FileErrors.h"
#include "platform/seclib/SecLib.h"
#include "platform/win/TitleWidth.h"
#include "ui/WindowHelperProfile.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTimer>

#include <cmath>
#include <utility>

namespace shell {

namespace {

int &upCount()
{
    static int n = 0;
    return n;
}

// The logs whose failure the clerk has been told of in this run: once each, so that a
// log that cannot take any record does not add a box to every message.
QSet<QString> &toldLogs()
{
    static QSet<QString> told;
    return told;
}

// What to tell about a log that failed, waiting for the message's window to close.
QString &pendingLogNotice()
{
    static QString text;
    return text;
}

QString logNotice(const QString &file, const QString &error, int code)
{
    QString cause = error.trimmed();
    if (cause.endsWith(u'.'))
        cause.chop(1);
    return QStringLiteral("As respostas às mensagens não podem ser registradas no arquivo %1.|"
                          "Erro: %2 (%3).|O trabalho continua sem esse registro; este aviso "
                          "não se repete até o programa ser aberto de novo.")
        .arg(QDir::toNativeSeparators(file), cause)
        .arg(code);
}

QStyle::StandardPixmap pixmapOf(win::Icon icon)
{
    switch (icon) {
    case win::Icon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case win::Icon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case win::Icon::Error:
        return QStyle::SP_MessageBoxCritical;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

Qt::Alignment alignmentOf(NeatMessageContent::Align align)
{
    switch (align) {
    case NeatMessageContent::Align::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case NeatMessageContent::Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The dialog-unit rectangle in pixels of the window's font.
QRect pixels(const QRect &dlu, const QFontMetrics &metrics)
{
    const double x = metrics.averageCharWidth() / 4.0, y = metrics.height() / 8.0;
    return QRect(int(dlu.x() * x), int(dlu.y() * y), int(dlu.width() * x), int(dlu.height() * y));
}

// The screen of the window that asks, else the primary one.
const QScreen *screenAround(const win::Window &window)
{
    if (win::Window *caller = win::Window::topOf(window.context()))
        if (const QScreen *screen = caller->screen())
            return screen;
    return QGuiApplication::primaryScreen();
}

// The text as `font` draws it, in the window's dialog units; wrapped at the screen's width.
NeatMessageGeometry::Drawn drawnText(const QString &text, const QFontMetrics &font,
                                     const QFontMetrics &window, const QScreen *screen)
{
    const double x = window.averageCharWidth() / 4.0, y = window.height() / 8.0;
    NeatMessageGeometry::Drawn drawn;
    drawn.measure = [text, font, x, y](int wrapWidth) {
        const int limit = wrapWidth > 0 ? int(wrapWidth * x) : QWIDGETSIZE_MAX;
        const int flags = Qt::TextExpandTabs | (wrapWidth > 0 ? Qt::TextWordWrap : 0);
        const QRect r = font.boundingRect(QRect(0, 0, limit, QWIDGETSIZE_MAX), flags, text);
        // A dialog unit more than the ink: pixel rounding must not break a line.
        return QSize(int(std::ceil(r.width() / x)) + 1, int(std::ceil(r.height() / y)));
    };
    if (screen) {
        // Room for the window's frame.
        constexpr int frameMargin = 16;
        drawn.maxWindowWidth = int((screen->availableGeometry().width() - frameMargin) / x);
    }
    return drawn;
}

} // namespace

NeatMessage::NeatMessage(const win::Message &message)
    : WindowProcedure(QString::fromLatin1(procedureName)), m_message(message),
      m_content(NeatMessageContent::prepare(message, NeatMessageOptions::align(),
                                            NeatMessageOptions::fontStyle()))
{
    setHelperProfile(ui::WindowHelperProfile::message());
    setInQueue(false);
    setTopLevel(true);
    setCloseCheck(true);
    // The log's files are taken by the recorder for the answer alone: a log that cannot
    // be opened never stops the message or the program.
}

QCoro::Task<int> NeatMessage::show(win::Message message)
{
    if (upCount() > 0)
        co_return co_await win::plainMessage(std::move(message));
    ++upCount();
    int answer = win::NoAnswer;
    {
        NeatMessage procedure(message);
        co_await procedure.run();
        answer = procedure.answer();
    } // its window gone before a notice opens
    --upCount();
    if (!pendingLogNotice().isEmpty() && upCount() == 0) {
        QString notice = std::exchange(pendingLogNotice(), QString());
        co_await win::message(std::move(notice), QStringLiteral("Atenção"), win::Icon::Warning);
    }
    co_return answer;
}

void NeatMessage::install()
{
    win::setMessageHook(&NeatMessage::show);
}

bool NeatMessage::isUp()
{
    return upCount() > 0;
}

std::unique_ptr<ProcedureWindow> NeatMessage::createWindow()
{
    return std::make_unique<NeatMessageWindow>(*this);
}

void NeatMessage::createControls(ProcedureWindow &window)
{
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window.setWindowTitle(m_content.title);
    window.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    if (NeatMessageOptions::useColor() == 1) {
        const uint32_t c = uint32_t(NeatMessageOptions::color());
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window,
                         QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
    }

    const bool hasIcon = m_message.icon != win::Icon::None;
    const QFontMetrics metrics(window.font());
    QFont font(QStringLiteral("Microsoft Sans Serif"), 8);
    font.setWeight(m_content.fontStyle ? QFont::Weight(qBound(1, m_content.fontStyle, 1000))
                                       : QFont::Bold);
    const QScreen *screen = screenAround(window);

    NeatMessageGeometry g = NeatMessageGeometry::compute(
        m_content.lines(), m_content.factor, hasIcon, int(m_content.buttons.size()),
        drawnText(m_content.text, QFontMetrics(font), metrics, screen));
    // A short text under a longer title: the window is as wide as the title, not cut.
    g.widenTo(int(
        std::ceil(win::titleWidth(window, m_content.title) / (metrics.averageCharWidth() / 4.0))));

    QListWidget *list = nullptr;
    if (!m_message.list.isEmpty()) {
        // However many lines, the window keeps to the screen: the list scrolls.
        const double x = metrics.averageCharWidth() / 4.0;
        int widest = 0;
        for (const QString &line : m_message.list)
            widest = std::max(widest, int(std::ceil(metrics.horizontalAdvance(line) / x)));
        const int maxWidth = screen ? int((screen->availableGeometry().width() - 16) / x) : 0;
        g.addList(int(m_message.list.size()), widest, maxWidth);
        list = new QListWidget(&window);
        list->setObjectName(QStringLiteral("?List"));
        list->addItems(m_message.list);
        list->setGeometry(pixels(g.list, metrics));
    }

    auto *text = new QLabel(m_content.text, &window);
    text->setObjectName(QString::fromLatin1(textControl));
    text->setFont(font);
    text->setAlignment(alignmentOf(m_content.align));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(g.wrapped);
    text->setGeometry(pixels(g.text, metrics));

    if (hasIcon) {
        auto *image = new QLabel(&window);
        image->setObjectName(QStringLiteral("?Image"));
        const QRect r = pixels(g.icon, metrics);
        image->setPixmap(window.style()->standardIcon(pixmapOf(m_message.icon)).pixmap(r.size()));
        image->setGeometry(r);
    }

    for (int i = 0; i < m_content.buttons.size(); ++i) {
        const NeatMessageContent::Button &b = m_content.buttons[i];
        auto *button = new QPushButton(b.caption, &window);
        button->setObjectName(QStringLiteral("?Button%1").arg(b.value));
        button->setProperty("answer", b.value);
        button->setDefault(b.isDefault);
        button->setGeometry(pixels(g.button(i), metrics));
        window.on(button, &QPushButton::clicked,
                  [this, i]() -> QCoro::Task<> { co_await press(i); });
        m_buttons.append(button);
    }

    const QSize size = pixels(QRect(0, 0, g.width, g.height), metrics).size();
    window.setFixedSize(size);
    // Opened centred over the window that asks, or on the screen, by the window layer.

    if (m_content.closeAfterSeconds > 0) {
        QTimer::singleShot(m_content.closeAfterSeconds * 1000, &window, [this] { timedOut(); });
    }
}

QCoro::Task<> NeatMessage::windowShown()
{
    const int index = m_content.defaultIndex();
    if (index >= 0)
        m_buttons[index]->setFocus(Qt::OtherFocusReason);
    co_return;
}

QCoro::Task<bool> NeatMessage::queryClose()
{
    if (m_answered)
        co_return true;
    const int cancel = m_content.cancelIndex();
    if (cancel < 0)
        co_return false; // no way out but a button
    co_await answerWith(cancel);
    co_return true;
}

void NeatMessage::opened()
{
    // A box's Enter answers it, whatever the forms' Enter-as-Tab option says.
    window()->setEnterIsTab(false);
}

void NeatMessage::pressDefault()
{
    if (m_buttons.isEmpty())
        return;
    const int index = m_content.defaultIndex();
    m_buttons[index >= 0 ? index : 0]->click();
}

void NeatMessage::pressCancel()
{
    const int cancel = m_content.cancelIndex();
    if (cancel >= 0)
        m_buttons[cancel]->click();
}

QCoro::Task<> NeatMessage::press(int index)
{
    if (m_answered)
        co_return;
    co_await answerWith(index);
    close();
}

QCoro::Task<> NeatMessage::answerWith(int index)
{
    m_answered = true;
    m_answer = m_content.buttons[index].value;
    if (m_content.recorded) {
        // A log that is busy, full or damaged loses this record only: the answer stands
        // and the clerk is not asked to end the program over it.
        // Another station's lock costs a record now and then and is not told; a log the
        // system refuses, keeps read-only or has no room for loses every record, and the
        // clerk hears of it once.
        QString error;
        int code = 0;
        const int32_t user = seclib::ds_CurrentUserId();
        if (!NeatMessageRecorder::record(m_content.recordText(), user, error, code)) {
            qInfo() << "message not recorded:" << error;
            const QString file = NeatMessageRecorder::logFile();
            if (code != files::FileLocked && !toldLogs().contains(file)) {
                toldLogs().insert(file);
                pendingLogNotice() = logNotice(file, error, code);
            }
        }
    }
    NeatMessageOptions::clear();
    co_return;
}

void NeatMessage::timedOut()
{
    if (m_answered || !window() || !window()->isOpen())
        return;
    m_answered = true;
    m_answer = m_content.buttons.first().value;
    NeatMessageOptions::clear();
    close();
}

} // namespace shell
