#pragma once

#include "platform/win/Window.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

class QPushButton;

namespace shell {

// "Arquivo de dados em uso": names the database another station holds (`what` says how)
// and says that the start waits for it, with Cancela to end the program.
class DataFolderWaitWindow : public win::Window
{
    Q_OBJECT
public:
    static constexpr const char *windowName = "AguardaArquivoDeDados";
    DataFolderWaitWindow(const QString &database, const QString &what);
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *m_cancel;
};

// Before the start reads the data folder: while another station holds its database whole,
// the window above stays up and the start waits, looking again a few times a second.
// Resumes with true once the database can be read (at once when it can), false when the
// user pressed Cancela.
QCoro::Task<bool> waitForDataFolder(QString folder);

// Waits, with the window above once it takes longer than a commit, while `busy` holds and
// `limitMs` has not passed. False when the user pressed Cancela.
QCoro::Task<bool> waitWhileInUse(QString database, QString what, std::function<bool()> busy,
                                 int limitMs);

} // namespace shell
