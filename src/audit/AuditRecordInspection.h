#pragma once

#include "audit/AuditEntryControls.h"

#include "shell/browse/StandardBrowse.h"

#include <QCoro/QCoroTask>
#include <QString>

class QLineEdit;

namespace audit {

// Built before the browse base, which keeps references to them.
struct AuditRecordInspectionDeclarations
{
    AuditRecordInspectionDeclarations(const QString &label, const QString &searchKey);
    QString fileName;  // LOC:FileName, 20 characters
    QString searchKey; // LOC:SearchKey, 20 characters
    QString range;     // BRW2::Sort1:Save:AUD:SearchKey, set before every fill
    win::BrowseDeclaration entries;
    win::BrowseDeclaration history;
};

// "Tela de Inspeção de Registros": the audit entries of one record of one audited
// file, in writing order, with the restore history and field panel of the highlighted
// entry and the view and restores of the audit browse. Runs on the caller's context.
class AuditRecordInspection : private AuditRecordInspectionDeclarations,
                              public shell::StandardBrowse
{
public:
    AuditRecordInspection(const QString &label, const QString &searchKey);
    ~AuditRecordInspection() override;

protected:
    void createControls(shell::ProcedureWindow &window) override;
    QCoro::Task<bool> prepare() override;
    QCoro::Task<> windowShown() override;
    void rereadLists() override;
    void closing() override;

private:
    bool stepLocate(const QString &text);
    void newSelection();

    AuditEntryControls m_controls;
    QLineEdit *m_number = nullptr;
};

// The record inspection for the record `searchKey` names (its AuditSearchKey) of the
// file `label`. The caller's buffer of that file, its position and watch, and the
// frame's record buttons are as they were when it returns.
QCoro::Task<> BrowseAuditRecord(QString label, QString searchKey);

} // namespace audit
