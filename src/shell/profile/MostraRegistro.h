#pragma once

#include "shell/WindowProcedure.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <utility>

class QLabel;

namespace shell {

// The status window beside the frame's other windows: who is logged in, the weekday,
// date and time (rebuilt once a minute) and the home-page text of "MEUSITE.INI".
class MostraRegistro : public WindowProcedure
{
public:
    MostraRegistro();

    // "Terça, 05/03/2024 - 14:07" for a day number and a time in hundredths of a second.
    static QString dateTimeText(int32_t day, int32_t time);
    // The clock the window reads: today's day number and the time; tests fix it.
    using Clock = std::function<std::pair<int32_t, int32_t>()>;
    static void setClock(Clock clock); // empty: the system's clock
    // The timer's interval; once a minute unless a test shortens it.
    static inline int tickMilliseconds = 60000;

protected:
    void createControls(ProcedureWindow &window) override;
    QCoro::Task<bool> prepare() override;
    void refreshControls() override;

private:
    void tick();

    QLabel *m_user = nullptr;
    QLabel *m_dateTime = nullptr;
    QLabel *m_homePage = nullptr;
    QString m_dataHora;     // LOC:DATA_HORA
    QString m_homePageText; // LOC:HOMEPAGE
};

QCoro::Task<> runMostraRegistro();

} // namespace shell
