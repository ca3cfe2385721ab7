/*
 * Tests the status window that shows the date and time, the user and a home page. The fixture
 * replaces the window's clock with its own day and time fields, so a test moves time by assigning
 * to them and the next tick picks the values up. The date text is also checked directly, without a
 * window. The other tests open the window, wait for its first refresh and read its labels, once
 * inside a real frame.
 */
#include "../ShellFixture.h"

#include "shell/ShellGlobals.h"
#include "shell/profile/MakerContact.h"
#include "shell/profile/MostraRegistro.h"

#include "platform/rt/DayDate.h"
#include "platform/rt/Ini.h"
#include "platform/seclib/SecLib.h"
#include "ui/WindowHelperProfile.h"

#include "platform/win/Frame.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

using shell::MostraRegistro;

// Gives a time of day in hundredths of a second since midnight, plus one. 14:07 becomes 50820
// seconds and so 5082001, and midnight is 1, not 0.
int32_t hoursMinutes(int hours, int minutes, int seconds = 0)
{
    return ((hours * 60 + minutes) * 60 + seconds) * 100 + 1;
}

struct StatusTextCase
{
    int day, month, year, hours, minutes, seconds;
    const char *expected;
};

class MostraRegistroTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Kept because a test may shorten the tick, which is static and would stay short for later
        // tests.
        m_tick = MostraRegistro::tickMilliseconds;
        MostraRegistro::setClock([this] { return std::pair{day, time}; });
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        // The clock function holds a pointer to this fixture, so it must be taken out before the
        // fixture is destroyed.
        MostraRegistro::setClock({});
        MostraRegistro::tickMilliseconds = m_tick;
    }
    QString shown(const QString &name)
    {
        auto *label = h.find<QLabel>(name);
        if (label) // the first refresh fills the labels once the window shows
            h.waitFor([&] { return !label->text().isEmpty(); });
        return label ? label->text() : u"<none>"_qs;
    }
    void open()
    {
        h.start([]() -> QCoro::Task<> { co_await shell::runMostraRegistro(); });
        ASSERT_TRUE(h.find(u"MostraRegistro"_qs));
    }

    int32_t day = rt::makeDate(3, 5, 2024);
    int32_t time = hoursMinutes(14, 7);

private:
    int m_tick = 0;
};

TEST_F(MostraRegistroTest, TheDateTimeTextNamesTheWeekdayFromTheDayNumber)
{
    // The cases give the day first, but makeDate() takes the month first. Seconds are dropped, not
    // rounded: 23:59:59 shows as 23:59.
    const StatusTextCase cases[] = {
        {5, 3, 2024, 14, 7, 0, "Terça, 05/03/2024 - 14:07"},
        {3, 3, 2024, 0, 0, 0, "Domingo, 03/03/2024 - 00:00"},
        {9, 3, 2024, 23, 59, 59, "Sábado, 09/03/2024 - 23:59"},
        {1, 1, 1801, 8, 5, 0, "Quinta, 01/01/1801 - 08:05"},
    };
    for (const StatusTextCase &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(MostraRegistro::dateTimeText(rt::makeDate(c.month, c.day, c.year),
                                               hoursMinutes(c.hours, c.minutes, c.seconds)),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(MostraRegistroTest, TheWindowShowsTheUserAndTheNextTickAfterMidnightTheNewDay)
{
    shell::ShellGlobals::loginHandle = loginWithRights(u"MostraRegistro"_qs, 1);
    MostraRegistro::tickMilliseconds = 50;
    day = rt::makeDate(3, 3, 2024); // a Sunday
    time = hoursMinutes(23, 59, 30);
    open();
    EXPECT_FALSE(ui::WindowHelperProfile::standardFor(u"MostraRegistro"_qs).keepPlacement);
    EXPECT_EQ(shown(u"?LOC:DATA_HORA"_qs), u"Domingo, 03/03/2024 - 23:59"_qs);
    EXPECT_EQ(shown(u"?USUARIOATUAL"_qs),
              seclib::ds_CurrentName(shell::ShellGlobals::loginHandle).trimmed());
    EXPECT_FALSE(shown(u"?USUARIOATUAL"_qs).isEmpty());

    // The test asks for no refresh itself, so only the window's own tick can bring Monday the 4th
    // into the label.
    day += 1;
    time = hoursMinutes(0, 0, 10);
    EXPECT_TRUE(h.waitFor([&] {
        return shown(u"?LOC:DATA_HORA"_qs) == u"Segunda, 04/03/2024 - 00:00"_qs;
    })) << qPrintable(shown(u"?LOC:DATA_HORA"_qs));
}

// No address of the program's own: without either setting the line stays empty.
TEST_F(MostraRegistroTest, TheHomePageComesFromMeuSiteOrTheUpdateChecksSite)
{
    struct HomePageCase
    {
        const char *meuSite;    // nullptr: no file
        const char *updateSite; // the update check's "Site"; nullptr: none
        const char *expected;
    };
    // A name in MEUSITE.INI is shown, and a file without the "Nome" key leaves the line empty.
    // With no such file the update check's site is used, if there is one.
    const HomePageCase cases[] = {
        {"[Site]\r\nNome=www.almoxarifado.com.br\r\n", nullptr, "www.almoxarifado.com.br"},
        {"[Site]\r\nOutro=x\r\n", nullptr, ""},
        {nullptr, nullptr, ""},
        {nullptr, "www.atualiza.com.br", "www.atualiza.com.br"},
    };
    for (const HomePageCase &c : cases) {
        SCOPED_TRACE(c.expected);
        // Both files go before each case, or the name written by the first case would still answer
        // in the later ones.
        QFile::remove(pathOf(u"MEUSITE.INI"_qs));
        QFile::remove(pathOf(u"TREVOLANDIME.INI"_qs));
        if (c.meuSite)
            writeFile(u"MEUSITE.INI"_qs, c.meuSite);
        if (c.updateSite)
            writeFile(u"TREVOLANDIME.INI"_qs,
                      QByteArray("[Atualizacao]\r\nSite=") + c.updateSite + "\r\n");
        open();
        // The wait is on the date because the home page may rightly be empty, so its own text
        // can't tell whether the refresh has run.
        shown(u"?LOC:DATA_HORA"_qs); // the first refresh, which fills every label, is done
        auto *homePage = h.find<QLabel>(u"?LOC:HOMEPAGE"_qs);
        ASSERT_TRUE(homePage);
        EXPECT_EQ(homePage->text(), QString::fromUtf8(c.expected));
        // The maker's address follows the update check's site alone: in the first case it is empty
        // although the label shows a name.
        EXPECT_EQ(shell::MakerContact::webAddress(),
                  QString::fromUtf8(c.updateSite ? c.updateSite : ""));
        ASSERT_TRUE(h.closeAll());
    }
}

// Inside the frame the window opens as large as its texts: the whole date and time, and
// its title not cut to "Us…".
TEST_F(MostraRegistroTest, InsideTheFrameTheWindowShowsItsWholeTexts)
{
    shell::ShellGlobals::loginHandle = loginWithRights(u"MostraRegistro"_qs, 1);
    auto *frame = new win::Frame;
    frame->resize(1000, 700);
    frame->open();
    day = rt::makeDate(12, 15, 2026);
    time = hoursMinutes(10, 42);
    open();
    EXPECT_EQ(shown(u"?LOC:DATA_HORA"_qs), u"Terça, 15/12/2026 - 10:42"_qs);
    auto *date = h.find<QLabel>(u"?LOC:DATA_HORA"_qs);
    // Climbs from the label to the window that has a subwindow in the frame. A parent that is no
    // win::Window ends the loop with null, which the assertion below reports.
    auto *window = qobject_cast<win::Window *>(date->parentWidget());
    while (window && !window->subWindow())
        window = qobject_cast<win::Window *>(window->parentWidget());
    ASSERT_NE(window, nullptr) << "the status window is a child of the frame";
    EXPECT_TRUE(h.waitFor([&] { return date->width() >= date->sizeHint().width(); }))
        << date->width() << " < " << date->sizeHint().width();
    // The title is measured in bold, normally the wider form, so the check also holds for a title
    // bar that draws it bold.
    QFont bold = window->subWindow()->font();
    bold.setBold(true);
    EXPECT_GT(window->subWindow()->width(),
              QFontMetrics(bold).horizontalAdvance(window->windowTitle()));
    frame->close();
    ASSERT_TRUE(h.waitFor([&] { return frame->isClosed(); }));
    delete frame;
}

} // namespace
