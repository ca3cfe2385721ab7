#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace shell {

// Shows one of the data-path manager's messages and answers the button pressed.
QCoro::Task<int> showPathMessage(int number);

// A chosen data folder: accepted when it exists; otherwise "Caminho não encontrado,
// criar ?" and, on Yes, made with every missing level ("Erro criando caminho !" and the
// question again when it cannot be). One the system refuses (itself or a folder above
// it) is there: one box names the folder refused and the cause, and it is accepted as
// it is, unless it is a file, which is never accepted. A blank folder is never accepted. True when
// the data-path manager holds it as the accepted folder.
QCoro::Task<bool> acceptDataFolder(QString folder);

} // namespace shell
