#pragma once

#include "platform/win/Window.h"

#include <QCoro/QCoroTask>
#include <QString>

class QPushButton;

namespace shell {

// "Arquivo de dados em uso": names the database another station holds whole and says
// that the start waits for it, with Cancela to end the program.
class DataFolderWaitWindow : public win::Window
{
    Q_OBJECT
public:
    static constexpr const char *windowName = "AguardaArquivoDeDados";
    explicit DataFolderWaitWindow(const QString &database);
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

} // namespace shell
