/*
 * Hashes and checks passwords with libsodium and clears plain text from memory. hash() and
 * verify() first go through ready(), then hold the password's UTF-8 bytes in a SecretBytes for the
 * length of the call; they give an empty array or false when the library cannot be initialised.
 * verifyNothing() runs the same verify against a throwaway hash.
 */
#include "platform/seclib/PasswordHash.h"

#include <sodium.h>

namespace seclib::PasswordHash {

namespace {

bool ready()
{
    // sodium_init() gives 0 the first time, 1 when already initialised and -1 on failure; the
    // static keeps the first answer.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

// The UTF-8 bytes of a password, wiped when they go out of scope.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes() { wipe(m_bytes); }
    // A copy would share the bytes, and wipe() does not overwrite shared bytes, so copying is
    // ruled out.
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;
    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

WorkFactor workFactor = WorkFactor::Interactive;

QByteArray &dummyHash()
{
    // Made on first use and kept, so later calls pay for the verify alone.
    static QByteArray value = hash(QStringLiteral("-"));
    return value;
}

} // namespace

QByteArray hash(const QString &password)
{
    if (!ready())
        return {};
    SecretBytes bytes(password);
    char out[crypto_pwhash_STRBYTES];
    const bool minimal = workFactor == WorkFactor::Minimal;
    const unsigned long long ops =
        minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t memory = minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, bytes.data(), bytes.size(), ops, memory) != 0)
        return {};
    return QByteArray(out);
}

void setWorkFactor(WorkFactor factor)
{
    workFactor = factor;
}

bool verify(const QByteArray &storedHash, const QString &password)
{
    if (!ready() || storedHash.isEmpty())
        return false;
    SecretBytes bytes(password);
    // crypto_pwhash_str_verify() reads up to a zero byte, so one is added explicitly.
    const QByteArray terminated = storedHash + '\0';
    return crypto_pwhash_str_verify(terminated.constData(), bytes.data(), bytes.size()) == 0;
}

void verifyNothing(const QString &password)
{
    (void)verify(dummyHash(), password);
}

// size() counts 16-bit units, hence the factor: 8 units clear 16 bytes. The caller's string ends
// up empty even when it was shared.
void wipe(QString &secret)
{
    // A shared text is left to its other owners; only our own copy can be cleared.
    if (!secret.isEmpty() && secret.isDetached())
        sodium_memzero(secret.data(), static_cast<size_t>(secret.size()) * sizeof(QChar));
    secret.clear();
}

void wipe(QByteArray &secret)
{
    if (!secret.isEmpty() && secret.isDetached())
        sodium_memzero(secret.data(), static_cast<size_t>(secret.size()));
    secret.clear();
}

} // namespace seclib::PasswordHash
