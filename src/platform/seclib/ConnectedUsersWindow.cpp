/*
 * Shows the sessions that Security reports in a read-only table, one row each. The constructor
 * builds the table, the buttons and the layout and then fills the table once; no timer runs here,
 * so later changes appear when refresh() is called, by its button or from outside. Each refresh
 * takes the whole list anew.
 */
#include "platform/seclib/ConnectedUsersWindow.h"

#include "platform/seclib/Security.h"
#include "platform/seclib/SecurityStyle.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace seclib {

namespace {

QString shown(int64_t secondsSinceEpoch)
{
    // The conversion gives local time, so one session can read differently on stations set to
    // different time zones.
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).toString(u"dd/MM/yyyy HH:mm"_qs);
}

} // namespace

ConnectedUsersWindow::ConnectedUsersWindow(QWidget *parent)
    : win::Window(parent), list(new QTableWidget(this)),
      refreshButton(new QPushButton(QStringLiteral("&Atualiza"), this)),
      closeButton(new QPushButton(QStringLiteral("&Fecha"), this))
{
    setObjectName(QStringLiteral("UsuariosConectados"));
    setWindowTitle(QStringLiteral("Usuários Conectados"));
    list->setObjectName(QStringLiteral("?ListaConectados"));
    // The count, the labels below, and the cells and loop bound in refresh() go together: a new
    // column needs all four changed.
    list->setColumnCount(5);
    list->setHorizontalHeaderLabels({QStringLiteral("Login"), QStringLiteral("Nome"),
                                     QStringLiteral("Estação"), QStringLiteral("Conectado desde"),
                                     QStringLiteral("Última presença")});
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAlternatingRowColors(true);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    refreshButton->setObjectName(QStringLiteral("?Atualizar"));
    closeButton->setObjectName(QStringLiteral("?Fechar"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(refreshButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    // No side margins here, so the title band can reach the window's edges; the body layout gives
    // the table and buttons their own 12 pixels.
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(titleBand(QStringLiteral("Usuários Conectados"), this));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 0);
    body->addWidget(list);
    body->addLayout(buttons);
    layout->addLayout(body);
    applySecurityStyle(this);
    resize(640, 320);

    connect(refreshButton, &QPushButton::clicked, this, &ConnectedUsersWindow::refresh);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    refresh();
}

void ConnectedUsersWindow::refresh()
{
    const auto sessions = Security::instance().connectedUsers();
    // Resizing first drops leftover rows: going from 5 sessions to 3 removes rows 3 and 4.
    list->setRowCount(static_cast<int>(sessions.size()));
    for (int row = 0; row < list->rowCount(); ++row) {
        const SessionInfo &s = sessions[static_cast<size_t>(row)];
        const QString cells[] = {s.login, s.name, s.station, shown(s.started), shown(s.lastSeen)};
        // The table owns its items and deletes the one each setItem() replaces, so repeated
        // refreshes do not pile them up.
        for (int column = 0; column < 5; ++column)
            list->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    list->resizeColumnsToContents();
}

} // namespace seclib
