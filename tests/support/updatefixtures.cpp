/*
 * Makes signed-update test material in memory: Ed25519 keys with their signatures, and zip
 * archives. A key lives as long as its TestSigningKey object, which owns the OpenSSL handle, and
 * tests take the public half and signatures from it as raw bytes. An archive is built in a
 * temporary folder, read back whole and returned, so no file outlives the call. Failures are
 * thrown as std::runtime_error.
 */
#include "updatefixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <openssl/evp.h>
#include <stdexcept>
#include <sys/stat.h>
#include <zip.h>

TestSigningKey::TestSigningKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"))
{
    if (!m_key)
        throw std::runtime_error("cannot make an Ed25519 test key");
}

TestSigningKey::~TestSigningKey()
{
    EVP_PKEY_free(m_key);
}

QByteArray TestSigningKey::publicKey() const
{
    QByteArray raw(32, Qt::Uninitialized);
    // In and out parameter: the buffer's capacity going in, the number of bytes written coming
    // out, hence the check against 32 afterwards.
    size_t size = size_t(raw.size());
    if (EVP_PKEY_get_raw_public_key(m_key, reinterpret_cast<unsigned char*>(raw.data()), &size) != 1 ||
        size != 32)
        throw std::runtime_error("cannot read the test public key");
    return raw;
}

QString TestSigningKey::publicKeyBase64() const
{
    return QString::fromLatin1(publicKey().toBase64());
}

QByteArray TestSigningKey::sign(const QByteArray& message) const
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    QByteArray signature(64, Qt::Uninitialized);
    size_t size = size_t(signature.size());
    // No digest is named because Ed25519 does its own hashing, and the message goes in with one
    // call because OpenSSL offers no piecewise signing for this key type. The && chain stops at
    // the first failure, a null context included.
    const bool ok = context && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key) == 1 &&
                    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                                   reinterpret_cast<const unsigned char*>(message.constData()),
                                   size_t(message.size())) == 1;
    // Freed before the check so that the throw below does not leak it; freeing null does nothing.
    EVP_MD_CTX_free(context);
    if (!ok || size != 64)
        throw std::runtime_error("cannot sign with the test key");
    return signature;
}

QByteArray makeZip(const QList<ZipEntry>& entries)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("made.zip")));
    int error = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("libzip cannot create a test archive");
    for (const ZipEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        // A folder entry carries neither content nor mode, so its `content` is ignored.
        if (entry.kind == ZipEntry::Folder) {
            zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // libzip reads the buffer only when the archive is closed, so it gets its own copy to free.
        void* copy = malloc(size_t(entry.content.size()) + 1);
        memcpy(copy, entry.content.constData(), size_t(entry.content.size()));
        // The final 1 hands the copy to libzip, which frees it with free(); that is why it comes
        // from malloc and not from new.
        zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(entry.content.size()), 1);
        const zip_int64_t index =
            zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0)
            throw std::runtime_error("libzip refused a test entry");
        const quint32 mode = entry.kind == ZipEntry::Link         ? (S_IFLNK | 0777)
                             : entry.kind == ZipEntry::Executable ? (S_IFREG | 0755)
                                                                  : (S_IFREG | 0644);
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes. An executable
        // is 0100755 octal, 0x81ED, and is stored as 0x81ED0000; the file type bits are what make
        // an entry a link.
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16);
    }
    // The archive is written to disk only here, so reading it back has to come after this call.
    if (zip_close(archive) != 0)
        throw std::runtime_error("libzip cannot write the test archive");
    QFile made(dir.filePath(QStringLiteral("made.zip")));
    if (!made.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the test archive back");
    return made.readAll();
}
