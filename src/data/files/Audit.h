/*
 * Lays out the audit entry and its eight keys. Several files are built on this one struct, so a
 * field added, dropped or resized here changes the layout of all of them. The quoted names, not
 * the C++ member names, are what a RecordTranslation matches between two layouts.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// The audit trail: one entry per insert and update of an audited master record,
// with the compressed record image and memos. AuditBck and AuditNew share this layout.
struct AuditRecord : files::Record<AuditRecord>
{
    // Identifies the entry, and also closes most of the keys below as their last component.
    files::LongField INTERNALNUMBER{this, "InternalNumber"};
    files::ByteField COMPRESSIONFLAG{this, "COMPRESSIONFLAG"};
    files::StringField FILENAME{this, "FileName", 20};
    files::StringField FIELDNAME{this, "FIELDNAME", 40};
    files::StringField FIELDTYPE{this, "FIELDTYPE", 9};
    files::ShortField FIELDORDINALPOS{this, "FIELDORDINALPOS"};
    files::LongField FIELDCARDINALPOS{this, "FIELDCARDINALPOS"};
    files::StringField PKNAME{this, "PKNAME", 40};
    files::ByteField DECLENGTH{this, "DECLENGTH"};
    files::ByteField DECPLACES{this, "DECPLACES"};
    files::ShortField FILEVERSION{this, "FILEVERSION"};
    files::LongField DATE{this, "Date"};
    files::LongField TIME{this, "Time"};
    files::ShortField USER{this, "User"};
    files::StringField STATION{this, "STATION", 20};
    files::StringField PROCEDURENAME{this, "PROCEDURENAME", 14};
    files::StringField OPERATION{this, "Operation", 2};
    files::StringField SEARCHKEY{this, "SearchKey", 20};
    // A blob, since the images of different master records differ in size.
    files::BlobField STOREDRECORD{this, "StoredRecord"};
    // Five numbered members and no array, so code that handles the memos has to name each one.
    files::BlobField MEMOFIELD1{this, "MemoField1"};
    files::BlobField MEMOFIELD2{this, "MemoField2"};
    files::BlobField MEMOFIELD3{this, "MemoField3"};
    files::BlobField MEMOFIELD4{this, "MemoField4"};
    files::BlobField MEMOFIELD5{this, "MemoField5"};
    files::BlobField BLOB1{this, "BLOB1"};
    files::BlobField OLDVALUE{this, "OLDVALUE"};
    files::BlobField NEWVALUE{this, "NEWVALUE"};
    files::BlobField PKVALUE{this, "PKVALUE"};
    files::Key BYINTNUMBER{this, "BYINTNUMBER", {INTERNALNUMBER}, files::Primary};
    // Gives the history of one file in time order; Dup is needed because two entries can fall on
    // the same time.
    files::Key BYFILENAMEDATETIME{this, "BYFILENAMEDATETIME", {FILENAME, DATE, TIME}, files::Dup};
    files::Key BYDATETIME{this, "BYDATETIME", {DATE, TIME}, files::Dup};
    // Within one user the entries follow INTERNALNUMBER, so a range on USER alone reads them in
    // number order. The keys by operation, station and procedure work the same way.
    files::Key BYUSER{this, "BYUSER", {USER, INTERNALNUMBER}, files::Dup};
    files::Key BYOPERATION{this, "BYOPERATION", {OPERATION, INTERNALNUMBER}, files::Dup};
    files::Key BYSTATION{this, "BYSTATION", {STATION, INTERNALNUMBER}, files::Dup};
    files::Key BYPROCEDURE{this, "BYPROCEDURE", {PROCEDURENAME, INTERNALNUMBER}, files::Dup};
    // FILENAME comes second because equal search keys can occur in different files; fixing both
    // leaves the entries of one record key in number order.
    files::Key BYSEARCHKEY{this, "BYSEARCHKEY", {SEARCHKEY, FILENAME, INTERNALNUMBER}, files::Dup};
};

extern files::File<AuditRecord> Audit;

} // namespace data
