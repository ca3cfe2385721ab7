#pragma once

#include "platform/report/Page.h"

#include "CatalogueFixture.h" // its QString printer, shared by the folder's tests
#include "CurrentFolder.h"
#include "SecurityFixture.h"
#include "WarningRecorder.h"
#include "WindowHarness.h"

#include "data/files/PRODUTO.h"
#include "platform/rt/Decimal.h"
#include "platform/win/browse/FormPanel.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

namespace documents {
class MovementForm;
}

// The rights of "Cadastra Balcao": Access, Cancela, (none), OK, Inclui, Altera, Exclui.
constexpr int exitAllRights = 0b1111011;

// A data folder with stock room 1 "CENTRAL" (working room, posting date today),
// departments 10 and 20 with consumers 10/1 "JOAO" and 20/5 "MARIA", and products of
// room 1: "P1" PAPEL A4 (12 a box "CX", stock 30, cost 12.50), "P2" LUVA (pairs "PR",
// stock 10, cost 4.00). A user holds the exit rights the test gives. The three lookups
// are stand-ins that choose what the test says (nothing: answer 2).
class ExitsFixture : public SecurityFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The exit form's rights and the exits browse's ("Access|Inclui|Altera|Exclui|Imprime").
    void loginWithExitRights(int word = exitAllRights, int browseWord = 0b11111);

    static void setProduct(const QString &code, const char *stock, const char *critical = "0");
    // A change of room 1's product as its form would store it.
    static void changeProduct(const QString &code,
                              const std::function<void(data::ProdutoRecord &)> &change);
    static void addPostingDate(int32_t day);
    // A stored exit of the room (1 unless given), department 10, consumer 1, numbered from
    // the stock room, with its items ("product=quantity[=price[=C]]", price 1 unless given)
    // as the postings would leave them; returns its number.
    static quint32 addExit(int32_t date, const QStringList &items = {},
                           const QString &cancelled = {}, quint16 room = 1);

    // A field of the stored records, trimmed.
    static QString productStock(const QString &code);
    static QStringList exitRows();   // "number/department/consumer/series/total/cancelled"
    static QStringList itemRows();   // "number/product/quantity/value/stock after/cancelled"
    static QString roomLastNumber(); // FIL:SALDOCAIXA

    // The exit form on a context of its own: request 1 on a cleared buffer, 2 on the
    // stored exit with that number (read watched).
    rt::Context &openExit(int request, quint32 number = 0);
    // The item form alone over the stored exit with that number.
    rt::Context &openItem(int request, quint32 number, const QString &product = {});
    win::FormPanel *form(const QString &procedure, rt::Context *context = nullptr,
                         int wait = WindowHarness::timeout);
    // The form the test started on this context has ended (see WindowHarness::ended).
    bool closed(rt::Context &context);
    // Types into an entry and leaves it with Tab, as a user does.
    void retype(win::FormPanel *panel, const QString &control, const QString &text);
    QString shownText(win::FormPanel *panel, const QString &control);
    bool press(win::FormPanel *panel, const QString &button);
    // A key on the window's focused control.
    bool key(win::FormPanel *panel, int key);
    // F12's window answered with today; waits until the form holds the cancellation.
    void confirmCancellation(win::FormPanel *form);
    // The movement procedure behind an exit or item form.
    static documents::MovementForm *movementOf(win::FormPanel *form);
    // An item added through the items tab's Insert button of an open exit form.
    void addItemThroughForm(win::FormPanel *exit, const QString &product, const QString &quantity);
    QStringList messageTexts() const;
    // Pages go to a stand-in printer: each printed page's texts, one a line.
    void fakePrinter();
    QStringList printedPages;
    std::vector<report::Page> printedPageItems; // the same pages, as recorded

    WindowHarness harness;
    WarningRecorder recorder;
    int exitAnswer = -1;
    int itemAnswer = -1;
    // The stand-in lookups' choices: a product code, a department, a consumer
    // (department, code); the departments the consumer lookup opened at.
    QString chosenProduct;
    quint32 chosenDepartment = 0;
    std::pair<quint16, quint16> chosenConsumer{0, 0};
    QList<int> consumerLookupDepartments;
    int16_t user = 0;

private:
    std::unique_ptr<CurrentFolder> m_current;
};
