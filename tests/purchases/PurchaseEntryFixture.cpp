/*
 * Fills a folder with purchase, product and stock records, drives the purchase forms through real
 * key presses, and reads the stored records back as plain text. SetUp must finish before records
 * are added, since it places the data files, signs a user in and sets the shell's working room and
 * date. The helpers that add or read records do so through onOwnContext, which opens the files,
 * runs the work and closes them again. A form is started by startForm in a coroutine, found by
 * formPanel once it is ready for input, and then typed into with retype and pressKey. The flag
 * m_running is shared with these coroutines, so a form that ends during TearDown leaves the test's
 * answer alone.
 */
#include "PurchaseEntryFixture.h"

#include "CurrentFolder.h"

#include "purchases/CadastraComprasItens.h"
#include "purchases/PurchasesProcedures.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/WindowProcedure.h"
#include "shell/browse/BrowseServicesSetup.h"
#include "stock/StockGlobals.h"

#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "platform/files/Files.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Ini.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using data::COMPRAS;
using data::MOVENTRA;
using data::PRODUTO;

namespace {

// The text must be a valid decimal with a point, such as "20.00", because the parse result is
// dereferenced unchecked.
rt::Decimal decimalOf(const char *text)
{
    return *rt::Decimal::parse(QString::fromLatin1(text));
}

// Has three outcomes. With choice "P1" on file, the product is loaded and the answer is 1. With
// choice blank and highlighted "P2", P2 is loaded but the answer stays 2. With both blank, the
// product buffer is left untouched and the answer is 2.
QCoro::Task<> productLookupStandIn()
{
    rt::Context &context = rt::Context::current();
    ++ProductLookupStandIn::calls;
    // Taken from the purchase buffer of the calling context, so a test can check which supplier
    // the form had set when it asked for a product.
    ProductLookupStandIn::supplierSeen = COMPRAS.rec().FORNECE;
    // Set first, so that both the early return and a product that is not on file count as no
    // choice.
    context.resposta = 2;
    const bool cancels = ProductLookupStandIn::choice.isEmpty();
    if (cancels && ProductLookupStandIn::highlighted.isEmpty())
        co_return;
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = static_cast<quint16>(shell::ShellGlobals::filialAtual);
    pro.CODIGOPRODUTO = cancels ? ProductLookupStandIn::highlighted : ProductLookupStandIn::choice;
    // The read stands before the cancel test so that it also runs on a cancel and fills the buffer
    // with the highlighted product.
    if (PRODUTO.get(pro.CHAVE_01) && !cancels)
        context.resposta = 1;
}

// Runs on a context of its own with the files it names open.
template <class F> void onOwnContext(std::initializer_list<files::DataFile *> opened, F &&work)
{
    rt::Context context;
    // Declared after the context, so it is destroyed first and the context is no longer current
    // when it goes away.
    rt::ContextScope scope(context);
    for (files::DataFile *file : opened)
        ASSERT_TRUE(file->open()) << qPrintable(file->label());
    // An ASSERT inside the work returns from that lambda alone, so the files are still closed
    // below.
    work();
    for (files::DataFile *file : opened)
        file->close();
}

} // namespace

// Takes day, month, year, while makeDate wants the month first; dayOf(5, 3, 2024) is 5 March.
int32_t PurchaseEntryFixture::dayOf(int d, int m, int y)
{
    return rt::makeDate(m, d, y);
}

void PurchaseEntryFixture::SetUp()
{
    // Comes first because folder() and the security calls below rely on the base fixture.
    SecurityFixture::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    // A fatal failure inside placeDataFiles would merely return from that function; the wrapper
    // makes SetUp stop here too.
    ASSERT_NO_FATAL_FAILURE(
        placeDataFiles({"FILIAIS", "FORNECE", "PRODUTO", "COMPRAS", "MOVENTRA", "LASTLANC",
                        "POSESTOK", "ABERTURA", "CANCELA1", "Audit"}));
    win::HistoryRecords::forget();
    shell::installBrowseServices();
    {
        const int16_t user = addUserWithPassword(QStringLiteral("ANA"), QStringLiteral("segredo"));
        // The first user grants the rights and is logged out before ANA logs in, so the forms run
        // under ANA's rights and not the first user's.
        const int32_t admin = loginFirstUser();
        for (const char *name : {"PesquisaCompras", "CadastraCompras", "CadastraComprasItens"})
            ASSERT_TRUE(security().setRights(admin, user, QString::fromLatin1(name), 0xff));
        security().logout(admin);
        shell::ShellGlobals::loginHandle =
            security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
        // Zero means that nobody is logged in, which is also the value TearDown restores.
        ASSERT_NE(shell::ShellGlobals::loginHandle, 0);
    }
    shell::ShellGlobals::enterTab = 0;
    // Must agree with the room added below and with the room formOnPurchase puts in its keys.
    shell::ShellGlobals::filialAtual = 1;
    shell::ShellGlobals::dataLancamento = rt::today();
    stock::setDataMov(QString());
    stock::confirmaCancelamento = 0;
    purchases::registerProcedures();
    // Registered after the program's own procedures, so this is the last registration under the
    // name.
    win::NamedProcedures::add(QStringLiteral("PesquisaProdutosForne"), productLookupStandIn);
    // These are static members that outlive a fixture, so values from an earlier test in the same
    // process would otherwise carry over. The blank choice makes cancelling the default.
    ProductLookupStandIn::choice.clear();
    ProductLookupStandIn::highlighted.clear();
    ProductLookupStandIn::supplierSeen = 0;
    ProductLookupStandIn::calls = 0;
    // Room 1 and supplier 7 are the fixed key parts used by formOnPurchase, and 7 is also the
    // default supplier of addProduct.
    addRoom(1, QStringLiteral("Central"));
    addSupplier(7, QStringLiteral("Parafusos Ltda"));
}

void PurchaseEntryFixture::TearDown()
{
    *m_running = false;
    // The running flag is cleared before this call because closing a window lets its waiting
    // coroutine resume, and its answer pointer may refer to a local variable of a test body that
    // has already returned.
    EXPECT_TRUE(harness.closeAll());
    // The services, login handle and ini folders are process-wide, so they are put back for the
    // next test.
    win::BrowseServices::restoreDefaults();
    shell::ShellGlobals::loginHandle = 0;
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
    // Built from the base fixture's folder, so it is released before the base tears down.
    m_current.reset();
    SecurityFixture::TearDown();
}

void PurchaseEntryFixture::addRoom(quint32 code, const QString &name)
{
    onOwnContext({&data::FILIAIS}, [&] {
        auto &fil = data::FILIAIS.rec();
        fil.clear();
        fil.CODIGOFILIAL = code;
        fil.NOMEFILIAL = name;
        ASSERT_TRUE(data::FILIAIS.add()) << qPrintable(files::error());
    });
}

void PurchaseEntryFixture::addSupplier(quint32 code, const QString &name)
{
    onOwnContext({&data::FORNECE}, [&] {
        auto &forn = data::FORNECE.rec();
        forn.clear();
        forn.CODIGOFORNE = code;
        forn.NOMEFORNE = name;
        ASSERT_TRUE(data::FORNECE.add()) << qPrintable(files::error());
    });
}

// The one cost fills both the current and the average cost: a product with stock 4 at "20.00"
// starts with an average of 20. No stock position is written, so such stock exists on the product
// record alone.
void PurchaseEntryFixture::addProduct(quint32 room, const QString &code, const QString &name,
                                      const char *stock, const char *cost, quint32 supplier,
                                      quint32 packageSize)
{
    onOwnContext({&PRODUTO}, [&] {
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = room;
        pro.CODIGOPRODUTO = code;
        pro.NOMEPRODUTO = name;
        pro.CODIGOFORNE = supplier;
        pro.QUANTEMBALAGEM = packageSize;
        pro.ESTOQUEATUAL = decimalOf(stock);
        pro.PRECOCUSTO = decimalOf(cost);
        pro.PRECOCUSTOMEDIO = decimalOf(cost);
        pro.SITUACAO = "ATIVO";
        ASSERT_TRUE(PRODUTO.add()) << qPrintable(files::error());
    });
}

void PurchaseEntryFixture::addPostingDate(int32_t day)
{
    onOwnContext({&data::LASTLANC}, [&] {
        data::LASTLANC.rec().clear();
        data::LASTLANC.rec().ULTIMAATUALIZACAO = day;
        ASSERT_TRUE(data::LASTLANC.add()) << qPrintable(files::error());
    });
}

// The day given serves as both movement and issue date, and no totals are filled in.
void PurchaseEntryFixture::addPurchase(quint32 room, quint32 supplier, quint32 number,
                                       const QString &series, int32_t moved,
                                       const QString &cancelled)
{
    onOwnContext({&COMPRAS}, [&] {
        auto &com = COMPRAS.rec();
        com.clear();
        com.CODIGOFILIAL = room;
        com.FORNECE = supplier;
        com.NUMERONOTAF = number;
        com.SERIE = series;
        com.DATAMOVIMENTO = moved;
        com.DATAEMISSAO = moved;
        com.CANCELADA = cancelled;
        ASSERT_TRUE(COMPRAS.add()) << qPrintable(files::error());
    });
}

// Stores the item row alone; the product's stock and the purchase's totals are not adjusted to
// match it.
void PurchaseEntryFixture::addPurchaseItem(quint32 room, quint32 supplier, quint32 number,
                                           const QString &series, const QString &product,
                                           const char *value, const QString &cancelled)
{
    onOwnContext({&MOVENTRA}, [&] {
        auto &item = MOVENTRA.rec();
        item.clear();
        item.CODIGOFILIAL = room;
        item.FORNECEDOR = supplier;
        item.NUMERONOTAF = number;
        item.SERIE = series;
        item.CODIGOPRODUTO = product;
        // With a quantity of one, the unit cost and the line total are the same value.
        item.QUANTIDADE = 1;
        item.PRECOCUSTO = decimalOf(value);
        item.VALORTOTAL = decimalOf(value);
        item.CANCELADA = cancelled;
        ASSERT_TRUE(MOVENTRA.add()) << qPrintable(files::error());
    });
}

namespace {

// Reads from the record now in the file's buffer, so the caller must have loaded it. Numbers come
// out without padding, as "7" or "70", and dates as their day number, which is why tests compare
// them with QString::number(rt::today()).
QString fieldText(files::DataFile &file, const char *field)
{
    const int index = file.fieldIndex(QString::fromLatin1(field));
    return win::FieldAccess::read(file.record(), index).toText().trimmed();
}

} // namespace

QString PurchaseEntryFixture::productField(quint32 room, const QString &code, const char *field)
{
    // Kept when the read fails, so a missing record can be told from a blank field, which gives an
    // empty text.
    QString text = QStringLiteral("<none>");
    onOwnContext({&PRODUTO}, [&] {
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = room;
        pro.CODIGOPRODUTO = code;
        if (PRODUTO.get(pro.CHAVE_01))
            text = fieldText(PRODUTO, field);
    });
    return text;
}

QString PurchaseEntryFixture::purchaseField(quint32 room, quint32 supplier, quint32 number,
                                            const QString &series, const char *field)
{
    QString text = QStringLiteral("<none>");
    onOwnContext({&COMPRAS}, [&] {
        auto &com = COMPRAS.rec();
        com.clear();
        com.CODIGOFILIAL = room;
        com.FORNECE = supplier;
        com.NUMERONOTAF = number;
        com.SERIE = series;
        if (COMPRAS.get(com.CHAVE_01))
            text = fieldText(COMPRAS, field);
    });
    return text;
}

QStringList PurchaseEntryFixture::items()
{
    QStringList rows;
    onOwnContext({&MOVENTRA}, [&] {
        // The cleared key sorts before the stored ones, so the walk starts at the first item. The
        // final trim drops the gap left by a blank cancel mark: "P1 3 60" for a live item, "P1 3
        // 60 C" for a cancelled one.
        MOVENTRA.rec().clear();
        MOVENTRA.set(MOVENTRA.rec().CHAVE_01);
        while (MOVENTRA.next())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(fieldText(MOVENTRA, "CODIGOPRODUTO"),
                             fieldText(MOVENTRA, "QUANTIDADE"), fieldText(MOVENTRA, "VALORTOTAL"),
                             fieldText(MOVENTRA, "CANCELADA"))
                        .trimmed();
    });
    return rows;
}

QStringList PurchaseEntryFixture::itemStocks()
{
    QStringList rows;
    onOwnContext({&MOVENTRA}, [&] {
        MOVENTRA.setRecordOrder();
        while (MOVENTRA.next())
            rows << fieldText(MOVENTRA, "CODIGOPRODUTO") + u' ' +
                        fieldText(MOVENTRA, "ESTOQUEATUAL");
    });
    return rows;
}

// In a row such as "1 P1 4 4 20", the first 4 is the day number and the second the balance,
// followed by the average cost.
QStringList PurchaseEntryFixture::positions()
{
    QStringList rows;
    onOwnContext({&data::POSESTOK}, [&] {
        data::POSESTOK.setRecordOrder();
        while (data::POSESTOK.next())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(fieldText(data::POSESTOK, "CODIGOFILIAL"),
                             fieldText(data::POSESTOK, "CODIGOPRODUTO"),
                             fieldText(data::POSESTOK, "ULTIMAATUALIZACAO"),
                             fieldText(data::POSESTOK, "SALDO"),
                             fieldText(data::POSESTOK, "PRECOCUSTOMEDIO"));
    });
    return rows;
}

QList<int32_t> PurchaseEntryFixture::postingDays()
{
    QList<int32_t> days;
    onOwnContext({&data::LASTLANC}, [&] {
        data::LASTLANC.setRecordOrder();
        while (data::LASTLANC.next())
            days << data::LASTLANC.rec().ULTIMAATUALIZACAO;
    });
    return days;
}

// Polls until a matching panel is ready and returns null when the wait runs out, so callers must
// check the result. If several panels match, the last one in the widget list is returned.
win::FormPanel *PurchaseEntryFixture::formPanel(const QString &procedure, int wait)
{
    win::FormPanel *found = nullptr;
    harness.waitFor(
        [&] {
            // Cleared on each pass, so the result reflects the widgets that exist now.
            found = nullptr;
            for (QWidget *widget : QApplication::allWidgets()) {
                auto *panel = qobject_cast<win::FormPanel *>(widget);
                auto *window =
                    panel ? qobject_cast<shell::ProcedureWindow *>(&panel->host()) : nullptr;
                // Being visible is not enough: a window waiting on another one, or one whose
                // opening has not finished, would not yet take keys as the test intends. This also
                // lets a caller wait for a form to become usable again after a window it called
                // has closed.
                if (window && panel->isVisible() && panel->declaration().procedure == procedure &&
                    !window->isWaiting() && window->procedure().windowOpened())
                    found = panel;
            }
            return found != nullptr;
        },
        wait);
    return found;
}

bool PurchaseEntryFixture::formClosed(const QString &procedure)
{
    return harness.ended(procedure);
}

void PurchaseEntryFixture::retype(win::FormPanel *form, const QString &control, const QString &text)
{
    // A null form gives a null edit, so the assertion below covers both a missing form and a
    // missing control.
    auto *edit = qobject_cast<QLineEdit *>(form ? form->control(control) : nullptr);
    ASSERT_TRUE(edit) << qPrintable(control);
    if (QApplication::activeWindow() != form->window()) {
        form->host().activateWindow();
        (void)QTest::qWaitForWindowActive(form->window()); // the typing below is the check
        harness.settle(20);
    }
    // Sends keys instead of setting the text, so the form reacts as it does to a user. Backspace
    // empties the selection even when the new text is blank, and Tab leaves the field, which sets
    // off work such as showing the supplier's name.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    // Gives the work started by leaving the field time to run before the caller looks at the form.
    harness.settle(20);
}

QString PurchaseEntryFixture::shown(win::FormPanel *form, const QString &control)
{
    auto *edit = qobject_cast<QLineEdit *>(form ? form->control(control) : nullptr);
    // The marker keeps a missing control or form from passing for an empty field.
    return edit ? edit->text().trimmed() : QStringLiteral("<no control>");
}

void PurchaseEntryFixture::pressKey(win::FormPanel *form, int key)
{
    ASSERT_TRUE(form);
    form->host().activateWindow();
    // Required here, unlike in retype, because the target is the application's focus widget, which
    // could belong to another window until this one is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &form->host();
    QTest::keyClick(target, Qt::Key(key));
    harness.settle(20);
}

namespace {

// The series and the flag are taken by value because the coroutine keeps running after startForm
// has returned.
QCoro::Task<> formOnPurchase(win::Procedure form, int request, quint32 number, int *answer,
                             std::shared_ptr<bool> running, QString series)
{
    for (files::DataFile *file :
         {static_cast<files::DataFile *>(&COMPRAS), static_cast<files::DataFile *>(&MOVENTRA),
          static_cast<files::DataFile *>(&PRODUTO)})
        file->open();
    auto &com = COMPRAS.rec();
    com.clear();
    com.CODIGOFILIAL = 1;
    com.FORNECE = 7;
    com.NUMERONOTAF = number;
    com.SERIE = series;
    if (number) {
        // Called before the read, since it applies to the record that is read next.
        COMPRAS.watch();
        COMPRAS.get(com.CHAVE_01);
    } else {
        // Number 0 means a new purchase, so the key fields set above are wiped as well.
        com.clear();
    }
    auto &item = MOVENTRA.rec();
    // The item gets the purchase's key even when no item is read, so a form started with request 1
    // finds it in the buffer.
    item.clear();
    item.CODIGOFILIAL = 1;
    item.FORNECEDOR = 7;
    item.NUMERONOTAF = number;
    item.SERIE = series;
    if (request != 1 && number) {
        // With the product left blank, the position falls before the purchase's items, and next()
        // loads the first of them.
        MOVENTRA.set(item.CHAVE_01);
        MOVENTRA.watch();
        MOVENTRA.next();
    }
    // Suspends until the form ends; the files stay open in this context meanwhile and are closed
    // afterwards.
    const int got = co_await win::call(request, form);
    if (*running)
        *answer = got;
    COMPRAS.close();
    MOVENTRA.close();
    PRODUTO.close();
}

} // namespace

// The answer reads -1 until the form closes, so a test can tell a form still open from one that
// has answered. The pointer must stay valid until then or until TearDown clears the flag.
rt::Context &PurchaseEntryFixture::startForm(win::Procedure form, int request, quint32 number,
                                             int *answer, const QString &series)
{
    *answer = -1;
    // A copy of the shared pointer is captured instead of the fixture, so the flag outlives the
    // fixture if a coroutine does.
    std::shared_ptr<bool> running = m_running;
    // The lambda is not a coroutine itself: it hands its captures over as arguments, which are
    // copied into the coroutine, so nothing depends on the lambda staying alive.
    return harness.start([form, request, number, answer, running, series]() {
        return formOnPurchase(form, request, number, answer, running, series);
    });
}

rt::Context &PurchaseEntryFixture::startItemForm(int request, quint32 number, int *answer)
{
    return startForm(purchases::CadastraComprasItens, request, number, answer);
}
