#pragma once

#include "DemoPair.h"
#include "TempFolderTest.h"
#include "WindowHarness.h"

#include "platform/rt/Context.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/FormPanel.h"

#include <QStringList>
#include <memory>

// A temporary data folder (and INI folder) with the demo files: manufacturers and
// representatives, the program's browse services, and a harness to drive the windows.
class DemoFixture : public TempFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Points the demo files at a folder (the fixture's own by default).
    static void useFolder(const QString &folder);
    // Stores records on a context of their own ("code/name/city/state/rep").
    static void addManufacturers(int count, int firstCode = 1);
    static void addManufacturer(quint32 code, const QString &name, const QString &city = {},
                                quint32 representative = 0);
    static void addRepresentative(quint32 code, const QString &name);
    // Every manufacturer as "code/name/city/state/zip/rep", in record order.
    static QStringList manufacturers();
    // The demo's name for record number n (names sort like their numbers).
    static QString nameOf(int n);

    // Starts the demo browse on a new context and waits for its first page.
    win::BrowsePanel *openBrowse(int request = 0);
    // The open panels; they wait `wait` milliseconds for the window to show.
    win::BrowsePanel *
    browsePanel(const QString &procedure = QStringLiteral("PesquisaDemoFabricantes"),
                int wait = WindowHarness::timeout);
    static inline const QString formName = QStringLiteral("CadastraDemoFabricantes");
    win::FormPanel *formPanel(int wait = WindowHarness::timeout);
    // The form has ended (see WindowHarness::ended); formEnded also waits for the
    // answer of the form called by callForm.
    bool formClosed() { return harness.ended(formName); }
    bool formEnded() { return harness.ended(formName, &formAnswer); }
    // The highlighted row's name column.
    QString highlightedName(win::BrowsePanel *panel) const;
    // Posts a record button of the frame's toolbar to the window that takes the
    // browse context's events.
    void toolbar(int button);

    // Replaces a line's text as a user would; `accept` presses Enter after it.
    void retype(const QString &control, const QString &text, bool accept = true);
    // Calls the form on a context of its own with a request, the record of this code
    // read as the browse reads it; formAnswer and formVcr get what it handed back.
    void callForm(int request, quint32 code);

    WindowHarness harness;
    int formAnswer = WindowHarness::unanswered;
    rt::Context *formContext = nullptr;
    int formVcr = -1;
    rt::Context *browseContext = nullptr;
    int procedureAnswer = -1; // GLO:Resposta after a procedure started by startCalling

private:
    QString m_saved;
};
