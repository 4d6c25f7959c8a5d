/*
 * Drives an outbox of text messages through its life against a database: a draft is added, a try
 * takes it, its parts get network references, and an answer or a delivery report settles its
 * state. The tests then read the result back through the outbox, or with a direct query where the
 * outbox would not show it. Tests that need storage build their own TestEnv and count on it
 * starting without texts, since they compare whole lists and exact counts. Retry pauses are
 * checked on their own, without a database.
 */
#include "data/database.h"
#include "data/sql.h"
#include "enginedetails.h"
#include "sms/outbox.h"
#include "sms/retrypolicy.h"
#include "testenv.h"

#include <QtTest>

namespace {

// Only the phone and the date vary. The time is the same for each draft, so two drafts of one day
// tie on both date and time.
SmsDraft draft(const QString& phone, const QString& solarDate)
{
    return SmsDraft{"1403", "5", "152", SmsStep::repair, phone, "text", "admin", solarDate, "10:00:00"};
}

// A text that went out as one part under network reference `mr`.
qint64 sentText(Outbox& outbox, const QString& phone, int mr)
{
    const qint64 id = outbox.add(draft(phone, "1403/08/18"));
    // The try is begun under reference 0 while the part carries `mr`. A report that is later
    // matched by `mr` is therefore found through the recorded part, not through the reference of
    // the try.
    outbox.beginTry(id, 0);
    outbox.recordPart(id, 0, mr);
    outbox.markSent(id, "+CMGS");
    return id;
}

// `mr` is narrowed to eight bits, so callers must keep it within 0 to 255 or it would silently
// wrap to another reference.
pdu::StatusReport report(int mr, const QString& recipient, quint8 status, pdu::StatusReport::Outcome outcome)
{
    return pdu::StatusReport{quint8(mr), recipient, status, outcome};
}

// Keeps the order of the records, so comparing the result checks the sorting as well as the
// selection.
QList<qint64> ids(const QList<SmsRecord>& records)
{
    QList<qint64> result;
    for (const SmsRecord& r : records)
        result << r.id;
    return result;
}

} // namespace

class TestOutbox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void retryPauses_data();
    void retryPauses();
    void draftIsKeptAsWritten();
    void textIsTakenForSendingOnce();
    void startingCounterLeavesAnotherCountersSending();
    void filters_data();
    void filters();
    void resendStartsAfresh();
    void removeTakesItsParts();
    void countsAndFailuresToldOnce();
    void reportFindsItsText_data();
    void reportFindsItsText();
    void everyPartDeliveredIsDelivered_data();
    void everyPartDeliveredIsDelivered();
};

// Pauses are in seconds. The first three add up to 60 + 300 + 1800 = 2160, and tries 4 to 27 add
// 24 pauses of an hour, 86400 more. Giving up at try 28 thus comes a little over a day after the
// first failure. The rows sit on both edges of the hourly stretch, where an off-by-one would show.
void TestOutbox::retryPauses_data()
{
    QTest::addColumn<int>("tries");
    QTest::addColumn<int>("pause"); // -1: not tried again
    QTest::newRow("none yet") << 0 << -1;
    QTest::newRow("first") << 1 << 60;
    QTest::newRow("second") << 2 << 300;
    QTest::newRow("third") << 3 << 1800;
    QTest::newRow("hourly begins") << 4 << 3600;
    QTest::newRow("last hourly") << 27 << 3600;
    QTest::newRow("a day has passed") << 28 << -1;
}

void TestOutbox::retryPauses()
{
    QFETCH(int, tries);
    QFETCH(int, pause);
    // An empty result, meaning no further try, is turned into -1 to fit the integer column.
    QCOMPARE(retrypolicy::pauseAfter(tries).value_or(-1), pause);
}

void TestOutbox::draftIsKeptAsWritten()
{
    TestEnv env;
    Outbox outbox(env.sql());
    // Text outside ASCII, a CRLF inside and another at the end: a store that trims or rewrites
    // line ends would fail the comparison.
    const QString body = QStringLiteral("دستگاه شما با شماره:152\r\nتعمیر شد\r\n");

    const qint64 id = outbox.add(
        SmsDraft{"1403", "5", "152", SmsStep::repair, "09121234567", body, "مریم", "1403/08/18", "10:15:00"});

    const SmsRecord r = outbox.record(id);
    QCOMPARE(r.state, SmsState::Waiting);
    QCOMPARE(r.body, body);
    QCOMPARE(r.user, QStringLiteral("مریم"));
    QCOMPARE(r.step, SmsStep::repair);
    QCOMPARE(r.reference, -1);
    // The date is also kept as a number, 1403/08/18 becoming 14030818, so that day ranges compare
    // as plain integers. The filter bounds below use the same form.
    QCOMPARE(scalar(env.sql(), "select dsms from TableSms where id = :id", {{"id", id}}).toInt(), 14030818);
    QVERIFY(outbox.nextDue(QDateTime::currentDateTimeUtc()));
}

// Two counters' senders on one shop's data find the same text due; only the
// first to take it sends it, with its own reference, counted as one try.
void TestOutbox::textIsTakenForSendingOnce()
{
    TestEnv env;
    Database otherDb(QStringLiteral("other counter"));
    enginedetails::openAsAnotherCounter(env, otherDb);
    Outbox here(env.sql());
    Outbox there(otherDb.handle());
    const qint64 id = here.add(draft("09121234567", "1403/08/18"));
    const QDateTime now(QDate(2024, 11, 8), QTime(10, 0), Qt::UTC);
    // Both outboxes are offered the text, because looking for due work reserves nothing. Only
    // beginTry decides who sends, so its result must be checked before anything goes to a modem.
    QCOMPARE(here.nextDue(now).value().id, id);
    QCOMPARE(there.nextDue(now).value().id, id);

    QVERIFY(there.beginTry(id, 4));
    // The refused call must leave no trace: the checks below still find one try and reference 4,
    // not 9.
    QVERIFY(!here.beginTry(id, 9));
    const SmsRecord taken = here.record(id);
    QCOMPARE(taken.state, SmsState::Sending);
    QCOMPARE(taken.tries, 1);
    QCOMPARE(taken.reference, 4);
    QVERIFY(!here.nextDue(now));

    // Once it waits again (a failed try), the next try may be either counter's.
    there.markRetry(id, "+CMS ERROR: 500", now);
    // Ending the try gives up this counter's hold on the text, after the outcome has been written.
    there.endTry(id);
    QVERIFY(here.beginTry(id, 9));
    QCOMPARE(here.record(id).tries, 2);
}

// A counter starting on a server while another's modem has a text must not
// take it for one cut short and send it again; once that counter is gone
// without finishing, the text waits again.
void TestOutbox::startingCounterLeavesAnotherCountersSending()
{
    TestEnv env;
    if (!env.db.onServer())
        QSKIP("one program at a time works on a data folder of files");
    Database starting(QStringLiteral("starting counter"));
    enginedetails::openAsAnotherCounter(env, starting);
    Outbox startingCounter(starting.handle());
    // Declared outside the block because the id is needed after the sending outbox is gone. The
    // block ends that outbox before its database connection is closed.
    qint64 inHand = 0;
    {
        Outbox sendingCounter(env.sql());
        inHand = sendingCounter.add(draft("09121234567", "1403/08/18"));
        const qint64 finished = sendingCounter.add(draft("09127654321", "1403/08/18"));
        QVERIFY(sendingCounter.beginTry(inHand, 1));
        QVERIFY(sendingCounter.beginTry(finished, 2));
        // With the hold given up but no outcome written, this text still reads as being sent. That
        // is the case recovery must pick up, while `inHand`, whose try is still open, must be left
        // alone.
        sendingCounter.endTry(finished); // its answer was not written before the counter stopped

        QCOMPARE(startingCounter.recoverInterrupted("cut short"), 1);
        QCOMPARE(startingCounter.record(finished).state, SmsState::Waiting);
        QCOMPARE(startingCounter.record(inHand).state, SmsState::Sending);
        QVERIFY(!startingCounter.beginTry(inHand, 3));
    }
    env.db.close(); // the sending counter stops without a word
    // The server lets go of the stopped counter's connection a moment later.
    int recovered = 0;
    // The macro evaluates its expression repeatedly, and may do so once more after it has held.
    // Recovery returns the text only once, so a later call gives 0; adding the results up keeps
    // the condition true. Results of 0, 0, 1, 0 leave `recovered` at 1.
    QTRY_VERIFY((recovered += startingCounter.recoverInterrupted("cut short")) > 0);
    QCOMPARE(recovered, 1);
    const SmsRecord again = startingCounter.record(inHand);
    QCOMPARE(again.state, SmsState::Waiting);
    QCOMPARE(again.answer, QStringLiteral("cut short"));
    // The interrupted try still counts, and the refused beginTry above added nothing.
    QCOMPARE(again.tries, 1);
}

void TestOutbox::filters_data()
{
    // A key of 0 leaves that end of the range open. Both ends are inclusive, as the "one day" row
    // shows by using 14030818 twice.
    QTest::addColumn<int>("state"); // -1: any
    QTest::addColumn<int>("fromKey");
    QTest::addColumn<int>("toKey");
    QTest::addColumn<QList<int>>("rows"); // indexes into the fixture, newest first
    QTest::newRow("everything") << -1 << 0 << 0 << QList<int>{3, 2, 1, 0};
    QTest::newRow("waiting includes being sent") << int(SmsState::Waiting) << 0 << 0 << QList<int>{3, 0};
    QTest::newRow("failed") << int(SmsState::Failed) << 0 << 0 << QList<int>{2};
    QTest::newRow("one day") << -1 << 14030818 << 14030818 << QList<int>{2, 1};
    QTest::newRow("from a day on") << -1 << 14030818 << 0 << QList<int>{3, 2, 1};
    QTest::newRow("sent in a range") << int(SmsState::Sent) << 14030801 << 14030830 << QList<int>{1};
}

void TestOutbox::filters()
{
    QFETCH(int, state);
    QFETCH(int, fromKey);
    QFETCH(int, toKey);
    QFETCH(QList<int>, rows);
    TestEnv env;
    Outbox outbox(env.sql());
    // A braced list is evaluated from left to right, so the ids follow the order of the indexes.
    // Rows 1 and 2 share date and time, yet 2 is expected before 1, so the listing needs a further
    // tie-break that puts the later one first.
    const QList<qint64> fixture = {
        outbox.add(draft("09120000000", "1403/08/17")),                                     // waiting
        sentText(outbox, "09120000001", 1), outbox.add(draft("09120000002", "1403/08/18")), // failed
        outbox.add(draft("09120000003", "1403/09/01")),                                     // being sent
    };
    outbox.markFailed(fixture[2], "+CMS ERROR: 500");
    outbox.beginTry(fixture[3], 9);

    SmsFilter filter;
    // For -1 the filter keeps its default state, which has to match texts in any state.
    if (state >= 0)
        filter.state = SmsState(state);
    filter.fromKey = fromKey;
    filter.toKey = toKey;
    QList<qint64> expected;
    for (const int row : rows)
        expected << fixture[row];
    QCOMPARE(ids(outbox.list(filter)), expected);
}

void TestOutbox::resendStartsAfresh()
{
    TestEnv env;
    Outbox outbox(env.sql());
    const qint64 failed = outbox.add(draft("09121234567", "1403/08/18"));
    outbox.beginTry(failed, 7);
    outbox.recordPart(failed, 0, 3);
    outbox.markFailed(failed, "+CMS ERROR: 500");
    const qint64 sending = outbox.add(draft("09121234567", "1403/08/18"));
    outbox.beginTry(sending, 8);

    outbox.resend(failed);
    // Resetting this one would let it be taken a second time while its first try is still running.
    outbox.resend(sending);

    const SmsRecord again = outbox.record(failed);
    QCOMPARE(again.state, SmsState::Waiting);
    QCOMPARE(again.tries, 0);
    QCOMPARE(again.partsSent, 0);
    QCOMPARE(again.reference, -1);
    QCOMPARE(again.answer, QString());
    // A text in the modem's hands is left to finish.
    QCOMPARE(outbox.record(sending).state, SmsState::Sending);
    QCOMPARE(outbox.record(sending).tries, 1);
}

void TestOutbox::removeTakesItsParts()
{
    TestEnv env;
    Outbox outbox(env.sql());
    const qint64 id = sentText(outbox, "09121234567", 4);

    outbox.remove(id);
    // The modem's answer for a text removed meanwhile leaves nothing behind.
    outbox.recordPart(id, 1, 5);

    QCOMPARE(outbox.list({}).size(), 0);
    // Counted in the table itself, since a part without its text would not show up in the outbox's
    // list.
    QCOMPARE(scalar(env.sql(), "select count(*) from TableSmsPart").toInt(), 0);
    QVERIFY_THROWS_EXCEPTION(DbError, outbox.record(id));
}

void TestOutbox::countsAndFailuresToldOnce()
{
    TestEnv env;
    Outbox outbox(env.sql());
    outbox.add(draft("09120000000", "1403/08/18"));
    const qint64 sending = outbox.add(draft("09120000001", "1403/08/18"));
    outbox.beginTry(sending, 1);
    const qint64 failed = outbox.add(draft("09120000002", "1403/08/18"));
    outbox.markFailed(failed, "x");
    sentText(outbox, "09120000003", 2);

    const SmsCounts counts = outbox.counts();
    // One text waiting and one being sent make 2; the sent text counts in neither figure.
    QCOMPARE(counts.waiting, 2);
    QCOMPARE(counts.failed, 1);
    // Reading the failures also marks them as told, which is why the next call comes back empty.
    QCOMPARE(ids(outbox.takeUntoldFailures()), QList<qint64>{failed});
    QCOMPARE(outbox.takeUntoldFailures().size(), 0);
    // Sent again and failed again: told again.
    outbox.resend(failed);
    outbox.markFailed(failed, "y");
    QCOMPARE(ids(outbox.takeUntoldFailures()), QList<qint64>{failed});
}

void TestOutbox::reportFindsItsText_data()
{
    using Outcome = pdu::StatusReport::Outcome;
    // The first three rows write the same phone in different ways, with 0, +98 and 98 in front,
    // and each must match the stored 09121234567. In the last row the reference fits but the phone
    // does not, so the reference alone must not be enough.
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<int>("newerState");
    QTest::newRow("delivered, national form")
        << "09121234567" << 0 << int(Outcome::Delivered) << true << int(SmsState::Delivered);
    QTest::newRow("delivered, international form")
        << "+989121234567" << 0 << int(Outcome::Delivered) << true << int(SmsState::Delivered);
    QTest::newRow("failed") << "989121234567" << 0x46 << int(Outcome::Failed) << true
                            << int(SmsState::Failed);
    // A report that settles nothing is still matched: the state stays Sent, but the answer is
    // updated.
    QTest::newRow("still trying") << "09121234567" << 0x22 << int(Outcome::Pending) << true
                                  << int(SmsState::Sent);
    QTest::newRow("another phone") << "09127654321" << 0 << int(Outcome::Delivered) << false
                                   << int(SmsState::Sent);
}

void TestOutbox::reportFindsItsText()
{
    QFETCH(QString, recipient);
    QFETCH(int, status);
    QFETCH(int, outcome);
    QFETCH(bool, matched);
    QFETCH(int, newerState);
    TestEnv env;
    Outbox outbox(env.sql());
    // References wrap: an old text and a new one both carry 17.
    const qint64 older = sentText(outbox, "09121234567", 17);
    const qint64 newer = sentText(outbox, "09121234567", 17);

    // Both texts fit by phone and reference, so the report must go to the newer one alone.
    QCOMPARE(outbox.applyReport(report(17, recipient, quint8(status), pdu::StatusReport::Outcome(outcome))),
             matched);

    QCOMPARE(outbox.record(newer).state, SmsState(newerState));
    QCOMPARE(outbox.record(older).state, SmsState::Sent);
    if (matched)
        QCOMPARE(outbox.record(newer).answer, pdu::statusReason(quint8(status)));
}

// A text counts as delivered once every one of its parts is, whether the
// modem's last word on it was an error, a retry or nothing yet; an error
// that comes after the report leaves it delivered.
void TestOutbox::everyPartDeliveredIsDelivered_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("partsOut");
    QTest::addColumn<QString>("before"); // the outbox's word before the reports
    QTest::addColumn<QString>("after");  // and after them
    QTest::addColumn<int>("state");
    // 200 plain letters exceed the 160 that fit a single message; split, they make parts of 153
    // and 47.
    const QString twoParts(200, QLatin1Char('a'));
    QTest::newRow("waiting after +CMS ERROR: 304")
        << "text" << 1 << "retry" << "" << int(SmsState::Delivered);
    QTest::newRow("failed when the tries ran out")
        << twoParts << 2 << "failed" << "" << int(SmsState::Delivered);
    QTest::newRow("report before the modem's answer, then an error")
        << "text" << 1 << "" << "retry" << int(SmsState::Delivered);
    QTest::newRow("later failure report") << "text" << 1 << "" << "failed" << int(SmsState::Delivered);
    // The one recorded part is delivered, yet the text stays waiting. Comparing delivered parts
    // with recorded ones would give 1 of 1 and wrongly call it delivered; the number of parts the
    // body needs has to count.
    QTest::newRow("one part of two out") << twoParts << 1 << "retry" << "" << int(SmsState::Waiting);
}

void TestOutbox::everyPartDeliveredIsDelivered()
{
    QFETCH(QString, body);
    QFETCH(int, partsOut);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, state);
    TestEnv env;
    Outbox outbox(env.sql());
    const QDateTime later(QDate(2024, 11, 8), QTime(11, 0), Qt::UTC);
    // An empty word marks nothing, so the text is still being sent when the reports arrive.
    const auto mark = [&](qint64 id, const QString& word) {
        if (word == "retry")
            outbox.markRetry(id, "+CMS ERROR: 304", later);
        else if (word == "failed")
            outbox.markFailed(id, "+CMS ERROR: 304");
    };
    SmsDraft text = draft("09121234567", "1403/08/18");
    text.body = body;
    const qint64 id = outbox.add(text);
    outbox.beginTry(id, 9);
    for (int part = 0; part < partsOut; ++part)
        outbox.recordPart(id, part, 30 + part);
    mark(id, before);

    // Each report must find its part even when the text is already waiting again or failed.
    for (int part = 0; part < partsOut; ++part)
        QVERIFY(outbox.applyReport(report(30 + part, "09121234567", 0, pdu::StatusReport::Outcome::Delivered)));
    mark(id, after);

    QCOMPARE(outbox.record(id).state, SmsState(state));
}

// Runs the tests with an event loop but without a display. The include after it is needed because
// a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestOutbox)
#include "tst_outbox.moc"
