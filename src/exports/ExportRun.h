#pragma once

#include "exports/ExportFieldRow.h"
#include "exports/ExportTables.h"

#include <QCoro/QCoroTask>

namespace files {
class DataFile;
}

namespace exports {

// Milliseconds between the slices of an export (1000 bytes of records each): short, so
// that a large file is written at the speed of the disk while Cancel is still served
// between slices.
inline int exportTickInterval = 1;

// The data file an export reads (nullptr when its label is not declared).
files::DataFile *exportFile(const ExportTable &table);

// The all-fields rows of an export: its whole table, default pictures, nothing marked.
ExportFieldQueue CarregaCampos(const ExportTable &table);

// Writes the chosen fields of every record, in physical order, to the CSV file the
// user names: the header line first when asked, then one line per record under the
// progress window "Exportando Registros". Returns 1 when the export reached its end
// (also after Cancel, keeping the lines written), 2 when no file was chosen or
// created, or when the export broke off (a write given up, a read error): then the
// chosen name keeps whatever file it held before.
QCoro::Task<int> ExportaRegistros(const ExportTable &table, const ExportFieldQueue &fields,
                                  bool includeHeader);

} // namespace exports
