#pragma once

#include <QString>

// The error state of the current context, as the runtime's ERRORCODE(), ERROR(),
// FILEERRORCODE(), FILEERROR() and ERRORFILE() give it. Every file operation sets it
// (0 and empty texts on success).
namespace files {

enum ErrorCode : int
{
    NoError = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    FileLocked = 32,         // also: a write or transaction that could not get its lock in time
    RecordNotAvailable = 33, // NEXT/PREVIOUS past the end; no current record
    RecordNotFound = 35,     // GET found nothing
    InvalidDataFile = 36,
    FileNotOpen = 37,
    InvalidKeyFile = 38,
    DuplicateKey = 40, // errorKey() names the key that refused the record
    RecordLocked = 43,
    KeysMustBeRebuilt = 46,
    LayoutMismatch = 47, // the stored layout (fields, memos or keys) differs
    FileAlreadyOpen = 52,
    TransactionActive = 56,
    MemoFileMissing = 73,
    ChangedByOtherStation = 89,
    FileSystemError = 90, // details in fileErrorCode()/fileError()
    NoTransaction = 91,
    DiskFull = 92,     // the data folder's disk or the temporary folder has no room left
    DriverError = 100, // details in fileErrorCode()/fileError()
};

int errorCode();
QString error();
QString fileErrorCode(); // the storage's own code, as text (SQLite's extended result code)
QString fileError();     // the storage's own message
QString errorFile();     // the file (label) of the last failing operation
QString errorKey();      // after error 40: the key, "PRO:CHAVE_01"

// The runtime's text for a code.
QString errorText(int code);

// For hooks and the engine: sets the current context's error state.
void setError(int code, const QString &text = {});
void setFileError(int code, const QString &fileCode, const QString &fileText);
void clearError();

} // namespace files
