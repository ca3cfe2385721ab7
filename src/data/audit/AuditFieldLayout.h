#pragma once

#include "platform/files/DataFile.h"

#include <QStringView>

namespace data {

// How the audit windows find a field inside a stored record image. Fields are numbered
// from 1 in declaration order, GROUPs counted. The selected file is kept per context,
// so two audit windows each look at their own file.

// Selects CLIENTES, EMPRESAS, FORNECE or PRODUTO by label (case and trailing blanks
// ignored); any other label leaves the selection as it was.
void AuditFileByName(QStringView label);
files::DataFile *AuditSelectedFile(); // nullptr until a file is selected

// Bytes the field takes: a DECIMAL of n digits n / 2 + 1, any other its declared size;
// with `withDimension`, times its dimension when that is 2 or more. 0 for no field.
int AuditFieldSize(int field, bool withDimension);

// Byte offset of the field: the fields before it, where a field laid over another adds
// nothing, a GROUP without dimension counts through its members, and an arrayed GROUP
// counts once as a whole.
int AuditFieldOffset(int field);

// Selects the file by label; true when a GROUP laid over the named field is followed by
// a DATE and a TIME field. Dates and times of the audited files are LONGs, so false.
bool AuditFieldIsDateTime(QStringView fieldName, QStringView label);

// The same two over any layout.
int AuditFieldSize(const files::Layout &layout, int field, bool withDimension);
int AuditFieldOffset(const files::Layout &layout, int field);

} // namespace data
