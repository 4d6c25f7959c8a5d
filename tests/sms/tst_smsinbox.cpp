/*
 * Follows a customer's text from its raw PDU to the shop's answer. The fixture decodes and keeps a
 * PDU, then runs the responder, which finds a job code, compares the sender with the job's phones
 * and queues an answer or settles the text in another state. Inbox, responder and outbox are built
 * anew for each call, so what they share is the database. A text must be kept before it can be
 * handled, and the times passed in decide the hourly limit.
 */
#include "core/smsdeliver.h"
#include "data/sql.h"
#include "pdufields.h"
#include "shoprows.h"
#include "sms/inbox.h"
#include "sms/inboxresponder.h"
#include "sms/outbox.h"
#include "sms/statusreply.h"
#include "testenv.h"

#include <QtTest>

namespace {

const QDateTime tenOClock(QDate(2024, 11, 8), QTime(10, 0), Qt::UTC);

// The solar date is fixed whatever moment is given, so tests should move the time within this one
// day. The clock text is taken from the moment as it stands, without conversion to local time.
ReceivedAt at(const QDateTime& when)
{
    return ReceivedAt{when, QStringLiteral("1403/08/18"), when.time().toString(QStringLiteral("HH:mm:ss"))};
}

// A shop with answering on, job 152 of a walk-in customer and job 153 of an account customer.
struct InboxFixture
{
    // The company name set here comes back as the last line of each answer body.
    InboxFixture()
    {
        env.exec("insert into TableSettings(company) values ('تعمیرگاه پارس')");
        Inbox(env.sql()).setAnswering(true);
        addJob(env, {{"code", 152}, {"phone", "09121234567"}, {"status", "نامشخص"}});
        // The second phone is on purpose the same as the phone of job 152. One number can then be
        // tried as the owner of job 152 and as a lesser phone of the account behind job 153.
        addAccount(env, AccountRow("علی").phone1("09351112233").phone2("09121234567"));
        addJob(env, {{"code", 153}, {"phone", "02188776655"}, {"tamirkar_name", "علی"}, {"status", "نامشخص"}});
    }

    // Keeps a one-part text as the modem would hand it over.
    void receive(const QString& pduHex, const QDateTime& when = tenOClock)
    {
        Inbox(env.sql()).keep(pduHex, pdu::decodeDeliver(pduHex).value(), at(when));
    }
    void receive(const QByteArray& digits, quint8 type, const QString& text, const QDateTime& when = tenOClock)
    {
        receive(pdufields::ucs2Deliver(digits, type, text), when);
    }
    // Returns how many answers were queued in this run, 0 when there was nothing to answer.
    int handle(const QDateTime& when = tenOClock)
    {
        return InboxResponder(env.sql(), "1403").handleNew(at(when));
    }
    // The fixture queues no texts itself, so whatever the outbox holds is an answer.
    QList<SmsRecord> answers() { return Outbox(env.sql()).list({}); }

    TestEnv env;
};

} // namespace

class TestSmsInbox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void codeInText_data();
    void codeInText();
    void eachPduKeptOnce();
    void partsJoinedByReference();
    void whoIsAnswered_data();
    void whoIsAnswered();
    void answerTellsTheJobsState_data();
    void answerTellsTheJobsState();
    void fiveAnswersAnHourPerSender();
    void answeredOnceByTwoCounters();
    void answeringOffByDefault();
};

void TestSmsInbox::codeInText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("code");
    QTest::newRow("Latin digits") << "152" << qint64(152);
    QTest::newRow("Persian digits and a word") << "وضعیت ۱۵۲" << qint64(152);
    QTest::newRow("Arabic-Indic digits") << "کد: ١٥٢ لطفا" << qint64(152);
    QTest::newRow("no number") << "سلام، کی آماده است؟" << qint64(-1);
    // Two numbers leave it open which job is meant, so no code is taken rather than the first one.
    QTest::newRow("two numbers") << "152 یا 153" << qint64(-1);
    // Eleven digits in a row are not taken for a job code. The -1 here stands for the empty result
    // that value_or replaces.
    QTest::newRow("a phone number") << "09121234567" << qint64(-1);
}

void TestSmsInbox::codeInText()
{
    QFETCH(QString, text);
    QFETCH(qint64, code);
    QCOMPARE(statusreply::jobCodeIn(text).value_or(-1), code);
}

// The modem is read again after a stop before the delete: the text stays one.
void TestSmsInbox::eachPduKeptOnce()
{
    InboxFixture f;
    const QString hex = pdufields::ucs2Deliver("989121234567", 0x91, "۱۵۲");
    f.receive(hex);
    // The second copy differs in letter case and comes a minute later, so neither may count when a
    // PDU is recognised as already kept.
    f.receive(hex.toLower(), tenOClock.addSecs(60));

    const QList<ReceivedText> texts = Inbox(f.env.sql()).list();
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts[0].sender, QStringLiteral("+989121234567"));
    // The key leaves out the country code and the leading zero, so +989121234567 and 09121234567
    // can be matched as one sender.
    QCOMPARE(texts[0].senderKey, QStringLiteral("9121234567"));
    QCOMPARE(texts[0].body, QStringLiteral("۱۵۲"));
    QCOMPARE(texts[0].state, InboxState::New);
}

void TestSmsInbox::partsJoinedByReference()
{
    InboxFixture f;
    // Two texts from one sender under two references, their parts crossed; one part of a third missing.
    f.receive(pdufields::ucs2Deliver("09121234567", 0x81, " ۱۵۲", 7, 2, 2));
    // The last three arguments are the reference, the number of parts and this part's place.
    // Reference 8 gets its first part here, while of reference 7 only the second part has come.
    f.receive(pdufields::ucs2Deliver("09121234567", 0x81, "دوم", 8, 2, 1));
    f.receive(pdufields::ucs2Deliver("09121234567", 0x81, "وضعیت", 7, 2, 1));
    f.receive(pdufields::ucs2Deliver("09121234567", 0x81, " متن", 8, 2, 2));
    f.receive(pdufields::ucs2Deliver("09121234567", 0x81, "ناقص", 9, 2, 1));

    QStringList bodies;
    for (const ReceivedText& text : Inbox(f.env.sql()).list())
        bodies << text.body;
    // Newest comes first, although all parts carry the same time. Reference 9 has one part of two
    // and must not be listed, and the Persian digits stay as the customer typed them.
    QCOMPARE(bodies, (QStringList{"دوم متن", "وضعیت ۱۵۲"}));
}

void TestSmsInbox::whoIsAnswered_data()
{
    // An empty answeredTo means that no answer may be queued. Otherwise it is the number in the
    // same form the sender used, which is where the answer must go.
    QTest::addColumn<QString>("pdu");
    QTest::addColumn<bool>("answering");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("answeredTo");
    using pdufields::ucs2Deliver;
    QTest::newRow("job's phone, international form")
        << ucs2Deliver("989121234567", 0x91, "وضعیت ۱۵۲") << true << int(InboxState::Answered)
        << "+989121234567";
    QTest::newRow("job's phone, national form")
        << ucs2Deliver("09121234567", 0x81, "152") << true << int(InboxState::Answered) << "09121234567";
    QTest::newRow("job's phone, 0098 form")
        << ucs2Deliver("00989121234567", 0x81, "152") << true << int(InboxState::Answered)
        << "00989121234567";
    // Job 153 carries another phone of its own, so this match goes through the account named in
    // the job.
    QTest::newRow("account customer's mobile")
        << ucs2Deliver("989351112233", 0x91, "کد ۱۵۳") << true << int(InboxState::Answered) << "+989351112233";
    // The account's second phone gives no right to an answer, even though the same number owns job
    // 152.
    QTest::newRow("account customer's other phone")
        << ucs2Deliver("09121234567", 0x81, "153") << true << int(InboxState::Stranger) << "";
    QTest::newRow("a stranger") << ucs2Deliver("09120000000", 0x81, "152") << true
                                << int(InboxState::Stranger) << "";
    QTest::newRow("no such job") << ucs2Deliver("09121234567", 0x81, "999") << true << int(InboxState::NoJob)
                                 << "";
    QTest::newRow("not a code") << ucs2Deliver("09121234567", 0x81, "سلام") << true << int(InboxState::Kept)
                                << "";
    // Sender and code both fit here, so the switch alone keeps the text unanswered. It is left for
    // the staff.
    QTest::newRow("answering off") << ucs2Deliver("09121234567", 0x81, "152") << false
                                   << int(InboxState::Kept) << "";
    // The code is valid, but a four-digit sender counts as a machine. Answering machines could
    // start an endless exchange of texts.
    QTest::newRow("operator's short number")
        << ucs2Deliver("9990", 0x81, "152") << true << int(InboxState::Automatic) << "";
    // The sender here is not a row of digits, so the PDU is put together field by field instead of
    // through ucs2Deliver.
    QTest::newRow("alphanumeric sender")
        << pdufields::deliverPdu(0x04, QByteArray::fromHex("06D0CD6112"), 0x08, 6,
                                 QByteArray::fromHex("003100350032"))
        << true << int(InboxState::Automatic) << "";
}

void TestSmsInbox::whoIsAnswered()
{
    QFETCH(QString, pdu);
    QFETCH(bool, answering);
    QFETCH(int, state);
    QFETCH(QString, answeredTo);
    InboxFixture f;
    // Replaces the setting the fixture switched on, and must come before handle, which acts on it.
    Inbox(f.env.sql()).setAnswering(answering);
    f.receive(pdu);

    QCOMPARE(f.handle(), answeredTo.isEmpty() ? 0 : 1);

    const ReceivedText text = Inbox(f.env.sql()).list().value(0);
    QCOMPARE(int(text.state), state);
    const QList<SmsRecord> answers = f.answers();
    QCOMPARE(answers.size(), answeredTo.isEmpty() ? 0 : 1);
    if (!answeredTo.isEmpty()) {
        QCOMPARE(answers[0].phone, answeredTo);
        QCOMPARE(answers[0].step, SmsStep::answer);
        QCOMPARE(answers[0].state, SmsState::Waiting);
        // The text and its answer are tied by the outbox id and carry the same job code.
        QCOMPARE(text.answerId, answers[0].id);
        QCOMPARE(text.jobCode, answers[0].jobCode);
    }
    // Kept texts alone wait for the staff's eyes; strangers, unknown jobs and machine senders do
    // not raise this count.
    QCOMPARE(Inbox(f.env.sql()).unseenKept(), state == int(InboxState::Kept) ? 1 : 0);
}

void TestSmsInbox::answerTellsTheJobsState_data()
{
    QTest::addColumn<QVariantMap>("columns");
    QTest::addColumn<QString>("line");
    QTest::newRow("received") << QVariantMap{{"status", "نامشخص"}} << "در دست تعمیر است";
    // A repair date with money owing gives the amount, grouped by thousands: 1250000 becomes
    // 1,250,000. With a balance of 0 the next row says ready for delivery instead.
    QTest::newRow("repaired, owing")
        << QVariantMap{{"status", "بدهکار"}, {"date_tamir", "1403/08/20"}, {"mandeh", 1250000}}
        << "تعمیر شد؛ مانده: 1,250,000 تومان";
    QTest::newRow("repaired, paid")
        << QVariantMap{{"status", "تسویه شده"}, {"date_tamir", "1403/08/20"}, {"mandeh", 0}}
        << "تعمیر شد؛ آماده تحویل";
    QTest::newRow("not repairable")
        << QVariantMap{{"status", "غیرقابل تعمیر"}, {"date_bargasht", "1403/08/20"}, {"mandeh", 0}}
        << "قابل تعمیر نمی باشد؛ آماده تحویل";
    // The repair date is still set, so the delivery date has to be looked at first or the customer
    // would be told to come and collect.
    QTest::newRow("delivered") << QVariantMap{{"status", "تسویه شده"},
                                              {"date_tamir", "1403/08/20"},
                                              {"mandeh", 0},
                                              {"date_tahvil", "1403/08/21"}}
                               << "تحویل داده شد";
}

void TestSmsInbox::answerTellsTheJobsState()
{
    QFETCH(QVariantMap, columns);
    QFETCH(QString, line);
    InboxFixture f;
    // Code and phone are added here so that the data rows name just the columns that decide the
    // answer. The phone belongs to none of the fixture's jobs.
    columns.insert("code", 160);
    columns.insert("phone", "09127778899");
    addJob(f.env, columns);
    f.receive("09127778899", 0x81, "160");
    f.handle();

    QCOMPARE(f.answers().value(0).body,
             QStringLiteral("دستگاه شما با شماره:160\r\n") + line + QStringLiteral("\r\nتعمیرگاه پارس"));
}

void TestSmsInbox::fiveAnswersAnHourPerSender()
{
    InboxFixture f;
    // Six different wordings of one question: a PDU seen before is kept once, so a repeated text
    // would not count as a new one.
    const QStringList asked{"152", "کد 152", "وضعیت 152", "152؟", "کد ۱۵۲", "۱۵۲"};
    for (int minute = 0; minute < asked.size(); ++minute)
        f.receive("09121234567", 0x81, asked[minute], tenOClock.addSecs(60 * minute));
    f.handle(tenOClock.addSecs(360));
    // Another sender is counted on its own.
    f.receive("989351112233", 0x91, "153", tenOClock.addSecs(400));
    f.handle(tenOClock.addSecs(400));
    QCOMPARE(f.answers().size(), 6);
    // The list starts with the newest, so index 0 is the other sender's text and index 1 the sixth
    // text of the first sender.
    QCOMPARE(Inbox(f.env.sql()).list().value(1).state, InboxState::Limited);

    // An hour after the first answer the sender may ask again.
    f.receive("09121234567", 0x81, "وضعیت ۱۵۲ لطفا", tenOClock.addSecs(3660));
    // The five answers were all given at second 360, just 3300 seconds before this moment, while
    // the first text came at second 0, 3660 seconds before. The hour is thus measured from when
    // texts were received, not from when they were handled.
    f.handle(tenOClock.addSecs(3660));
    QCOMPARE(Inbox(f.env.sql()).list().value(0).state, InboxState::Answered);
    QCOMPARE(f.answers().size(), 7);
}

// Two counters (or a counter stopped after answering and started again) look
// at the same new text: it is answered once.
void TestSmsInbox::answeredOnceByTwoCounters()
{
    InboxFixture f;
    f.receive("09121234567", 0x81, "152");
    // Read before any handling, this is the copy a second counter would still hold in its hands.
    const ReceivedText text = Inbox(f.env.sql()).unhandled().value(0);
    QCOMPARE(f.handle(), 1);
    QCOMPARE(f.handle(), 0);
    // Settling a text that is no longer new returns false and changes nothing, so the made-up
    // answer id 99 cannot replace the real one.
    QVERIFY(!Inbox(f.env.sql()).settle(text.id, InboxState::Answered, "152", 99));
    QCOMPARE(f.answers().size(), 1);
}

void TestSmsInbox::answeringOffByDefault()
{
    TestEnv env;
    // First without a settings row and then with one that leaves the switch unset: both must read
    // as off.
    QVERIFY(!Inbox(env.sql()).answering());
    env.exec("insert into TableSettings(company) values ('x')");
    QVERIFY(!Inbox(env.sql()).answering());
}

QTEST_GUILESS_MAIN(TestSmsInbox)
#include "tst_smsinbox.moc"
