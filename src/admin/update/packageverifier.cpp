#include "admin/update/packageverifier.h"

#include "core/ed25519.h"

#include <algorithm>

namespace {

constexpr int kSignatureBytes = 64;

// The signature's own bytes may be anything, white space included: only what follows them is cut.
QByteArray withoutTrailingSpace(const QByteArray& signature)
{
    if (signature.size() <= kSignatureBytes)
        return signature;
    const QByteArray after = signature.mid(kSignatureBytes);
    const bool blank = std::all_of(after.cbegin(), after.cend(),
                                   [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    return blank ? signature.left(kSignatureBytes) : signature;
}

} // namespace

PackageVerifier::PackageVerifier(const QString& publicKeyBase64)
{
    const auto decoded = QByteArray::fromBase64Encoding(publicKeyBase64.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() == 32)
        m_publicKey = decoded.decoded;
}

bool PackageVerifier::verify(const QByteArray& package, const QByteArray& signature) const
{
    return hasKey() && verifyEd25519(m_publicKey, package, withoutTrailingSpace(signature));
}
