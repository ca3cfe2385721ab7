/*
 * Shows a modal-style yes/no reminder to make a backup and passes the answer on through a global
 * as well as the window's response. The constructor picks the splash helper profile,
 * createControls builds picture, text, ticker and buttons, and the click handlers end the window.
 * Only the yes button leaves a mark in ShellGlobals::sinal; the caller reads it after
 * runAvisaBackup has finished.
 */
#include "shell/Avisa_backup.h"

#include "shell/IconFolder.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/TickerPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

Avisa_backup::Avisa_backup() : WindowProcedure(QStringLiteral("Avisa_backup"))
{
    setHelperProfile(ui::WindowHelperProfile::splash());
}

void Avisa_backup::createControls(ProcedureWindow &window)
{
    window.setWindowTitle(QStringLiteral("Rotina de Backup/Recuperação"));
    auto *layout = new QVBoxLayout(&window);
    auto *top = new QHBoxLayout;
    auto *image = new QLabel(&window);
    image->setObjectName(QStringLiteral("?IMAGE1"));
    const QIcon picture = IconFolder::icon(QStringLiteral("afundar.jpg"));
    // Without a picture the label stays in the layout, empty, under its usual object name.
    if (!picture.isNull())
        image->setPixmap(picture.pixmap(QSize(96, 96)));
    top->addWidget(image);
    auto *prompt = new QLabel(
        QStringLiteral("Todo o cuidado é pouco. Nunca deixe de fazer backup. Utilize, de "
                       "preferência, um pen drive ou HD externo. O backup será feito com nomes "
                       "diferentes já que irá utilizar a data para nomear os arquivos de backup. "
                       "Ex.: SISTEMA_09_01_2017 SISTEMA_10_01_2017"),
        &window);
    prompt->setObjectName(QStringLiteral("?PROMPT1"));
    prompt->setWordWrap(true);
    prompt->setMinimumWidth(300);
    top->addWidget(prompt, 1);
    layout->addLayout(top);

    auto *ticker = new TickerPanel(QString(), 10, window);
    ticker->setText(QStringLiteral("NÃO DEIXE SEUS DADOS DESAPARECEM. FAÇA BACKUP !"));
    layout->addWidget(ticker);

    auto *row = new QHBoxLayout;
    auto *yes = new QPushButton(&window);
    yes->setObjectName(QStringLiteral("?OKBUTTON"));
    setButton(yes, QStringLiteral("&Sim"), QStringLiteral("Confirma a ação"),
              QStringLiteral("ok.ico"));
    auto *no = new QPushButton(&window);
    no->setObjectName(QStringLiteral("?CANCELBUTTON"));
    setButton(no, QStringLiteral("&Não"), QStringLiteral("Cancela a ação"),
              QStringLiteral("cancela.ico"));
    // Escape goes through the button's click, so it ends the window by the same handler as the
    // mouse.
    no->setShortcut(QKeySequence(Qt::Key_Escape));
    row->addStretch();
    row->addWidget(yes);
    row->addWidget(no);
    layout->addLayout(row);

    window.on(yes, &QPushButton::clicked, [this] {
        // Signal and response are both set before close(), so they are in place when the awaiting
        // caller resumes.
        ShellGlobals::sinal = QStringLiteral("c");
        setResponse(1);
        close();
    });
    // Neither sinal nor the response is touched here: whatever they held before stays.
    window.on(no, &QPushButton::clicked, [this] { close(); });
}

QCoro::Task<> runAvisaBackup()
{
    // The procedure lives in the coroutine frame, which the click handlers' captured this relies
    // on until run() ends.
    Avisa_backup reminder;
    co_await reminder.run();
}

} // namespace shell
