/*
 * Prepares a data folder, the settings locations and a login for tests of the catalogue windows,
 * then drives those windows with the keys and clicks a user would make. Helpers that add or list
 * records open the file under a local rt::Context and close it again before they return. Windows
 * run as coroutines on the harness and store their result in procedureAnswer or formAnswer once
 * they end, so a test starts a window, looks it up by procedure name, acts on it and then waits
 * for the answer. SetUp must have run first, as these helpers count on placed data files and a
 * login handle.
 */
#include "CatalogueFixture.h"

#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"

#include "data/FileUse.h"
#include "data/files/FABRICAN.h"
#include "data/files/FILIAIS.h"
#include "data/files/GRUPO.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"
#include "platform/rt/Ini.h"
#include "platform/seclib/SecLib.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>

using data::FABRICAN;
using data::GRUPO;

void CatalogueFixture::SetUp()
{
    // The base fixture goes first because folder() and security(), which the steps below use, are
    // inherited from it.
    SecurityFixture::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    // A fatal assertion returns just from the function it fails in. The wrapper stops SetUp too,
    // before services and a login are built on files that were not placed.
    ASSERT_NO_FATAL_FAILURE(placeDataFiles({"GRUPO", "FABRICAN", "FILIAIS", "PRODUTO", "FORNECE",
                                            "ALIQUOTA", "USUARIO", "TAB_IMPO", "COMPRAS"}));
    win::HistoryRecords::forget();
    shell::installBrowseServices();
    shell::ShellGlobals::enterTab = 0;
    // Comes last because it needs the placed files. A test can call loginWith again to narrow the
    // rights of one window.
    loginWith();
}

void CatalogueFixture::TearDown()
{
    // Windows close while the login and the folder still exist. The check is not fatal, so the
    // rest of the clean-up runs even when a window stays open.
    EXPECT_TRUE(harness.closeAll());
    // Services, login handle and settings locations are process-wide, so each is put back before
    // another test starts.
    win::BrowseServices::restoreDefaults();
    shell::ShellGlobals::loginHandle = 0;
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
    m_current.reset();
    SecurityFixture::TearDown();
}

void CatalogueFixture::loginWith(const QString &procedure, int word)
{
    // The account is added on the first call; later calls find user non-zero, rewrite its rights
    // and log it in again.
    if (user == 0)
        user = addUserWithPassword(QStringLiteral("ANA"), QStringLiteral("segredo"));
    const int32_t admin = loginFirstUser();
    for (const char *name :
         {"PesquisaGrupos", "CadastraGrupos", "PesquisaFabricantes", "CadastraFabricantes",
          "CadastraProdutos", "PesquisaProdutos", "PesquisaProdutosForne"}) {
        const QString access = QString::fromLatin1(name);
        // The product form's rights reach bit 14; every bit unless the test says.
        const int every = access == u"CadastraProdutos"            ? 0x7fff
                          : access.startsWith(u"PesquisaProdutos") ? 0x3f
                                                                   : allRights;
        // For loginWith("CadastraGrupos", 1) that window gets 1, PesquisaGrupos gets 15 and
        // PesquisaProdutosForne gets 0x3f. The default empty procedure equals none of the names,
        // so word goes unused.
        ASSERT_TRUE(security().setRights(admin, user, access, access == procedure ? word : every));
    }
    security().logout(admin);
    // Replaces the handle of an earlier login, if there was one; a handle of 0 stands for no
    // login.
    shell::ShellGlobals::loginHandle =
        security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
    ASSERT_NE(shell::ShellGlobals::loginHandle, 0);
}

void addTwoRooms()
{
    // The local context stays current until the function returns, so the file is opened, filled
    // and closed under it.
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::FILIAIS.open());
    for (quint32 room : {1u, 2u}) {
        // Cleared for each room, so fields not set here carry nothing over from the room before.
        data::FILIAIS.rec().clear();
        data::FILIAIS.rec().CODIGOFILIAL = room;
        data::FILIAIS.rec().NOMEFILIAL = room == 1 ? "CENTRAL" : "FILIAL";
        ASSERT_TRUE(data::FILIAIS.add());
    }
    data::FILIAIS.close();
}

void CatalogueFixture::addGroup(quint32 code, const QString &name)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(GRUPO.open());
    GRUPO.rec().clear();
    GRUPO.rec().CODIGOGRUPO = code;
    GRUPO.rec().NOMEGRUPO = name;
    ASSERT_TRUE(GRUPO.add()) << qPrintable(files::error());
    GRUPO.close();
}

void CatalogueFixture::addManufacturer(quint32 code, const QString &name)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(FABRICAN.open());
    FABRICAN.rec().clear();
    FABRICAN.rec().CODFABRICANTE = code;
    FABRICAN.rec().NOMEFABRICANTE = name;
    // Gives each record a city that can be told from its name: "Tramontina" gets "CIDADE Tramo". A
    // name of five characters or fewer is used whole.
    FABRICAN.rec().CIDADER = QStringLiteral("CIDADE ") + name.left(5);
    ASSERT_TRUE(FABRICAN.add()) << qPrintable(files::error());
    FABRICAN.close();
}

QStringList CatalogueFixture::manufacturers()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    // The marker cannot equal a "code/name" row, so a comparison shows the failed open instead of
    // what looks like an empty file.
    if (!FABRICAN.open())
        return {QStringLiteral("<not open>")};
    FABRICAN.setRecordOrder();
    while (FABRICAN.next())
        rows << QStringLiteral("%1/%2")
                    .arg(FABRICAN.rec().CODFABRICANTE.value())
                    .arg(FABRICAN.rec().NOMEFABRICANTE.clipped());
    FABRICAN.close();
    return rows;
}

QStringList CatalogueFixture::manufacturerFields(quint32 code, const QStringList &fields)
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    if (!FABRICAN.open())
        return {QStringLiteral("<not open>")};
    FABRICAN.setRecordOrder();
    // The marker stays in place unless the scan below meets the code.
    QStringList values{QStringLiteral("<none>")};
    while (FABRICAN.next()) {
        // The file is scanned in record order and the first match ends the loop. Values come back
        // in the order of fields, not in the order of the record.
        if (FABRICAN.rec().CODFABRICANTE != code)
            continue;
        values.clear();
        for (const QString &field : fields)
            values << win::FieldAccess::read(FABRICAN.record(), FABRICAN.fieldIndex(field))
                          .toText()
                          .trimmed();
        break;
    }
    FABRICAN.close();
    return values;
}

win::BrowsePanel *CatalogueFixture::openBrowse(win::Procedure browse, const QString &procedure,
                                               int request)
{
    procedureAnswer = -1;
    // The browse is still open when openBrowse returns and its parameters are gone, so browse and
    // request are captured by copy.
    harness.start([this, browse, request]() -> QCoro::Task<> {
        // The request has to be in the context before the browse starts, and the answer is read
        // from that context after it ends.
        rt::Context::current().solicitacao = request;
        co_await browse();
        procedureAnswer = rt::Context::current().resposta;
    });
    win::BrowsePanel *panel = browsePanel(procedure);
    // The window can be found before its model has a current tab; tab() is negative until then. A
    // null panel is handed back for the caller to assert on.
    if (panel)
        harness.waitFor([&] { return panel->model().tab() >= 0; });
    harness.settle();
    return panel;
}

win::BrowsePanel *CatalogueFixture::browsePanel(const QString &procedure, int wait)
{
    QWidget *window = harness.find(procedure, wait);
    return window ? window->findChild<win::BrowsePanel *>() : nullptr;
}

win::FormPanel *CatalogueFixture::formPanel(const QString &procedure, int wait)
{
    QWidget *window = harness.find(procedure, wait);
    return window ? window->findChild<win::FormPanel *>() : nullptr;
}

void CatalogueFixture::selectOrder(win::BrowsePanel *panel, int tab)
{
    panel->findChild<QTabBar *>(QStringLiteral("?CurrentTab"))->setCurrentIndex(tab);
    // The model may follow the tab bar later, so reading rows before this wait could give the old
    // order.
    ASSERT_TRUE(harness.waitFor([&] { return panel->model().tab() == tab; }));
}

QString CatalogueFixture::highlighted(win::BrowsePanel *panel, int column)
{
    return panel->model().textAt(panel->model().highlighted(), column).trimmed();
}

QStringList CatalogueFixture::shown(win::BrowsePanel *panel, int column)
{
    QStringList rows;
    // Covers the rows the model holds at this moment.
    for (int row = 0; row < panel->model().rowCount(); ++row)
        rows << panel->model().textAt(row, column).trimmed();
    return rows;
}

void CatalogueFixture::pressMenuItem(win::BrowsePanel *panel, const QString &text)
{
    panel->list()->setFocus();
    QTest::keyClick(panel->list(), Qt::Key_Menu); // the Apps key: the highlighted row's popup
    harness.waitFor([panel] { return panel->popup()->isVisible(); });
    QAction *chosen = nullptr;
    QStringList texts;
    for (QAction *action : panel->popup()->actions()) {
        // Collected so that the failure message for a missing item lists what the menu did offer.
        texts << action->text();
        if (action->text() == text)
            chosen = action;
    }
    // Hidden before the assertion, so a missing item does not leave the popup open, and before the
    // trigger, so the action does not run under it.
    panel->popup()->hide();
    ASSERT_TRUE(chosen) << qPrintable(text) << " among " << qPrintable(texts.join(u'|'));
    chosen->trigger();
}

void CatalogueFixture::typeOnList(win::BrowsePanel *panel, const QString &keys)
{
    panel->list()->setFocus();
    // Keys go one by one so that '\b' can stand for Backspace: "12\b" presses 1, 2 and Backspace.
    for (QChar c : keys) {
        if (c == u'\b')
            QTest::keyClick(panel->list(), Qt::Key_Backspace);
        else
            QTest::keyClicks(panel->list(), QString(c));
    }
}

void CatalogueFixture::callForm(win::Procedure form, int request, std::function<bool()> find)
{
    formAnswer = WindowHarness::unanswered;
    harness.start([this, form, request, find]() -> QCoro::Task<> {
        data::FileUse::take(FABRICAN);
        data::FileUse::take(GRUPO);
        FABRICAN.rec().clear();
        GRUPO.rec().clear();
        // Request 1 starts from the cleared buffers even when a find step is given. For other
        // requests find runs after the clearing, which would otherwise wipe the record it read.
        if (request != 1 && find)
            find();
        formAnswer = co_await win::call(request, form);
        // Reached once the form has answered, so both files stay taken for as long as it is open.
        data::FileUse::release(GRUPO);
        data::FileUse::release(FABRICAN);
    });
}

void CatalogueFixture::retype(win::FormPanel *form, const QString &control, const QString &text)
{
    // A null form also ends in a null edit, so the assertion below reports both cases with the
    // control's name.
    auto *edit = qobject_cast<QLineEdit *>(form ? form->control(control) : nullptr);
    ASSERT_TRUE(edit) << qPrintable(control);
    // An entry on a hidden page cannot take the focus, so its page is brought forward. indexOf
    // gives -1 when the parent is not a page, and the current page then stays.
    if (const int page = form->sheet()->indexOf(edit->parentWidget()); page >= 0)
        form->sheet()->setCurrentIndex(page);
    edit->setFocus();
    edit->selectAll();
    // Deletes the selected text even when the new text is empty; typing alone would then leave the
    // old value.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}
