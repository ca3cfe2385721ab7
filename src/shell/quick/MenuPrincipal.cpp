/*
 * Shows four large buttons: the manual, the video lessons, the quick-access tree and the exit.
 * runMenuPrincipal() claims the single copy, then runs the window; once it is shown, windowShown()
 * may first ask for the stock room and date. The tree is started on its own context, so this
 * window stays usable beside it.
 */
#include "shell/quick/MenuPrincipal.h"

#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/frame/FrameCommands.h"
#include "shell/quick/Acesso_rapido.h"
#include "shell/quick/Filial_a_Trabalhar.h"
#include "shell/quick/SingleCopy.h"

#include "platform/win/Contexts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

MenuPrincipal::MenuPrincipal() : WindowProcedure(QStringLiteral("MenuPrincipal")) {}

void MenuPrincipal::createControls(ProcedureWindow &window)
{
    window.setWindowTitle(QStringLiteral("Escolha a Opção"));
    auto *layout = new QVBoxLayout(&window);
    // Makes a full-width button three text lines high with a 32 by 32 icon and adds it below the
    // previous one, so the order of the calls is the order on screen.
    const auto big = [&](const char *name, const char *text, const char *icon) {
        auto *button = new QPushButton(&window);
        button->setObjectName(QString::fromLatin1(name));
        setButton(button, QString::fromUtf8(text), {}, QString::fromLatin1(icon));
        button->setMinimumHeight(button->fontMetrics().height() * 3);
        button->setIconSize(QSize(32, 32));
        layout->addWidget(button);
        return button;
    };
    QPushButton *manual = big("?ManualDoSistema", "Manual do Sistema", "manual_sistema.ico");
    QPushButton *videos = big("?YouTube", "Vídeos aula", "youtube.ico");
    QPushButton *tree = big("?MenuDeAcesso", "Menu Vertical de Acesso", "menu.ico");
    QPushButton *exit = big("?CancelButton", "&Saída", "saida.jpg");
    exit->setToolTip(QStringLiteral("Cancel Operation"));
    auto *sentence = new QLabel(QStringLiteral("Para acesso a todas as opções do sistema deve ir "
                                               "ao menu suspenso localizado no topo da tela "
                                               "principal"),
                                &window);
    sentence->setObjectName(QStringLiteral("?PROMPT1"));
    sentence->setWordWrap(true);
    layout->addWidget(sentence);
    window.setMinimumWidth(window.fontMetrics().averageCharWidth() * 45);

    window.on(manual, &QPushButton::clicked,
              [] { return FrameCommands::start(FrameCommands::manual); });
    window.on(videos, &QPushButton::clicked, [] {
        return FrameCommands::openAddress(FrameCommands::videos, QStringLiteral("Vídeos aula"));
    });
    // runAcessoRapido() makes its own single-copy claim, so this handler needs no check for a tree
    // already open.
    window.on(tree, &QPushButton::clicked, [] { win::Contexts::start(runAcessoRapido); });
    window.on(exit, &QPushButton::clicked, [this] {
        setResponse(2);
        close();
    });
}

// Waits for the stock room window to finish before returning. It is called directly, not through
// the registry of names, and does not depend on the registration.
QCoro::Task<> MenuPrincipal::windowShown()
{
    // Only the copy of the start-up asks; the toolbar's button ends that for the run.
    if (ShellGlobals::menuPelaBarra == 0)
        co_await Filial_a_Trabalhar();
}

// When the claim fails, the coroutine ends before a window is made, and so without the question
// about stock room and date either.
QCoro::Task<> runMenuPrincipal()
{
    SingleCopy copy(ShellGlobals::threadMenuPrincipal);
    if (!copy.claim())
        co_return;
    MenuPrincipal window;
    co_await window.run();
}

} // namespace shell
