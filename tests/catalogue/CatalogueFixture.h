#pragma once

#include "CurrentFolder.h"
#include "SecurityFixture.h"
#include "WarningRecorder.h"
#include "WindowHarness.h"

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

// Stock rooms 1 "CENTRAL" and 2 "FILIAL".
void addTwoRooms();

// A data folder with groups, manufacturers, stock rooms and products, a user with
// every right on the group and manufacturer windows, and a harness; messages are
// answered by caption through the recorder.
class CatalogueFixture : public SecurityFixture
{
protected:
    static constexpr int allRights = 0b1111; // open and the three (or one) rights after it

    void SetUp() override;
    void TearDown() override;

    // Logs in a user with this rights word on every catalogue window but `procedure`,
    // which gets `word`.
    void loginWith(const QString &procedure = {}, int word = allRights);

    static void addGroup(quint32 code, const QString &name);
    static void addManufacturer(quint32 code, const QString &name);
    // Every manufacturer as "code/name", in record order.
    static QStringList manufacturers();
    // Fields of the manufacturer stored with this code, clipped ("<none>": no such record).
    static QStringList manufacturerFields(quint32 code, const QStringList &fields);

    // Starts a browse on a context of its own with this request and waits for its page.
    win::BrowsePanel *openBrowse(win::Procedure browse, const QString &procedure, int request = 0);
    win::BrowsePanel *browsePanel(const QString &procedure, int wait = WindowHarness::timeout);
    win::FormPanel *formPanel(const QString &procedure, int wait = WindowHarness::timeout);
    void selectOrder(win::BrowsePanel *panel, int tab);
    // The text of a column of the highlighted row, trimmed.
    static QString highlighted(win::BrowsePanel *panel, int column = 1);
    // The rows shown, one column of each.
    static QStringList shown(win::BrowsePanel *panel, int column);
    // Opens the highlighted row's popup (the Apps key) and chooses the item with this text.
    void pressMenuItem(win::BrowsePanel *panel, const QString &text);
    // Types keys on the list as a user does.
    void typeOnList(win::BrowsePanel *panel, const QString &keys);

    // Calls a form on a context of its own; requests other than 1 on the record the
    // `find` step leaves in the buffer (read with change detection).
    void callForm(win::Procedure form, int request, std::function<bool()> find = {});
    // Replaces a line entry's text as a user does and leaves it with Tab.
    void retype(win::FormPanel *form, const QString &control, const QString &text);
    bool formAnswered()
    {
        return harness.waitFor([&] { return formAnswer != -1; });
    }

    WindowHarness harness;
    WarningRecorder recorder;
    int procedureAnswer = -1;
    int formAnswer = WindowHarness::unanswered;
    int16_t user = 0;

private:
    std::unique_ptr<CurrentFolder> m_current;
};
