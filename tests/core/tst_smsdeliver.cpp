#include "core/pdu.h"
#include "core/smsdeliver.h"
#include "pdufields.h"

#include <QtTest>

namespace {

using Sender = pdu::Deliver::Sender;
using pdufields::addressField;
using pdufields::deliverPdu;

// "hellohello" packed into septets, the standard's own example.
const QByteArray helloHello = QByteArray::fromHex("E8329BFD4697D9EC37");

// The user data of our own submit PDUs (for texts whose packing is long to
// write by hand): TP-UDL and what follows it, after the fixed fields of a
// submit to an 11-digit number.
struct UserData
{
    int length;
    QByteArray octets;
};

UserData submittedUserData(const QString& hex)
{
    const int at = 26;
    return {hex.mid(at, 2).toInt(nullptr, 16), QByteArray::fromHex(hex.mid(at + 2).toLatin1())};
}

} // namespace

class TestSmsDeliver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodes_data();
    void decodes();
    void joinsConcatenatedParts_data();
    void joinsConcatenatedParts();
    void rejects_data();
    void rejects();
};

void TestSmsDeliver::decodes_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("published 7-bit example")
        << "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37"
        << "27838890001" << int(Sender::Other) << "hellohello";
    QTest::newRow("international sender")
        << deliverPdu(0x04, addressField("989121234567", 0x91), 0x00, 10, helloHello) << "+989121234567"
        << int(Sender::International) << "hellohello";
    QTest::newRow("national sender, unknown type")
        << deliverPdu(0x04, addressField("09121234567", 0x81), 0x00, 10, helloHello) << "09121234567"
        << int(Sender::National) << "hellohello";
    QTest::newRow("national sender, national type")
        << deliverPdu(0x04, addressField("09121234567", 0xA1), 0x00, 10, helloHello) << "09121234567"
        << int(Sender::National) << "hellohello";
    QTest::newRow("short number") << deliverPdu(0x04, addressField("9990", 0x81), 0x00, 10, helloHello)
                                  << "9990" << int(Sender::National) << "hellohello";
    // "MCI" as three septets in six semi-octets, type 0xD0.
    QTest::newRow("alphanumeric sender")
        << deliverPdu(0x04, QByteArray::fromHex("06D0CD6112"), 0x00, 10, helloHello) << "MCI"
        << int(Sender::Alphanumeric) << "hellohello";
    QTest::newRow("UCS-2 Persian")
        << pdufields::ucs2Deliver("989121234567", 0x91, "وضعیت ۱۵۲") << "+989121234567"
        << int(Sender::International) << "وضعیت ۱۵۲";
    // Escape 0x1B then 0x65: the euro sign of the extension table.
    QTest::newRow("extension table by hand")
        << deliverPdu(0x04, addressField("09121234567", 0x81), 0x00, 2, QByteArray::fromHex("9B32"))
        << "09121234567" << int(Sender::National) << "€";
    const QString mixed = QStringLiteral("a{b}€[c]~|\\^ @£$");
    const UserData packed = submittedUserData(pdu::smsSubmit("09121234567", mixed, 0)[0].hex);
    QTest::newRow("extension table, packed by the encoder")
        << deliverPdu(0x04, addressField("09121234567", 0x81), 0x00, packed.length, packed.octets)
        << "09121234567" << int(Sender::National) << mixed;
    QTest::newRow("class 0 coding group")
        << deliverPdu(0x04, addressField("09121234567", 0x81), 0xF0, 10, helloHello) << "09121234567"
        << int(Sender::National) << "hellohello";
}

void TestSmsDeliver::decodes()
{
    QFETCH(QString, hex);
    QFETCH(QString, sender);
    QFETCH(int, kind);
    QFETCH(QString, text);
    const std::optional<pdu::Deliver> message = pdu::decodeDeliver(hex);
    QVERIFY(message);
    QCOMPARE(message->sender, sender);
    QCOMPARE(int(message->senderKind), kind);
    QCOMPARE(message->text, text);
    QCOMPARE(message->parts, 1);
    QCOMPARE(message->sequence, 1);
}

void TestSmsDeliver::joinsConcatenatedParts_data()
{
    QTest::addColumn<QStringList>("pdus");
    QTest::addColumn<int>("reference");
    QTest::addColumn<QString>("text");
    QString latin;
    while (latin.size() < 400)
        latin += QStringLiteral("Part %1 {ok} ").arg(latin.size());
    QStringList sevenBit;
    for (const pdu::Submit& part : pdu::smsSubmit("09121234567", latin, 0xA7)) {
        const UserData data = submittedUserData(part.hex);
        sevenBit << deliverPdu(0x44, addressField("09121234567", 0x81), 0x00, data.length, data.octets);
    }
    QTest::newRow("7-bit, three parts, 8-bit reference") << sevenBit << 0xA7 << latin;
    const QString persian = QStringLiteral("دستگاه شماره ۱۵۲ آماده است");
    QTest::newRow("UCS-2, two parts")
        << QStringList{pdufields::ucs2Deliver("989121234567", 0x91, persian.left(10), 9, 2, 1),
                       pdufields::ucs2Deliver("989121234567", 0x91, persian.mid(10), 9, 2, 2)}
        << 9 << persian;
    // Element 08: a 16-bit reference.
    QByteArray first = QByteArray::fromHex("06080412340201") + QByteArray::fromHex("0633");
    QByteArray second = QByteArray::fromHex("06080412340202") + QByteArray::fromHex("0644");
    QTest::newRow("UCS-2, 16-bit reference")
        << QStringList{deliverPdu(0x44, addressField("09121234567", 0x81), 0x08, int(first.size()), first),
                       deliverPdu(0x44, addressField("09121234567", 0x81), 0x08, int(second.size()), second)}
        << 0x1234 << "سل";
}

void TestSmsDeliver::joinsConcatenatedParts()
{
    QFETCH(QStringList, pdus);
    QFETCH(int, reference);
    QFETCH(QString, text);
    QString joined;
    for (int i = 0; i < pdus.size(); ++i) {
        const std::optional<pdu::Deliver> part = pdu::decodeDeliver(pdus[i]);
        QVERIFY(part);
        QCOMPARE(part->reference, reference);
        QCOMPARE(part->parts, int(pdus.size()));
        QCOMPARE(part->sequence, i + 1);
        joined += part->text;
    }
    QCOMPARE(joined, text);
}

void TestSmsDeliver::rejects_data()
{
    QTest::addColumn<QString>("hex");
    QTest::newRow("empty") << "";
    QTest::newRow("not hex") << "07917283010010F5040BZZ";
    QTest::newRow("status report") << "0006070B819021214365F7421110815000004211108150010000";
    QTest::newRow("our own submit") << pdu::smsSubmit("09121234567", "hello", 0)[0].hex;
    QTest::newRow("cut short")
        << deliverPdu(0x04, addressField("09121234567", 0x81), 0x00, 10, helloHello).chopped(4);
    QTest::newRow("compressed text")
        << deliverPdu(0x04, addressField("09121234567", 0x81), 0x20, 10, helloHello);
    QTest::newRow("header longer than the data")
        << deliverPdu(0x44, addressField("09121234567", 0x81), 0x08, 3, QByteArray::fromHex("090003"));
    QTest::newRow("part 3 of 2")
        << pdufields::ucs2Deliver("09121234567", 0x81, "x", 1, 2, 3);
}

void TestSmsDeliver::rejects()
{
    QFETCH(QString, hex);
    QVERIFY(!pdu::decodeDeliver(hex));
}

QTEST_APPLESS_MAIN(TestSmsDeliver)
#include "tst_smsdeliver.moc"
