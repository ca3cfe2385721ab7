#pragma once

#include "audit/AuditedRecordView.h"

#include <QCoro/QCoroTask>
#include <QSize>
#include <functional>

class QCheckBox;
class QFontMetrics;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace shell {
class ProcedureWindow;
class StandardBrowse;
} // namespace shell

namespace win {
class DependentList;
struct BrowseDeclaration;
} // namespace win

namespace audit {

// What the audit windows share around their entry list: the field panel of the
// highlighted entry, "Consulta Registro" and "Recupera Registro", the restore history
// of the entry, and the operations of the audited record view behind the buttons.
class AuditEntryControls
{
public:
    AuditEntryControls(shell::StandardBrowse &browse, files::File<data::AuditRecord> &file);

    // Whether the logged-in user may restore; the login library's "Segurança" right
    // unless replaced (empty: back to it).
    static void setRestoreRight(std::function<bool()> right);

    // Built once, in the window's createControls().
    QWidget *buildFieldPanel(QWidget *parent);
    QPushButton *buildShowButton(QWidget *parent);
    QPushButton *buildRestoreButton(QWidget *parent);
    win::DependentList *buildHistory(const win::BrowseDeclaration &declaration,
                                     shell::ProcedureWindow &window);
    // The buttons' and the check box's handlers.
    void connect(shell::ProcedureWindow &window);

    win::DependentList *history() const { return m_history; }
    // While an operation runs its windows, the list stays as it is.
    bool running() const { return m_running; }
    int entryNumber() const { return m_entryNumber; }

    // The new selection of the entry list: history, field panel, buttons.
    void newSelection();

private:
    enum Button
    {
        ShowButton,
        RestoreButton,
        RestoreFieldButton,
    };
    QCoro::Task<> press(int button);

    shell::StandardBrowse &m_browse;
    AuditedRecordView m_view;
    win::DependentList *m_history = nullptr;
    QLineEdit *m_fieldName = nullptr;
    QPlainTextEdit *m_oldValue = nullptr, *m_newValue = nullptr;
    QLabel *m_oldImage = nullptr, *m_newImage = nullptr;
    QCheckBox *m_seeAsImage = nullptr;
    QPushButton *m_show = nullptr, *m_restore = nullptr, *m_restoreField = nullptr;
    bool m_running = false;
    int m_entryNumber = 0; // the highlighted entry's, followed by the history list
};

} // namespace audit
