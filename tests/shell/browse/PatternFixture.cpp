/*
 * Sets up what the browse tests run in: a data folder, the browse services, a logged-in user, and
 * helpers that write records, open windows and read the list. SetUp changes state shared by the
 * whole process (file names, current and ini folders, login handle, demo hooks), so TearDown must
 * run to put most of it back. The record helpers open a DemoStation for their own scope and work
 * on the files directly, so a test can change data before or while a window shows it. openBrowse
 * starts a procedure in the harness and returns its panel once an order is active.
 */
#include "PatternFixture.h"

#include "DemoStation.h"

#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"

#include "data/files/FABRICAN.h"
#include "data/files/REPRESEN.h"
#include "platform/files/Files.h"
#include "platform/rt/Ini.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QDir>
#include <QTabBar>
#include <QTest>
#include <algorithm>

using data::FABRICAN;
using data::REPRESEN;

void PatternFixture::SetUp()
{
    SecurityFixture::SetUp();
    m_saved = std::make_unique<QDir>(QDir::current());
    QDir::setCurrent(folder());
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    FABRICAN.setName(pathOf(QStringLiteral("FABRICAN")));
    REPRESEN.setName(pathOf(QStringLiteral("REPRESEN")));
    {
        // The braces end this station before the services and the login below are set up.
        DemoStation create;
    }
    win::HistoryRecords::forget();
    shell::installBrowseServices();
    // These are globals shared with the demo, so tags or hooks left by an earlier test would steer
    // this one.
    patterndemo::patternTags.clear();
    patterndemo::patternAfterRead = {};
    patterndemo::patternSearch = {};
    m_user = addUserWithPassword(QStringLiteral("ANA"), QStringLiteral("segredo"));
    // -1 has every bit of the rights word set. A test that needs fewer rights calls grantForm
    // again.
    grantForm(-1);
    shell::ShellGlobals::loginHandle =
        security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
    ASSERT_NE(shell::ShellGlobals::loginHandle, 0);
}

void PatternFixture::TearDown()
{
    // Windows close first, while the services, login and folders they were opened with are still
    // in place.
    EXPECT_TRUE(harness.closeAll());
    patterndemo::patternAfterRead = {};
    patterndemo::patternSearch = {};
    win::BrowseServices::restoreDefaults();
    shell::ShellGlobals::loginHandle = 0;
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
    QDir::setCurrent(m_saved->path());
    SecurityFixture::TearDown();
}

void PatternFixture::grantForm(int word)
{
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(
        security().setRights(admin, m_user, QStringLiteral("CadastraPadraoRepresentantes"), word));
    security().logout(admin);
}

// For example 1 gives 7 % 25 = 7, so "HREP 0001", and 25 gives 175 % 25 = 0, so "AREP 0025". Since
// 7 and 25 share no factor, 25 codes in a row use A to Y once each, and Z never occurs; the
// locator tests rely on that gap.
QString PatternFixture::representativeName(int n)
{
    if (n > representativeCount)
        return QStringList{QStringLiteral("mario"), QStringLiteral("marta"), QStringLiteral("mel")}
            .value(n - representativeCount - 1);
    const QChar letter(u'A' + (n * 7) % 25);
    return QStringLiteral("%1REP %2").arg(letter).arg(n, 4, 10, QChar(u'0'));
}

void PatternFixture::addRepresentatives()
{
    DemoStation station;
    files::Transaction tx({&REPRESEN}, 5);
    ASSERT_TRUE(tx.active());
    auto &r = REPRESEN.rec();
    for (int n = 1; n <= representativeCount + 3; ++n) {
        r.clear();
        r.CODIGOREPRESENT = quint32(n);
        r.NOMEREPRESENT = representativeName(n);
        ASSERT_TRUE(REPRESEN.add()) << qPrintable(files::error());
    }
    ASSERT_TRUE(tx.commit());
}

void PatternFixture::addRepresentative(quint32 code, const QString &name)
{
    DemoStation station;
    auto &r = REPRESEN.rec();
    r.clear();
    r.CODIGOREPRESENT = code;
    r.NOMEREPRESENT = name;
    ASSERT_TRUE(REPRESEN.add()) << qPrintable(files::error());
}

void PatternFixture::removeRepresentative(quint32 code)
{
    DemoStation station;
    // The key field has to hold the code before the get, which finds the record that is then
    // deleted.
    REPRESEN.rec().CODIGOREPRESENT = code;
    ASSERT_TRUE(REPRESEN.get(REPRESEN.rec().CHAVE_01));
    ASSERT_TRUE(REPRESEN.deleteRecord());
}

void PatternFixture::addManufacturer(quint32 code, const QString &name)
{
    DemoStation station;
    auto &f = FABRICAN.rec();
    f.clear();
    f.CODFABRICANTE = code;
    f.NOMEFABRICANTE = name;
    ASSERT_TRUE(FABRICAN.add()) << qPrintable(files::error());
}

// An empty field leaves nothing between its slashes: a record added without a date reads
// "4/QUATRO/". Name and date go in through one arg call, so a percent sign in a name is not taken
// for a marker.
QStringList PatternFixture::representatives()
{
    DemoStation station;
    QStringList rows;
    REPRESEN.setRecordOrder();
    auto &r = REPRESEN.rec();
    while (REPRESEN.next())
        rows << QStringLiteral("%1/%2/%3")
                    .arg(r.CODIGOREPRESENT.value())
                    .arg(r.NOMEREPRESENT.clipped(), r.DATACADASTRO.clipped());
    return rows;
}

// Returns 0 when no record has the code.
qint64 PatternFixture::positionOf(quint32 code)
{
    DemoStation station;
    REPRESEN.rec().CODIGOREPRESENT = code;
    return REPRESEN.get(REPRESEN.rec().CHAVE_01) ? REPRESEN.pointer() : 0;
}

QStringList PatternFixture::namesInOrder()
{
    QStringList names;
    for (int n = 1; n <= representativeCount + 3; ++n)
        names << representativeName(n);
    std::sort(names.begin(), names.end()); // code units: the case-sensitive key's order
    return names;
}

win::BrowsePanel *PatternFixture::openBrowse(const QString &procedure)
{
    // Any name other than this one starts the manufacturers' browse.
    const bool representatives = procedure == u"PesquisaPadraoRepresentantes";
    harness.start([this, representatives]() -> QCoro::Task<> {
        if (representatives)
            co_await patterndemo::PesquisaPadraoRepresentantes();
        else
            co_await patterndemo::PesquisaPadraoFabricantes();
        answer = rt::Context::current().resposta;
    });
    QWidget *window = harness.find(procedure);
    auto *panel = window ? window->findChild<win::BrowsePanel *>() : nullptr;
    // The tab stays below 0 until the browse has chosen its order, so a test that gets the panel
    // can read the list.
    if (panel)
        harness.waitFor([&] { return panel->model().tab() >= 0; });
    return panel;
}

// Tests that expect no form, or one already open, pass a short wait to avoid the full timeout.
win::FormPanel *PatternFixture::formPanel(int wait)
{
    QWidget *window = harness.find(QStringLiteral("CadastraPadraoRepresentantes"), wait);
    return window ? window->findChild<win::FormPanel *>() : nullptr;
}

QString PatternFixture::highlighted(win::BrowsePanel *panel, int column) const
{
    return panel->model().textAt(panel->model().highlighted(), column).trimmed();
}

void PatternFixture::clickTab(win::BrowsePanel *panel, const QString &sheet, int tab)
{
    auto *bar = panel->findChild<QTabBar *>(sheet);
    ASSERT_TRUE(bar) << qPrintable(sheet);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    ASSERT_TRUE(harness.delivered());
}

void PatternFixture::selectOrder(win::BrowsePanel *panel, int tab)
{
    clickTab(panel, QStringLiteral("?CurrentTab"), tab);
    ASSERT_TRUE(harness.waitFor([&] { return panel->model().tab() == tab; }));
}
