#pragma once

#include "audit/AuditBrowseKind.h"
#include "audit/AuditEntryControls.h"

#include "shell/browse/StandardBrowse.h"

#include <QCoro/QCoroTask>
#include <memory>

class QLineEdit;
class QStackedWidget;

namespace audit {

// The declarations come first so that the browse base is built on them.
struct AuditBrowseDeclarations
{
    explicit AuditBrowseDeclarations(const AuditBrowseKind &kind);
    const AuditBrowseKind &browseKind;
    win::BrowseDeclaration entries;
    win::BrowseDeclaration history;
};

// The audit browse and the audit history browse: the entries of one audit file in
// six orders, with a locator per tab, the field panel of the highlighted entry, its
// restore history (audit browse only), and the view and restores of the entry.
class AuditBrowse : private AuditBrowseDeclarations, public shell::StandardBrowse
{
public:
    explicit AuditBrowse(const AuditBrowseKind &kind);
    ~AuditBrowse() override;

    // Whether the logged-in user may restore; the login library's "Segurança" right
    // unless replaced (empty: back to it).
    static void setRestoreRight(std::function<bool()> right)
    {
        AuditEntryControls::setRestoreRight(std::move(right));
    }

protected:
    void createControls(shell::ProcedureWindow &window) override;
    QCoro::Task<> windowShown() override;
    void rereadLists() override;
    void closing() override;

private:
    QWidget *buildLegend(QWidget *parent);
    void buildLocators();
    void clearLocators();
    void acceptLocator(int tab);
    bool typedInList(const QString &text);

    AuditEntryControls m_controls;
    QStackedWidget *m_locators = nullptr;
    std::vector<QLineEdit *> m_locatorEntries;
};

QCoro::Task<> BrowseAUDIT();
QCoro::Task<> BrowseAUDITBck();
// Makes both known by name to the frame's menu.
void registerAuditBrowses();

} // namespace audit
