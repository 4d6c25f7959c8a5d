/*
 * Checks how a text handed to the GSM front end ends up as an outbox row, and what that front end
 * tells the user. The rig supplies a program state, a database, a clock and a fake modem, and the
 * tests compare rows, shown messages and modem commands after one call. A number that can be
 * dialled becomes a waiting row, while a bad one gives a message and no row. The last tests read
 * the modem's identity and turn it into four lines of text.
 */
#include "data/shopsettings.h"
#include "sms/ui/outboxgsm.h"
#include "smsrig.h"

#include <QtTest>

// QTest columns hold their values in a QVariant, so this type must be registered before addColumn
// and QFETCH can use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ModemIdentity)

namespace {

// Compared as a whole string, so a change of wording in the program must be made here too.
const QString sendFailed = QStringLiteral("اشکال در ارسال پیامک لطفا مودم و تنظیمات مربوطه را بررسی کنید");

// The member order matters: gsm is constructed from parts of rig, so rig must be declared first.
// The constructor body runs after both exist, so the user name found in a queued row shows that
// the state is read at sending time.
struct GsmRig
{
    GsmRig()
    {
        rig.env.state.FiscalYear = "1403";
        rig.env.state.CurrentUserName = "مریم";
        rig.env.state.TodaySolarDate = "1403/08/18";
    }
    SmsRig rig;
    OutboxGsm gsm{rig.env.state, rig.env.db, rig.env.messages, rig.sender, rig.clock};
};

} // namespace

// Qt runs a slot once per row of the slot with the same name plus _data, so the two names must be
// changed together.
class TestOutboxGsm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void queuesWithWhoWhenAndWhat();
    void queuedAfterMidnightCarriesNewDay();
    void undiallableNumberIsToldAtOnce_data();
    void undiallableNumberIsToldAtOnce();
    void openRefreshesShopTextsQuietly();
    void modemTestAsksTheModem();
    void describesModem_data();
    void describesModem();
};

void TestOutboxGsm::queuesWithWhoWhenAndWhat()
{
    GsmRig g;
    // With no port the row stays as it was queued, so its fields can be compared without waiting
    // for a modem.
    g.rig.choosePort("");

    g.gsm.send_sms_gsm("09121234567", "متن", SmsSubject{"5", "152", SmsStep::delivery});

    const QList<SmsRecord> rows = g.rig.outbox().list({});
    QCOMPARE(rows.size(), 1);
    const SmsRecord& r = rows[0];
    QCOMPARE(r.phone, QStringLiteral("09121234567"));
    QCOMPARE(r.body, QStringLiteral("متن"));
    QCOMPARE(r.jobCode, QStringLiteral("152"));
    QCOMPARE(r.step, SmsStep::delivery);
    QCOMPARE(r.user, QStringLiteral("مریم"));
    QCOMPARE(r.solarDate, QStringLiteral("1403/08/18"));
    QCOMPARE(r.time, g.rig.clock.now().toLocalTime().toString("HH:mm:ss"));
    // No port chosen: it waits, says why, and nobody is bothered.
    QCOMPARE(r.state, SmsState::Waiting);
    QCOMPARE(r.answer, QStringLiteral("مودم در تنظیمات تعیین نشده است"));
    QCOMPARE(g.rig.env.messages.shown, QStringList());
    QCOMPARE(g.rig.modem.commands(), QStringList());
}

// The program was started the day before: the text carries the day it was queued on.
void TestOutboxGsm::queuedAfterMidnightCarriesNewDay()
{
    GsmRig g;
    g.rig.choosePort("");
    // The state still says 1403/08/18 while the clock stands five seconds into 9 November 2024,
    // which is 1403/08/19. The expected date can therefore come from the clock alone.
    g.rig.clock.current = QDateTime(QDate(2024, 11, 9), QTime(0, 0, 5));

    g.gsm.send_sms_gsm("09121234567", "متن", SmsSubject{"5", "152", SmsStep::delivery});

    const QList<SmsRecord> rows = g.rig.outbox().list({});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].solarDate, QStringLiteral("1403/08/19"));
    QCOMPARE(rows[0].time, QStringLiteral("00:00:05"));
}

void TestOutboxGsm::undiallableNumberIsToldAtOnce_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("empty (test SMS box cancelled)") << "";
    QTest::newRow("letters") << "0912abc4567";
}

void TestOutboxGsm::undiallableNumberIsToldAtOnce()
{
    QFETCH(QString, number);
    GsmRig g;

    g.gsm.send_sms_gsm(number, "test", SmsSubject{QString(), QString(), SmsStep::test});

    QCOMPARE(g.rig.env.messages.shown, QStringList{sendFailed});
    // The message takes the place of the row: nothing is left in the queue to be retried.
    QCOMPARE(g.rig.outbox().list({}).size(), 0);
}

void TestOutboxGsm::openRefreshesShopTextsQuietly()
{
    GsmRig g;
    // The blanks around the texts are deliberate: they must be gone by the time the texts reach
    // the state. The old name set below proves that opening overwrites what was loaded before.
    saveShopSettings(g.rig.env.sql(), ShopSettings{" تعمیرگاه نو ", "", "", "", "", "", " پیام ", " آدرس "});
    g.rig.env.state.ShopName = "قدیم";

    g.gsm.open_gsm();

    QCOMPARE(g.rig.env.state.ShopName, QStringLiteral("تعمیرگاه نو"));
    QCOMPARE(g.rig.env.state.ShopMessage, QStringLiteral("پیام"));
    QCOMPARE(g.rig.env.state.ShopAddress, QStringLiteral("آدرس"));
    QCOMPARE(g.rig.env.messages.shown, QStringList());
    QCOMPARE(g.rig.modem.commands(), QStringList());
}

void TestOutboxGsm::modemTestAsksTheModem()
{
    GsmRig g;

    const std::optional<ModemIdentity> identity = g.gsm.identify_gsm(g.rig.modem.device(), "9600");

    QVERIFY(identity);
    QCOMPARE(identity->maker, QStringLiteral("SIMCOM_Ltd"));
    QCOMPARE(identity->model, QStringLiteral("SIMCOM_SIM800L"));
    QCOMPARE(identity->signal, QStringLiteral("21,0"));
    QCOMPARE(identity->registration, QStringLiteral("0,1"));
    QVERIFY(!g.gsm.identify_gsm("", "9600"));
    // The speed is written with two letters O in place of zeros, so it is no number and no
    // identity comes back.
    QVERIFY(!g.gsm.identify_gsm(g.rig.modem.device(), "96OO"));
}

void TestOutboxGsm::describesModem_data()
{
    QTest::addColumn<ModemIdentity>("identity");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("network");
    // Signal strength is -113 dBm plus 2 for each step, so 21 gives -71 and 5 gives -103. The
    // second number of the registration answer picks the network line: 1 is home, 2 searching, 5
    // roaming.
    QTest::newRow("good and home") << ModemIdentity{"SIMCOM", "SIM800", "21,0", "0,1"}
                                   << "قدرت سیگنال: عالی (-71 dBm)"
                                   << "شبکه: ثبت شده در شبکه";
    QTest::newRow("weak and searching")
        << ModemIdentity{"", "", "5,99", "0,2"} << "قدرت سیگنال: ضعیف (-103 dBm)"
        << "شبکه: در حال جستجوی شبکه";
    // 99 is the modem's value for an unknown signal and must not be put through the dBm formula.
    QTest::newRow("signal unknown, roaming") << ModemIdentity{"", "", "99,99", "2,5"} << "قدرت سیگنال: نامشخص"
                                             << "شبکه: ثبت شده (رومینگ)";
    QTest::newRow("modem would not say") << ModemIdentity{} << "قدرت سیگنال: نامشخص"
                                         << "شبکه: نامشخص";
}

void TestOutboxGsm::describesModem()
{
    QFETCH(ModemIdentity, identity);
    QFETCH(QString, signal);
    QFETCH(QString, network);

    const QStringList lines = describeModem(identity).split('\n');

    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("سازنده: ") + (identity.maker.isEmpty() ? "نامشخص" : identity.maker));
    QCOMPARE(lines[2], signal);
    QCOMPARE(lines[3], network);
}

QTEST_MAIN(TestOutboxGsm)
#include "tst_outboxgsm.moc"
