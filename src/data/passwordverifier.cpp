/*
 * Makes and checks salted password verifiers, and still accepts passwords stored as typed.
 * makeVerifier() joins marker, iteration count, salt and key with "$"; matches() splits them
 * again, derives a key from the typed text with the stored salt and count, and compares the two.
 * check() wraps matches() for the login, adding a derivation where the stored value alone would
 * cost less than today's count. The current count and the number of derivations are shared by the
 * whole process.
 */
#include "data/passwordverifier.h"

#include <QCryptographicHash>
#include <QHash>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace password {
namespace {

const QString kMarker = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

int g_iterations = kIterations;
int g_derivations = 0;

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// A password kept as typed is compared through its digest, so the time taken
// tells nothing of how many leading characters were right, nor of its length.
bool sameText(const QString& a, const QString& b)
{
    const QByteArray left = sha256(a.toUtf8());
    const QByteArray right = sha256(b.toUtf8());
    return CRYPTO_memcmp(left.constData(), right.constData(), size_t(left.size())) == 0;
}

// The iteration count of a well-formed verifier, 0 otherwise.
int storedIterations(const QStringList& parts)
{
    // Base64 has no "$", so a well-formed verifier splits into exactly four parts.
    if (parts.size() != 4 || parts.at(0) != kMarker)
        return 0;
    bool ok = false;
    const int count = parts.at(1).toInt(&ok);
    // Text that is no number, a number too large for an int, zero and negatives all come out as 0,
    // which callers take as "no usable verifier".
    return ok && count > 0 ? count : 0;
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // The buffer starts uninitialized, so a failed call must throw; otherwise whatever lay in
    // memory would become the salt.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        throw std::runtime_error("no random bytes for a password salt");
    return bytes;
}

QString verifierText(int iterations, const QByteArray& salt, const QByteArray& key)
{
    return QStringList{kMarker, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(key.toBase64())}
        .join(QLatin1Char('$'));
}

// A verifier no password matches (its key is random, not derived), checked
// in place of a name that has none; made without the cost of a derivation.
QString dummyVerifier()
{
    // Kept per count, so a changed count gets a dummy of matching cost and later checks reuse it.
    static QHash<int, QString> made;
    auto found = made.find(g_iterations);
    if (found == made.end())
        found = made.insert(g_iterations,
                            verifierText(g_iterations, randomBytes(kSaltBytes), randomBytes(kKeyBytes)));
    return *found;
}

} // namespace

int currentIterations()
{
    return g_iterations;
}

void setIterations(int count)
{
    g_iterations = count;
}

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength)
{
    QByteArray key(keyLength, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), keyLength,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    // Only a derivation that succeeded is counted.
    ++g_derivations;
    return key;
}

QString makeVerifier(const QString& password, int iterations)
{
    const QByteArray salt = randomBytes(kSaltBytes);
    return verifierText(iterations, salt,
                        pbkdf2Sha256(password.trimmed().toUtf8(), salt, iterations, kKeyBytes));
}

bool isVerifier(const QString& stored)
{
    return stored.trimmed().startsWith(kMarker);
}

bool needsUpgrade(const QString& stored)
{
    // A password kept as typed counts as 0 iterations, so it is below any positive current count;
    // a verifier of 100000 is below 600000 as well.
    return storedIterations(stored.trimmed().split(QLatin1Char('$'))) < g_iterations;
}

bool matches(const QString& typed, const QString& stored)
{
    const QString value = stored.trimmed();
    // An empty stored value matches nothing, not even an empty entry. A value that starts with the
    // marker is never compared as plain text, so a damaged verifier cannot be typed in as the
    // password.
    if (!isVerifier(value))
        return !value.isEmpty() && sameText(value, typed.trimmed());
    const QStringList parts = value.split(QLatin1Char('$'));
    const int iterations = storedIterations(parts);
    if (iterations == 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    if (salt.isEmpty() || expected.isEmpty())
        return false;
    // As many bytes are derived as the stored key holds, so the comparison below reads equal
    // lengths on both sides.
    const QByteArray key = pbkdf2Sha256(typed.trimmed().toUtf8(), salt, iterations, int(expected.size()));
    return CRYPTO_memcmp(key.constData(), expected.constData(), size_t(key.size())) == 0;
}

bool check(const QString& typed, const QString& stored)
{
    // The dummy's result is dropped; only its cost matters. With today's count at 600000, a stored
    // 100000 verifier costs both derivations, while one at 600000 or more skips the dummy.
    if (storedIterations(stored.trimmed().split(QLatin1Char('$'))) < g_iterations)
        matches(typed, dummyVerifier());
    return matches(typed, stored);
}

int derivations()
{
    return g_derivations;
}

} // namespace password
