/*
 * Prepares a private folder with the data files, a user with chosen rights and the browse
 * services, and takes it all down again in the opposite spirit: windows first, folder last. The
 * helpers start a procedure on the harness as a coroutine, return while it still runs and leave
 * its answer in procedureAnswer or formAnswer when it ends. Those that read or write a table use a
 * context of their own and close the table again. The user and the login handle are shared by the
 * tests and the procedures under test.
 */
#include "DepartmentFixture.h"

#include "CurrentFolder.h"

#include "parties/CadastraDepartamentos.h"
#include "parties/PesquisaDepartamentos.h"

#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"

#include "data/FileUse.h"
#include "data/audit/AuditIdentity.h"
#include "data/files/Audit.h"
#include "data/files/CLIENTES.h"
#include "data/triggers/FileTriggers.h"
#include "platform/files/Files.h"
#include "platform/rt/Ini.h"
#include "platform/seclib/SecLib.h"
#include "platform/win/Window.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QLineEdit>
#include <QTest>
#include <algorithm>

using data::CLIENTES;

void DepartmentFixture::SetUp()
{
    SecurityFixture::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    // Settings read and written during a test stay in its own folder, so a stored letter cannot
    // carry over from elsewhere.
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    // A fatal failure inside a helper ends only the helper. This form makes SetUp stop as well.
    ASSERT_NO_FATAL_FAILURE(placeDataFiles({"CLIENTES", "HISTORIC", "VENDAS", "MOVVENDA", "RECEBER",
                                            "CONTREC", "EPI", "Audit", "AuditRec"}));
    data::installFileTriggers();
    // Audit entries are written under this fixed user number, whoever is logged in.
    data::AuditIdentity::setUserSource([] { return 7; });
    win::HistoryRecords::forget();
    shell::installBrowseServices();
    shell::ShellGlobals::enterTab = 0;
    loginWith(allRights);
}

void DepartmentFixture::TearDown()
{
    // Windows go first because their procedures still use the services removed below. A failure
    // here is only noted, so that the rest of the cleanup runs.
    EXPECT_TRUE(harness.closeAll());
    win::BrowseServices::restoreDefaults();
    data::removeFileTriggers();
    data::AuditIdentity::setUserSource({});
    shell::ShellGlobals::loginHandle = 0;
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
    // Released before the base teardown, since it was built on the folder the base provides.
    m_current.reset();
    SecurityFixture::TearDown();
}

void DepartmentFixture::loginWith(int browseRights, int formRights)
{
    // The first call creates the user and later calls only change the rights and log in again.
    if (user == 0)
        user = addUserWithPassword(QStringLiteral("ANA"), QStringLiteral("segredo"));
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(
        security().setRights(admin, user, QStringLiteral("PesquisaDepartamentos"), browseRights));
    ASSERT_TRUE(
        security().setRights(admin, user, QStringLiteral("CadastraDepartamentos"), formRights));
    security().logout(admin);
    shell::ShellGlobals::loginHandle =
        security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
    ASSERT_NE(shell::ShellGlobals::loginHandle, 0);
}

// Does not renew the user's login, so a test can change the right under a browse that is already
// open.
void DepartmentFixture::grantBrowse(int word)
{
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("PesquisaDepartamentos"), word));
    security().logout(admin);
}

void DepartmentFixture::addDepartment(quint32 code, const QString &name, const QString &state,
                                      const QString &city)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(CLIENTES.open());
    auto &cli = CLIENTES.rec();
    cli.clear();
    cli.CODIGOCLIENTE = code;
    cli.NOMECLIENTE = name;
    cli.ESTADOR = state;
    cli.CIDADER = city;
    cli.SITUACAO = "ATIVO";
    ASSERT_TRUE(CLIENTES.add()) << qPrintable(files::error());
    CLIENTES.close();
}

QStringList DepartmentFixture::departments()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    // A marker instead of an empty list, so that a failed opening is not taken for an empty table.
    if (!CLIENTES.open())
        return {QStringLiteral("<not open>")};
    auto &cli = CLIENTES.rec();
    CLIENTES.setKeyOrder(cli.CHAVE_01);
    // Gives rows in code order such as "10/ALMOXARIFADO/PR//ATIVO", where an empty city leaves two
    // slashes. The four texts go into one call, so a percent sign in a name is not taken for a
    // placeholder.
    while (CLIENTES.next())
        rows << QStringLiteral("%1/%2/%3/%4/%5")
                    .arg(cli.CODIGOCLIENTE.value())
                    .arg(cli.NOMECLIENTE.clipped(), cli.ESTADOR.clipped(), cli.CIDADER.clipped(),
                         cli.SITUACAO.clipped());
    CLIENTES.close();
    return rows;
}

QStringList DepartmentFixture::auditEntries()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    if (!data::Audit.open())
        return {QStringLiteral("<not open>")};
    auto &a = data::Audit.rec();
    data::Audit.setRecordOrder();
    while (data::Audit.next())
        rows << a.OPERATION.clipped() + u'/' + a.SEARCHKEY.clipped();
    data::Audit.close();
    return rows;
}

win::BrowsePanel *DepartmentFixture::openBrowse(int request)
{
    // The request is captured by value because the procedure goes on after this function has
    // returned.
    harness.start([this, request]() -> QCoro::Task<> {
        rt::Context::current().solicitacao = request;
        co_await parties::PesquisaDepartamentos();
        procedureAnswer = rt::Context::current().resposta;
    });
    win::BrowsePanel *panel = browsePanel();
    if (panel)
        harness.waitFor([&] { return panel->model().tab() >= 0; });
    return panel;
}

win::BrowsePanel *DepartmentFixture::browsePanel(int wait)
{
    QWidget *window = harness.find(QStringLiteral("PesquisaDepartamentos"), wait);
    return window ? window->findChild<win::BrowsePanel *>() : nullptr;
}

win::FormPanel *DepartmentFixture::formPanel(int wait)
{
    QWidget *window = harness.find(formName, wait);
    return window ? window->findChild<win::FormPanel *>() : nullptr;
}

QString DepartmentFixture::highlightedName(win::BrowsePanel *panel) const
{
    return panel->model().textAt(panel->model().highlighted(), 1).trimmed();
}

rt::Context &DepartmentFixture::callForm(int request, quint32 code)
{
    // Reset before the start, so an answer from an earlier form cannot pass for this one's.
    formAnswer = WindowHarness::unanswered;
    return harness.start([this, request, code]() -> QCoro::Task<> {
        data::FileUse::take(CLIENTES);
        CLIENTES.rec().CODIGOCLIENTE = code;
        // Request 1 starts from an empty record, so the code passed in has no effect. Other
        // requests read the department by that code before the form opens.
        if (request == 1) {
            CLIENTES.getPosition(0);
            CLIENTES.rec().clear();
        } else {
            CLIENTES.watch();
            CLIENTES.get(CLIENTES.rec().CHAVE_01);
        }
        formAnswer = co_await win::call(request, parties::CadastraDepartamentos);
        data::FileUse::release(CLIENTES);
    });
}

void DepartmentFixture::retype(const QString &control, const QString &text)
{
    // Looks without waiting, so the form must be open already.
    win::FormPanel *form = formPanel(0);
    auto *edit = qobject_cast<QLineEdit *>(form ? form->control(control) : nullptr);
    ASSERT_TRUE(edit) << qPrintable(control);
    edit->setFocus();
    edit->selectAll();
    // Real key strokes replace the text, and Tab leaves the field, so that the form handles the
    // entry as it does for a user.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

void DepartmentFixture::toolbar(rt::Context &context, int button)
{
    win::Window::postTo(context, button);
}
