/*
 * Prepares each quick-access test: data files in place, lookups and named procedures registered,
 * the shell globals at zero and an ordinary user logged in with a chosen menu rights word. The
 * other helpers write a stock room or the reminder setting straight to storage, so a test calls
 * them before it opens the window that reads the value. The tree is started on its own context and
 * found by its control name.
 */
#include "QuickFixture.h"

#include "rooms/RoomsProcedures.h"
#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"
#include "shell/frame/FrameRights.h"
#include "shell/quick/Acesso_rapido.h"
#include "shell/quick/QuickProcedures.h"

#include "data/files/FILIAIS.h"
#include "platform/files/Files.h"
#include "platform/rt/Ini.h"
#include "platform/seclib/SecLib.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QTreeView>
#include <algorithm>

using shell::ShellGlobals;

void QuickFixture::SetUp()
{
    ShellFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(placeDataFiles({"FILIAIS", "PRODUTO", "USUARIO", "Audit", "AuditRec"}));
    win::HistoryRecords::forget();
    shell::installBrowseServices();
    rooms::registerProcedures();
    shell::registerQuickProcedures();
    ShellGlobals::filialAtual = 0;
    ShellGlobals::dataLancamento = 0;
    ShellGlobals::menuPelaBarra = 0;
    ShellGlobals::lembrete = 0;
    ShellGlobals::threadMenuPrincipal = 0;
    ShellGlobals::threadAcessoRapido = 0;
    // The rights word here is -1, which has all its bits set, so no menu entry is barred.
    loginWithMenuRights(everyMenu);
}

void QuickFixture::TearDown()
{
    // The windows go first, while the browse services and the login they were opened with are
    // still in place.
    h.closeAll();
    win::BrowseServices::restoreDefaults();
    ShellGlobals::loginHandle = 0;
    ShellFixture::TearDown();
}

void QuickFixture::loginWithMenuRights(int32_t menuRights)
{
    // A test may call this again for narrower rights: the user is then kept, and the rights and
    // the login are replaced.
    if (user == 0)
        user = addUserWithPassword(QStringLiteral("ANA"), QStringLiteral("segredo"));
    const int32_t admin = loginFirstUser();
    for (const char *name : {"Filial_a_Trabalhar", "Acesso_rapido", "PesquisaTrevolandimes"})
        ASSERT_TRUE(security().setRights(admin, user, QString::fromLatin1(name), 1));
    ASSERT_TRUE(security().setRights(admin, user, shell::FrameRights::accessName, menuRights));
    security().logout(admin);
    ShellGlobals::loginHandle = security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
    ASSERT_NE(ShellGlobals::loginHandle, 0);
}

void QuickFixture::addRoom(quint32 code, const QString &name)
{
    using data::FILIAIS;
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(FILIAIS.open());
    FILIAIS.rec().clear();
    FILIAIS.rec().CODIGOFILIAL = code;
    FILIAIS.rec().NOMEFILIAL = name;
    ASSERT_TRUE(FILIAIS.add()) << qPrintable(files::error());
    FILIAIS.close();
}

QString QuickFixture::storedReminder()
{
    return rt::getIni(QStringLiteral("Lembrete"), QStringLiteral("Lembrete"), QString(),
                      QStringLiteral("GALVERO.INI"));
}

void QuickFixture::storeReminder(const QString &value)
{
    rt::putIni(QStringLiteral("Lembrete"), QStringLiteral("Lembrete"), value,
               QStringLiteral("GALVERO.INI"));
}

QTreeView *QuickFixture::openTree(bool reminder)
{
    // A stored "1" keeps the reminder away; with `reminder` true the setting stays as the test
    // left it.
    if (!reminder)
        storeReminder(QStringLiteral("1"));
    h.start(shell::runAcessoRapido);
    return h.find<QTreeView>(QStringLiteral("?RelTree"));
}
