#pragma once

#include "platform/win/Window.h"

#include <QCoro/QCoroTask>

class QLabel;
class QProgressBar;

namespace qbe {

// "Procurando Registros para o Critério Informado": the count found so far, a turning
// sign, and "Cancela" to end the walk.
class QbeProgress : public win::Window
{
    Q_OBJECT

public:
    QbeProgress();

    void setFound(int found);
    void step(); // the turning sign: |, /, --, \ .
    // Lets the window's events run until its next timer tick; false once cancelled.
    QCoro::Task<bool> poll();
    bool cancelled() const { return m_cancelled; }
    QString sign() const;

signals:
    void stopped();

protected:
    // Closing the window ends the walk as "Cancela" does.
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_found;
    QLabel *m_sign;
    QProgressBar *m_bar;
    int m_steps = 0;
    bool m_cancelled = false;
};

} // namespace qbe
