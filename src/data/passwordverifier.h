#pragma once

#include <QString>

// Stored password verifiers: "pbkdf2-sha256$<iterations>$<salt b64>$<key b64>",
// PBKDF2-HMAC-SHA-256 over the trimmed password's UTF-8 bytes, 16-byte random
// salt, 32-byte key. A stored value without the marker is a password kept as
// typed by an earlier version; it still matches by plain comparison.
namespace password {

// Current guidance for PBKDF2-HMAC-SHA-256.
constexpr int kIterations = 600000;

// The count new verifiers are made with: kIterations unless a test that
// saves many passwords lowers it for its own run.
int currentIterations();
void setIterations(int count);

QString makeVerifier(const QString& password, int iterations = currentIterations());
bool matches(const QString& typed, const QString& stored);
// The login's check: `matches`, but every answer costs at least one key
// derivation at today's count, whatever is stored (nothing for an unknown
// name, a password kept as typed, a weaker verifier), so the time of the
// answer does not tell whether the name exists.
bool check(const QString& typed, const QString& stored);
// How many keys this run has derived: what makes an answer slow, counted
// without a clock.
int derivations();
bool isVerifier(const QString& stored);
// True for a password kept as typed and for a verifier made with fewer
// iterations than new ones get: the next successful login replaces it.
bool needsUpgrade(const QString& stored);

// The derived key itself, exposed for checking against published test vectors.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

} // namespace password
