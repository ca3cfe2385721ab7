#pragma once

#include "SecurityFixture.h"
#include "WarningRecorder.h"
#include "WindowHarness.h"

#include "platform/rt/Decimal.h"
#include "platform/win/Procedure.h"
#include "platform/win/browse/FormPanel.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << "{" << list.join(QStringLiteral(", ")).toStdString() << "}";
}

#include "CurrentFolder.h"

// The stand-in for the supplier's product lookup: it chooses `choice` in the working
// stock room (blank: the user cancels, leaving the product `highlighted` in the buffer
// as a list leaves the row it shows last) and notes the purchase's supplier it was given.
struct ProductLookupStandIn
{
    static inline QString choice;
    static inline QString highlighted;
    static inline quint32 supplierSeen = 0;
    static inline int calls = 0;
};

// A data folder with the stock-room, supplier, product, purchase and posting files, the
// program's browse services, a user with every right on the purchase windows, the working stock
// room 1, and a stand-in for the supplier's product lookup that chooses `lookupChoice` (blank:
// cancels).
class PurchaseEntryFixture : public SecurityFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void addRoom(quint32 code, const QString &name);
    static void addSupplier(quint32 code, const QString &name);
    static void addProduct(quint32 room, const QString &code, const QString &name,
                           const char *stock, const char *cost, quint32 supplier = 7,
                           quint32 packageSize = 1);
    static void addPostingDate(int32_t day);
    static void addPurchase(quint32 room, quint32 supplier, quint32 number, const QString &series,
                            int32_t moved, const QString &cancelled = {});
    static void addPurchaseItem(quint32 room, quint32 supplier, quint32 number,
                                const QString &series, const QString &product, const char *value,
                                const QString &cancelled = {});

    // The stored records, read on a context of their own ("<none>" when missing).
    static QString productField(quint32 room, const QString &code, const char *field);
    static QString purchaseField(quint32 room, quint32 supplier, quint32 number,
                                 const QString &series, const char *field);
    // Every item as "product quantity value cancelled", in key order.
    static QStringList items();
    // "code stock": each item's snapshot of its product's stock after it.
    static QStringList itemStocks();
    // POSESTOK rows as "room product day balance average", LASTLANC days.
    static QStringList positions();
    static QList<int32_t> postingDays();

    // Calls a purchase form on a context of its own, as its caller does, with the
    // purchase (1, 7, `number`, "1") read from the file (a new one: a cleared buffer)
    // and, for the item form's change, its first item. The answer goes to `answer`
    // once the form closes.
    rt::Context &startForm(win::Procedure form, int request, quint32 number, int *answer,
                           const QString &series = QStringLiteral("1"));
    rt::Context &startItemForm(int request, quint32 number, int *answer);

    // The form of this procedure once it has opened (the focus on its first control).
    win::FormPanel *formPanel(const QString &procedure, int wait = WindowHarness::timeout);
    // The form of this procedure has ended (see WindowHarness::ended).
    bool formClosed(const QString &procedure);
    // Replaces a line entry's text as a user does and leaves it with Tab.
    void retype(win::FormPanel *form, const QString &control, const QString &text);
    QString shown(win::FormPanel *form, const QString &control);
    void pressKey(win::FormPanel *form, int key);

    static int32_t dayOf(int d, int m, int y);

    WindowHarness harness;
    WarningRecorder recorder;

private:
    std::unique_ptr<CurrentFolder> m_current;
    std::shared_ptr<bool> m_running = std::make_shared<bool>(true);
};
