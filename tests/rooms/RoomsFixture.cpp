/*
 * Prepares the data files, settings, rights and login that the stock room windows need, stores and
 * reads back test rows, and opens the windows and finds their parts. SetUp puts everything in the
 * test's own folder, and TearDown takes it back after closing the windows. Helpers that store or
 * read rows use a context of their own, apart from the one an open window runs on. The windows run
 * as coroutines, so openBrowse and callForm return while they are still open, and the answers
 * arrive later in procedureAnswer and formAnswer.
 */
#include "RoomsFixture.h"

#include "rooms/CadastraTrevolandimes.h"
#include "rooms/PesquisaTrevolandimes.h"

#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"

#include "data/FileUse.h"
#include "data/audit/AuditIdentity.h"
#include "data/files/Audit.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/triggers/FileTriggers.h"
#include "platform/files/Files.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/rt/Ini.h"
#include "platform/seclib/SecLib.h"
#include "platform/win/Window.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QLineEdit>
#include <QTest>
#include <algorithm>

using data::FILIAIS;
using data::PRODUTO;

void RoomsFixture::SetUp()
{
    SecurityFixture::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    // A fatal failure inside the helper would end only the helper. The macro ends SetUp too, so
    // nothing goes on without the files.
    ASSERT_NO_FATAL_FAILURE(
        placeDataFiles({"FILIAIS", "PRODUTO", "COMPRAS", "MOVENTRA", "PAGAMEN", "CONTPAG", "VENDAS",
                        "MOVVENDA", "RECEBER", "CONTREC", "Audit", "AuditRec"}));
    // Installed before any row is added: the triggers make the audit entries that auditEntries
    // reads back.
    data::installFileTriggers();
    data::AuditIdentity::setUserSource([] { return 7; });
    win::HistoryRecords::forget();
    shell::installBrowseServices();
    shell::ShellGlobals::enterTab = 0;
    loginWith(allRights);
}

void RoomsFixture::TearDown()
{
    // The windows close first, while the services, triggers and folders they run on are still in
    // place.
    EXPECT_TRUE(harness.closeAll());
    win::BrowseServices::restoreDefaults();
    data::removeFileTriggers();
    data::AuditIdentity::setUserSource({});
    shell::ShellGlobals::loginHandle = 0;
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
    // Undone in the reverse order of SetUp: the current folder is given back before the base class
    // cleans up.
    m_current.reset();
    SecurityFixture::TearDown();
}

// Can be called again in a test to go on with other rights: the user is created only the first
// time, and later calls set the rights and log in anew.
void RoomsFixture::loginWith(int browseRights, int formRights)
{
    if (user == 0)
        user = addUserWithPassword(QStringLiteral("ANA"), QStringLiteral("segredo"));
    // Rights are set in the first user's session, which ends before ANA logs in. The global handle
    // is then ANA's, and 0 there stands for nobody logged in.
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(
        security().setRights(admin, user, QStringLiteral("PesquisaTrevolandimes"), browseRights));
    ASSERT_TRUE(
        security().setRights(admin, user, QStringLiteral("CadastraTrevolandimes"), formRights));
    security().logout(admin);
    shell::ShellGlobals::loginHandle =
        security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
    ASSERT_NE(shell::ShellGlobals::loginHandle, 0);
}

void RoomsFixture::addRoom(quint32 code, const QString &name, const QString &exitFlag)
{
    // The context is declared before its scope, so the scope ends first and never refers to a
    // context that is gone. The other helpers here keep the same order.
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(FILIAIS.open());
    auto &fil = FILIAIS.rec();
    // Empties the record first, so the fields not set below hold no leftovers.
    fil.clear();
    fil.CODIGOFILIAL = code;
    fil.NOMEFILIAL = name;
    fil.SAIDADOESTOQUE = exitFlag;
    ASSERT_TRUE(FILIAIS.add()) << qPrintable(files::error());
    FILIAIS.close();
}

void RoomsFixture::addProduct(quint32 room, const QString &code, const QString &name)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(PRODUTO.open());
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = room;
    pro.CODIGOPRODUTO = code;
    pro.NOMEPRODUTO = name;
    ASSERT_TRUE(PRODUTO.add()) << qPrintable(files::error());
    PRODUTO.close();
}

void RoomsFixture::addPurchase(quint32 room, quint32 number)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::COMPRAS.open() && data::MOVENTRA.open());
    // The purchase and its item carry the same room, number and series and the same 1 in FORNECE
    // and FORNECEDOR, which ties them together. addPurchase(12, 5) stores 12, 1, 5 and "1" in both
    // files.
    auto &com = data::COMPRAS.rec();
    com.clear();
    com.CODIGOFILIAL = room;
    com.FORNECE = 1;
    com.NUMERONOTAF = number;
    com.SERIE = "1";
    ASSERT_TRUE(data::COMPRAS.add()) << qPrintable(files::error());
    auto &item = data::MOVENTRA.rec();
    item.clear();
    item.CODIGOFILIAL = room;
    item.FORNECEDOR = 1;
    item.NUMERONOTAF = number;
    item.SERIE = "1";
    item.CODIGOPRODUTO = "P1";
    ASSERT_TRUE(data::MOVENTRA.add()) << qPrintable(files::error());
    data::COMPRAS.close();
    data::MOVENTRA.close();
}

void RoomsFixture::addExit(quint32 room, quint32 number)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::VENDAS.open() && data::MOVVENDA.open());
    // Built like addPurchase: one record in VENDAS and one item in MOVVENDA with the same four
    // values, here with CODIGOCLIENTE as the 1.
    auto &ven = data::VENDAS.rec();
    ven.clear();
    ven.CODIGOFILIAL = room;
    ven.CODIGOCLIENTE = 1;
    ven.NUMERONOTAF = number;
    ven.SERIE = "1";
    ASSERT_TRUE(data::VENDAS.add()) << qPrintable(files::error());
    auto &item = data::MOVVENDA.rec();
    item.clear();
    item.CODIGOFILIAL = room;
    item.CODIGOCLIENTE = 1;
    item.NUMERONOTAF = number;
    item.SERIE = "1";
    item.CODIGOPRODUTO = "P1";
    ASSERT_TRUE(data::MOVVENDA.add()) << qPrintable(files::error());
    data::VENDAS.close();
    data::MOVVENDA.close();
}

QStringList RoomsFixture::rooms()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    // A file that does not open gives a row of its own, so a test expecting an empty list fails
    // instead of passing.
    if (!FILIAIS.open())
        return {QStringLiteral("<not open>")};
    auto &fil = FILIAIS.rec();
    // The rows come in the order of CHAVE_01, not in the order they were added. Each next() fills
    // the record that fil refers to.
    FILIAIS.setKeyOrder(fil.CHAVE_01);
    while (FILIAIS.next())
        rows << QStringLiteral("%1/%2/%3")
                    .arg(fil.CODIGOFILIAL.value())
                    .arg(fil.NOMEFILIAL.clipped(), fil.SAIDADOESTOQUE.clipped());
    FILIAIS.close();
    return rows;
}

// Counts the records of one stock room in a file named by its label. The answer is -1 for an
// unknown label or a file that does not open, which keeps it apart from 0 for no records.
int RoomsFixture::countOf(const char *label, quint32 room)
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    files::DataFile *file = files::DataFile::byLabel(QString::fromLatin1(label));
    if (!file || !file->open())
        return -1;
    const int field = file->fieldIndex(QStringLiteral("CODIGOFILIAL"));
    int count = 0;
    // Reads the whole file in record order and compares the field found by name, so the file needs
    // no key on CODIGOFILIAL.
    file->setRecordOrder();
    while (file->next())
        if (win::FieldAccess::read(file->record(), field).toNumber().toInt64() == qint64(room))
            ++count;
    file->close();
    return count;
}

QStringList RoomsFixture::auditEntries()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    if (!data::Audit.open())
        return {QStringLiteral("<not open>")};
    auto &a = data::Audit.rec();
    data::Audit.setRecordOrder();
    // An entry reads like "IN/ 001 P2": clipping takes the blanks at the end, while the one that
    // begins the key stays.
    while (data::Audit.next())
        rows << a.OPERATION.clipped() + u'/' + a.SEARCHKEY.clipped();
    data::Audit.close();
    return rows;
}

win::BrowsePanel *RoomsFixture::openBrowse(int request)
{
    // The context is kept so that tests can post events to this window. The request is captured by
    // value because the coroutine goes on after this method has returned.
    browseContext = &harness.start([this, request]() -> QCoro::Task<> {
        rt::Context::current().solicitacao = request;
        co_await rooms::PesquisaTrevolandimes();
        // Reached only once the window has closed. Tests that wait for the answer set
        // procedureAnswer to -1 beforehand.
        procedureAnswer = rt::Context::current().resposta;
    });
    win::BrowsePanel *panel = browsePanel();
    if (panel)
        harness.waitFor([&] { return panel->model().tab() >= 0; });
    // Kept: without it a product added later in a test never shows after a refresh on a
    // loaded machine; what the opening still does here is not yet known.
    harness.settle();
    return panel;
}

win::BrowsePanel *RoomsFixture::browsePanel(int wait)
{
    QWidget *window = harness.find(QStringLiteral("PesquisaTrevolandimes"), wait);
    return window ? window->findChild<win::BrowsePanel *>() : nullptr;
}

win::DependentList *RoomsFixture::productList(win::BrowsePanel *panel) const
{
    // Accepts a null panel, so a test can open the browse, ask for its list and check both with
    // one ASSERT.
    return panel ? panel->window()->findChild<win::DependentList *>() : nullptr;
}

win::FormPanel *RoomsFixture::formPanel(int wait)
{
    QWidget *window = harness.find(formName, wait);
    return window ? window->findChild<win::FormPanel *>() : nullptr;
}

QString RoomsFixture::highlightedRoom(win::BrowsePanel *panel)
{
    // Column 1 holds the name, in this list as in the product list.
    return panel->model().textAt(panel->model().highlighted(), 1).trimmed();
}

QString RoomsFixture::highlightedProduct(win::DependentList *list)
{
    return list->model().textAt(list->model().highlighted(), 1).trimmed();
}

rt::Context &RoomsFixture::callForm(int request, quint32 code)
{
    // Set before the start, so that a wait for the answer cannot be met by an earlier form's.
    formAnswer = WindowHarness::unanswered;
    return harness.start([this, request, code]() -> QCoro::Task<> {
        data::FileUse::take(FILIAIS);
        // The code is the key value for the get below. For request 1 the record is cleared again,
        // so the form starts empty and the code has no effect.
        FILIAIS.rec().CODIGOFILIAL = code;
        if (request == 1) {
            FILIAIS.getPosition(0);
            FILIAIS.rec().clear();
        } else {
            // watch() has to come before the get, as it applies to the record read next.
            FILIAIS.watch();
            FILIAIS.get(FILIAIS.rec().CHAVE_01);
        }
        formAnswer = co_await win::call(request, rooms::CadastraTrevolandimes);
        data::FileUse::release(FILIAIS);
    });
}

void RoomsFixture::retype(const QString &control, const QString &text)
{
    // Does not wait: the form must already be open. If the form or the control is missing, or is
    // no line edit, the ASSERT names the control.
    win::FormPanel *form = formPanel(0);
    auto *edit = qobject_cast<QLineEdit *>(form ? form->control(control) : nullptr);
    ASSERT_TRUE(edit) << qPrintable(control);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    // Tab leaves the field, as a user would after typing, so the form handles the entry as
    // finished.
    QTest::keyClick(edit, Qt::Key_Tab);
}
