/*
 * Builds a small modal-style notice with one framed message and one button, and runs it as a
 * coroutine that resumes its caller once the notice has ended.
 */
#include "shell/profile/AvisaLimitaRegistros.h"

#include "shell/ProcedureWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

const QString AvisaLimitaRegistros::text = QStringLiteral("Você só pode incluir um cadastro");

AvisaLimitaRegistros::AvisaLimitaRegistros()
    : WindowProcedure(QStringLiteral("AvisaLimitaRegistros"))
{
    setEnterAlwaysTab(true);
}

void AvisaLimitaRegistros::createControls(ProcedureWindow &window)
{
    window.setWindowTitle(QString());
    auto *layout = new QVBoxLayout(&window);
    // The label is placed in the panel's own layout, so the frame is drawn around the message
    // while the button stays outside it.
    auto *panel = new QFrame(&window);
    panel->setObjectName(QStringLiteral("?Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *inside = new QVBoxLayout(panel);
    auto *message = new QLabel(text, panel);
    message->setObjectName(QStringLiteral("?String1"));
    message->setAlignment(Qt::AlignCenter);
    QFont bigger = message->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.2);
    bigger.setBold(true);
    message->setFont(bigger);
    inside->addWidget(message);
    layout->addWidget(panel);

    auto *ok = new QPushButton(&window);
    ok->setObjectName(QStringLiteral("?OK"));
    setButton(ok, QStringLiteral("&Sim"), QStringLiteral("Confirma a ação"),
              QStringLiteral("ok.ico"));
    // Equal stretches on both sides keep the button centred at its natural width.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addStretch();
    layout->addLayout(row);
    window.on(ok, &QPushButton::clicked, [this] { close(); });
}

QCoro::Task<> runAvisaLimitaRegistros()
{
    // The notice is a local of the coroutine, so it stays alive while the run is suspended, which
    // the click handler's captured pointer relies on.
    AvisaLimitaRegistros notice;
    co_await notice.run();
}

} // namespace shell
