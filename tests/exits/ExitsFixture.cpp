/*
 * Builds a small database and a logged-in session for tests of the exit and item forms, drives
 * those forms the way a user would, and reads back what was stored. SetUp fills the files and
 * registers three lookup procedures that take their choice from fixture fields, so a test sets
 * those fields before a form calls a lookup. openExit and openItem start a form as a coroutine and
 * return its context; form then finds the visible panel, and retype, press and key act on it.
 * Helpers that write or read records directly do so inside an rt::Context of their own and close
 * the files again. Shell globals set in SetUp are reset in TearDown.
 */
#include "ExitsFixture.h"

#include "exits/CadastraVendas.h"
#include "exits/CadastraVendasItens.h"

#include "documents/MovementForm.h"
#include "shell/ProcedureWindow.h"

#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"
#include "shell/run/ReportDeclaration.h"
#include "stock/StockGlobals.h"

#include "data/FileUse.h"
#include "data/files/CLIENTES.h"
#include "data/files/FILIAIS.h"
#include "data/files/HISTORIC.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "platform/files/Files.h"
#include "platform/printlib/PrintSupport.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PrintOptions.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Ini.h"
#include "platform/rt/Picture.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using data::CLIENTES;
using data::FILIAIS;
using data::HISTORIC;
using data::MOVVENDA;
using data::PRODUTO;
using data::VENDAS;

namespace {

// SetUp opens these eleven before the first add and closes them after the last. The same names are
// passed to placeDataFiles, so a file added to one list belongs in the other too.
const char *const exitFiles[] = {"FILIAIS",  "CLIENTES", "HISTORIC", "PRODUTO",
                                 "VENDAS",   "MOVVENDA", "LASTLANC", "POSESTOK",
                                 "CANCELA1", "USUARIO",  "RECEBER"};

// The text has to be a valid number, because the parse result is dereferenced at once; "12.50" is
// the form used here.
rt::Decimal decimal(const char *text)
{
    return *rt::Decimal::parse(QString::fromLatin1(text));
}

} // namespace

void ExitsFixture::SetUp()
{
    // The base fixture comes first here and last in TearDown, so its folder and security outlast
    // everything this class builds on them.
    SecurityFixture::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    // A failed ASSERT inside a called function only leaves that function; this macro makes SetUp
    // stop as well.
    ASSERT_NO_FATAL_FAILURE(
        placeDataFiles({"FILIAIS", "CLIENTES", "HISTORIC", "PRODUTO", "VENDAS", "MOVVENDA",
                        "LASTLANC", "POSESTOK", "CANCELA1", "USUARIO", "RECEBER"}));
    win::HistoryRecords::forget();
    shell::installBrowseServices();
    shell::ShellGlobals::enterTab = 0;
    // Has to match the CODIGOFILIAL of the products added below, since the product lookup searches
    // in filialAtual.
    shell::ShellGlobals::filialAtual = 1;
    shell::ShellGlobals::dataLancamento = rt::today();
    stock::setDataMov(QString());
    stock::confirmaCancelamento = 0;
    loginWithExitRights();

    rt::Context writer;
    rt::ContextScope scope(writer);
    for (const char *label : exitFiles)
        ASSERT_TRUE(files::DataFile::byLabel(QString::fromLatin1(label))->open()) << label;
    // The record buffer is cleared before each record is filled, so a field not set here cannot
    // carry over a value from the record before.
    FILIAIS.rec().clear();
    FILIAIS.rec().CODIGOFILIAL = 1;
    FILIAIS.rec().NOMEFILIAL = QStringLiteral("CENTRAL");
    ASSERT_TRUE(FILIAIS.add());
    for (const auto &[code, name] : {std::pair{10, "MANUTENCAO"}, std::pair{20, "ALMOXARIFADO"}}) {
        CLIENTES.rec().clear();
        CLIENTES.rec().CODIGOCLIENTE = code;
        CLIENTES.rec().NOMECLIENTE = QString::fromLatin1(name);
        ASSERT_TRUE(CLIENTES.add()) << qPrintable(files::error());
    }
    // The department goes to GRUPOHISTORICO and has to be one of the CLIENTES codes added above,
    // 10 or 20, for the consumer to belong to a stored department.
    struct ExitConsumer
    {
        int department, code;
        const char *name;
    };
    for (const ExitConsumer &c : {ExitConsumer{10, 1, "JOAO"}, ExitConsumer{20, 5, "MARIA"}}) {
        HISTORIC.rec().clear();
        HISTORIC.rec().GRUPOHISTORICO = c.department;
        HISTORIC.rec().CODIGOHISTORICO = c.code;
        HISTORIC.rec().NOMEHISTORICO = QString::fromLatin1(c.name);
        ASSERT_TRUE(HISTORIC.add()) << qPrintable(files::error());
    }
    // Stock and cost are kept as text so that decimal() reads them without a detour through
    // floating point.
    struct ExitProduct
    {
        const char *code, *name, *package;
        int size;
        const char *stock, *cost;
    };
    for (const ExitProduct &p : {ExitProduct{"P1", "PAPEL A4", "CX", 12, "30", "12.50"},
                                 ExitProduct{"P2", "LUVA", "PR", 1, "10", "4"}}) {
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = QString::fromLatin1(p.code);
        pro.NOMEPRODUTO = QString::fromLatin1(p.name);
        pro.EMBALAGEM = QString::fromLatin1(p.package);
        pro.QUANTEMBALAGEM = p.size;
        pro.ESTOQUEATUAL = decimal(p.stock);
        pro.PRECOCUSTO = decimal(p.cost);
        pro.PONTOCRITICO = -1; // no warning unless the test sets one
        pro.SITUACAO = QStringLiteral("ATIVO");
        ASSERT_TRUE(PRODUTO.add()) << qPrintable(files::error());
    }
    // A test starts with none of these files held open by SetUp; the forms and helpers open what
    // they need.
    for (const char *label : exitFiles)
        files::DataFile::byLabel(QString::fromLatin1(label))->close();

    // The stand-in lookups.
    win::NamedProcedures::add(QStringLiteral("PesquisaProdutos"), [this]() -> QCoro::Task<> {
        // Runs each time a form calls the lookup and reads chosenProduct at that moment, so a test
        // may change the choice between two calls.
        rt::Context &context = rt::Context::current();
        // The "nothing chosen" answer is set before any early return. Only a record that is really
        // found turns it into 1, so a code that is not stored also ends as 2.
        context.resposta = 2;
        auto &pro = PRODUTO.rec();
        if (chosenProduct.isEmpty())
            co_return;
        pro.CODIGOFILIAL = shell::ShellGlobals::filialAtual;
        pro.CODIGOPRODUTO = chosenProduct;
        // A successful read leaves the product in the shared buffer, which is where the calling
        // form picks it up.
        if (PRODUTO.get(pro.CHAVE_01))
            context.resposta = 1;
        co_return;
    });
    win::NamedProcedures::add(QStringLiteral("PesquisaDepartamentos"), [this]() -> QCoro::Task<> {
        rt::Context &context = rt::Context::current();
        context.resposta = 2;
        CLIENTES.rec().CODIGOCLIENTE = chosenDepartment;
        // With chosenDepartment at 0 the && skips the read and the answer stays 2, though the 0
        // has already been put in the buffer.
        if (chosenDepartment && CLIENTES.get(CLIENTES.rec().CHAVE_01))
            context.resposta = 1;
        co_return;
    });
    win::NamedProcedures::add(QStringLiteral("PesquisaConsumidores"), [this]() -> QCoro::Task<> {
        rt::Context &context = rt::Context::current();
        context.resposta = 2;
        auto &his = HISTORIC.rec();
        // Noted before the buffer is overwritten below, and even when nothing is chosen, so a test
        // can see which department the caller had set for the search.
        consumerLookupDepartments << his.GRUPOHISTORICO;
        if (!chosenConsumer.first)
            co_return;
        his.GRUPOHISTORICO = chosenConsumer.first;
        his.CODIGOHISTORICO = chosenConsumer.second;
        if (HISTORIC.get(his.CHAVE_01))
            context.resposta = 1;
        co_return;
    });
}

void ExitsFixture::TearDown()
{
    // The printer function and the lookups capture this fixture, so they have to be unregistered
    // before it is destroyed.
    shell::run::setReportPrinter({});
    printlib::setSupportedAnswer(std::nullopt);
    // Windows are closed while the lookups and globals are still in place, because a form that is
    // ending may still use them.
    EXPECT_TRUE(harness.closeAll());
    // These names have to be the ones SetUp registered.
    for (const char *name : {"PesquisaProdutos", "PesquisaDepartamentos", "PesquisaConsumidores"})
        win::NamedProcedures::remove(QString::fromLatin1(name));
    win::BrowseServices::restoreDefaults();
    shell::ShellGlobals::loginHandle = 0;
    shell::ShellGlobals::filialAtual = 0;
    shell::ShellGlobals::dataLancamento = 0;
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
    m_current.reset();
    SecurityFixture::TearDown();
}

// The first user grants the rights, logs out, and then ANA logs in with them. A test may call this
// again with another word to replace what SetUp granted. Bits count from the lowest: in
// exitAllRights, 0b1111011, the zero is the third bit, the "(none)" of the header's list, and
// 0b1111010 would take away Access.
void ExitsFixture::loginWithExitRights(int word, int browseWord)
{
    // ANA is added once; later calls keep her number and only change her rights.
    if (user == 0)
        user = addUserWithPassword(QStringLiteral("ANA"), QStringLiteral("segredo"));
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("Cadastra Balcao"), word));
    // The item form's rights are the same whatever word the test passes.
    ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("CadastraVendasItens"), 0b11));
    ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("PesquisaVendas"), browseWord));
    security().logout(admin);
    shell::ShellGlobals::loginHandle =
        security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
    ASSERT_NE(shell::ShellGlobals::loginHandle, 0);
}

// Sets both values. Leaving out critical stores "0" and so replaces the -1 from SetUp.
void ExitsFixture::setProduct(const QString &code, const char *stock, const char *critical)
{
    changeProduct(code, [stock, critical](data::ProdutoRecord &pro) {
        pro.ESTOQUEATUAL = decimal(stock);
        pro.PONTOCRITICO = decimal(critical);
    });
}

// Reads the stored record, lets change edit the buffer and writes it back, so fields that change
// leaves alone keep their stored values. The product has to exist in room 1.
void ExitsFixture::changeProduct(const QString &code,
                                 const std::function<void(data::ProdutoRecord &)> &change)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(PRODUTO.open());
    auto &pro = PRODUTO.rec();
    pro.CODIGOFILIAL = 1;
    pro.CODIGOPRODUTO = code;
    // Fills the buffer, so it has to come before change; run after it, the read would overwrite
    // the edits.
    ASSERT_TRUE(PRODUTO.get(pro.CHAVE_01));
    change(pro);
    ASSERT_TRUE(PRODUTO.put());
    PRODUTO.close();
}

void ExitsFixture::addPostingDate(int32_t day)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(data::LASTLANC.open());
    data::LASTLANC.rec().clear();
    data::LASTLANC.rec().ULTIMAATUALIZACAO = day;
    ASSERT_TRUE(data::LASTLANC.add());
    data::LASTLANC.close();
}

// Writes the records directly, without the form. PRODUTO is not touched, so a test that depends on
// stock sets it separately. The room has to be stored in FILIAIS for its number to be found and
// moved on.
quint32 ExitsFixture::addExit(int32_t date, const QStringList &items, const QString &cancelled,
                              quint16 room)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    VENDAS.open();
    MOVVENDA.open();
    FILIAIS.open();
    auto &fil = FILIAIS.rec();
    fil.CODIGOFILIAL = room;
    FILIAIS.get(fil.CHAVE_01);
    // Takes the room's last number plus one and stores it back: with SALDOCAIXA at 7 the exit
    // becomes 8 and the next one 9.
    const quint32 number = fil.SALDOCAIXA.value().toInt64() + 1;
    fil.SALDOCAIXA = number;
    FILIAIS.put();
    auto &ven = VENDAS.rec();
    ven.clear();
    ven.CODIGOFILIAL = room;
    ven.CODIGOCLIENTE = 10;
    ven.CODIGOVENDED = 1;
    ven.NUMEROPEDIDO = number;
    ven.NUMERONOTAF = number;
    ven.SERIE = QStringLiteral("PD");
    ven.DATAMOVIMENTO = date;
    ven.DATAEMISSAO = date;
    ven.CANCELADA = cancelled;
    rt::Decimal total;
    // For example, "P1=2=12.50" stores a value of 25 and "P2=3" takes price 1 and stores 3, so the
    // exit's total is 28. A "P1=2=5=C" besides them is stored with value 10 but adds nothing to
    // the total.
    for (const QString &item : items) {
        // "product=quantity[=price[=C]]"
        const QStringList parts = item.split(u'=');
        auto &movv = MOVVENDA.rec();
        movv.clear();
        movv.CODIGOFILIAL = room;
        movv.CODIGOCLIENTE = 10;
        movv.NUMERONOTAF = number;
        movv.SERIE = QStringLiteral("PD");
        movv.CODIGOPRODUTO = parts[0];
        movv.QUANTIDADE = *rt::Decimal::parse(parts[1]);
        movv.PRECO = *rt::Decimal::parse(parts.value(2, QStringLiteral("1")));
        movv.VALORTOTAL = movv.QUANTIDADE * movv.PRECO;
        // An item's own mark wins; without one it takes the mark of the exit. A cancelled exit
        // whose items carry no mark therefore has no item counted in its total.
        movv.CANCELADA = parts.size() > 3 ? parts[3] : cancelled;
        if (movv.CANCELADA.clipped().isEmpty())
            total += movv.VALORTOTAL.value();
        MOVVENDA.add();
    }
    // The total is known only after the loop, which is why the exit is added after its items.
    ven.VALORNOTAFISCAL = total;
    ven.VALORTOTALNF = total;
    VENDAS.add();
    FILIAIS.close();
    MOVVENDA.close();
    VENDAS.close();
    return number;
}

QString ExitsFixture::productStock(const QString &code)
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    PRODUTO.open();
    auto &pro = PRODUTO.rec();
    pro.CODIGOFILIAL = 1;
    pro.CODIGOPRODUTO = code;
    const QString stock =
        PRODUTO.get(pro.CHAVE_01) ? pro.ESTOQUEATUAL.value().toString(2) : QStringLiteral("<none>");
    PRODUTO.close();
    return stock;
}

// Walks the file in record order instead of by a key. An exit numbered 1 with the single item
// "P1=2=12.50" reads "1/10/1/PD/25.00/"; the last field is empty while the exit is not cancelled,
// but its slash stays.
QStringList ExitsFixture::exitRows()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    VENDAS.open();
    VENDAS.setRecordOrder();
    auto &ven = VENDAS.rec();
    while (VENDAS.next())
        rows << QStringLiteral("%1/%2/%3/%4/%5/%6")
                    .arg(ven.NUMERONOTAF.value())
                    .arg(ven.CODIGOCLIENTE.value())
                    .arg(ven.CODIGOVENDED.value())
                    .arg(ven.SERIE.clipped())
                    .arg(ven.VALORNOTAFISCAL.value().toString(2))
                    .arg(ven.CANCELADA.clipped());
    VENDAS.close();
    return rows;
}

// The fifth field comes from the item's own ESTOQUEATUAL, not from the product. addExit does not
// fill it, so its items show the cleared value there.
QStringList ExitsFixture::itemRows()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    MOVVENDA.open();
    MOVVENDA.setRecordOrder();
    auto &movv = MOVVENDA.rec();
    while (MOVVENDA.next())
        rows << QStringLiteral("%1/%2/%3/%4/%5/%6")
                    .arg(movv.NUMERONOTAF.value())
                    .arg(movv.CODIGOPRODUTO.clipped())
                    .arg(movv.QUANTIDADE.value().toString(2))
                    .arg(movv.VALORTOTAL.value().toString(2))
                    .arg(movv.ESTOQUEATUAL.value().toString(2))
                    .arg(movv.CANCELADA.clipped());
    MOVVENDA.close();
    return rows;
}

// Looks at room 1 alone, so an exit added for another room does not move this number. The fraction
// is cut off to give a plain whole number.
QString ExitsFixture::roomLastNumber()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    FILIAIS.open();
    FILIAIS.rec().CODIGOFILIAL = 1;
    const QString last = FILIAIS.get(FILIAIS.rec().CHAVE_01)
                             ? FILIAIS.rec().SALDOCAIXA.value().truncated().toString()
                             : QStringLiteral("<none>");
    FILIAIS.close();
    return last;
}

rt::Context &ExitsFixture::openExit(int request, quint32 number)
{
    // Stays -1 until the form has ended, so a test can tell a form still open from one that has
    // answered.
    exitAnswer = -1;
    // The coroutine goes on after this function has returned, so request and number are captured
    // by value.
    return harness.start([this, request, number]() -> QCoro::Task<> {
        // Held from before the record is read until the form has answered, so the form works on
        // the buffer prepared here.
        data::FileUse::take(VENDAS);
        auto &ven = VENDAS.rec();
        ven.clear();
        ven.HISTORICO = QString();
        if (request != 1) {
            VENDAS.setRecordOrder();
            // Only the number is compared, not the room: the first exit with that number in record
            // order is taken.
            while (VENDAS.next())
                if (ven.NUMERONOTAF == number)
                    break;
            // The scan above read without a watch, so the record found is read once more by its
            // position after watch has been called.
            VENDAS.watch();
            VENDAS.getPosition(VENDAS.pointer());
        }
        exitAnswer = co_await win::call(request, exits::CadastraVendas);
        data::FileUse::release(VENDAS);
    });
}

// Prepares both buffers the item form works on, the exit and the item, without opening the exit
// form. For request 1 product is ignored; for other requests it picks the item within the exit.
rt::Context &ExitsFixture::openItem(int request, quint32 number, const QString &product)
{
    itemAnswer = -1;
    return harness.start([this, request, number, product]() -> QCoro::Task<> {
        data::FileUse::take(VENDAS);
        data::FileUse::take(MOVVENDA);
        auto &ven = VENDAS.rec();
        VENDAS.setRecordOrder();
        while (VENDAS.next())
            if (ven.NUMERONOTAF == number)
                break;
        VENDAS.watch();
        VENDAS.getPosition(VENDAS.pointer());
        auto &movv = MOVVENDA.rec();
        movv.clear();
        // A new item starts with just the four fields that tie it to its exit; the rest stays
        // cleared for the form to fill.
        if (request == 1) {
            movv.CODIGOFILIAL = ven.CODIGOFILIAL.value();
            movv.CODIGOCLIENTE = ven.CODIGOCLIENTE.value();
            movv.NUMERONOTAF = ven.NUMERONOTAF.value();
            movv.SERIE = ven.SERIE.text();
        } else {
            MOVVENDA.setRecordOrder();
            while (MOVVENDA.next())
                if (movv.NUMERONOTAF == number && movv.CODIGOPRODUTO.clipped() == product)
                    break;
            MOVVENDA.watch();
            MOVVENDA.getPosition(MOVVENDA.pointer());
        }
        itemAnswer = co_await win::call(request, exits::CadastraVendasItens);
        data::FileUse::release(MOVVENDA);
        data::FileUse::release(VENDAS);
    });
}

// Polls until a panel of that procedure is visible and enabled, or the wait runs out, and then
// returns nullptr; callers have to check for that. Pass a context when two forms of the same
// procedure may be open at once.
win::FormPanel *ExitsFixture::form(const QString &procedure, rt::Context *context, int wait)
{
    win::FormPanel *found = nullptr;
    harness.waitFor(
        [&] {
            // Each poll starts afresh, so a panel from an earlier try is not kept after it has
            // been closed.
            found = nullptr;
            for (QWidget *widget : QApplication::allWidgets()) {
                auto *panel = qobject_cast<win::FormPanel *>(widget);
                if (!panel || !panel->isVisible() || !panel->isEnabled() ||
                    panel->declaration().procedure != procedure)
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

bool ExitsFixture::closed(rt::Context &context)
{
    return harness.ended(context);
}

void ExitsFixture::retype(win::FormPanel *panel, const QString &control, const QString &text)
{
    ASSERT_TRUE(panel);
    auto *edit = qobject_cast<QLineEdit *>(panel->control(control));
    ASSERT_TRUE(edit) << qPrintable(control);
    ASSERT_TRUE(harness.delivered()); // the window's own first focus has come and gone
    // Qt gives a control the keyboard focus only in the active window, so activation is awaited
    // before the focus, and the focus before the first key.
    panel->host().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel->window()));
    edit->setFocus();
    ASSERT_TRUE(harness.waitFor([&] { return edit->hasFocus(); })) << qPrintable(control);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    // What the Tab set going (a lookup, the defaults) has had its turn.
    ASSERT_TRUE(harness.delivered());
}

QString ExitsFixture::shownText(win::FormPanel *panel, const QString &control)
{
    auto *edit = panel ? qobject_cast<QLineEdit *>(panel->control(control)) : nullptr;
    return edit ? edit->text().trimmed() : QStringLiteral("<none>");
}

bool ExitsFixture::press(win::FormPanel *panel, const QString &button)
{
    return panel && harness.click(panel->host().findChild<QPushButton *>(button));
}

bool ExitsFixture::key(win::FormPanel *panel, int key)
{
    if (!panel)
        return false;
    panel->host().activateWindow();
    (void)QTest::qWaitForWindowActive(panel->window());
    // Without a focused control the key goes to the host window itself, so shortcuts such as F12
    // can still be sent.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &panel->host();
    QTest::keyClick(target, Qt::Key(key));
    return true;
}

// Goes from the panel to its window and from there to the procedure. It returns nullptr when any
// step does not fit, so it can be called on any panel, or on none.
documents::MovementForm *ExitsFixture::movementOf(win::FormPanel *form)
{
    auto *window = form ? qobject_cast<shell::ProcedureWindow *>(&form->host()) : nullptr;
    return window ? dynamic_cast<documents::MovementForm *>(&window->procedure()) : nullptr;
}

// Expects the date window to be open or about to open; it does not press the key for it.
void ExitsFixture::confirmCancellation(win::FormPanel *form)
{
    documents::MovementForm *movement = movementOf(form);
    ASSERT_TRUE(movement);
    QLineEdit *date = nullptr;
    ASSERT_TRUE(harness.waitFor([&] {
        // The entry may exist before its date is shown. Waiting for today's date keeps OK from
        // being clicked too early.
        date = harness.find<QLineEdit>(QStringLiteral("?DataMov"), 0);
        return date && date->text() == rt::Picture::parse(u"@d06").format(rt::today());
    }));
    // OK is looked up from the date's own surroundings, because the forms behind this window have
    // a "?OK" as well.
    ASSERT_TRUE(harness.click(
        date->parentWidget()->parentWidget()->findChild<QPushButton *>(QStringLiteral("?OK"))));
    // Waits for both the stored confirmation and the closed window, so the test's next key or
    // click reaches the form.
    ASSERT_TRUE(harness.waitFor([&] { return movement->pendingCancellation().confirmed; }));
    ASSERT_TRUE(harness.waitFor([] { return WindowHarness::gone(QStringLiteral("?DataMov")); }));
}

void ExitsFixture::addItemThroughForm(win::FormPanel *exit, const QString &product,
                                      const QString &quantity)
{
    ASSERT_TRUE(exit);
    // Index 1 is the second tab, the one "?Insert:2" belongs to; the tab has to be current before
    // its button is pressed.
    exit->sheet()->setCurrentIndex(1);
    ASSERT_TRUE(harness.waitFor([&] { return exit->sheet()->currentIndex() == 1; }));
    ASSERT_TRUE(press(exit, QStringLiteral("?Insert:2")));
    win::FormPanel *item = form(QStringLiteral("CadastraVendasItens"));
    ASSERT_TRUE(item);
    // The product comes first, so what leaving that entry sets going has run before the quantity
    // is typed.
    retype(item, QStringLiteral("?MOVV:CODIGOPRODUTO"), product);
    retype(item, QStringLiteral("?MOVV:QUANTIDADE"), quantity);
    ASSERT_TRUE(press(item, QStringLiteral("?OK")));
    // Waits for the end of the item form; otherwise a following call could find this panel instead
    // of its own.
    ASSERT_TRUE(harness.ended(QStringLiteral("CadastraVendasItens")));
}

void ExitsFixture::fakePrinter()
{
    shell::run::reportTickInterval = 1;
    printlib::setSupportedAnswer(1);
    shell::run::setReportPrinter(
        [this](const report::PageRecorder &pages, const report::PrintOptions &options) {
            // Takes the pages the options ask for, in that order. printedPages and
            // printedPageItems grow together, so the same index means the same page in both.
            for (int p : options.pages) {
                QStringList texts;
                const std::optional<report::Page> page = pages.page(p);
                for (const report::PageItem &item : page->items)
                    if (const auto *t = std::get_if<report::TextItem>(&item))
                        texts << t->text;
                printedPages << texts.join(u'\n');
                printedPageItems.push_back(*page);
            }
            return true;
        });
}

// Gives "caption: text" for each message in the order recorded, so a test can compare the whole
// sequence at once.
QStringList ExitsFixture::messageTexts() const
{
    QStringList texts;
    for (const win::Message &m : recorder.messages)
        texts << m.caption + QStringLiteral(": ") + m.text;
    return texts;
}
