#include "core/statusreport.h"
#include "pdufields.h"

#include <QtTest>

namespace {

using Outcome = pdu::StatusReport::Outcome;

QString reportPdu(const QByteArray& serviceCentre, quint8 firstOctet, quint8 reference,
                  const QByteArray& number, quint8 numberType, quint8 status)
{
    const QByteArray timestamp = QByteArray::fromHex("42111081500000");
    QByteArray octets;
    if (serviceCentre.isEmpty()) {
        octets += char(0);
    } else {
        const QByteArray centre = pdufields::addressField(serviceCentre, 0x91).mid(1);
        octets += char(centre.size());
        octets += centre;
    }
    octets += char(firstOctet);
    octets += char(reference);
    octets += pdufields::addressField(number, numberType);
    octets += timestamp + timestamp;
    octets += char(status);
    return QString::fromLatin1(octets.toHex().toUpper());
}

} // namespace

class TestStatusReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodes_data();
    void decodes();
    void rejects_data();
    void rejects();
    void reasonsForTheLog();
};

void TestStatusReport::decodes_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("reference");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<int>("status");
    QTest::addColumn<Outcome>("outcome");

    QTest::newRow("written out: delivered, no service centre")
        << "00062A0B819021214365F7421110815000004211108150010000" << 42 << "09121234567" << 0x00
        << Outcome::Delivered;
    QTest::newRow("service centre first, international recipient")
        << reportPdu("989350001500", 0x06, 7, "989121234567", 0x91, 0x00) << 7 << "+989121234567" << 0x00
        << Outcome::Delivered;
    QTest::newRow("forwarded, not confirmed") << reportPdu("", 0x02, 255, "09121234567", 0x81, 0x01) << 255
                                              << "09121234567" << 0x01 << Outcome::Delivered;
    QTest::newRow("phone switched off, network still trying")
        << reportPdu("989350001500", 0x06, 3, "09121234567", 0x81, 0x22) << 3 << "09121234567" << 0x22
        << Outcome::Pending;
    QTest::newRow("validity expired")
        << reportPdu("", 0x06, 0, "09121234567", 0x81, 0x46) << 0 << "09121234567" << 0x46 << Outcome::Failed;
    QTest::newRow("network gave up on a busy phone")
        << reportPdu("", 0x06, 9, "09121234567", 0x81, 0x61) << 9 << "09121234567" << 0x61 << Outcome::Failed;
    QTest::newRow("lower-case hex with line end")
        << reportPdu("", 0x06, 12, "09121234567", 0x81, 0x00).toLower() + "\r\n"
        << 12 << "09121234567" << 0x00 << Outcome::Delivered;
}

void TestStatusReport::decodes()
{
    QFETCH(QString, hex);
    QFETCH(int, reference);
    QFETCH(QString, recipient);
    QFETCH(int, status);
    QFETCH(Outcome, outcome);

    const std::optional<pdu::StatusReport> report = pdu::decodeStatusReport(hex);

    QVERIFY(report);
    QCOMPARE(int(report->reference), reference);
    QCOMPARE(report->recipient, recipient);
    QCOMPARE(int(report->status), status);
    QCOMPARE(report->outcome, outcome);
}

void TestStatusReport::rejects_data()
{
    const QString whole = reportPdu("", 0x06, 5, "09121234567", 0x81, 0x00);
    QTest::addColumn<QString>("hex");
    QTest::newRow("empty") << "";
    QTest::newRow("cut before the status") << whole.left(whole.size() - 2);
    QTest::newRow("service centre longer than the PDU") << "0F06";
    QTest::newRow("an incoming message, not a report") << reportPdu("", 0x04, 5, "09121234567", 0x81, 0x00);
    QTest::newRow("not hex") << whole.left(whole.size() - 2) + "ZZ";
    QTest::newRow("odd length") << whole + "0";
}

void TestStatusReport::rejects()
{
    QFETCH(QString, hex);
    QVERIFY(!pdu::decodeStatusReport(hex));
}

void TestStatusReport::reasonsForTheLog()
{
    QCOMPARE(pdu::statusReason(0x22), pdu::statusReason(0x62));
    QVERIFY(pdu::statusReason(0x46) != pdu::statusReason(0x43));
    // A code the log has no words for still names itself.
    QVERIFY(pdu::statusReason(0x7A).contains("7A"));
}

QTEST_GUILESS_MAIN(TestStatusReport)
#include "tst_statusreport.moc"
