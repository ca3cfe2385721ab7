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

} // namespace files::cp1252
