#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// Fixed-width text as the runtime keeps it: one Windows-1252 byte per character,
// STRING fields blank-padded, comparisons that ignore trailing blanks.
namespace rt {

// Windows-1252 encoding. encode() returns nullopt when a character has no byte in
// Windows-1252 (entry refuses it with a message instead of dropping it).
std::optional<QByteArray> encodeCp1252(QStringView text);
QString decodeCp1252(const QByteArray &bytes);
QString decodeCp1252(const char *data, qsizetype size);
// Writes `text` into a STRING(size) field of a record image without allocating:
// cut to `size` bytes, blank-padded. False (field left unspecified) when a
// character has no Windows-1252 byte.
bool writeCp1252Field(QStringView text, char *field, qsizetype size);
bool isCp1252(QChar c);
// First character of `text` that Windows-1252 cannot hold, or a null QChar.
QChar firstNonCp1252(QStringView text);
// Position of that character, or -1; a character beyond 16 bits takes two positions
// from there (a surrogate pair), which a message should show together.
qsizetype indexOfNonCp1252(QStringView text);

// The runtime's CLIP (trailing blanks off), LEFT-trim, SUB(text, start 1-based, length).
QString clip(QStringView text);
QString leftTrim(QStringView text);
QString sub(QStringView text, int start, int length);
// Fits text into a STRING(n): truncated to n characters, blank-padded to n.
QString padded(QStringView text, int size);

// UPPER that folds the Portuguese accented letters as the runtime does ("ímpares" -> "ÍMPARES").
QString upper(QStringView text);
QChar upper(QChar c);

// Each accented letter as its base letter, case kept ("ÁGUA Çé" -> "AGUA Ce"): name ranges
// compare with it so that Á, É, Ç ... fall among A, E, C and not above Z.
QString baseLetters(QStringView text);

// Case-insensitive comparison that keeps accents: "ÁGUA" == "água", "ÁGUA" != "AGUA".
// Trailing blanks are ignored. Returns <0, 0, >0.
int compareNoCase(QStringView a, QStringView b);
// Case-sensitive comparison with trailing blanks ignored (the runtime's string compare).
int compareText(QStringView a, QStringView b);

} // namespace rt
