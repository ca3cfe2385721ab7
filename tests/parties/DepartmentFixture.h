#pragma once

#include "SecurityFixture.h"
#include "WarningRecorder.h"
#include "WindowHarness.h"

#include "platform/rt/Context.h"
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

// A data folder with the departments and their children, the audit file and its
// trigger, a user with rights on both department windows, and a harness; messages
// are answered by caption through the recorder (default answer otherwise).
class DepartmentFixture : public SecurityFixture
{
protected:
    static constexpr int allRights = 0b1111; // open, Inclui, Altera, Exclui
    static inline const QString formName = QStringLiteral("CadastraDepartamentos");

    void SetUp() override;
    void TearDown() override;

    // Logs in a user with these rights words on the browse and on the form.
    void loginWith(int browseRights, int formRights = 1);
    // Changes the logged-in user's rights on the browse (by the first user).
    void grantBrowse(int word);

    static void addDepartment(quint32 code, const QString &name, const QString &state = {},
                              const QString &city = {});
    // Every department as "code/name/state/city/status", in code order.
    static QStringList departments();
    // The audit entries as "operation/search key".
    static QStringList auditEntries();

    // Starts the browse on a context of its own and waits for its first page.
    win::BrowsePanel *openBrowse(int request = 0);
    win::BrowsePanel *browsePanel(int wait = WindowHarness::timeout);
    win::FormPanel *formPanel(int wait = WindowHarness::timeout);
    // The form has ended (see WindowHarness::ended); formEnded also waits for the
    // answer of the form called by callForm.
    bool formClosed() { return harness.ended(formName); }
    bool formEnded() { return harness.ended(formName, &formAnswer); }
    QString highlightedName(win::BrowsePanel *panel) const;
    // Calls the form on a context of its own on the department of this code.
    rt::Context &callForm(int request, quint32 code);
    void retype(const QString &control, const QString &text);
    void toolbar(rt::Context &context, int button);

    WindowHarness harness;
    WarningRecorder recorder;
    int procedureAnswer = -1;
    int formAnswer = WindowHarness::unanswered;
    int16_t user = 0;

private:
    std::unique_ptr<CurrentFolder> m_current;
};
