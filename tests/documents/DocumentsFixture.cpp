/*
 * Builds the data and the forms that the document tests work on, and finds and drives the windows
 * these open. SetUp creates empty files in a temporary folder and resets state that outlives a
 * test, such as the posting log and the stock globals. A test then adds records, queues posting
 * results and calls startForm, which fills the record buffers as a browse would and runs the form
 * on a harness context. The form's callbacks take the queued results in turn and log what they
 * were asked. TearDown closes forms still open before it gives back the services and folders they
 * use.
 */
#include "DocumentsFixture.h"

#include "CurrentFolder.h"

#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"
#include "stock/StockGlobals.h"

#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/VENDAS.h"
#include "platform/files/Files.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/DayDigits.h"
#include "platform/rt/Ini.h"
#include "platform/win/Window.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FormPanel.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

using data::COMPRAS;
using data::MOVENTRA;

// One log serves the whole process, because the form declarations are static and their callbacks
// have no fixture to reach. SetUp empties it, so results and calls do not pass from one test to
// the next.
DocumentPostings &documentPostings()
{
    static DocumentPostings log;
    return log;
}

// An empty queue means success, so a test queues results just as far as the last failure it wants:
// with {0, 1} the first posting succeeds, the second fails and later ones succeed.
int DocumentPostings::next()
{
    if (results.empty())
        return 0;
    const int r = results.front();
    results.pop_front();
    return r;
}

// The order of arguments differs from makeDate, which takes the month first: dayOf(10, 5, 2024)
// calls makeDate(5, 10, 2024), the 10th of May.
int32_t DocumentsFixture::dayOf(int d, int m, int y)
{
    return rt::makeDate(m, d, y);
}

void DocumentsFixture::SetUp()
{
    // The base comes first, as the steps below place the data and the settings in folder().
    TempFolderTest::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    // Files with a variable name are pointed at the test's folder before anything is created;
    // files of another name kind keep the name they have.
    for (files::DataFile *file : files::DataFile::all())
        if (file->nameKind() == files::NameKind::Variable)
            file->setName(pathOf(file->label()));
    {
        // The files are created on a context that ends with this block, before the browse services
        // are installed and before a form runs. Each file is closed again, so its later users open
        // it themselves.
        rt::Context setup;
        rt::ContextScope scope(setup);
        for (const char *label :
             {"FILIAIS", "COMPRAS", "MOVENTRA", "VENDAS", "MOVVENDA", "LASTLANC"}) {
            files::DataFile *file = files::DataFile::byLabel(QString::fromLatin1(label));
            ASSERT_TRUE(file && file->create()) << label;
            file->close();
        }
    }
    win::HistoryRecords::forget();
    shell::installBrowseServices();
    shell::ShellGlobals::enterTab = 0;
    // These globals survive from test to test in the same process; a date or confirmation left
    // behind would show up in the next test's cancellation log.
    documentPostings() = {};
    stock::setDataMov(QString());
    stock::confirmaCancelamento = 0;
}

// The flag is cleared before closeAll(), because a form that ends there resumes formOnPurchase,
// which would otherwise write to an answer variable of a test that has already returned. Services
// and folders are given back after the windows are closed.
void DocumentsFixture::TearDown()
{
    *m_testRunning = false;
    EXPECT_TRUE(harness.closeAll());
    win::BrowseServices::restoreDefaults();
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
    m_current.reset();
}

void DocumentsFixture::addRoom(quint32 code, const QString &name)
{
    // As in the other add functions, the record is written on a context of its own. The context is
    // declared before its scope, so the scope is destroyed first, while the context still exists.
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::FILIAIS.open());
    auto &fil = data::FILIAIS.rec();
    fil.clear();
    fil.CODIGOFILIAL = code;
    fil.NOMEFILIAL = name;
    ASSERT_TRUE(data::FILIAIS.add()) << qPrintable(files::error());
    data::FILIAIS.close();
}

// Supplier 1 and series "1" are fixed here, in addItem and in formOnPurchase, which looks the
// purchase up by them. Change them together, or the forms will not find their records.
void DocumentsFixture::addPurchase(quint32 room, quint32 number, const QString &cancelled)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(COMPRAS.open());
    auto &com = COMPRAS.rec();
    com.clear();
    com.CODIGOFILIAL = room;
    com.FORNECE = 1;
    com.NUMERONOTAF = number;
    com.SERIE = QStringLiteral("1");
    com.CANCELADA = cancelled;
    ASSERT_TRUE(COMPRAS.add()) << qPrintable(files::error());
    COMPRAS.close();
}

// The value must be a number that Decimal::parse accepts, because its result is dereferenced at
// once.
void DocumentsFixture::addItem(quint32 room, quint32 number, const QString &product,
                               const char *value)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(MOVENTRA.open());
    auto &item = MOVENTRA.rec();
    item.clear();
    item.CODIGOFILIAL = room;
    item.FORNECEDOR = 1;
    item.NUMERONOTAF = number;
    item.SERIE = QStringLiteral("1");
    item.CODIGOPRODUTO = product;
    item.VALORTOTAL = *rt::Decimal::parse(QString::fromLatin1(value));
    ASSERT_TRUE(MOVENTRA.add()) << qPrintable(files::error());
    MOVENTRA.close();
}

// Each call adds a record and leaves earlier ones in place, so a test can store several days and
// check which one counts.
void DocumentsFixture::addPostingDate(int32_t day)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::LASTLANC.open());
    data::LASTLANC.rec().clear();
    data::LASTLANC.rec().ULTIMAATUALIZACAO = day;
    ASSERT_TRUE(data::LASTLANC.add()) << qPrintable(files::error());
    data::LASTLANC.close();
}

namespace {

// The name must begin with one character that is not part of the prompt: "?COM:Serie" gives the
// prompt "COM:Serie".
win::FormField documentField(const char *name, files::DataFile &file, const char *field,
                             const char *picture)
{
    win::FormField f;
    f.name = QString::fromLatin1(name);
    f.prompt = QString::fromLatin1(name + 1);
    f.field = file.fieldIndex(QString::fromLatin1(field));
    f.picture = QString::fromLatin1(picture);
    return f;
}

// A scripted posting: logged with what it read; on 0 it stores the buffer's record.
QCoro::Task<int> scriptedPosting(QString name, files::DataFile *stores)
{
    // The log line is written before the record is stored. If the queue gives 0 and add() fails,
    // the log says "item=0" while the form receives 1. A null file means that nothing is stored
    // and the queued result is returned as it is.
    DocumentPostings &log = documentPostings();
    int result = log.next();
    log.calls << QStringLiteral("%1=%2").arg(name).arg(result);
    if (result == 0 && stores && !stores->add())
        result = 1;
    co_return result;
}

// The cancellation reads the date and the confirmation as a posting does.
QCoro::Task<int> scriptedCancellation()
{
    // Nothing is stored here, even on 0. The date and the confirmation are read when the posting
    // runs, so the log shows what the form had set by then: a confirmation of 1 with a result of 0
    // ends the line in "1=0".
    DocumentPostings &log = documentPostings();
    const int result = log.next();
    log.calls << QStringLiteral("cancel %1 %2=%3")
                     .arg(stock::dataMov().trimmed())
                     .arg(stock::confirmaCancelamento.load())
                     .arg(result);
    co_return result;
}

// The field is looked up in MOVENTRA, so this helper suits the item list alone.
win::BrowseColumn itemColumn(const char *header, const char *field, int width)
{
    win::BrowseColumn c;
    c.header = QString::fromLatin1(header);
    c.field = MOVENTRA.fieldIndex(QString::fromLatin1(field));
    c.width = width;
    return c;
}

} // namespace

// Built on the first call and kept for the rest of the run, so startForm may hold a pointer to it.
// The question for the date is the program's own CancelaCompraItem; the posting, the cancellation
// and the undo are scripted, and the undo just leaves "undo" in the log.
const documents::MovementFormDeclaration &DocumentsFixture::itemForm()
{
    static const documents::MovementFormDeclaration d = [] {
        documents::MovementFormDeclaration d;
        d.kind = documents::FormKind::Item;
        d.form.procedure = QStringLiteral("DemoItem");
        d.form.file = &MOVENTRA;
        d.form.files = {&data::LASTLANC};
        d.form.fields = {documentField("?MOVE:CODIGOPRODUTO", MOVENTRA, "CODIGOPRODUTO", "@s15"),
                         documentField("?MOVE:VALORTOTAL", MOVENTRA, "VALORTOTAL", "@n-15.2")};
        d.cancelledField = MOVENTRA.fieldIndex(QStringLiteral("CANCELADA"));
        d.askCancellation = documents::CancelaCompraItem;
        d.post = [] { return scriptedPosting(QStringLiteral("item"), &MOVENTRA); };
        d.postCancellation = scriptedCancellation;
        d.undoPosting = [](documents::MovementForm &) {
            documentPostings().calls << QStringLiteral("undo");
        };
        return d;
    }();
    return d;
}

// A purchase header with its list of items. The header's posting and those of the item form draw
// on the same queue, so results must be queued in the order in which the postings will run.
const documents::MovementFormDeclaration &DocumentsFixture::documentForm()
{
    static const documents::MovementFormDeclaration d = [] {
        documents::MovementFormDeclaration d;
        d.kind = documents::FormKind::Document;
        d.form.procedure = QStringLiteral("DemoDocumento");
        d.form.file = &COMPRAS;
        d.form.files = {&data::LASTLANC};
        d.form.fields = {documentField("?COM:NUMERONOTAF", COMPRAS, "NUMERONOTAF", "@n_8"),
                         documentField("?COM:Serie", COMPRAS, "SERIE", "@s2")};
        d.cancelledField = COMPRAS.fieldIndex(QStringLiteral("CANCELADA"));
        d.askCancellation = documents::CancelaCompra;
        d.cancelButton = true;
        d.post = [] { return scriptedPosting(QStringLiteral("header"), &COMPRAS); };
        d.postCancellation = scriptedCancellation;

        documents::ItemListDeclaration items;
        // Taken from the form's own declaration, so the procedure name has to be set before this
        // point.
        items.list.procedure = d.form.procedure;
        items.list.file = &MOVENTRA;
        items.list.iniNumber = 5;
        win::BrowseTab tab;
        tab.key = MOVENTRA.layout().keyIndex(u"CHAVE_01");
        // Limits the list to items whose supplier, number and series equal the header's. The
        // series is put in upper case on both sides, so "a" matches "A".
        tab.filter =
            QStringLiteral("MOVE:FORNECEDOR = BRW5::Sort1:Reset:COM:FORNECE AND MOVE:NUMERONOTAF = "
                           "BRW5::Sort1:Reset:COM:NUMERONOTAF AND UPPER(MOVE:SERIE) = "
                           "UPPER(BRW5::Sort1:Reset:COM:SERIE)");
        items.list.tabs = {tab};
        items.list.columns = {itemColumn("Produto:", "CODIGOPRODUTO", 120),
                              itemColumn("Valor:", "VALORTOTAL", 90)};
        items.list.rows = 6;
        // The two lists correspond by position, room to room through series to series, so a field
        // added to one needs its partner at the same place in the other.
        items.headerFields = {QStringLiteral("COM:CODIGOFILIAL"), QStringLiteral("COM:FORNECE"),
                              QStringLiteral("COM:NUMERONOTAF"), QStringLiteral("COM:SERIE")};
        items.itemFields = {QStringLiteral("MOVE:CODIGOFILIAL"), QStringLiteral("MOVE:FORNECEDOR"),
                            QStringLiteral("MOVE:NUMERONOTAF"), QStringLiteral("MOVE:SERIE")};
        items.itemForm = [] { return documents::runMovementForm(itemForm()); };
        items.emptyOkText = QStringLiteral("Nenhum item foi incluido");
        items.emptyCloseText =
            QStringLiteral("Você não pode abandonar sem incluir pelo menos um item");
        d.items = items;
        return d;
    }();
    return d;
}

// Unlike the two purchase forms it declares no cancellation and has a posting for changes. That
// one passes no file, so a change logs "change=0" and stores nothing itself, while "delivery" adds
// the VENDAS record on 0.
const documents::MovementFormDeclaration &DocumentsFixture::deliveryForm()
{
    static const documents::MovementFormDeclaration d = [] {
        documents::MovementFormDeclaration d;
        d.kind = documents::FormKind::Delivery;
        d.refusesDelete = false;
        d.closeBox = true;
        d.navigates = true;
        d.form.procedure = QStringLiteral("DemoEntrega");
        d.form.file = &data::VENDAS;
        d.form.files = {&data::LASTLANC};
        d.form.fields = {documentField("?VEN:NUMERONOTAF", data::VENDAS, "NUMERONOTAF", "@n_8")};
        d.post = [] { return scriptedPosting(QStringLiteral("delivery"), &data::VENDAS); };
        d.postChange = [] { return scriptedPosting(QStringLiteral("change"), nullptr); };
        return d;
    }();
    return d;
}

namespace {

// The caller's side: the purchase (and for an item form its first item) read watched
// into the buffers, as a browse leaves them.
QCoro::Task<> formOnPurchase(const documents::MovementFormDeclaration *declaration, int request,
                             quint32 number, int *answer, std::shared_ptr<bool> testRunning)
{
    // The document and item forms both need the purchase and its items open; the delivery form
    // falls to the other branch, where the invoice number plays no part.
    const bool purchase = declaration->form.file == &COMPRAS || declaration->form.file == &MOVENTRA;
    if (purchase) {
        COMPRAS.open();
        MOVENTRA.open();
        auto &com = COMPRAS.rec();
        auto &item = MOVENTRA.rec();
        com.clear();
        com.CODIGOFILIAL = 1;
        com.FORNECE = 1;
        com.NUMERONOTAF = number;
        com.SERIE = QStringLiteral("1");
        item.clear();
        item.CODIGOFILIAL = 1;
        item.FORNECEDOR = 1;
        item.NUMERONOTAF = number;
        item.SERIE = QStringLiteral("1");
        // Request 1 reads no record. An item form then keeps the invoice number and series, so the
        // new item belongs to that purchase, whereas a document form starts with both blank and
        // just the room and supplier filled.
        if (request != 1) {
            COMPRAS.get(com.CHAVE_01);
            if (declaration->form.file == &MOVENTRA) {
                MOVENTRA.set(item.CHAVE_01);
                MOVENTRA.next();
            }
        } else if (declaration->form.file == &COMPRAS) {
            com.NUMERONOTAF = 0;
            com.SERIE = QString();
        }
    } else {
        data::VENDAS.open();
        data::VENDAS.rec().clear();
        // The delivery form works on the first VENDAS record in record order, whatever number the
        // test passed.
        if (request != 1) {
            data::VENDAS.setRecordOrder();
            data::VENDAS.next();
        }
    }
    // The form works on the files opened above, so they are closed only after it has ended.
    const int got = co_await win::call(request, documents::runMovementForm, *declaration);
    if (*testRunning) // closed by the tear-down: the test's answer is gone
        *answer = got;
    if (purchase) {
        COMPRAS.close();
        MOVENTRA.close();
    } else {
        data::VENDAS.close();
    }
}

} // namespace

// The answer starts at -1, which lets a test see that the form has not answered yet. The
// declaration is kept by address and must outlive the form, as the static ones do. The running
// flag is copied as a shared pointer, so the coroutine can still read it if the fixture is gone.
rt::Context &DocumentsFixture::startForm(const documents::MovementFormDeclaration &declaration,
                                         int request, quint32 number, int *answer)
{
    *answer = -1;
    const documents::MovementFormDeclaration *d = &declaration;
    std::shared_ptr<bool> running = m_testRunning;
    return harness.start([d, request, number, answer, running]() {
        return formOnPurchase(d, request, number, answer, running);
    });
}

// Goes from the visible panel to its window and from there to the procedure it runs. The result is
// null when no panel appears in time or when the window runs something other than a movement form.
documents::MovementForm *DocumentsFixture::movementForm(rt::Context *context, int wait)
{
    win::FormPanel *panel = formPanel(context, wait);
    if (!panel)
        return nullptr;
    auto *window = qobject_cast<shell::ProcedureWindow *>(&panel->host());
    return window ? dynamic_cast<documents::MovementForm *>(&window->procedure()) : nullptr;
}

// Polls until a visible, enabled panel turns up, on the given context or on any when it is null.
// If several match, the last one in the widget list wins; when the wait runs out the result is
// null.
win::FormPanel *DocumentsFixture::formPanel(rt::Context *context, int wait)
{
    win::FormPanel *found = nullptr;
    harness.waitFor(
        [&] {
            // Cleared on every poll, so a panel that matched earlier but has since closed or been
            // disabled is not returned.
            found = nullptr;
            for (QWidget *widget : QApplication::allWidgets()) {
                auto *panel = qobject_cast<win::FormPanel *>(widget);
                if (!panel || !panel->isVisible() || !panel->isEnabled())
                    continue;
                if (context && &panel->host().context() != context)
                    continue;
                found = panel;
            }
            return found != nullptr;
        },
        wait);
    return found;
}

bool DocumentsFixture::closed(rt::Context &context)
{
    return harness.ended(context);
}

// The button is looked up by object name inside this form's window, so a button of the same name
// in another open form is not pressed.
bool DocumentsFixture::press(rt::Context &context, const QString &button)
{
    win::FormPanel *panel = formPanel(&context);
    return panel && harness.click(panel->host().findChild<QPushButton *>(button));
}

bool DocumentsFixture::key(rt::Context &context, int key)
{
    win::FormPanel *panel = formPanel(&context);
    if (!panel)
        return false;
    // The focus widget is that of the whole application, so this form's window must be active
    // before it is asked for; otherwise the key could go to another form.
    panel->host().activateWindow();
    if (!QTest::qWaitForWindowActive(panel->window()))
        return false;
    // With no widget in focus the key goes to the window itself. The true returned below means
    // that the key was sent, not that the form acted on it.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &panel->host();
    QTest::keyClick(target, Qt::Key(key));
    return true;
}
