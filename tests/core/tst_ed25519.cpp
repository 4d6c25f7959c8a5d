#include "core/ed25519.h"

#include <QtTest>

class TestEd25519 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void publishedVector_data();
    void publishedVector();
};

// Test 2 of RFC 8032, section 7.1 (a one-byte message).
void TestEd25519::publishedVector_data()
{
    const QByteArray key =
        QByteArray::fromHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
    const QByteArray message = QByteArray::fromHex("72");
    const QByteArray signature =
        QByteArray::fromHex("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
                            "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");
    QByteArray otherSignature = signature;
    otherSignature[10] = char(otherSignature[10] ^ 0x01);
    QByteArray otherKey = key;
    otherKey[0] = char(otherKey[0] ^ 0x01);

    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<bool>("valid");
    QTest::newRow("as published") << key << message << signature << true;
    QTest::newRow("another message") << key << QByteArray::fromHex("73") << signature << false;
    QTest::newRow("empty message") << key << QByteArray() << signature << false;
    QTest::newRow("one bit of the signature") << key << message << otherSignature << false;
    QTest::newRow("another key") << otherKey << message << signature << false;
    QTest::newRow("short signature") << key << message << signature.left(63) << false;
    QTest::newRow("long signature") << key << message << signature + '\0' << false;
    QTest::newRow("short key") << key.left(31) << message << signature << false;
    QTest::newRow("no key") << QByteArray() << message << signature << false;
}

void TestEd25519::publishedVector()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, signature);
    QFETCH(bool, valid);
    QCOMPARE(verifyEd25519(key, message, signature), valid);
}

QTEST_GUILESS_MAIN(TestEd25519)
#include "tst_ed25519.moc"
