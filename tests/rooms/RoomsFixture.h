#pragma once

#include "SecurityFixture.h"
#include "WarningRecorder.h"
#include "WindowHarness.h"

#include "platform/rt/Context.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/DependentList.h"
#include "platform/win/browse/FormPanel.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

#include "CurrentFolder.h"

// A data folder with the stock rooms, their products, purchases and exits, the audit
// file and the product trigger, a user with every right on both stock-room windows,
// and a harness; messages are answered by caption through the recorder.
class RoomsFixture : public SecurityFixture
{
protected:
    static constexpr int allRights = 0b1111; // open, Inclui, Altera, Exclui
    static inline const QString formName = QStringLiteral("CadastraTrevolandimes");

    void SetUp() override;
    void TearDown() override;

    void loginWith(int browseRights, int formRights = 1);

    static void addRoom(quint32 code, const QString &name, const QString &exitFlag = {});
    static void addProduct(quint32 room, const QString &code, const QString &name);
    // A purchase and an exit of the stock room, each with one item.
    static void addPurchase(quint32 room, quint32 number);
    static void addExit(quint32 room, quint32 number);
    // Every stock room as "code/name/exit flag", in code order.
    static QStringList rooms();
    // Records of a file that belong to a stock room (by its CODIGOFILIAL field).
    static int countOf(const char *label, quint32 room);
    // The audit entries as "operation/search key".
    static QStringList auditEntries();

    // Starts the browse on a context of its own and waits for its first page.
    win::BrowsePanel *openBrowse(int request = 0);
    win::BrowsePanel *browsePanel(int wait = WindowHarness::timeout);
    win::DependentList *productList(win::BrowsePanel *panel) const;
    win::FormPanel *formPanel(int wait = WindowHarness::timeout);
    // The form has ended (see WindowHarness::ended); formEnded also waits for the
    // answer of the form called by callForm.
    bool formClosed() { return harness.ended(formName); }
    bool formEnded() { return harness.ended(formName, &formAnswer); }
    bool browseClosed()
    {
        return harness.waitFor([&] { return !browsePanel(0); });
    }
    static QString highlightedRoom(win::BrowsePanel *panel);
    static QString highlightedProduct(win::DependentList *list);
    // Calls the form on a context of its own on the stock room of this code.
    rt::Context &callForm(int request, quint32 code);
    void retype(const QString &control, const QString &text);

    WindowHarness harness;
    WarningRecorder recorder;
    rt::Context *browseContext = nullptr; // of the browse opened last
    int procedureAnswer = -1;
    int formAnswer = WindowHarness::unanswered;
    int16_t user = 0;

private:
    std::unique_ptr<CurrentFolder> m_current;
};
