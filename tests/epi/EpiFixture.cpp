/*
 * Creates the data files in a test folder, writes and reads records in them, and drives the
 * delivery form through its widgets. SetUp has to make the files before a helper can add records.
 * The record helpers work on short-lived contexts of their own, while startDelivery runs the form
 * on a context it returns, and the window helpers take that context to find the right form. The
 * form runs on its own, so the helpers poll for its windows and state. TearDown closes what is
 * still open and puts the program's global settings back.
 */
#include "EpiFixture.h"
#include "DeliveryFromBrowse.h"

#include "epi/DeliveryForm.h"
#include "epi/EpiBrowseNote.h"

#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/browse/BrowseServicesSetup.h"
#include "shell/run/ReportDeclaration.h"
#include "stock/StockGlobals.h"

#include "data/files/CLIENTES.h"
#include "data/files/EPI.h"
#include "data/files/HISTORIC.h"
#include "data/files/PRODUTO.h"
#include "platform/files/Files.h"
#include "platform/report/Page.h"
#include "platform/report/PageRecorder.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Ini.h"
#include "platform/rt/Picture.h"
#include "platform/seclib/SecLib.h"
#include "platform/seclib/Security.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FormPanel.h"
#include "platform/win/browse/HistoryRecords.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using data::CLIENTES;
using data::EPI;
using data::HISTORIC;
using data::PRODUTO;

rt::Decimal EpiFixture::d(const char *text)
{
    return rt::Decimal::parse(std::string_view(text)).value();
}

// makeDate takes the month first: dayOf(5, 3, 2026) becomes makeDate(3, 5, 2026), the 5th of
// March.
int32_t EpiFixture::dayOf(int day, int month, int year)
{
    return rt::makeDate(month, day, year);
}

void EpiFixture::SetUp()
{
    SecurityFixture::SetUp();
    m_current = std::make_unique<CurrentFolder>(folder());
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
    {
        // The files are made on a context that ends with this block, so it is gone before a form
        // or a record helper starts its own.
        rt::Context setup;
        rt::ContextScope scope(setup);
        const auto loginFiles = seclib::ds_DataFiles(); // the login library made its own
        for (files::DataFile *file : files::DataFile::all()) {
            if (file->nameKind() != files::NameKind::Variable ||
                std::find(loginFiles.begin(), loginFiles.end(), file) != loginFiles.end())
                continue;
            file->setName(pathOf(file->label()));
            ASSERT_TRUE(file->create()) << qPrintable(file->label());
            file->close();
        }
    }
    // The settings from here on live outside the fixture object, so what an earlier test left in
    // them, such as the form's kept position, would otherwise reach this one.
    win::HistoryRecords::forget();
    shell::installBrowseServices();
    shell::ShellGlobals::enterTab = 0;
    shell::ShellGlobals::filialAtual = 1;
    stock::setDataMov(QString());
    stock::confirmaCancelamento = 0;
    epi::DeliveryForm::keptPosition().reset();
}

void EpiFixture::TearDown()
{
    // The printer set by capturePrints holds `this`, so it is dropped before the fixture goes.
    shell::run::setReportPrinter({});
    shell::run::reportTickInterval = 50;
    *m_testRunning = false;
    // The flag is cleared before this close. A form that ends now resumes answeredDelivery, whose
    // `answer` points to a local of the test body that has already returned; the flag keeps it
    // from being written.
    EXPECT_TRUE(harness.closeAll());
    win::BrowseServices::restoreDefaults();
    shell::ShellGlobals::filialAtual = 0;
    shell::ShellGlobals::loginHandle = 0;
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
    m_current.reset();
    SecurityFixture::TearDown();
}

// The first user grants the rights and logs out before ANA logs in, so the handle left in
// ShellGlobals is hers alone. A failed ASSERT leaves only this helper, not the calling test.
void EpiFixture::logIn(int menuRights)
{
    const int16_t user = addUserWithPassword(QStringLiteral("ANA"), QStringLiteral("segredo"));
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("Menu Principal"), menuRights));
    security().logout(admin);
    shell::ShellGlobals::loginHandle =
        security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
    ASSERT_NE(shell::ShellGlobals::loginHandle, 0);
}

void EpiFixture::loginAsAdministrator()
{
    // The security fixture made the first user; it logs in, every right its own.
    m_loggedIn = true;
    shell::ShellGlobals::loginHandle = loginFirstUser();
    ASSERT_NE(shell::ShellGlobals::loginHandle, 0);
}

// The write has a context of its own, apart from the buffers a running form works with. The record
// is cleared first, so a field not set here goes in empty and not with an earlier record's value.
void EpiFixture::addDepartment(quint32 code, const QString &name)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(CLIENTES.open());
    CLIENTES.rec().clear();
    CLIENTES.rec().CODIGOCLIENTE = code;
    CLIENTES.rec().NOMECLIENTE = name;
    ASSERT_TRUE(CLIENTES.add()) << qPrintable(files::error());
    CLIENTES.close();
}

void EpiFixture::addConsumer(quint32 department, quint32 code, const QString &name)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(HISTORIC.open());
    HISTORIC.rec().clear();
    HISTORIC.rec().GRUPOHISTORICO = department;
    HISTORIC.rec().CODIGOHISTORICO = code;
    HISTORIC.rec().NOMEHISTORICO = name;
    ASSERT_TRUE(HISTORIC.add()) << qPrintable(files::error());
    HISTORIC.close();
}

void EpiFixture::addPeople()
{
    addDepartment(10, QStringLiteral("MANUTENCAO"));
    addDepartment(20, QStringLiteral("PORTARIA"));
    addConsumer(10, 1, QStringLiteral("JOAO DA SILVA"));
    addConsumer(20, 2, QStringLiteral("MARIA SOUZA"));
}

// The position is taken after the add and before the close. EXPECT is used because ASSERT cannot
// stand in a function that returns a value.
qint64 EpiFixture::addProduct(const QString &code, const QString &name, int ca, int package,
                              const char *stock, const char *critical, int32_t validity)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    EXPECT_TRUE(PRODUTO.open());
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = 1;
    pro.CODIGOPRODUTO = code;
    pro.NOMEPRODUTO = name;
    pro.CA = ca;
    pro.QUANTEMBALAGEM = package;
    pro.ESTOQUEATUAL = d(stock);
    pro.PONTOCRITICO = d(critical);
    pro.VALIDADE = validity;
    pro.SITUACAO = QStringLiteral("ATIVO");
    EXPECT_TRUE(PRODUTO.add()) << qPrintable(files::error());
    const qint64 position = PRODUTO.pointer();
    PRODUTO.close();
    return position;
}

// `room` and `product` of the given delivery are not written: they stay cleared in the record, so
// it reads back as an older delivery does.
qint64 EpiFixture::addDelivery(const StoredDelivery &delivery)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    EXPECT_TRUE(EPI.open());
    auto &epi = EPI.rec();
    epi.clear();
    epi.CODIGOEMPRESA = delivery.department;
    epi.MATRICULA = delivery.consumer;
    epi.DATAENTREGA = delivery.date;
    epi.CA = delivery.ca;
    epi.QUANTIDADE = delivery.quantity;
    epi.VALIDADE = delivery.validity;
    epi.PROXIMATROCA = delivery.nextExchange;
    epi.DATACANCELA = delivery.cancelDate;
    epi.CANCELADA = delivery.cancelled;
    EXPECT_TRUE(EPI.add()) << qPrintable(files::error());
    const qint64 position = EPI.pointer();
    EPI.close();
    return position;
}

rt::Decimal EpiFixture::stockOf(const QString &code)
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    EXPECT_TRUE(PRODUTO.open());
    PRODUTO.rec().clear();
    PRODUTO.rec().CODIGOFILIAL = 1;
    PRODUTO.rec().CODIGOPRODUTO = code;
    EXPECT_TRUE(PRODUTO.get(PRODUTO.rec().CHAVE_01));
    const rt::Decimal stock = PRODUTO.rec().ESTOQUEATUAL.value();
    PRODUTO.close();
    return stock;
}

void EpiFixture::setStock(const QString &code, const char *stock)
{
    rt::Context station;
    rt::ContextScope scope(station);
    ASSERT_TRUE(PRODUTO.open());
    PRODUTO.rec().clear();
    PRODUTO.rec().CODIGOFILIAL = 1;
    PRODUTO.rec().CODIGOPRODUTO = code;
    // The stored record is read in full before put(), so the change touches the stock and leaves
    // the product's other fields as they were.
    ASSERT_TRUE(PRODUTO.get(PRODUTO.rec().CHAVE_01));
    PRODUTO.rec().ESTOQUEATUAL = d(stock);
    ASSERT_TRUE(PRODUTO.put()) << qPrintable(files::error());
    PRODUTO.close();
}

QList<StoredDelivery> EpiFixture::deliveries()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QList<StoredDelivery> out;
    EXPECT_TRUE(EPI.open());
    auto &epi = EPI.rec();
    // Key order makes the index in the result dependable for tests; `epi` refers to the record
    // that each next() refills.
    EPI.setKeyOrder(epi.CHAVE_01);
    while (EPI.next()) {
        StoredDelivery s;
        s.department = epi.CODIGOEMPRESA.value();
        s.consumer = epi.MATRICULA.value();
        s.date = epi.DATAENTREGA.value();
        s.ca = epi.CA.value();
        s.quantity = epi.QUANTIDADE.value();
        s.validity = epi.VALIDADE.value();
        s.nextExchange = epi.PROXIMATROCA.value();
        s.cancelDate = epi.DATACANCELA.value();
        s.cancelled = epi.CANCELADA.clipped();
        s.room = epi.CODIGOFILIAL.value();
        s.product = epi.CODIGOPRODUTO.clipped();
        out << s;
    }
    EPI.close();
    return out;
}

namespace {

// The arguments are taken by value because the coroutine outlives the call that starts it; its own
// share of `running` keeps the flag readable even after the fixture is gone.
QCoro::Task<> answeredDelivery(int request, qint64 position, quint32 department, quint32 consumer,
                               int *answer, std::shared_ptr<bool> running)
{
    const int got = co_await deliveryFromBrowse(request, position, department, consumer);
    if (*running)
        *answer = got;
}

} // namespace

// The answer is set to -1 first, so a test can tell a form still open from one that has answered.
rt::Context &EpiFixture::startDelivery(int request, qint64 position, int *answer,
                                       quint32 department, quint32 consumer)
{
    *answer = -1;
    std::shared_ptr<bool> running = m_testRunning;
    return harness.start([request, position, department, consumer, answer, running]() {
        return answeredDelivery(request, position, department, consumer, answer, running);
    });
}

// Looks through the application's widgets until a visible panel turns up whose host runs on this
// very context, so a form on another context is not taken for it. Gives null when the wait runs
// out.
win::FormPanel *EpiFixture::formPanel(rt::Context &context, int wait)
{
    win::FormPanel *found = nullptr;
    harness.waitFor(
        [&] {
            found = nullptr;
            for (QWidget *widget : QApplication::allWidgets())
                if (auto *panel = qobject_cast<win::FormPanel *>(widget);
                    panel && panel->isVisible() && &panel->host().context() == &context)
                    found = panel;
            return found != nullptr;
        },
        wait);
    return found;
}

epi::DeliveryForm *EpiFixture::deliveryForm(rt::Context &context, int wait)
{
    win::FormPanel *panel = formPanel(context, wait);
    if (!panel)
        return nullptr;
    // A panel whose window runs another procedure gives null here, not a wrong cast.
    auto *window = qobject_cast<shell::ProcedureWindow *>(&panel->host());
    return window ? dynamic_cast<epi::DeliveryForm *>(&window->procedure()) : nullptr;
}

QLineEdit *EpiFixture::entry(rt::Context &context, const QString &name)
{
    win::FormPanel *panel = formPanel(context);
    return panel ? qobject_cast<QLineEdit *>(panel->control(name)) : nullptr;
}

void EpiFixture::retype(rt::Context &context, const QString &name, const QString &text)
{
    QLineEdit *e = entry(context, name);
    ASSERT_TRUE(e) << qPrintable(name);
    e->setText(text);
    // setText() does not emit editingFinished, so it is emitted by hand for the form to take the
    // value.
    emit e->editingFinished();
}

void EpiFixture::enter(rt::Context &context, const QString &name)
{
    QLineEdit *e = entry(context, name);
    ASSERT_TRUE(e) << qPrintable(name);
    // The event goes straight to the entry, so the test does not depend on the window being active
    // on the desktop.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(e, &in);
}

bool EpiFixture::press(rt::Context &context, const QString &button)
{
    win::FormPanel *panel = formPanel(context);
    return panel && harness.click(panel->host().findChild<QPushButton *>(button));
}

bool EpiFixture::closed(rt::Context &context)
{
    return harness.ended(context);
}

// The step can still be running when this returns, as cancelKey is while its window is open, so
// the caller has to wait for its effect.
void EpiFixture::onForm(rt::Context &context,
                        std::function<QCoro::Task<>(epi::DeliveryForm &)> step)
{
    epi::DeliveryForm *form = deliveryForm(context);
    ASSERT_TRUE(form);
    form->window()->run([form, step]() { return step(*form); });
}

void EpiFixture::cancelWith(rt::Context &context, int32_t day)
{
    onForm(context, [](epi::DeliveryForm &form) { return form.cancelKey(); });
    QLineEdit *date = nullptr;
    // Today's date in the entry shows that the window has filled itself in; a date typed before
    // that could be overwritten.
    ASSERT_TRUE(harness.waitFor([&] {
        date = harness.find<QLineEdit>(QStringLiteral("?DataMov"), 0);
        return date && date->text() == rt::Picture::parse(u"@d06").format(rt::today());
    }));
    date->setText(rt::Picture::parse(u"@d06").format(day));
    // The delivery form has a ?OK button too, so this one is looked up from the date entry's own
    // surroundings.
    ASSERT_TRUE(harness.click(
        date->parentWidget()->parentWidget()->findChild<QPushButton *>(QStringLiteral("?OK"))));
    // The outer wait does the polling, so the lookup inside is given no wait of its own.
    ASSERT_TRUE(harness.waitFor([&] {
        epi::DeliveryForm *form = deliveryForm(context, 0);
        return form && form->pendingCancellation().confirmed;
    }));
}

void EpiFixture::screenshot(QWidget *window, const QString &name)
{
    // Without the variable nothing is saved, so an ordinary run leaves no pictures behind.
    const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (shots.isEmpty() || !window)
        return;
    window->grab().save(QDir(shots).filePath(name));
}

void EpiFixture::capturePrints()
{
    shell::run::setReportPrinter(
        [this](const report::PageRecorder &recorder, const report::PrintOptions &) {
            // Pages are copied out, since the recorder is only lent for the call. They are
            // appended, so several prints in one test add up until it clears the lists.
            for (int i = 0; i < recorder.pageCount(); ++i) {
                printedPages << recorder.page(i)->texts();
                printedPageItems.push_back(*recorder.page(i));
            }
            return true;
        });
    // TearDown sets the interval back to 50.
    shell::run::reportTickInterval = 20;
}
