#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace shell {

// STOP: asks "Sair?" (or the STOP's own text) under "Parar"; Abort ends the program with
// status 0, Ignore (the default) goes on.
QCoro::Task<> ConfirmaParada(bool textOmitted, QString text);

// HALT: shows a non-blank text under "Suspender", then ends the program with the
// status through the runtime's own handling.
QCoro::Task<> AvisaSuspensao(int status, QString text);

// Opens a file or web address with the desktop's default program; the text is cut to
// 255 characters. False when no program took it (none installed for it).
bool OpenDocument(const QString &text);

} // namespace shell
