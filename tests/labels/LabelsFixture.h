#pragma once

#include "ShellFixture.h"

#include "data/files/DynaLbls.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/FormPanel.h"

#include <QString>
#include <QStringList>
#include <functional>

// The label definitions in a data folder of their own, with a user holding the given
// rights on "BrowseDynaLbls", the program's browse services and a stand-in printer
// dialog.
class LabelsFixture : public ShellFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Logs in a user with this rights word on the browse (the fixture gives all four),
    // this one on the sender labels, and the guarded windows named with their OK.
    void useRights(int32_t word, int32_t senderWord = 0, const QStringList &opens = {});

    // "name/type/paper/pw/ph/lw/lh/top/left/printer/x/y", a definition as stored.
    static QString describe(const data::DynaLblsRecord &r);
    static void addDefinition(const QString &name, int type, const QString &paper,
                              const QString &printer = {});
    static void addDefinitions(int count);
    static QStringList definitions(); // in record order
    static QString nameOf(int n);     // names sort as their numbers
    // Another station's change of the first definition with this name.
    static void changeElsewhere(const QString &name,
                                const std::function<void(data::DynaLblsRecord &)> &change);

    // Starts the browse with a request; browseAnswer and chosen get what it left.
    win::BrowsePanel *openBrowse(int request = 0);
    // Calls the form on a context of its own with request 1, or 2 on the named record.
    void callForm(int request, const QString &name = {});
    win::FormPanel *formPanel(int wait = WindowHarness::timeout);
    // The form takes keys again after a message, or has closed (for the checks to say so).
    bool formAfterMessage();
    QString textOf(const QString &control);
    void retype(const QString &control, const QString &text, bool accept = true);
    // A choice from a pick list's list, as the user makes it.
    void pick(const QString &control, const QString &entry);
    QString highlightedName(win::BrowsePanel *panel) const;

    int browseAnswer = -1;
    QString chosen; // the buffer after the browse, described
    int formAnswer = -1;
    QString printerChosen = QStringLiteral("Impressora de Etiquetas do Almoxarifado Central");
    int printerDialogs = 0;

private:
    QString m_saved;
};
