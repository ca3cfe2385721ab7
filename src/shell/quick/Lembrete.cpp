/*
 * Shows the help reminder and keeps the choice not to see it again. The choice travels from the
 * INI file through stored() into ShellGlobals::lembrete, from there to the check box and back, and
 * closing() writes it to the INI file. The window refuses to close until the exit button has set
 * m_leaving.
 */
#include "shell/quick/Lembrete.h"

#include "shell/CloseCommand.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"

#include "platform/rt/Ini.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

const QString reminderSection = QStringLiteral("Lembrete");
const QString reminderKey = QStringLiteral("Lembrete");
const QString reminderIni = QStringLiteral("GALVERO.INI");

} // namespace

Lembrete::Lembrete() : WindowProcedure(QStringLiteral("Lembrete"))
{
    setCloseCheck(true);
}

// Only the number 1 switches the reminder off. Surrounding blanks are ignored, while 0, 2 or text
// that is not a number all give 0, so the reminder appears.
uint8_t Lembrete::stored()
{
    return rt::getIni(reminderSection, reminderKey, QString(), reminderIni).trimmed().toInt() == 1
               ? 1
               : 0;
}

void Lembrete::createControls(ProcedureWindow &window)
{
    window.setWindowTitle(QStringLiteral("Lembre-se"));
    auto *layout = new QVBoxLayout(&window);
    const auto prompt = [&](const char *name, const char *text) {
        // The sentences have accented letters and are read as UTF-8; the control names are plain
        // ASCII.
        auto *label = new QLabel(QString::fromUtf8(text), &window);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        layout->addWidget(label);
    };
    const auto line = [&](const char *name) {
        auto *rule = new QFrame(&window);
        rule->setObjectName(QString::fromLatin1(name));
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        layout->addWidget(rule);
    };
    prompt("?PROMPT1", "1) Você pode pressionar a tecla F1 a qualquer momento para obter a ajuda "
                       "geral sobre o sistema.");
    line("?LINE1");
    prompt("?PROMPT2", "2) Também pode clicar com o botão direito do mouse em um campo para obter "
                       "ajuda específica sobre aquele campo.");
    line("?LINE1:2");
    prompt("?PROMPT3", "3) Finalmente pode clicar no botão Ajuda que aparece no final de cada "
                       "tela. Será mostrada uma ajuda sobre aquela tela.");
    auto *row = new QHBoxLayout;
    auto *exit = new QPushButton(QStringLiteral("Saída"), &window);
    exit->setObjectName(QStringLiteral("?Saida"));
    exit->setToolTip(QStringLiteral("Clique aqui para fechar esta tela"));
    m_off = new QCheckBox(QStringLiteral("Não mostra este lembrete outra vez"), &window);
    m_off->setObjectName(QStringLiteral("?GLO:lembrete"));
    row->addWidget(exit);
    row->addStretch();
    row->addWidget(m_off);
    layout->addLayout(row);
    window.setMinimumWidth(window.fontMetrics().averageCharWidth() * 70);

    window.on(m_off, &QCheckBox::toggled,
              [this] { ShellGlobals::lembrete = m_off->isChecked() ? 1 : 0; });
    // The flag must be set before close(), because queryClose() answers with it.
    window.on(exit, &QPushButton::clicked, [this] {
        m_leaving = true;
        close();
    });
}

// setChecked() fires toggled when the tick changes, and the handler then stores 1 or 0 again,
// which keeps the meaning of the global.
void Lembrete::refreshControls()
{
    m_off->setChecked(ShellGlobals::lembrete != 0);
}

// Takes the close command off the shown window, which would be refused by queryClose() anyway. The
// co_return makes this body a coroutine, as its return type requires.
QCoro::Task<> Lembrete::windowShown()
{
    removeCloseCommand(window());
    co_return;
}

// False until the exit button is pressed, which keeps the reminder open when something else tries
// to close it.
QCoro::Task<bool> Lembrete::queryClose()
{
    co_return m_leaving;
}

// Saves the global as the text 1 or 0, the form stored() reads back. Acesso_rapido reads it again
// before its next opening.
void Lembrete::closing()
{
    // Written at every close, ticked or not.
    rt::putIni(reminderSection, reminderKey, QString::number(ShellGlobals::lembrete ? 1 : 0),
               reminderIni);
}

// Acesso_rapido starts this on a separate context, so the reminder and the tree are open side by
// side.
QCoro::Task<> runLembrete()
{
    Lembrete reminder;
    co_await reminder.run();
}

} // namespace shell
