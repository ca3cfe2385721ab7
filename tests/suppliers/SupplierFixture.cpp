/*
 * Prepares data files, rights and a logged-in user for the supplier and representative window
 * tests, and gives them helpers to store records, read them back and drive the windows. The
 * storing and reading helpers each work in an rt::Context of their own and return rows as text
 * joined with slashes, easy to compare. Browses and forms run as coroutines started through the
 * harness, so a test goes on while the window is open and finds the answer in procedureAnswer or
 * formAnswer once it has ended. SetUp changes settings shared by the whole process, which TearDown
 * has to put back.
 */
#include "SupplierFixture.h"

#include "CurrentFolder.h"

#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"

#include "suppliers/CadastraFornecedor.h"
#include "suppliers/CadastraRepresentantes.h"

#include "data/FileUse.h"
#include "data/audit/AuditIdentity.h"
#include "data/files/Audit.h"
#include "data/files/COMPRAS.h"
#include "data/files/FORNECE.h"
#include "data/files/MOVENTRA.h"
#include "data/files/REPRESEN.h"
#include "data/triggers/FileTriggers.h"
#include "platform/files/Files.h"
#include "platform/rt/Ini.h"
#include "platform/seclib/SecLib.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

using data::COMPRAS;
using data::FORNECE;
using data::MOVENTRA;
using data::REPRESEN;

// The base comes first, since folder() and security() are used right after it. Files are in place
// before triggers and browse services are installed, and the rights are granted before the user
// under test logs in.
void SupplierFixture::SetUp()
{
    SecurityFixture::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    // A failed ASSERT inside a helper leaves only that helper; this wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(
        placeDataFiles({"FORNECE", "REPRESEN", "COMPRAS", "MOVENTRA", "CONTPAG", "PAGAMEN", "Audit",
                        "AuditRec", "QBECRIT_", "QBESET_"}));
    data::installFileTriggers();
    data::AuditIdentity::setUserSource([] { return 7; });
    win::HistoryRecords::forget();
    shell::installBrowseServices();
    shell::ShellGlobals::enterTab = 0;
    user = addUserWithPassword(QStringLiteral("ANA"), QStringLiteral("segredo"));
    // The first user is logged in just long enough to grant the rights. The tests themselves run
    // under ANA's handle, with rights to these four procedures.
    const int32_t admin = loginFirstUser();
    for (const char *procedure : {"PesquisaFornecedor", "CadastraFornecedor",
                                  "PesquisaRepresentantes", "CadastraRepresentantes"})
        ASSERT_TRUE(security().setRights(admin, user, QString::fromLatin1(procedure), allRights));
    security().logout(admin);
    shell::ShellGlobals::loginHandle =
        security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
    ASSERT_NE(shell::ShellGlobals::loginHandle, 0);
}

void SupplierFixture::TearDown()
{
    // Windows go first, while the services, triggers and login they were opened with are still in
    // place.
    EXPECT_TRUE(harness.closeAll());
    win::BrowseServices::restoreDefaults();
    data::removeFileTriggers();
    data::AuditIdentity::setUserSource({});
    shell::ShellGlobals::loginHandle = 0;
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
    // Leaves the test's folder before the base class ends its own part.
    m_current.reset();
    SecurityFixture::TearDown();
}

void SupplierFixture::addSupplier(quint32 code, const QString &name, const QString &tax)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(FORNECE.open());
    auto &f = FORNECE.rec();
    // The record buffer is shared and keeps what was last in it, so without this the fields not
    // set below would be stored with old values.
    f.clear();
    f.CODIGOFORNE = code;
    f.NOMEFORNE = name;
    f.CPFCGC = tax;
    ASSERT_TRUE(FORNECE.add()) << qPrintable(files::error());
    FORNECE.close();
}

void SupplierFixture::addRepresentative(quint32 code, const QString &name)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(REPRESEN.open());
    auto &r = REPRESEN.rec();
    r.clear();
    r.CODIGOREPRESENT = code;
    r.NOMEREPRESENT = name;
    r.DATACADASTRO = "80000";
    ASSERT_TRUE(REPRESEN.add()) << qPrintable(files::error());
    REPRESEN.close();
}

// Stores a header and one item with the same branch, number and supplier, so purchaseSuppliers()
// and itemSuppliers() each gain a row.
void SupplierFixture::addPurchase(quint32 supplier, quint32 number)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(COMPRAS.open() && MOVENTRA.open());
    auto &c = COMPRAS.rec();
    c.clear();
    c.CODIGOFILIAL = 1;
    c.NUMERONOTAF = number;
    c.FORNECE = supplier;
    ASSERT_TRUE(COMPRAS.add()) << qPrintable(files::error());
    auto &m = MOVENTRA.rec();
    m.clear();
    m.CODIGOFILIAL = 1;
    m.NUMERONOTAF = number;
    m.FORNECEDOR = supplier;
    m.CODIGOPRODUTO = "P1";
    ASSERT_TRUE(MOVENTRA.add()) << qPrintable(files::error());
    COMPRAS.close();
    MOVENTRA.close();
}

QStringList SupplierFixture::suppliers()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    // A row that no record can produce, so a file that failed to open is not taken for an empty
    // one.
    if (!FORNECE.open())
        return {QStringLiteral("<not open>")};
    auto &f = FORNECE.rec();
    FORNECE.setRecordOrder();
    while (FORNECE.next())
        rows << QStringLiteral("%1/%2/%3")
                    .arg(f.CODIGOFORNE.value())
                    .arg(f.NOMEFORNE.clipped(), f.CPFCGC.clipped());
    FORNECE.close();
    // Sorts by the code as a number: as text, "10/…" would come before "2/…". Only the part before
    // the first slash is compared, so a slash in a name does no harm.
    std::sort(rows.begin(), rows.end(), [](const QString &a, const QString &b) {
        return a.section(u'/', 0, 0).toUInt() < b.section(u'/', 0, 0).toUInt();
    });
    return rows;
}

QStringList SupplierFixture::representatives()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    if (!REPRESEN.open())
        return {QStringLiteral("<not open>")};
    auto &r = REPRESEN.rec();
    // Not sorted afterwards, unlike suppliers(): the expected lists have to follow the record
    // order.
    REPRESEN.setRecordOrder();
    while (REPRESEN.next())
        rows << QStringLiteral("%1/%2")
                    .arg(r.CODIGOREPRESENT.value())
                    .arg(r.NOMEREPRESENT.clipped());
    REPRESEN.close();
    return rows;
}

QStringList SupplierFixture::purchaseSuppliers()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    if (!COMPRAS.open())
        return {QStringLiteral("<not open>")};
    COMPRAS.setRecordOrder();
    while (COMPRAS.next())
        rows << QString::number(COMPRAS.rec().FORNECE.value());
    COMPRAS.close();
    return rows;
}

QStringList SupplierFixture::itemSuppliers()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    if (!MOVENTRA.open())
        return {QStringLiteral("<not open>")};
    MOVENTRA.setRecordOrder();
    while (MOVENTRA.next())
        rows << QString::number(MOVENTRA.rec().FORNECEDOR.value());
    MOVENTRA.close();
    return rows;
}

QStringList SupplierFixture::auditEntries()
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

// Starts the browse and returns while it is still open, which is why the lambda copies its
// arguments. The request goes in and the answer comes out through the context the coroutine runs
// in, so procedureAnswer is set only after the browse has closed. Returns null when no window of
// that name appears.
win::BrowsePanel *SupplierFixture::openBrowse(win::Procedure browse, const QString &name,
                                              int request)
{
    harness.start([this, browse, request]() -> QCoro::Task<> {
        rt::Context::current().solicitacao = request;
        co_await browse();
        procedureAnswer = rt::Context::current().resposta;
    });
    win::BrowsePanel *panel = browsePanel(name);
    // Before a tab is chosen the model has no list to look at, so tests would read rows too early.
    if (panel)
        harness.waitFor([&] { return panel->model().tab() >= 0; });
    return panel;
}

win::BrowsePanel *SupplierFixture::browsePanel(const QString &name, int wait)
{
    QWidget *window = harness.find(name, wait);
    return window ? window->findChild<win::BrowsePanel *>() : nullptr;
}

// Null when the window isn't found within the wait; with a wait of 0 it serves as a check whether
// the form is still open.
win::FormPanel *SupplierFixture::formPanel(const QString &name, int wait)
{
    QWidget *window = harness.find(name, wait);
    return window ? window->findChild<win::FormPanel *>() : nullptr;
}

QString SupplierFixture::highlightedName(win::BrowsePanel *panel) const
{
    return panel->model().textAt(panel->model().highlighted(), 1).trimmed();
}

// Replaces the whole content of an entry as a clerk would, leaving it with Tab so that whatever
// the form does on leaving the entry happens before the next step.
void SupplierFixture::retype(win::FormPanel *form, const QString &control, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(form ? form->control(control) : nullptr);
    ASSERT_TRUE(edit) << qPrintable(control);
    // An entry on a hidden tab can't take the focus. The page is found as the entry's direct
    // parent, so this doesn't reach entries nested deeper.
    form->sheet()->setCurrentWidget(edit->parentWidget());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    edit->insert(text); // accented letters have no key of their own in the test library
    QTest::keyClick(edit, Qt::Key_Tab);
}

void SupplierFixture::pressOk(win::FormPanel *form)
{
    ASSERT_TRUE(form);
    harness.click(form->findChild<QPushButton *>(QStringLiteral("?OK")));
}

rt::Context &SupplierFixture::callSupplierForm(int request, quint32 code)
{
    // Reset before each call, or the answer of an earlier form would look like the answer of this
    // one.
    formAnswer = WindowHarness::unanswered;
    return harness.start([this, request, code]() -> QCoro::Task<> {
        data::FileUse::take(FORNECE);
        FORNECE.rec().clear();
        FORNECE.rec().CODIGOFORNE = code;
        // Request 1 adds a record and starts from a cleared one with just the code. Otherwise the
        // stored record is read watched, so that a later write can notice a change made by another
        // station. The code must exist, as the result of get isn't checked.
        if (request != 1) {
            FORNECE.watch();
            FORNECE.get(FORNECE.rec().CHAVE_01);
        }
        formAnswer = co_await win::call(request, suppliers::CadastraFornecedor);
        // Released only after the form has ended, because the form works on this file's record all
        // the while.
        data::FileUse::release(FORNECE);
    });
}

// Works like callSupplierForm, on REPRESEN. For a new record the code is only a preset that can be
// typed over, so 0 may be passed.
rt::Context &SupplierFixture::callRepresentativeForm(int request, quint32 code)
{
    formAnswer = WindowHarness::unanswered;
    return harness.start([this, request, code]() -> QCoro::Task<> {
        data::FileUse::take(REPRESEN);
        REPRESEN.rec().clear();
        REPRESEN.rec().CODIGOREPRESENT = code;
        if (request != 1) {
            REPRESEN.watch();
            REPRESEN.get(REPRESEN.rec().CHAVE_01);
        }
        formAnswer = co_await win::call(request, suppliers::CadastraRepresentantes);
        data::FileUse::release(REPRESEN);
    });
}
