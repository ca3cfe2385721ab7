#pragma once

#include "platform/win/Window.h"

class QPushButton;
class QTableWidget;

namespace seclib {

// "Usuários Conectados": who is logged in at which station, without the stations
// that stopped answering.
class ConnectedUsersWindow : public win::Window
{
    Q_OBJECT

public:
    explicit ConnectedUsersWindow(QWidget *parent = nullptr);

    void refresh();

    QTableWidget *list;
    QPushButton *refreshButton;
    QPushButton *closeButton;
};

} // namespace seclib
