/*
 * Sets up consumer records and drives the consumer windows for the tests built on it. The data
 * helpers open HISTORIC inside an rt::Context of their own and close it again, so their reads and
 * writes stay apart from the buffer of a running browse. The window helpers start the browse as a
 * coroutine on the harness, find windows by name and give back a panel, or nullptr when the window
 * did not come. openConsumers comes first: the form helpers look for a window that a browse has
 * opened.
 */
#include "ConsumerFixture.h"

#include "parties/ConsumerPhoto.h"
#include "parties/PesquisaConsumidores.h"

#include "data/files/HISTORIC.h"
#include "platform/files/Files.h"
#include "qbe/TagSetStore.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using data::HISTORIC;

void ConsumerFixture::SetUp()
{
    DepartmentFixture::SetUp();
    {
        rt::Context setup;
        rt::ContextScope scope(setup);
        for (const char *label : {"QBECRIT_", "QBESET_"}) {
            files::DataFile *file = files::DataFile::byLabel(QString::fromLatin1(label));
            ASSERT_TRUE(file && file->create()) << label;
            file->close();
        }
    }
    grantConsumers(allConsumerRights);
    // The store is a singleton and knows a tag by its record pointer, so tags left by an earlier
    // test could mark new records that got the same pointers.
    for (const char *label : {"HISTORIC", "CLIENTES"})
        qbe::TagSetStore::instance().clearSet(1, QString::fromLatin1(label));
}

void ConsumerFixture::TearDown()
{
    qbe::TagSetStore::instance().clearSet(1, QStringLiteral("HISTORIC"));
    DepartmentFixture::TearDown();
}

void ConsumerFixture::grantConsumers(int browseRights, int formRights)
{
    // The rights are kept under PesquisaHistoricos and CadastraHistoricos, while the windows are
    // found as PesquisaConsumidores and CadastraConsumidores. The first user's login is needed
    // only to set them and ends here.
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(
        security().setRights(admin, user, QStringLiteral("PesquisaHistoricos"), browseRights));
    ASSERT_TRUE(
        security().setRights(admin, user, QStringLiteral("CadastraHistoricos"), formRights));
    security().logout(admin);
}

void ConsumerFixture::addConsumer(int department, int code, const QString &name, const QString &job,
                                  const QString &photo)
{
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(HISTORIC.open());
    auto &his = HISTORIC.rec();
    his.clear();
    his.GRUPOHISTORICO = department;
    his.CODIGOHISTORICO = code;
    his.NOMEHISTORICO = name;
    his.CARGO = job;
    his.IMAGEMDIR = photo;
    ASSERT_TRUE(HISTORIC.add()) << qPrintable(files::error());
    HISTORIC.close();
}

QStringList ConsumerFixture::consumers()
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    QStringList rows;
    // A row that no consumer can give, so a failed open does not pass for an empty file.
    if (!HISTORIC.open())
        return {QStringLiteral("<not open>")};
    auto &his = HISTORIC.rec();
    HISTORIC.setKeyOrder(his.CHAVE_01);
    while (HISTORIC.next())
        rows << QStringLiteral("%1/%2/%3")
                    .arg(his.GRUPOHISTORICO.value())
                    .arg(his.CODIGOHISTORICO.value())
                    .arg(his.NOMEHISTORICO.clipped());
    HISTORIC.close();
    return rows;
}

bool ConsumerFixture::readConsumer(int department, int code, const std::function<void()> &found)
{
    rt::Context reader;
    rt::ContextScope scope(reader);
    if (!HISTORIC.open())
        return false;
    auto &his = HISTORIC.rec();
    // The key fields go into the buffer first, since get looks up CHAVE_01 by them. `found` must
    // do its reading inside the call: the file is closed right after.
    his.GRUPOHISTORICO = department;
    his.CODIGOHISTORICO = code;
    const bool there = HISTORIC.get(his.CHAVE_01);
    if (there)
        found();
    HISTORIC.close();
    return there;
}

QString ConsumerFixture::consumerPhoto(int department, int code)
{
    QString photo;
    readConsumer(department, code, [&] { photo = HISTORIC.rec().IMAGEMDIR.clipped(); });
    return photo;
}

qint64 ConsumerFixture::consumerPointer(int department, int code)
{
    // Stays 0 when the consumer is not there or the file does not open.
    qint64 pointer = 0;
    readConsumer(department, code, [&] { pointer = HISTORIC.pointer(); });
    return pointer;
}

void ConsumerFixture::addTwoDepartmentsAndSilva()
{
    addDepartment(10, QStringLiteral("ALMOXARIFADO"));
    addDepartment(20, QStringLiteral("COMPRAS"));
    addConsumer(10, 1, QStringLiteral("SILVA"), QStringLiteral("SOLDADOR"));
}

win::BrowsePanel *ConsumerFixture::openConsumers(int request)
{
    harness.start([this, request]() -> QCoro::Task<> {
        rt::Context::current().solicitacao = request;
        co_await parties::PesquisaConsumidores();
        // Reached only when the browse has ended, so procedureAnswer and chosenConsumer hold
        // nothing new while it is open.
        procedureAnswer = rt::Context::current().resposta;
        chosenConsumer = HISTORIC.rec().NOMEHISTORICO.clipped();
    });
    win::BrowsePanel *panel = consumerList();
    // The window can be found before its model has a tab, and rows read then would be too early. A
    // wait that runs out still returns the panel.
    if (panel)
        harness.waitFor([&] { return panel->model().tab() >= 0; });
    return panel;
}

win::BrowsePanel *ConsumerFixture::consumerList(int wait)
{
    QWidget *window = harness.find(QStringLiteral("PesquisaConsumidores"), wait);
    return window ? window->findChild<win::BrowsePanel *>() : nullptr;
}

win::FormPanel *ConsumerFixture::consumerForm(int wait)
{
    QWidget *window = harness.find(QStringLiteral("CadastraConsumidores"), wait);
    return window ? window->findChild<win::FormPanel *>() : nullptr;
}

QStringList ConsumerFixture::shownNames(win::BrowsePanel *panel)
{
    QStringList names;
    // Column 3 holds the name.
    for (int row = 0; row < panel->model().rowCount(); ++row)
        names << panel->model().textAt(row, 3).trimmed();
    return names;
}

win::FormPanel *ConsumerFixture::formByKey(Qt::Key key)
{
    win::BrowsePanel *browse = openConsumers();
    if (!browse)
        return nullptr;
    QTest::keyClick(browse->list(), key);
    return consumerForm();
}

QLineEdit *ConsumerFixture::edit(win::FormPanel *form, const char *name)
{
    return qobject_cast<QLineEdit *>(form->control(QString::fromLatin1(name)));
}

QFileDialog *ConsumerFixture::photoDialog(win::FormPanel *&form)
{
    // `form` is set before the dialog is looked for, so it can be valid even when nullptr comes
    // back.
    form = formByKey(Qt::Key_F4);
    if (!form)
        return nullptr;
    form->sheet()->setCurrentIndex(1);
    harness.click(form->findChild<QPushButton *>(QStringLiteral("?LookupFile")));
    return harness.find<QFileDialog>(QString::fromLatin1(parties::ConsumerPhoto::dialogName));
}

void ConsumerFixture::retypeConsumer(const QString &control, const QString &text)
{
    win::FormPanel *form = consumerForm(0);
    auto *edit = qobject_cast<QLineEdit *>(form ? form->control(control) : nullptr);
    ASSERT_TRUE(edit) << qPrintable(control);
    // The form's window is active, as when the user types: Tab then leaves the entry.
    QWidget *window = edit->window();
    window->activateWindow();
    ASSERT_TRUE(harness.waitFor([window] { return QApplication::activeWindow() == window; }));
    edit->setFocus();
    // Selecting all and Backspace empty the entry, so the text replaces the old value; the Tab
    // then makes the form check it, which for an unknown department opens the lookup.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}
