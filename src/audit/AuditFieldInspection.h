#pragma once

#include "audit/FieldHistory.h"

#include "platform/win/browse/BrowseDeclaration.h"
#include "shell/WindowProcedure.h"

#include <QCoro/QCoroTask>
#include <QString>

class QTableWidget;

namespace files {
class DataFile;
}

namespace audit {

// "Tela de Inspeção de Campos": names one field of one audited record (file, record,
// field) over the history of its values in the audit trail. Runs on the caller's
// context; "Recuperar" writes the highlighted row's value back into that one field.
class AuditFieldInspection : public shell::WindowProcedure
{
public:
    AuditFieldInspection(const QString &picture, const QString &label, const QString &searchKey,
                         const QString &fieldName, const files::DataFile &file, int field);

    // The list's column layout, as the settings keep it.
    static const win::BrowseDeclaration &listDeclaration();

protected:
    void createControls(shell::ProcedureWindow &window) override;
    QCoro::Task<bool> prepare() override;
    void opened() override;
    void closing() override;

private:
    void fill();
    QCoro::Task<> recover();

    QString m_picture;
    QString m_fileName;  // LOC:FileName, 20 characters
    QString m_searchKey; // the record's
    QString m_fieldName; // LOC:FieldName, 40 characters
    const files::DataFile &m_file;
    int m_field;
    QTableWidget *m_list = nullptr;
    std::vector<FieldHistoryRow> m_rows; // the list's
};

// Ctrl+Shift+A on a field: `field` of `file`'s layout, shown by the caller with
// `picture`, in the record `searchKey` names.
QCoro::Task<> BrowseAUDITField(QString picture, QString label, QString searchKey, QString fieldName,
                               const files::DataFile *file, int field);

} // namespace audit
