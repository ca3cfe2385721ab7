#pragma once

#include <QString>
#include <QStringView>

// Windows-1252 conversion of record bytes, on the hot path of every read and write.
namespace files::cp1252 {

// Writes `text` into `out` (n bytes): cut to n, the rest filled with `pad`;
// characters Windows-1252 lacks become '?'.
void encode(QStringView text, char *out, int n, char pad);
QString decode(const char *bytes, int n);
QByteArray encode(QStringView text);
// encode() of UTF-8 text (SQLite's) without a QString in between, for texts of one- and
// two-byte sequences (Latin letters, accents); false for any other, which the caller
// converts through a QString.
bool encodeUtf8(const char *utf8, int size, char *out, int n, char pad);

} // namespace files::cp1252
