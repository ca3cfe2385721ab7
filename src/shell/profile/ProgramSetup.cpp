/*
 * Builds the window that edits two globals, the default data path and the flag that skips the
 * selection screen at start-up. Typed text, the folder button and the relative box all work on
 * ShellGlobals::defaultPath, and the entry is then filled from it, so the global is the master
 * copy and the entry a view of it. The handlers that transform the path first call pathTyped(), so
 * that they work on the text now in the entry. The relative box is state of this window alone and
 * starts unticked each time.
 */
#include "shell/profile/ProgramSetup.h"

#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"

#include "data/DataPathManager.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Limits both what can be typed and what is stored. A longer path from the folder dialog is cut to
// its first 255 characters.
constexpr int defaultPathWidth = 255; // STRING(255)

} // namespace

ProgramSetup::ProgramSetup() : WindowProcedure(QStringLiteral("ProgramSetup"))
{
    setAutoEntry(true); // the path entry offers the folders typed before
}

void ProgramSetup::createControls(ProcedureWindow &window)
{
    window.setWindowTitle(QStringLiteral("Parâmetros de acesso"));
    auto *layout = new QVBoxLayout(&window);
    auto *panel = new QFrame(&window);
    panel->setObjectName(QStringLiteral("?Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);

    m_path = new QLineEdit(panel);
    m_path->setObjectName(QStringLiteral("?GLO:DefaultPath"));
    m_path->setMaxLength(defaultPathWidth);
    // Room for about 50 characters; longer paths scroll within the entry up to the maximum length.
    m_path->setMinimumWidth(m_path->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 50);
    auto *prompt = new QLabel(QStringLiteral("Caminho padrão:"), panel);
    prompt->setBuddy(m_path);
    auto *pick = new QPushButton(QStringLiteral("..."), panel);
    pick->setObjectName(QStringLiteral("?xSelectPath"));
    pick->setFixedWidth(pick->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    // In a Qt dialog a focused auto-default button takes Enter away from the default one, which
    // here is OK.
    pick->setAutoDefault(false);
    m_relative = new QCheckBox(QStringLiteral("caminho relativo"), panel);
    m_relative->setObjectName(QStringLiteral("?LOC:RelativePath"));
    m_fixed = new QCheckBox(QStringLiteral("Estabelece o caminho padrão ao iniciar o sistema sem "
                                           "mostrar a tela de seleção"),
                            panel);
    m_fixed->setObjectName(QStringLiteral("?GLO:SetDefaultPath"));
    grid->addWidget(prompt, 0, 0);
    grid->addWidget(m_path, 0, 1);
    grid->addWidget(pick, 0, 2);
    grid->addWidget(m_relative, 1, 1);
    grid->addWidget(m_fixed, 2, 0, 1, 3);
    layout->addWidget(panel);

    auto *ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setObjectName(QStringLiteral("?OkButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancela"), &window);
    cancel->setObjectName(QStringLiteral("?CancelButton"));
    cancel->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);

    // Typed text reaches the global when the entry is left, not at each keystroke.
    window.onLeaving(m_path, [this] { pathTyped(); });
    window.on(pick, &QPushButton::clicked, [this] { askPath(); });
    QObject::connect(m_relative, &QCheckBox::toggled, &window,
                     [this, &window](bool on) { window.run([this, on] { relativeToggled(on); }); });
    QObject::connect(m_fixed, &QCheckBox::toggled, &window,
                     [](bool on) { ShellGlobals::setDefaultPath = on ? 1 : 0; });
    // Neither button takes back what was typed: both leave the globals as they stand.
    window.on(ok, &QPushButton::clicked, [this, &window] {
        window.act();
        close();
    });
    window.on(cancel, &QPushButton::clicked, [this] { close(); });
}

void ProgramSetup::opened()
{
    window()->setEnterIsTab(false); // Enter keeps its own meaning here, whatever the option
}

void ProgramSetup::refreshControls()
{
    // The entry has the focus from the opening on: only a path being typed is kept.
    if (!m_path->hasFocus() || !m_path->isModified())
        m_path->setText(ShellGlobals::defaultPath);
    // Without the blocker a changed tick would fire toggled and write the global back. A stored 5,
    // shown as ticked, would turn into 1 merely by being displayed.
    const QSignalBlocker block(m_fixed);
    m_fixed->setChecked(ShellGlobals::setDefaultPath != 0);
}

// Copies the entry into the global. The handlers below call it too, because the entry may not have
// been left yet when they run.
void ProgramSetup::pathTyped()
{
    ShellGlobals::defaultPath = m_path->text().left(defaultPathWidth);
}

// Starts the folder dialog from the typed path, then applies the relative box to the answer. The
// order matters: making the path relative first would be undone by the dialog's result. setText()
// also clears the entry's modified mark, so a later refresh may replace the text again.
void ProgramSetup::askPath()
{
    pathTyped();
    ShellGlobals::defaultPath =
        data::DataPathManager::instance().AskPath(ShellGlobals::defaultPath).left(defaultPathWidth);
    makeRelativeWhenTicked();
    m_path->setText(ShellGlobals::defaultPath);
}

// Only ticking converts. A path already made relative stays so after the box is cleared, as the
// full path is not kept.
void ProgramSetup::relativeToggled(bool on)
{
    if (!on)
        return; // clearing the box changes nothing
    pathTyped();
    makeRelativeWhenTicked();
    m_path->setText(ShellGlobals::defaultPath);
}

// Shared by the folder button and the box, so that a folder picked while the box is ticked is
// converted as well.
void ProgramSetup::makeRelativeWhenTicked()
{
    if (m_relative->isChecked())
        ShellGlobals::defaultPath = data::DataPathManager::MakeRelative(ShellGlobals::defaultPath);
}

// The procedure object lives in this coroutine's frame until run() ends, which the handlers
// capturing "this" depend on.
QCoro::Task<> runProgramSetup()
{
    ProgramSetup setup;
    co_await setup.run();
}

} // namespace shell
