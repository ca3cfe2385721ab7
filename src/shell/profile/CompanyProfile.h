#pragma once

#include <QString>

namespace shell {

// The company profile's one record (USUARIO), read as each of its readers takes it.
// The file is used on the current context; these take and release it themselves.
class CompanyProfile
{
public:
    // Reads the file to its end: the buffer holds the last record (the frame, the
    // exit windows). False when the file has no record.
    static bool readLast();
    // The reports' way: the record at position 1, or the last one when that read fails.
    static bool readForReports();
    // A report's profile step: reads it as the reports do and copies the first 40
    // characters of the company name into NOMEUSUARIO; an empty file leaves it as it is.
    static void toReportHeader();
    // The reports' header name from the profile in the buffer: the company name, clipped,
    // at most 40 characters.
    static QString headerName();
    // How many records the file holds (the one-record rule of the profile form).
    static long long records();
};

} // namespace shell
