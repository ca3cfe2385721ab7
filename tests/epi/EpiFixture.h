#pragma once

#include "platform/report/Page.h"

#include "CurrentFolder.h"
#include "SecurityFixture.h"
#include "WarningRecorder.h"
#include "WindowHarness.h"

#include "platform/rt/Decimal.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace epi {
class DeliveryForm;
}
namespace win {
class FormPanel;
}
class QLineEdit;

// One delivery as stored.
struct StoredDelivery
{
    int department = 0, consumer = 0;
    int32_t date = 0;
    int ca = 0;
    int quantity = 0, validity = 0;
    int32_t nextExchange = 0, cancelDate = 0;
    QString cancelled;
    int room = 0; // where the stock came from (0 and blank: an older delivery)
    QString product{};
};

// A data folder with departments, consumers, products of stock room 1 (the working one)
// and deliveries; the delivery form started on a context of its own as the deliveries
// browse starts it; messages answered by caption. Nobody is logged in until a test
// calls logIn.
class EpiFixture : public SecurityFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs in a user whose rights word on "Menu Principal" is `menuRights`, as the
    // program's login leaves it.
    void logIn(int menuRights);

    static rt::Decimal d(const char *text);
    static int32_t dayOf(int day, int month, int year);
    static void addDepartment(quint32 code, const QString &name);
    static void addConsumer(quint32 department, quint32 code, const QString &name);
    // Departments 10 "MANUTENCAO" and 20 "PORTARIA", consumer 1 "JOAO DA SILVA" of the
    // first and 2 "MARIA SOUZA" of the second.
    static void addPeople();
    // A product of stock room 1 with a CA; its position.
    static qint64 addProduct(const QString &code, const QString &name, int ca, int package,
                             const char *stock, const char *critical = "0", int32_t validity = 0);
    static qint64 addDelivery(const StoredDelivery &delivery);
    static rt::Decimal stockOf(const QString &code);
    // Another station's change of a product's stock.
    static void setStock(const QString &code, const char *stock);
    static QList<StoredDelivery> deliveries();

    // Request 1 for the consumer, or 2 and 3 on the delivery at `position`.
    rt::Context &startDelivery(int request, qint64 position, int *answer, quint32 department = 10,
                               quint32 consumer = 1);
    epi::DeliveryForm *deliveryForm(rt::Context &context, int wait = WindowHarness::timeout);
    win::FormPanel *formPanel(rt::Context &context, int wait = WindowHarness::timeout);
    QLineEdit *entry(rt::Context &context, const QString &name);
    // Types into an entry and takes the value as leaving it does.
    void retype(rt::Context &context, const QString &name, const QString &text);
    // The entry takes the focus (as Tab or a click brings it there).
    void enter(rt::Context &context, const QString &name);
    bool press(rt::Context &context, const QString &button);
    // The form the test started on this context has ended (see WindowHarness::ended).
    bool closed(rt::Context &context);
    // F12 answered with a date in the cancellation window.
    void cancelWith(rt::Context &context, int32_t day);
    // Runs a step on the form's own context, as its buttons do.
    void onForm(rt::Context &context, std::function<QCoro::Task<>(epi::DeliveryForm &)> step);
    static void screenshot(QWidget *window, const QString &name);
    // The login library in this folder with its first user logged in: the lookups that
    // ask for rights (the product lookup's Select) answer.
    void loginAsAdministrator();
    // The reports print into `printedPages` (each page's texts), with short ticks.
    void capturePrints();

    QList<QStringList> printedPages;
    std::vector<report::Page> printedPageItems; // the same pages, as recorded

    WindowHarness harness;
    WarningRecorder recorder;

private:
    std::unique_ptr<CurrentFolder> m_current;
    bool m_loggedIn = false;
    std::shared_ptr<bool> m_testRunning = std::make_shared<bool>(true);
};
