#pragma once

#include "audit/AuditBrowseKind.h"
#include "audit/AuditedRecordView.h"

#include "shell/browse/StandardBrowse.h"

#include <QCoro/QCoroTask>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace win {
class DependentList;
}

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
    static void setRestoreRight(std::function<bool()> right);

protected:
    void createControls(shell::ProcedureWindow &window) override;
    QCoro::Task<> windowShown() override;
    void refreshControls() override;
    void closing() override;

private:
    QWidget *buildFieldPanel(QWidget *parent);
    QWidget *buildLegend(QWidget *parent);
    void buildLocators();
    void clearLocators();
    void acceptLocator(int tab);
    bool typedInList(const QString &text);
    void newSelection();
    QCoro::Task<> press(int button);

    AuditedRecordView m_view;
    win::DependentList *m_history = nullptr;
    QStackedWidget *m_locators = nullptr;
    std::vector<QLineEdit *> m_locatorEntries;
    QLineEdit *m_fieldName = nullptr;
    QPlainTextEdit *m_oldValue = nullptr, *m_newValue = nullptr;
    QLabel *m_oldImage = nullptr, *m_newImage = nullptr;
    QCheckBox *m_seeAsImage = nullptr;
    QPushButton *m_show = nullptr, *m_restore = nullptr, *m_restoreField = nullptr;
    bool m_running = false;
    int m_entryNumber = 0; // the highlighted entry's, followed by the history list
};

QCoro::Task<> BrowseAUDIT();
QCoro::Task<> BrowseAUDITBck();
// Makes both known by name to the frame's menu.
void registerAuditBrowses();

} // namespace audit
