/*
 * Offers three actions on the window style: choose a style file, switch styling off, switch it on.
 * Each takes effect in the style kit at its click and is written to the INI files, with keepSwitch
 * holding the shared switch and its stored value together. Choosing and switching on also send the
 * frame an event to restyle itself. Apart from this, the window remembers which of its controls
 * last had the focus, so that the help keys know what to explain.
 */
#include "shell/Temas.h"

#include "platform/rt/Ini.h"
#include "platform/style/StyleKit.h"
#include "platform/win/Frame.h"
#include "shell/FileChooser.h"
#include "shell/ProcedureWindow.h"
#include "shell/SettingsWindowLayout.h"
#include "shell/ShellGlobals.h"
#include "shell/ShowControlHelp.h"
#include "shell/frame/MainProcedure.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace shell {

namespace {

const QString programSection = QStringLiteral("trevolandime");

// On systems where the backslash is no separator, fromNativeSeparators leaves it alone, so it is
// replaced by hand: "..\ESTILOS" becomes "../ESTILOS".
QString localPath(const char *windowsPath)
{
    return QDir::fromNativeSeparators(QString::fromLatin1(windowsPath).replace(u'\\', u'/'));
}

} // namespace

Temas::Temas() : WindowProcedure(QStringLiteral("Temas")) {}

void Temas::createControls(ProcedureWindow &window)
{
    window.setObjectName(QStringLiteral("P164$WINDOW"));
    window.setWindowTitle(QStringLiteral("Seleção de Estilos"));
    QVBoxLayout *inner = nullptr;
    QVBoxLayout *layout = SettingsWindowLayout::panel(window, inner);
    QWidget *panel = inner->parentWidget();
    // The buttons belong to the inner panel, not to the window, and stand in the order of these
    // calls.
    const auto choice = [panel, inner](const char *name, const char *text) {
        auto *b = new QPushButton(QString::fromUtf8(text), panel);
        b->setObjectName(QString::fromLatin1(name));
        inner->addWidget(b);
        return b;
    };
    QPushButton *choose = choice("?Tema1", "1-Seleciona um tema");
    QPushButton *off = choice("?Tema2", "2-Desativa o tema selecionado");
    QPushButton *on = choice("?Tema3", "3-Ativa o tema selecionado");
    // Filled in by SettingsWindowLayout::buttons, which returns the OK button and hands this one
    // back through its last argument.
    QPushButton *cancel = nullptr;
    QPushButton *ok = SettingsWindowLayout::buttons(
        window, layout,
        {QStringLiteral("&Sim"), QStringLiteral("Confirma a ação"), QStringLiteral("ok.ico")},
        {QStringLiteral("&Cancela"), QStringLiteral("Cancela Esta Operação"),
         QStringLiteral("cancela.ico")},
        cancel);
    // F12 shows, Ctrl+F12 edits, the popup help of the control that last had an event.
    // Inside the frame the window is no top-level window of its own: its controls are
    // known as its descendants.
    QObject::connect(qApp, &QApplication::focusChanged, &window,
                     [this, &window](QWidget *, QWidget *now) {
                         // now is null when the focus leaves the program, and the signal also
                         // tells of other windows' controls; both leave m_lastField as it was. The
                         // leading "?" is dropped: "?Tema1" is kept as "Tema1".
                         if (now && window.isAncestorOf(now) && now->objectName().startsWith(u'?'))
                             m_lastField = now->objectName().mid(1);
                     });
    // Its own keys while it has the keyboard, never another window's inside the frame.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F12), &window);
    help->setContext(Qt::WidgetWithChildrenShortcut);
    window.on(help, &QShortcut::activated, [this]() { return showHelp(true); });
    auto *edit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12), &window);
    edit->setContext(Qt::WidgetWithChildrenShortcut);
    window.on(edit, &QShortcut::activated, [this]() { return showHelp(false); });
    window.on(choose, &QPushButton::clicked, [this]() { return chooseStyle(); });
    window.on(off, &QPushButton::clicked, [this]() { switchOff(); });
    window.on(on, &QPushButton::clicked, [this]() { switchOn(); });
    // OK and Cancel both just close, since each choice was applied and stored when its own button
    // was clicked.
    window.on(ok, &QPushButton::clicked, [this]() { close(); });
    window.on(cancel, &QPushButton::clicked, [this]() { close(); });
}

QCoro::Task<> Temas::showHelp(bool show)
{
    if (m_lastField.isEmpty())
        co_return; // no field has had an event yet
    const QString application = QStringLiteral("trevolandime");
    const QString procedure = QStringLiteral("Temas");
    const QString helpFile = QStringLiteral("Galvero.lhl");
    co_await ShowControlHelp(show, application, procedure, m_lastField, helpFile);
}

// The running program reads the global and the next start the INI file, so both are set here and
// nowhere else in this class.
void Temas::keepSwitch(uint8_t on)
{
    ShellGlobals::styleSwitch = on;
    rt::putIni(QStringLiteral("Temas"), QStringLiteral("Estilo"), QString::number(on),
               QString::fromLatin1(switchIni));
}

void Temas::restyleFrame()
{
    // There may be no frame yet, and then there is nothing to restyle.
    if (win::Frame *frame = win::Frame::instance())
        win::Window::postTo(frame->context(), MainProcedure::restyleEvent);
}

QCoro::Task<> Temas::chooseStyle()
{
    // The dialog starts in the style folder; the program's folder comes back after.
    const QString previous = QDir::currentPath();
    // The working folder is one for the whole process, so each way out of this method has to reach
    // setCurrent(previous) below.
    QDir::setCurrent(QDir::current().absoluteFilePath(localPath(styleFolder)));
    const QString chosen = co_await FileChooser::choose(
        QStringLiteral("Selecione Arquivo de Estilo"), QDir::currentPath(),
        QStringLiteral("Arquivos de Estilos|*.Sty"));
    // An empty name means the dialog was cancelled: the stored theme and the kit's file stay as
    // they are.
    if (!chosen.isEmpty()) {
        rt::putIni(programSection, QStringLiteral("Theme"), chosen, QString::fromLatin1(styleIni));
        // The new file must be set before apply, which takes its settings by name: with colour
        // class 2 the name is "Basic2".
        style::StyleKit::setStyleFile(chosen);
        style::StyleKit::apply(QStringLiteral("Basic%1").arg(style::StyleKit::colourClass()));
        style::StyleKit::styleWindow(window());
    }
    // Cancelled or not, the switch is on and the frame takes the kit's settings again.
    restyleFrame();
    keepSwitch(1);
    QDir::setCurrent(previous);
    refresh();
}

// Sets colour class 0 and restyles this window; unlike switchOn it sends the frame no restyle
// event.
void Temas::switchOff()
{
    style::StyleKit::setColourClass(0);
    rt::putIni(programSection, QStringLiteral("Enabled"), QStringLiteral("0"),
               QString::fromLatin1(styleIni));
    style::StyleKit::styleWindow(window());
    keepSwitch(0);
    refresh();
}

void Temas::switchOn()
{
    // Comes before apply, whose "Basic" name is built from the colour class that switchOff may
    // have left at 0.
    style::StyleKit::initialise();
    style::StyleKit::apply(QStringLiteral("Basic%1").arg(style::StyleKit::colourClass()));
    rt::putIni(programSection, QStringLiteral("Enabled"), QStringLiteral("1"),
               QString::fromLatin1(styleIni));
    style::StyleKit::styleWindow(window());
    restyleFrame();
    keepSwitch(1);
    refresh();
}

QCoro::Task<> runTemas()
{
    Temas procedure;
    co_await procedure.run();
}

} // namespace shell
