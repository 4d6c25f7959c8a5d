#pragma once

#include <QByteArray>
#include <QString>

// Checks an update package against the Ed25519 signature the update server
// publishes beside it. The public key comes from the program's configuration
// as Base64 of its raw 32 bytes; without a well-formed key nothing verifies.
class PackageVerifier
{
public:
    explicit PackageVerifier(const QString& publicKeyBase64);

    bool hasKey() const { return !m_publicKey.isEmpty(); }
    // `signature`: the raw 64 bytes of the ".sig" file; white space a server
    // adds after them (a line end) is ignored, never any inside them.
    // The bytes checked are the bytes to install: a package is never read again by name.
    bool verify(const QByteArray& package, const QByteArray& signature) const;

private:
    QByteArray m_publicKey;
};
