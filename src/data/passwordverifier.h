#pragma once

#include <QString>

// Stored password verifiers: "pbkdf2-sha256$<iterations>$<salt b64>$<key b64>",
// PBKDF2-HMAC-SHA-256 over the trimmed password's UTF-8 bytes, 16-byte random
// salt, 32-byte key. A stored value without the marker is a password kept as
// typed by an earlier version; it still matches by plain comparison.
namespace password {

constexpr int kIterations = 100000;

QString makeVerifier(const QString& password, int iterations = kIterations);
bool matches(const QString& typed, const QString& stored);
bool isVerifier(const QString& stored);

// The derived key itself, exposed for checking against published test vectors.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

} // namespace password
