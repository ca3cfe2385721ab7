/*
 * Prepares a folder, INI locations and global settings for each browse test, fills the demo files
 * and drives the demo windows. SetUp() and TearDown() bracket state that outlives a test, such as
 * the current directory, file names and browse services. Windows run as coroutines on contexts of
 * their own: openBrowse() and callForm() start one and keep its address, and the answers land in
 * members once the procedure ends. toolbar() therefore needs a browse to have been started first.
 */
#include "DemoFixture.h"

#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"

#include "DemoStation.h"

#include "data/FileUse.h"
#include "data/files/FABRICAN.h"
#include "data/files/REPRESEN.h"
#include "platform/files/Files.h"
#include "platform/rt/Ini.h"
#include "platform/win/Window.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using data::FABRICAN;
using data::REPRESEN;

void DemoFixture::SetUp()
{
    // Comes first, since everything below uses folder().
    TempFolderTest::SetUp();
    m_saved = QDir::currentPath();
    QDir::setCurrent(folder());
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    useFolder(folder());
    win::HistoryRecords::forget();
    shell::installBrowseServices();
    demo::representativeLimit = 0;
    // Enter as Tab is the company's choice; a test before may have left it on.
    shell::ShellGlobals::enterTab = 0;
    demo::representativeName.clear();
}

void DemoFixture::TearDown()
{
    // Windows close before the services and folders they use are reset. EXPECT rather than ASSERT
    // lets the rest of the restoring run even if a window stays open.
    EXPECT_TRUE(harness.closeAll());
    demo::representativeRequired = false;
    win::BrowseServices::restoreDefaults();
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
    QDir::setCurrent(m_saved);
}

// Only changes the names the two files go by; no records are copied.
void DemoFixture::useFolder(const QString &folder)
{
    FABRICAN.setName(QDir(folder).filePath(QStringLiteral("FABRICAN")));
    REPRESEN.setName(QDir(folder).filePath(QStringLiteral("REPRESEN")));
}

// Writes n - 1 in base 26, lowest digit first, so each letter is prepended: nameOf(27) has v = 26
// and ends in AAABA. n starts at 1, and names repeat after 26^5 (11,881,376) records.
QString DemoFixture::nameOf(int n)
{
    // Five letters counting n - 1 from AAAAA: names sort as their numbers do.
    QString letters;
    for (int i = 0, v = n - 1; i < 5; ++i, v /= 26)
        letters.prepend(QChar(u'A' + v % 26));
    return QStringLiteral("FABRICANTE ") + letters;
}

void DemoFixture::addManufacturers(int count, int firstCode)
{
    DemoStation writer;
    files::Transaction tx({&FABRICAN}, 5);
    ASSERT_TRUE(tx.active());
    auto &fab = FABRICAN.rec();
    for (int i = 0; i < count; ++i) {
        // The buffer is reused for each record, so fields not set below must not carry over.
        fab.clear();
        fab.CODFABRICANTE = firstCode + i;
        // The name follows the code and not the loop index: with firstCode 4 the first name ends
        // in AAAAD.
        fab.NOMEFABRICANTE = nameOf(firstCode + i);
        fab.CIDADER = "CURITIBA";
        fab.ESTADOR = "PR";
        ASSERT_TRUE(FABRICAN.add()) << qPrintable(files::error());
    }
    // One commit covers the whole batch and is reached only if each add succeeded. A failed ASSERT
    // returns from this function alone; the calling test goes on.
    ASSERT_TRUE(tx.commit());
}

void DemoFixture::addManufacturer(quint32 code, const QString &name, const QString &city,
                                  quint32 representative)
{
    DemoStation writer;
    auto &fab = FABRICAN.rec();
    // The state and zip are not set afterwards, so they stay as clear() leaves them.
    fab.clear();
    fab.CODFABRICANTE = code;
    fab.NOMEFABRICANTE = name;
    fab.CIDADER = city;
    fab.CODIGOREPRESENTANTE = representative;
    ASSERT_TRUE(FABRICAN.add()) << qPrintable(files::error());
}

void DemoFixture::addRepresentative(quint32 code, const QString &name)
{
    DemoStation writer;
    auto &r = REPRESEN.rec();
    r.clear();
    r.CODIGOREPRESENT = code;
    r.NOMEREPRESENT = name;
    ASSERT_TRUE(REPRESEN.add()) << qPrintable(files::error());
}

// Reads the file from the start on its own context, leaving the browse's position alone. The first
// record of addManufacturers() begins "1/FABRICANTE AAAAA/CURITIBA/PR/".
QStringList DemoFixture::manufacturers()
{
    DemoStation reader;
    QStringList rows;
    FABRICAN.setRecordOrder();
    auto &f = FABRICAN.rec();
    while (FABRICAN.next())
        rows << QStringLiteral("%1/%2/%3/%4/%5/%6")
                    .arg(f.CODFABRICANTE.value())
                    .arg(f.NOMEFABRICANTE.clipped(), f.CIDADER.clipped(), f.ESTADOR.clipped(),
                         f.CEP_R.clipped())
                    .arg(f.CODIGOREPRESENTANTE.value());
    return rows;
}

win::BrowsePanel *DemoFixture::openBrowse(int request)
{
    // The request is captured by value because the coroutine is still running when this function
    // returns.
    browseContext = &harness.start([this, request]() -> QCoro::Task<> {
        rt::Context::current().solicitacao = request;
        co_await demo::PesquisaDemoFabricantes();
        procedureAnswer = rt::Context::current().resposta;
    });
    win::BrowsePanel *panel = browsePanel();
    if (panel)
        harness.waitFor([&] { return panel->model().tab() >= 0; });
    // Null if the window did not show. A timeout while waiting for the tab is not reported here,
    // so callers check the rows they need.
    return panel;
}

win::BrowsePanel *DemoFixture::browsePanel(const QString &procedure, int wait)
{
    QWidget *window = harness.find(procedure, wait);
    return window ? window->findChild<win::BrowsePanel *>() : nullptr;
}

win::FormPanel *DemoFixture::formPanel(int wait)
{
    QWidget *window = harness.find(formName, wait);
    return window ? window->findChild<win::FormPanel *>() : nullptr;
}

QString DemoFixture::highlightedName(win::BrowsePanel *panel) const
{
    // Column 1 is the name in both demo browses, whichever tab is chosen.
    return panel->model().textAt(panel->model().highlighted(), 1).trimmed();
}

void DemoFixture::toolbar(int button)
{
    win::Window::postTo(*browseContext, button);
}

void DemoFixture::retype(const QString &control, const QString &text, bool accept)
{
    // Does not wait: with no form open, the control is looked for through the harness instead.
    win::FormPanel *form = formPanel(0);
    auto *edit = qobject_cast<QLineEdit *>(form ? form->control(control) : harness.find(control));
    ASSERT_TRUE(edit) << qPrintable(control);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    if (accept)
        QTest::keyClick(edit, Qt::Key_Return);
}

void DemoFixture::callForm(int request, quint32 code)
{
    // Cleared so that an earlier call's results cannot pass for this one's.
    formAnswer = formVcr = -1;
    formContext = &harness.start([this, request, code]() -> QCoro::Task<> {
        data::FileUse::take(FABRICAN);
        FABRICAN.rec().CODFABRICANTE = code;
        if (request == 1) {
            // An insert starts from an empty record, so the code given has no effect for request
            // 1.
            FABRICAN.getPosition(0);
            FABRICAN.rec().clear();
        } else {
            FABRICAN.watch();
            // Finds the record through the code put in the buffer above.
            FABRICAN.get(FABRICAN.rec().CHAVE_01);
        }
        formAnswer = co_await win::call(request, demo::CadastraDemoFabricantes);
        formVcr = rt::Context::current().solicitacaoVCR;
        data::FileUse::release(FABRICAN);
    });
}
