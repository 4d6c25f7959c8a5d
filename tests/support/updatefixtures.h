#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// An Ed25519 key pair made fresh for a test, so no key is ever stored with the tests.
class TestSigningKey
{
public:
    TestSigningKey();
    ~TestSigningKey();
    TestSigningKey(const TestSigningKey&) = delete;
    TestSigningKey& operator=(const TestSigningKey&) = delete;

    QByteArray publicKey() const;                     // raw 32 bytes
    QString publicKeyBase64() const;                  // as the configuration holds it
    QByteArray sign(const QByteArray& message) const; // raw 64 bytes

private:
    struct evp_pkey_st* m_key;
};

// One entry of a zip archive a test builds.
struct ZipEntry
{
    enum Kind { File, Executable, Folder, Link };
    QString name;
    QByteArray content; // for a link: the path it points to
    Kind kind = File;
};

// The bytes of a zip archive holding `entries` in order, written with libzip.
QByteArray makeZip(const QList<ZipEntry>& entries);
