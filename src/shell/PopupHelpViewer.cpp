/*
 * Shows the popup help of one control in a frameless window. show() finds the entry and either
 * reads its stored controls or parses and lays out its text, then builds the window from the
 * result. A fresh layout with state 0 is written back by storeLayout() while the window is already
 * open, so that the next viewing can skip the work. Positions stay in units derived from the
 * application font and become pixels only when widgets are made. A left click or Escape closes the
 * window.
 */
#include "shell/PopupHelpViewer.h"

#include "platform/files/Cp1252.h"
#include "platform/rt/CoroutineFrameWarning.h"
#include "platform/win/Message.h"
#include "shell/PopupHelpMessage.h"
#include "shell/PopupHelpStore.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

TREV_COROUTINE_FRAMES_BEGIN

namespace shell {

namespace {

// One unit is a quarter of the average character width across and an eighth of the font height
// down, so pages scale with the application font. With characters 6 pixels wide, 5 units across
// are 7.5 pixels, rounded to 8.
struct PopupHelpUnits
{
    double x, y;
    static PopupHelpUnits of(const QFont &font)
    {
        const QFontMetrics m(font);
        return {m.averageCharWidth() / 4.0, m.height() / 8.0};
    }
    int across(int units) const { return int(std::lround(units * x)); }
    int down(int units) const { return int(std::lround(units * y)); }
};

QFont popupHelpFont(const QString &name, int size, int style)
{
    QFont font(name);
    font.setPointSize(std::max(size, 1));
    // The low 12 bits hold the weight and the higher ones the flags: 4796 is weight 700 plus
    // italic. Underline alone, 8192, has weight 0 and leaves the font's own weight in place.
    const int weight = style & 0xFFF;
    if (weight > 0)
        font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    font.setItalic(style & 4096);
    font.setUnderline(style & 8192);
    return font;
}

QColor runtimeColour(int64_t value)
{
    // The lowest byte is red: 65535 gives red 255, green 255 and blue 0, the yellow behind
    // headings.
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

QString cssColour(int64_t value)
{
    // This value names a system colour and holds no red, green and blue parts, so the palette
    // supplies it.
    if (value == PopupHelpLayout::buttonFaceColour)
        return QApplication::palette().color(QPalette::Button).name();
    return runtimeColour(value).name();
}

// The bullets are characters of a symbol font the toolkit may not have: shown as the
// Unicode signs they stand for (a round bullet, negative circled numbers).
QString symbolText(const QString &text)
{
    // Goes back to the single-byte codes that the layout decoded. Bullet 3 was stored as 3 + 139 =
    // 142, or 0x8E, and becomes 0x2778, the negative circled 3.
    const QByteArray codes = files::cp1252::encode(text);
    QString shown;
    for (const char byte : codes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code == 'l')
            shown += QChar(0x25CF);
        else if (code == 0x8B)
            shown += QChar(0x24FF);
        else if (code >= 0x8C && code <= 0x95)
            shown += QChar(0x2776 + (code - 0x8C));
        else
            shown += QChar(code);
    }
    return shown;
}

QWidget *createControl(const PopupHelpControl &c, QWidget *page, const PopupHelpUnits &u)
{
    const QRect at(u.across(c.x), u.down(c.y), u.across(c.width), u.down(c.height));
    if (c.kind == PopupHelpControl::boxKind) {
        auto *box = new QFrame(page);
        QString sheet;
        if (c.color != -1)
            sheet += QStringLiteral("border: 1px solid %1;").arg(cssColour(c.color));
        if (c.fill != -1)
            sheet += QStringLiteral("background-color: %1;").arg(cssColour(c.fill));
        box->setStyleSheet(sheet);
        box->setGeometry(at);
        // A heading's box is created after its text, so it must be moved behind to leave the text
        // visible.
        box->lower();
        return box;
    }
    const bool symbols = c.fontName.compare(u"Wingdings", Qt::CaseInsensitive) == 0;
    auto *label = new QLabel(symbols ? symbolText(c.text) : c.text, page);
    QFont font = popupHelpFont(c.fontName, c.fontSize, c.fontStyle);
    // The text now holds Unicode signs, which the symbol font would not show as such; size and
    // style are kept.
    if (symbols)
        font.setFamily(QApplication::font().family());
    label->setFont(font);
    QString sheet;
    if (c.fontColor != -1)
        sheet += QStringLiteral("color: %1;").arg(cssColour(c.fontColor));
    if (c.color != -1)
        sheet += QStringLiteral("background-color: %1;").arg(cssColour(c.color));
    label->setStyleSheet(sheet);
    if (c.centred)
        label->setAlignment(Qt::AlignCenter);
    label->setGeometry(at);
    return label;
}

// Stored rows carry no line count, so changes of y are counted instead: 5, 5, 18 gives 2. The
// result only sets how far the keys scroll.
int storedLines(const std::vector<PopupHelpControl> &controls)
{
    int lines = 0;
    int previous = 0;
    for (const PopupHelpControl &c : controls) {
        if (c.y != previous)
            ++lines;
        previous = c.y;
    }
    return lines;
}

// The cross-shaped cursor while the page is laid out or stored.
class PopupHelpBusyCursor
{
public:
    // Override cursors form a stack, so each object must restore exactly once; this is why copying
    // is ruled out.
    PopupHelpBusyCursor() { QApplication::setOverrideCursor(Qt::CrossCursor); }
    ~PopupHelpBusyCursor() { QApplication::restoreOverrideCursor(); }
    PopupHelpBusyCursor(const PopupHelpBusyCursor &) = delete;
    PopupHelpBusyCursor &operator=(const PopupHelpBusyCursor &) = delete;
};

} // namespace

PopupHelpLayout::Measure PopupHelpViewer::measure()
{
    return [](const QString &text, const QString &font, int size, int style) {
        // Turns pixels back into units, rounding up so that a control is not narrower than its
        // text: 45 pixels at 2 per unit give 23.
        const PopupHelpUnits u = PopupHelpUnits::of(QApplication::font());
        const QFontMetrics m(popupHelpFont(font, size, style));
        // The layout overlaps wrapped lines by 2 units: the height carries that leading.
        return QSize(int(std::ceil(m.horizontalAdvance(text) / u.x)),
                     int(std::ceil(m.height() / u.y)) + 2);
    };
}

// The line count is raised to at least 1 because keyPressEvent() divides by it.
PopupHelpViewer::PopupHelpViewer(const std::vector<PopupHelpControl> &controls, int lines)
    : m_lines(std::max(lines, 1))
{
    setObjectName(QStringLiteral("P9$POPUPHELPSHOW"));
    setWindowFlag(Qt::FramelessWindowHint);
    paint(background);
    const PopupHelpUnits u = PopupHelpUnits::of(QApplication::font());
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PopupHelpPage"));
    int bottom = 0;
    // The lowest edge is worked out from the controls, since a page read from the table brings no
    // height of its own.
    for (const PopupHelpControl &c : controls) {
        createControl(c, page, u);
        bottom = std::max(bottom, c.y + c.height);
    }
    page->setFixedSize(u.across(pageWidth), u.down(bottom + 5));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A page that fits sets the window's height; a taller one goes into a scroll area of fixed
    // height, with 15 more units of width for the scroll bar.
    if (bottom < tallest + 1) {
        layout->addWidget(page);
        setFixedSize(u.across(pageWidth), u.down(bottom + 7));
    } else {
        m_area = new QScrollArea(this);
        m_area->setWidget(page);
        m_area->setFrameShape(QFrame::NoFrame);
        m_area->viewport()->installEventFilter(this);
        layout->addWidget(m_area);
        setFixedSize(u.across(pageWidth + 15), u.down(tallest));
    }
    // Clicks land on the page or a control before they reach the window, so each gets the filter.
    // This has to follow the creation of the controls, as later children would be left out.
    page->installEventFilter(this);
    for (QWidget *child : page->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void PopupHelpViewer::paint(int64_t colour)
{
    // The selectors rely on the object names set in the constructor, and the dollar sign must be
    // escaped in a style sheet. Labels and boxes keep their own colours.
    setStyleSheet(QStringLiteral("#P9\\$POPUPHELPSHOW, QScrollArea, #PopupHelpPage "
                                 "{ background-color: %1; }")
                      .arg(runtimeColour(colour).name()));
}

void PopupHelpViewer::scrollTo(int position)
{
    // The position runs from 0 to 255 whatever the page height and is scaled to the bar: with a
    // maximum of 300, position 128 scrolls to 150. A page without a scroll area only remembers it.
    m_position = std::clamp(position, 0, 255);
    if (m_area) {
        QScrollBar *bar = m_area->verticalScrollBar();
        bar->setValue(bar->maximum() * m_position / 255);
    }
}

void PopupHelpViewer::keyPressEvent(QKeyEvent *event)
{
    // One line's share of the 255 steps: 12 for 20 lines. The page keys move eleven lines and
    // multiply before dividing, which gives 140 where 11 times 12 would give 132.
    const int step = 255 / m_lines;
    switch (event->key()) {
    case Qt::Key_Down:
        scrollTo(m_position + step + 1);
        break;
    case Qt::Key_Up:
        scrollTo(m_position - step + 1);
        break;
    case Qt::Key_PageDown:
        scrollTo(m_position + 255 * 11 / m_lines + 1);
        break;
    case Qt::Key_PageUp:
        scrollTo(m_position - 255 * 11 / m_lines + 1);
        break;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            scrollTo(0);
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            scrollTo(255);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        win::Window::keyPressEvent(event);
    }
}

void PopupHelpViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        close();
}

bool PopupHelpViewer::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast is valid only for mouse events. Returning true
    // keeps the press from going on to the control.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        close();
        return true;
    }
    return win::Window::eventFilter(watched, event);
}

QCoro::Task<> PopupHelpViewer::show(QString application, QString procedure, QString control,
                                    QString helpFile)
{
    // Lives until the window has closed, so the tables stay taken while storeLayout() writes.
    PopupHelpStore store;
    const bool taken = co_await store.take(helpFile);
    if (!taken)
        co_return;
    // Stands in when there is no entry or its text is blank. State 2 has it laid out but not
    // written back, as it has no record of its own.
    PopupHelpStore::Entry entry{0, QStringLiteral("<hd>Sem Ajuda para este item \r\n"), 2};
    if (const auto found = PopupHelpStore::find(application, procedure, control);
        found && !found->text.trimmed().isEmpty())
        entry = *found;
    std::vector<PopupHelpControl> controls;
    int lines = 0;
    {
        const PopupHelpBusyCursor busy;
        if (entry.state == 1) {
            controls = PopupHelpStore::storedControls(entry.id);
            lines = storedLines(controls);
        } else {
            const PopupHelpMarkup::Parsed parsed = PopupHelpMarkup::parse(entry.text);
            if (parsed.error) {
                const QString message = PopupHelpMarkup::errorText(*parsed.error);
                const QString caption = PopupHelpMarkup::errorCaption();
                co_await win::message(message, caption, win::Icon::Information);
                co_return;
            }
            PopupHelpLayout::Page page =
                PopupHelpLayout::layOut(parsed.words, pageWidth, measure());
            controls = std::move(page.controls);
            lines = page.lines;
        }
    }
    PopupHelpViewer window(controls, lines);
    window.open();
    // Only state 0 asks for storing; state 1 came from the table and state 2 is shown without
    // being kept.
    if (entry.state == 0)
        co_await window.storeLayout(entry.id, controls);
    co_await window.closed();
}

QCoro::Task<> PopupHelpViewer::storeLayout(int32_t id, std::vector<PopupHelpControl> controls)
{
    // The next viewing only recreates these controls. A write that fails leaves the
    // entry without a stored layout: the next viewing lays it out and stores it again.
    const PopupHelpBusyCursor busy;
    paint(storing);
    PopupHelpMessage message(QStringLiteral("P9$POPUPMESSAGE"),
                             QStringLiteral("Excluindo Quick Help"));
    message.open();
    // Old rows go first, including those left by an attempt that failed halfway; otherwise the
    // page would hold its controls twice.
    bool stored = co_await PopupHelpStore::deleteControls(id);
    if (stored) {
        message.setText(QStringLiteral("Criando Quick Help"));
        stored = co_await PopupHelpStore::addControls(id, controls);
    }
    paint(background);
    message.close();
    co_await message.closed();
    // The state changes last, once all rows are in, because state 1 makes the next viewing rely on
    // them.
    if (stored)
        co_await PopupHelpStore::putState(id, 1);
}

} // namespace shell

TREV_COROUTINE_FRAMES_END
