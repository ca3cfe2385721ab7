#pragma once

#include "platform/win/browse/BrowseDeclaration.h"

#include <QString>

namespace data {
struct AuditRecord;
}
namespace files {
template <class T> class File;
}

namespace audit {

// What sets the audit browse and the audit history browse apart.
struct AuditBrowseKind
{
    files::File<data::AuditRecord> *file = nullptr;
    QString procedure; // "BrowseAUDIT": INI keys, placement, procedure queue
    QString title;
    int widthUnits = 637, heightUnits = 232; // dialogue units
    int iniNumber = 10;
    QString compressionHeader;
    bool history = true; // the restore-history list of AuditRec
    QString listStatus;  // the entry list's status text

    static const AuditBrowseKind &audit();
    static const AuditBrowseKind &backup();
};

// The entry list: six tabs over the file's keys, ten columns, no updates.
win::BrowseDeclaration auditEntryList(const AuditBrowseKind &kind);
// The restore history of the highlighted entry, as the audit browse's list "List"
// or under the procedure, settings number and list name given.
win::BrowseDeclaration restoreHistoryList(std::function<files::expr::Value()> entryNumber,
                                          const QString &procedure = QString(), int iniNumber = 0,
                                          const QString &listName = QString());

// The record inspection's entry list: the entries of one record of one file, named by
// the bound "BRW2::Sort1:Save:AUD:SearchKey" and "LOC:FileName", whose values `held`
// gives (search key, file label) for the locator.
win::BrowseDeclaration recordInspectionList(std::function<std::vector<files::expr::Value>()> held);

} // namespace audit
