#include "admin/settings/shopsettings.h"
#include "fakemodem.h"
#include "jobs/sms/jobnotification.h"
#include "jobs/sms/modemgsm.h"
#include "testenv.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

const QString openFailed = QStringLiteral("ارتباط با جی اس ام مودم برقرار نشد");
const QString sendFailed = QStringLiteral("اشکال در ارسال پیامک لطفا مودم و تنظیمات مربوطه را بررسی کنید");
const QStringList initialisation = {"ATZ", "ATE0", "AT+CMGF=0"};

void storeSettings(TestEnv& env, const QString& port, const QString& speed)
{
    saveShopSettings(env.sql(), ShopSettings{" تعمیرگاه پارس ", "", port, speed, "", "", " پیام ", " آدرس "});
}

// A modem on a pseudo-terminal and the link under test, with short waits so
// that a silent modem does not slow the tests down.
struct Rig
{
    explicit Rig(FakeModem::Behaviour behaviour = FakeModem::Behaviour::Accept) : modem(behaviour)
    {
        gsm.setTimeouts(Modem::Timeouts{300, 300, 300});
    }
    // Settings that point at the simulated modem.
    void store(const QString& speed) { storeSettings(env, modem.device(), speed); }

    TestEnv env;
    FakeModem modem;
    ModemGsm gsm{env.state, env.db, env.messages};
};

QString ucs2Hex(const QString& text)
{
    QString hex;
    for (const QChar c : text)
        hex += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return hex;
}

// "AT+CMGS=<n>" commands sent, as their lengths.
QList<int> announcedLengths(const FakeModem& modem)
{
    QList<int> lengths;
    for (const QString& command : modem.commands()) {
        if (command.startsWith("AT+CMGS="))
            lengths << command.mid(8).toInt();
    }
    return lengths;
}

} // namespace

class TestSmsModem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exactPdus_data();
    void exactPdus();
    void longPersianTextInParts();
    void failures_data();
    void failures();
    void openRefreshesShopTexts();
    void openOnceForTheSamePortAndSpeed();
    void unusableSettings_data();
    void unusableSettings();
};

void TestSmsModem::exactPdus_data()
{
    const QString notification =
        notificationText(QStringLiteral("152"), JobStep::Repair, QStringLiteral("تعمیرگاه پارس"));
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pdu");
    QTest::newRow("Persian three-line notification")
        << notification
        << "0001000B819021214365F70008" + QStringLiteral("%1").arg(notification.size() * 2, 2, 16).toUpper() +
               ucs2Hex(notification);
    QTest::newRow("7-bit") << "hellohello"
                           << "0001000B819021214365F700000AE8329BFD4697D9EC37";
    QTest::newRow("extension table") << "€"
                                     << "0001000B819021214365F70000029B32";
}

void TestSmsModem::exactPdus()
{
    QFETCH(QString, text);
    QFETCH(QString, pdu);
    Rig rig;
    rig.store("9600");

    rig.gsm.open_gsm();
    rig.gsm.send_sms_gsm("09121234567", text);
    rig.gsm.close_gsm();

    QCOMPARE(rig.env.messages.shown, QStringList());
    QCOMPARE(rig.modem.commands(),
             initialisation + QStringList{QStringLiteral("AT+CMGS=%1").arg(pdu.size() / 2 - 1)});
    QCOMPARE(rig.modem.pdus(), QStringList{pdu});
}

void TestSmsModem::longPersianTextInParts()
{
    const QString letters = QStringLiteral("سلام دوست عزیز، دستگاه شما آماده است. ");
    QString text;
    while (text.size() < 200)
        text += letters[text.size() % letters.size()];
    Rig rig;
    rig.store("115200");

    rig.gsm.open_gsm();
    rig.gsm.send_sms_gsm("09121234567", text);

    QCOMPARE(rig.env.messages.shown, QStringList());
    const QStringList pdus = rig.modem.pdus();
    QCOMPARE(pdus.size(), 3);
    QString joined;
    QList<int> tpduLengths;
    const QString reference = pdus[0].mid(34, 2);
    for (int i = 0; i < pdus.size(); ++i) {
        // First octet with the header flag, UCS-2, then the header: reference, 3 parts, this part.
        QCOMPARE(pdus[i].left(26), QStringLiteral("0041000B819021214365F70008"));
        QCOMPARE(pdus[i].mid(28, 12), "050003" + reference + "030" + QString::number(i + 1));
        joined += pdus[i].mid(40);
        tpduLengths << pdus[i].size() / 2 - 1;
    }
    QCOMPARE(joined, ucs2Hex(text));
    QCOMPARE(announcedLengths(rig.modem), tpduLengths);
}

void TestSmsModem::failures_data()
{
    QTest::addColumn<FakeModem::Behaviour>("behaviour");
    QTest::addColumn<bool>("portMissing");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("pdusReceived");
    QTest::newRow("modem answers ERROR: quiet")
        << FakeModem::Behaviour::RefuseSend << false << QStringList() << 1;
    QTest::newRow("no answer to the PDU")
        << FakeModem::Behaviour::SilentOnSend << false << QStringList{sendFailed} << 1;
    QTest::newRow("silent modem") << FakeModem::Behaviour::Silent << false
                                  << QStringList{openFailed, sendFailed} << 0;
    QTest::newRow("port missing") << FakeModem::Behaviour::Accept << true
                                  << QStringList{openFailed, sendFailed} << 0;
}

void TestSmsModem::failures()
{
    QFETCH(FakeModem::Behaviour, behaviour);
    QFETCH(bool, portMissing);
    QFETCH(QStringList, messages);
    QFETCH(int, pdusReceived);
    Rig rig(behaviour);
    storeSettings(rig.env, portMissing ? rig.env.dir.filePath("ttyNone") : rig.modem.device(), "9600");

    rig.gsm.open_gsm();
    rig.gsm.send_sms_gsm("09121234567", "hello");

    QCOMPARE(rig.env.messages.shown, messages);
    QCOMPARE(rig.modem.pdus().size(), pdusReceived);
}

void TestSmsModem::openRefreshesShopTexts()
{
    Rig rig;
    rig.store(" 9600 ");
    rig.env.state.ShopName = "قدیم";
    rig.env.state.CardNumber = "6037000000000000";

    rig.gsm.open_gsm();

    QCOMPARE(rig.env.messages.shown, QStringList());
    QCOMPARE(rig.env.state.ShopName, QStringLiteral("تعمیرگاه پارس"));
    QCOMPARE(rig.env.state.ShopMessage, QStringLiteral("پیام"));
    QCOMPARE(rig.env.state.ShopAddress, QStringLiteral("آدرس"));
    QCOMPARE(rig.env.state.CardNumber, QStringLiteral("6037000000000000"));
}

void TestSmsModem::openOnceForTheSamePortAndSpeed()
{
    Rig rig;
    rig.store("9600");

    rig.gsm.open_gsm();
    rig.gsm.open_gsm();
    QCOMPARE(rig.modem.commands(), initialisation);

    rig.store("19200");
    rig.gsm.open_gsm();
    QCOMPARE(rig.modem.commands(), initialisation + initialisation);

    rig.gsm.close_gsm();
    rig.gsm.open_gsm();
    QCOMPARE(rig.modem.commands().size(), 9);
    QCOMPARE(rig.env.messages.shown, QStringList());
}

void TestSmsModem::unusableSettings_data()
{
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QString>("speed");
    QTest::newRow("no settings row") << false << "9600";
    QTest::newRow("speed not a number") << true << "96OO";
    QTest::newRow("empty speed") << true << "";
}

void TestSmsModem::unusableSettings()
{
    QFETCH(bool, hasRow);
    QFETCH(QString, speed);
    Rig rig;
    if (hasRow)
        rig.store(speed);

    rig.gsm.open_gsm();

    QCOMPARE(rig.env.messages.shown, QStringList{openFailed});
    QCOMPARE(rig.modem.commands(), QStringList());
}

QTEST_GUILESS_MAIN(TestSmsModem)
#include "tst_smsmodem.moc"
