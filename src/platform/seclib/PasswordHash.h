#pragma once

#include <QByteArray>
#include <QString>

namespace seclib {

// Salted Argon2id hashes (libsodium, interactive limits) and the clearing of secrets.
namespace PasswordHash {

// An empty array when hashing failed (out of memory).
QByteArray hash(const QString &password);
bool verify(const QByteArray &storedHash, const QString &password);
// Spends about the time of a verify, so that an unknown login answers as slowly
// as a wrong password.
void verifyNothing(const QString &password);

// The work each new hash costs: interactive limits unless a test asks for the
// smallest ones (stored hashes carry their own limits, so verifying is unaffected).
enum class WorkFactor
{
    Interactive,
    Minimal
};
void setWorkFactor(WorkFactor factor);

// Overwrites the text's characters before it is emptied.
void wipe(QString &secret);
void wipe(QByteArray &secret);

} // namespace PasswordHash

} // namespace seclib
