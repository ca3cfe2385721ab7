/*
 * Shows the current user, the date and time and a home-page text in a small window that keeps its
 * clock up to date. The texts are first gathered in prepare, which also starts the timer, and
 * refreshControls copies them to the labels. Each timer signal rebuilds the date text alone and
 * refreshes again. The time comes from a replaceable clock shared by all instances.
 */
#include "shell/profile/MostraRegistro.h"

#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/profile/MakerContact.h"

#include "platform/rt/DayDate.h"
#include "platform/rt/Ini.h"
#include "platform/rt/Picture.h"
#include "platform/seclib/SecLib.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace shell {

namespace {

// These are lengths in characters at which the texts are cut, not widths on the screen.
constexpr int userWidth = 40;     // USUARIOATUAL
constexpr int dateTimeWidth = 45; // LOC:DATA_HORA
constexpr int homePageWidth = 80; // LOC:HOMEPAGE

MostraRegistro::Clock &statusClock()
{
    static MostraRegistro::Clock clock;
    return clock;
}

std::pair<int32_t, int32_t> statusNow()
{
    // An empty function tests false, so without a replacement clock the day and time come from the
    // system.
    if (const MostraRegistro::Clock &clock = statusClock())
        return clock();
    return {rt::today(), rt::clockNow()};
}

} // namespace

MostraRegistro::MostraRegistro() : WindowProcedure(QStringLiteral("MostraRegistro")) {}

void MostraRegistro::setClock(Clock clock)
{
    statusClock() = std::move(clock);
}

QString MostraRegistro::dateTimeText(int32_t day, int32_t time)
{
    static const QString weekdays[] = {QStringLiteral("Domingo"), QStringLiteral("Segunda"),
                                       QStringLiteral("Terça"),   QStringLiteral("Quarta"),
                                       QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                                       QStringLiteral("Sábado")};
    static const rt::Picture date = rt::Picture::parse(u"D06");
    static const rt::Picture clock = rt::Picture::parse(u"T01");
    // The remainder of a negative number is negative in C++, so 7 is added before the second
    // remainder to keep the index within 0 to 6. Day 9 gives 2, "Terça"; day -1 gives -1 + 7 = 6,
    // "Sábado".
    const int weekday = ((day % 7) + 7) % 7;
    const QString text = weekdays[weekday].trimmed() + QStringLiteral(", ") +
                         date.format(rt::Decimal(day)).trimmed() + QStringLiteral(" - ") +
                         clock.format(rt::Decimal(time)).trimmed();
    // The longest weekday has 7 letters, so a text such as "Segunda, 04/03/2024 - 14:07" has 27
    // characters and fits well within the 45.
    return text.left(dateTimeWidth);
}

void MostraRegistro::createControls(ProcedureWindow &window)
{
    window.setObjectName(QStringLiteral("MostraRegistro"));
    window.setWindowTitle(QStringLiteral("Usuário"));
    auto *grid = new QGridLayout(&window);
    auto *line = new QFrame(&window);
    line->setObjectName(QStringLiteral("?LINE1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *prompt = new QLabel(QStringLiteral("Usuário Atual:"), &window);
    m_user = new QLabel(&window);
    m_user->setObjectName(QStringLiteral("?USUARIOATUAL"));
    QFont bold = m_user->font();
    bold.setBold(true);
    m_user->setFont(bold);
    m_dateTime = new QLabel(&window);
    m_dateTime->setObjectName(QStringLiteral("?LOC:DATA_HORA"));
    m_homePage = new QLabel(&window);
    m_homePage->setObjectName(QStringLiteral("?LOC:HOMEPAGE"));
    QFont arial(QStringLiteral("Arial"));
    // Takes over the label's own size, so that only the font family changes.
    arial.setPointSizeF(m_homePage->font().pointSizeF());
    m_homePage->setFont(arial);
    grid->addWidget(line, 0, 0, 1, 2);
    grid->addWidget(prompt, 1, 0);
    grid->addWidget(m_user, 1, 1);
    grid->addWidget(m_dateTime, 2, 0, 1, 2);
    grid->addWidget(m_homePage, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // The window is the context object, so the connection ends with it and no tick arrives after
    // the window is gone.
    QObject::connect(&window, &win::Window::timer, &window, [this] { tick(); });
}

QCoro::Task<bool> MostraRegistro::prepare()
{
    ShellGlobals::usuarioAtual = seclib::ds_CurrentName(ShellGlobals::loginHandle).left(userWidth);
    const auto [day, time] = statusNow();
    m_dataHora = dateTimeText(day, time);
    // The maker's web address is the default when "Nome" is not set; if that is empty as well, the
    // line stays blank.
    m_homePageText = rt::getIni(QStringLiteral("Site"), QStringLiteral("Nome"),
                                MakerContact::webAddress(), QStringLiteral(".\\MEUSITE.INI"))
                         .left(homePageWidth);
    window()->setTimer(tickMilliseconds);
    co_return true;
}

// Copies the gathered texts to the labels without reading the clock or the settings. It needs
// createControls to have run, as the label pointers are null until then.
void MostraRegistro::refreshControls()
{
    m_user->setText(ShellGlobals::usuarioAtual.trimmed());
    m_dateTime->setText(m_dataHora);
    m_homePage->setText(m_homePageText.trimmed());
}

// The user name and the home-page text are not fetched again here, so a change in the settings
// shows when the window is next opened.
void MostraRegistro::tick()
{
    const auto [day, time] = statusNow();
    m_dataHora = dateTimeText(day, time);
    refresh(); // the runtime shows it at the next redisplay; here that is now
}

QCoro::Task<> runMostraRegistro()
{
    MostraRegistro status;
    co_await status.run();
}

} // namespace shell
