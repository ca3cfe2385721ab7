#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace data {

class ConvertibleFile;

// Converts the file `label` stored under `name` to its current layout when it is one
// of the files whose layout changed. Resumes with 0 when the file is now in the
// current layout, is missing, or is not of a convertible kind; 1 otherwise (the
// user has been told why).
QCoro::Task<int> ConvertFileLayout(QString label, QString name);

// The probe of the older layouts, newest first, and the copy when one matches.
QCoro::Task<int> RunFileConversion(ConvertibleFile &file, QString name);

// The copy window for layout `number`: 0 when the file was converted, 1 otherwise.
// Sets the context's answer (GLO:Resposta) to 1 on success, 2 otherwise.
QCoro::Task<int> ReorganizaArquivosDC(ConvertibleFile &file, int number, QString name);

} // namespace data
