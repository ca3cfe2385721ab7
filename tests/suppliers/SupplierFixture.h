#pragma once

#include "SecurityFixture.h"
#include "WarningRecorder.h"
#include "WindowHarness.h"

#include "platform/rt/Context.h"
#include "platform/win/Procedure.h"
#include "platform/win/browse/BrowsePanel.h"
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

// A data folder with the suppliers, representatives, purchases and the audit file
// with its trigger, a user with every right on the four windows, and a harness;
// messages are answered by caption through the recorder (default answer otherwise).
class SupplierFixture : public SecurityFixture
{
protected:
    static constexpr int allRights = 0b1111; // open, Inclui, Altera, Exclui (or Tela)

    void SetUp() override;
    void TearDown() override;

    static void addSupplier(quint32 code, const QString &name, const QString &tax = {});
    static void addRepresentative(quint32 code, const QString &name);
    static void addPurchase(quint32 supplier, quint32 number);
    // Every supplier as "code/name/tax", in code order.
    static QStringList suppliers();
    // Every representative as "code/name", in code order.
    static QStringList representatives();
    // The supplier code of every purchase and of every purchase item.
    static QStringList purchaseSuppliers();
    static QStringList itemSuppliers();
    // The audit entries as "operation/search key".
    static QStringList auditEntries();

    // Starts a browse on a context of its own and waits for its first page.
    win::BrowsePanel *openBrowse(win::Procedure browse, const QString &name, int request = 0);
    win::BrowsePanel *browsePanel(const QString &name, int wait = WindowHarness::timeout);
    win::FormPanel *formPanel(const QString &name, int wait = WindowHarness::timeout);
    QString highlightedName(win::BrowsePanel *panel) const;
    // Calls a form on a context of its own on the record of this code (insert: a
    // cleared record), as the browse does; the answer lands in formAnswer.
    rt::Context &callSupplierForm(int request, quint32 code);
    rt::Context &callRepresentativeForm(int request, quint32 code);
    void retype(win::FormPanel *form, const QString &control, const QString &text);
    void pressOk(win::FormPanel *form);

    WindowHarness harness;
    WarningRecorder recorder;
    int procedureAnswer = -1;
    int formAnswer = WindowHarness::unanswered;
    int16_t user = 0;

private:
    std::unique_ptr<CurrentFolder> m_current;
};
