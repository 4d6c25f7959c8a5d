/*
 * Runs the real sender against a fake modem and checks what goes over the line and what is written
 * to the outbox. Texts leave in queue order, each part is recorded as the modem takes it, and a
 * failed try is put off by growing pauses until the text is given up. Because the progress lives
 * in the database, a later run can carry on where an earlier one stopped. The same port also
 * brings in customers' texts and delivery reports. Time is the rig's own clock, moved by advance,
 * while the QTRY checks wait in real time for the modem's replies.
 */
#include "core/pdu.h"
#include "jobs/ui/jobnotification.h"
#include "pdufields.h"
#include "shoprows.h"
#include "sms/inbox.h"
#include "smsrig.h"

#include <QtTest>

namespace {

const QString number = QStringLiteral("09121234567");

// UCS-2 in a PDU is four hex digits for each UTF-16 unit, high octet first, so the zero padding is
// needed: A becomes 0041.
QString ucs2Hex(const QString& text)
{
    QString hex;
    for (const QChar c : text)
        hex += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return hex;
}

// Repeats the sentence up to exactly 200 characters. A UCS-2 text holds 70 in one part but 67 when
// it is split, so this gives three parts of 67, 67 and 66.
QString longPersianText()
{
    const QString letters = QStringLiteral("سلام دوست عزیز، دستگاه شما آماده است. ");
    QString text;
    while (text.size() < 200)
        text += letters[text.size() % letters.size()];
    return text;
}

int countOf(const QStringList& lines, const QString& line)
{
    return int(lines.count(line));
}

// The concatenation reference of a multi-part UCS-2 PDU to an 11-digit number.
QString concatReference(const QString& pdu)
{
    // The 26 digits up to the coding octet, the 2 of the length and the 6 of the header's start
    // 050003 come first, which puts the reference at 34.
    return pdu.mid(34, 2);
}

QString hexOctet(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// A status report as the network writes it, without service centre.
QString statusReportPdu(int reference, const QString& recipientSemiOctets, int numberType, int digits,
                        int status)
{
    // The number's length is given in digits, not octets: 11 digits are written as 0B though they
    // fill six octets. The status comes last, after the two time stamps.
    return "0006" + hexOctet(reference) + hexOctet(digits) + hexOctet(numberType) + recipientSemiOctets +
           "42111081500000" + "42111081500100" + hexOctet(status);
}

QString nationalReport(int reference, int status)
{
    // Digits are swapped in pairs and an odd count is filled up with F, so 09121234567 is written
    // 9021214365F7.
    return statusReportPdu(reference, "9021214365F7", 0x81, 11, status);
}

// Job 152 of `number`, with answering on.
void answeringShop(SmsRig& rig)
{
    Inbox(rig.env.sql()).setAnswering(true);
    addJob(rig.env, {{"code", 152}, {"phone", number}, {"status", "نامشخص"}});
}

// The inbox lists the newest first; prepending turns this round, so the states can be compared in
// the order the texts arrived.
QList<InboxState> inboxStates(SmsRig& rig)
{
    QList<InboxState> states;
    for (const ReceivedText& text : Inbox(rig.env.sql()).list())
        states.prepend(text.state);
    return states;
}

} // namespace

class TestSmsSender : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void queueGoesOutInOrder();
    void failedTryWaitsAndRetries_data();
    void failedTryWaitsAndRetries();
    void retriesRunOutThenFailed();
    void unpluggedMidMessageAndBack();
    void restartPicksUpWaitingAndHalfSent();
    void everyPartOutIsSentNotSentAgain_data();
    void everyPartOutIsSentNotSentAgain();
    void modemLeftInTextEntryRecovers();
    void customersTextsAnswered();
    void stopBetweenReadingAndDeletingAnswersOnce();
    void statusReportsOutOfOrder();
    void noPortChosenOpensNothing();
    void counterWithoutTheModemLeavesTextsToIt();
    void portClosesAfterQuietTime();
};

void TestSmsSender::queueGoesOutInOrder()
{
    SmsRig rig;
    const QString notification = notificationText("152", JobStep::Repair, "تعمیرگاه پارس");
    const qint64 first = rig.queue(number, "hellohello");
    const qint64 second = rig.queue(number, notification);
    const qint64 third = rig.queue(number, longPersianText());

    rig.sender.start();

    // The queue goes out in order, so once the last text is sent the earlier ones must be sent too
    // and need no waiting.
    QTRY_COMPARE(rig.row(third).state, SmsState::Sent);
    QCOMPARE(rig.row(first).state, SmsState::Sent);
    QCOMPARE(rig.row(second).state, SmsState::Sent);
    const QStringList pdus = rig.modem.pdus();
    // One PDU each for the first two texts and three for the long one.
    QCOMPARE(pdus.size(), 5);
    // Status report requested on each; 7-bit, then UCS-2, then three parts under one reference.
    QCOMPARE(pdus[0], QStringLiteral("0021000B819021214365F700000AE8329BFD4697D9EC37"));
    // The length octet counts octets, two for each character, not characters.
    QCOMPARE(pdus[1], "0021000B819021214365F70008" +
                          QStringLiteral("%1").arg(notification.size() * 2, 2, 16).toUpper() +
                          ucs2Hex(notification));
    // The first octet is 61 instead of 21 because these parts carry a header. The header reads 05
    // 00 03, the reference, 03 for the number of parts and then 01, 02 or 03 for the place. The
    // length octet at 26 is skipped, as the last part is shorter.
    for (int part = 0; part < 3; ++part) {
        QCOMPARE(pdus[2 + part].left(26), QStringLiteral("0061000B819021214365F70008"));
        QCOMPARE(pdus[2 + part].mid(28, 12),
                 "050003" + concatReference(pdus[2]) + "030" + QString::number(part + 1));
    }
    // One opening for the whole queue.
    QCOMPARE(countOf(rig.modem.commands(), "ATZ"), 1);
    QCOMPARE(rig.row(third).partsSent, 3);
    QCOMPARE(rig.row(first).tries, 1);
    QCOMPARE(rig.row(first).answer, QStringLiteral("+CMGS: 1"));
}

void TestSmsSender::failedTryWaitsAndRetries_data()
{
    QTest::addColumn<FakeModem::Behaviour>("behaviour");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("pdusPerTry");
    QTest::newRow("modem answers ERROR") << FakeModem::Behaviour::RefuseSend << "+CMS ERROR: 500" << 1;
    QTest::newRow("no answer to the PDU") << FakeModem::Behaviour::SilentOnSend << "پاسخی از مودم نیامد" << 1;
    // The port's path is not known until the rig exists, so the test puts it in place of %1. No
    // PDU is expected, since the try ends before the modem gets that far.
    QTest::newRow("modem does not answer at all")
        << FakeModem::Behaviour::Silent << "ارتباط با مودم روی درگاه %1 برقرار نشد" << 0;
}

void TestSmsSender::failedTryWaitsAndRetries()
{
    QFETCH(FakeModem::Behaviour, behaviour);
    QFETCH(QString, answer);
    QFETCH(int, pdusPerTry);
    SmsRig rig(behaviour);
    const qint64 id = rig.queue(number, "hello");

    rig.sender.start();

    QTRY_COMPARE(rig.row(id).tries, 1);
    // The try is counted when it begins, before the result is written. Waiting until the sender is
    // idle makes sure that state and answer are final.
    QTRY_VERIFY(!rig.sender.isBusy());
    SmsRecord row = rig.row(id);
    QCOMPARE(row.state, SmsState::Waiting);
    QCOMPARE(row.answer, answer.contains("%1") ? answer.arg(rig.modem.device()) : answer);
    QCOMPARE(rig.modem.pdus().size(), pdusPerTry);

    // The first pause is a minute: not a second sooner.
    rig.advance(59);
    // Real time has to pass here, or a try that wrongly began might not have shown up yet.
    QTest::qWait(100);
    QCOMPARE(rig.row(id).tries, 1);

    rig.modem.setBehaviour(FakeModem::Behaviour::Accept);
    rig.advance(1);
    QTRY_COMPARE(rig.row(id).state, SmsState::Sent);
    QCOMPARE(rig.row(id).tries, 2);
    // The successful second try adds a single PDU to those the first try had already sent.
    QCOMPARE(rig.modem.pdus().size(), pdusPerTry + 1);
}

void TestSmsSender::retriesRunOutThenFailed()
{
    SmsRig rig(FakeModem::Behaviour::RefuseSend);
    const qint64 id = rig.queue(number, "hello");
    rig.sender.start();

    // 1, 5 and 30 minutes, then hourly for a day.
    QList<int> pauses{60, 300, 1800};
    // 3 short pauses and 24 hourly ones make 27 retries, and with the first try 28 in all.
    for (int hour = 0; hour < 24; ++hour)
        pauses << 3600;
    for (int i = 0; i < pauses.size(); ++i) {
        QTRY_COMPARE(rig.row(id).tries, i + 1);
        QTRY_VERIFY(!rig.sender.isBusy());
        QCOMPARE(rig.row(id).state, SmsState::Waiting);
        // Stopping one second short of each pause proves that the sender neither starts early nor
        // uses a shorter pause.
        rig.advance(pauses[i] - 1);
        QCOMPARE(rig.row(id).tries, i + 1);
        rig.advance(1);
    }
    QTRY_COMPARE(rig.row(id).state, SmsState::Failed);
    QCOMPARE(rig.row(id).tries, 28);
    QCOMPARE(rig.row(id).answer, QStringLiteral("+CMS ERROR: 500"));
    // A text that is given up is put forward once for telling the staff; taking it also marks it
    // as told.
    QCOMPARE(rig.outbox().takeUntoldFailures().size(), 1);
}

void TestSmsSender::unpluggedMidMessageAndBack()
{
    SmsRig rig;
    rig.modem.unplugAfterPdus(1);
    const QString text = longPersianText();
    const qint64 id = rig.queue(number, text);

    rig.sender.start();

    QTRY_COMPARE(rig.row(id).tries, 1);
    QTRY_VERIFY(!rig.sender.isBusy());
    QCOMPARE(rig.row(id).state, SmsState::Waiting);
    // The part the modem took was recorded before the line was lost. This number is what lets the
    // next try begin with the second part.
    QCOMPARE(rig.row(id).partsSent, 1);

    rig.modem.setBehaviour(FakeModem::Behaviour::Accept);
    rig.advance(60);

    QTRY_COMPARE(rig.row(id).state, SmsState::Sent);
    // The part the modem took is not sent again; the rest goes under the same reference.
    const QList<pdu::Submit> expected = pdu::smsSubmit(number, text, quint8(rig.row(id).reference));
    QCOMPARE(rig.modem.pdus(), (QStringList{expected[0].hex, expected[1].hex, expected[2].hex}));
    // The port was opened afresh when the modem came back.
    QCOMPARE(countOf(rig.modem.commands(), "ATZ"), 2);
}

void TestSmsSender::restartPicksUpWaitingAndHalfSent()
{
    SmsRig rig;
    const QString text = longPersianText();
    Outbox outbox = rig.outbox();
    // The last run: one text sent and recorded, one stopped after its first
    // part was recorded (the second part's answer never written), one waiting.
    const qint64 sent = rig.queue(number, "sent before");
    // The earlier run is imitated by writing its records directly, before the sender starts.
    outbox.beginTry(sent, 1);
    outbox.recordPart(sent, 0, 40);
    outbox.markSent(sent, "+CMGS: 40");
    const qint64 halfSent = rig.queue(number, text);
    // The reference 2A is stored with the try, so the new run must use it for the remaining parts
    // as well.
    outbox.beginTry(halfSent, 0x2A);
    outbox.recordPart(halfSent, 0, 41);
    const qint64 waiting = rig.queue(number, "waiting");

    rig.sender.start();

    QTRY_COMPARE(rig.row(waiting).state, SmsState::Sent);
    QCOMPARE(rig.row(halfSent).state, SmsState::Sent);
    QCOMPARE(rig.row(sent).state, SmsState::Sent);
    // One try from the imitated run and one from this run.
    QCOMPARE(rig.row(halfSent).tries, 2);
    const QStringList pdus = rig.modem.pdus();
    // At least once: the part whose answer was lost goes again, the recorded ones do not.
    QCOMPARE(pdus.size(), 3);
    const QList<pdu::Submit> expected = pdu::smsSubmit(number, text, 0x2A);
    QCOMPARE(pdus[0], expected[1].hex);
    QCOMPARE(pdus[1], expected[2].hex);
    // A one-part text carries no concatenation header, so the reference passed here has no effect
    // on its PDU.
    QVERIFY(!rig.modem.pdus().join(' ').contains(pdu::smsSubmit(number, "sent before", 0)[0].hex));
}

// A run stopped after the last part was recorded but before the text was
// marked (or a run that then sent an empty PDU and got an error) leaves all
// the parts out: the text is sent, and no empty AT+CMGS=0 follows.
void TestSmsSender::everyPartOutIsSentNotSentAgain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("leftWaiting");
    QTest::newRow("one part, stopped before marked") << "hello" << false;
    QTest::newRow("three parts, stopped before marked") << longPersianText() << false;
    QTest::newRow("one part, left waiting by an error") << "hello" << true;
}

void TestSmsSender::everyPartOutIsSentNotSentAgain()
{
    QFETCH(QString, text);
    QFETCH(bool, leftWaiting);
    SmsRig rig;
    Outbox outbox = rig.outbox();
    const qint64 id = rig.queue(number, text);
    outbox.beginTry(id, 5);
    // Splitting the text with the same call the sender's PDUs are compared with gives the number
    // of parts to record, 1 or 3.
    const qsizetype parts = pdu::smsSubmit(number, text, 5).size();
    for (int part = 0; part < parts; ++part)
        outbox.recordPart(id, part, 60 + part);
    // The retry is due at the present moment, so the text is looked at right away and not after a
    // pause.
    if (leftWaiting)
        outbox.markRetry(id, "+CMS ERROR: 304", rig.clock.now());
    const qint64 next = rig.queue(number, "next");

    rig.sender.start();

    // The first text produces no PDU to wait for, so the one behind it in the queue shows when the
    // sender has passed it.
    QTRY_COMPARE(rig.row(next).state, SmsState::Sent);
    QCOMPARE(rig.row(id).state, SmsState::Sent);
    QCOMPARE(rig.modem.pdus(), QStringList{pdu::smsSubmit(number, "next", 0)[0].hex});
    QVERIFY(!rig.modem.commands().contains("AT+CMGS=0"));
}

// The modem keeps waiting for a PDU after a run killed between AT+CMGS and
// Ctrl-Z; the next run's commands must not end up as PDU text.
void TestSmsSender::modemLeftInTextEntryRecovers()
{
    SmsRig rig;
    const qint64 id = rig.queue(number, "hello");
    rig.outbox().beginTry(id, 3);
    {
        // The inner block closes the device again before the sender opens it, as the end of the
        // killed program would.
        QFile killedRun(rig.modem.device());
        QVERIFY(killedRun.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        killedRun.write("AT+CMGS=18\r");
    }
    // The modem must have read the command before the sender starts, or it would not yet be in
    // text entry and the test would prove nothing.
    QTRY_VERIFY(rig.modem.commands().contains("AT+CMGS=18"));

    rig.sender.start();

    QTRY_COMPARE(rig.row(id).state, SmsState::Sent);
    QCOMPARE(rig.modem.pdus(), QStringList{pdu::smsSubmit(number, "hello", 0)[0].hex});
    // ATZ arrives as a command exactly once: it was not swallowed as PDU text, and the port was
    // not opened a second time.
    QCOMPARE(countOf(rig.modem.commands(), "ATZ"), 1);
}

void TestSmsSender::customersTextsAnswered()
{
    SmsRig rig;
    answeringShop(rig);
    // Six different wordings, one more than the five answers an hour a sender gets.
    const QStringList asked{"152", "کد 152", "وضعیت 152", "152؟", "کد ۱۵۲", "۱۵۲"};
    for (const QString& text : asked)
        rig.modem.receive(pdufields::ucs2Deliver("989121234567", 0x91, text));
    rig.modem.receive(pdufields::ucs2Deliver("09120000000", 0x81, "152"));

    rig.sender.start();

    // Texts are deleted from the modem once they are kept, so an empty store shows that all of
    // them were read.
    QTRY_COMPARE(rig.modem.stored(), QStringList());
    QTRY_COMPARE(rig.outbox().list({SmsState::Sent, 0, 0}).size(), 5);
    QCOMPARE(rig.outbox().list({}).size(), 5);
    const QString customer = QString::fromLatin1(pdu::address("+989121234567").toHex().toUpper());
    // The address begins after three octets, six digits into the PDU. It must be the international
    // form in which the customer's number arrived.
    for (const QString& sent : rig.modem.pdus())
        QCOMPARE(sent.mid(6, customer.size()), customer);
    using S = InboxState;
    QCOMPARE(inboxStates(rig), (QList<S>{S::Answered, S::Answered, S::Answered, S::Answered, S::Answered,
                                         S::Limited, S::Stranger}));

    // A text arriving while the port is open is read when the modem tells of it.
    rig.modem.receive(pdufields::ucs2Deliver("09121234567", 0x81, "سلام، کی آماده است؟"));
    QTRY_COMPARE(rig.modem.stored(), QStringList());
    // Six from the customer, one from the stranger and this one make 8. It holds no job code, so
    // it is kept for the staff.
    QTRY_COMPARE(inboxStates(rig).size(), 8);
    QCOMPARE(inboxStates(rig).last(), InboxState::Kept);
}

// The modem still holds a text the program has kept (it stopped before the
// delete): read again, it is neither kept nor answered twice.
void TestSmsSender::stopBetweenReadingAndDeletingAnswersOnce()
{
    SmsRig rig;
    answeringShop(rig);
    // A refused delete leaves the modem in the same state as a program that stopped just before
    // deleting.
    rig.modem.refuseDeletes(true);
    rig.modem.receive(pdufields::ucs2Deliver("09121234567", 0x81, "152"));

    rig.sender.start();
    QTRY_COMPARE(rig.outbox().list({SmsState::Sent, 0, 0}).size(), 1);
    rig.advance(60);
    // The second listing proves that the same text was in fact read again; without it the test
    // could pass without trying anything.
    QTRY_COMPARE(countOf(rig.modem.commands(), "AT+CMGL=4"), 2);
    rig.modem.refuseDeletes(false);
    rig.advance(60);

    QTRY_COMPARE(rig.modem.stored(), QStringList());
    // Leaves time for a wrong second answer to go out before the answers are counted.
    QTest::qWait(100);
    const QList<SmsRecord> answers = rig.outbox().list({});
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0].state, SmsState::Sent);
    // The modem took as many PDUs as the answer has parts, so no part went out twice.
    QCOMPARE(rig.modem.pdus().size(), answers[0].partsSent);
    QCOMPARE(inboxStates(rig), QList<InboxState>{InboxState::Answered});
}

void TestSmsSender::statusReportsOutOfOrder()
{
    SmsRig rig;
    const qint64 single = rig.queue(number, "hello");
    // A 7-bit text holds 160 characters in one part but 153 when split, so 200 make two parts of
    // 153 and 47.
    const qint64 twoParts = rig.queue(number, QString(200, QLatin1Char('a')));
    rig.sender.start();
    QTRY_COMPARE(rig.row(twoParts).state, SmsState::Sent);

    // References 1 (single) and 2, 3 (the two parts); reports come back in another order.
    rig.modem.reportStatus(nationalReport(3, 0x00));
    // The recipient comes in international form while the row holds the national one, and the
    // report must still find its text. Status 46 is a final failure, so the state changes to
    // failed although the modem had accepted the text.
    rig.modem.reportStatus(statusReportPdu(1, "891912325476", 0x91, 12, 0x46));
    // No text was sent under 99, so this report must change nothing.
    rig.modem.reportStatus(nationalReport(99, 0x00));
    QTRY_COMPARE(rig.row(single).state, SmsState::Failed);
    QCOMPARE(rig.row(single).answer, pdu::statusReason(0x46));
    // One part of two has been reported delivered, which is not enough for the whole text.
    QCOMPARE(rig.row(twoParts).state, SmsState::Sent);

    rig.modem.reportStatus(nationalReport(2, 0x22));
    QTRY_COMPARE(rig.row(twoParts).answer, pdu::statusReason(0x22));
    // Status 22 is a temporary trouble: the reason is shown, but the network goes on trying, so
    // the text is neither failed nor delivered.
    QCOMPARE(rig.row(twoParts).state, SmsState::Sent);

    rig.modem.reportStatus(nationalReport(2, 0x00));
    // With this report both parts have arrived, and only then does the text count as delivered.
    QTRY_COMPARE(rig.row(twoParts).state, SmsState::Delivered);
    QCOMPARE(rig.row(single).state, SmsState::Failed);
}

void TestSmsSender::noPortChosenOpensNothing()
{
    SmsRig rig;
    rig.choosePort("");
    const qint64 id = rig.queue(number, "hello");

    rig.sender.start();
    QTest::qWait(100);

    QCOMPARE(rig.row(id).state, SmsState::Waiting);
    // Waiting for a port is no try, so it uses up none of the retries.
    QCOMPARE(rig.row(id).tries, 0);
    QCOMPARE(rig.row(id).answer, QStringLiteral("مودم در تنظیمات تعیین نشده است"));
    QCOMPARE(rig.modem.commands(), QStringList());
    QCOMPARE(rig.env.messages.shown, QStringList());

    rig.choosePort(rig.modem.device());
    // The same row goes out as soon as a port is set, without the sender being started again.
    QTRY_COMPARE(rig.row(id).state, SmsState::Sent);
}

// On a server the port setting is the shop's, shared by every counter; a
// counter on whose machine that port does not exist takes no text.
void TestSmsSender::counterWithoutTheModemLeavesTextsToIt()
{
    if (!testengine::onServer())
        QSKIP("counters share one port setting on a PostgreSQL server");
    SmsRig rig;
    rig.choosePort(QStringLiteral("/dev/nurvex-no-such-modem"));
    const qint64 id = rig.queue(number, "hello");
    // Nor does it read or answer what customers sent.
    answeringShop(rig);
    rig.modem.receive(pdufields::ucs2Deliver("09121234567", 0x81, "152"));

    rig.sender.start();
    // Five steps of 600 seconds are far beyond the first pause of a minute, so a counter that did
    // take the text would have shown a try by now.
    for (int tick = 0; tick < 5; ++tick) {
        rig.advance(600);
        rig.sender.tick();
    }
    QTest::qWait(100);
    QCOMPARE(rig.row(id).state, SmsState::Waiting);
    QCOMPARE(rig.row(id).tries, 0);
    QCOMPARE(rig.env.messages.shown, QStringList());
    // The customer's text is still in the modem, for the counter that can reach it.
    QCOMPARE(rig.modem.stored().size(), 1);

    rig.choosePort(rig.modem.device());
    // With a port that exists on this machine the same sender takes up both jobs: it sends the
    // queued text and answers the customer.
    QTRY_COMPARE(rig.row(id).state, SmsState::Sent);
    QTRY_COMPARE(inboxStates(rig), QList<InboxState>{InboxState::Answered});
}

void TestSmsSender::portClosesAfterQuietTime()
{
    SmsRig rig;
    const qint64 first = rig.queue(number, "one");
    rig.sender.start();
    QTRY_COMPARE(rig.row(first).state, SmsState::Sent);

    // Half a minute of quiet leaves the port open, so the second text needs no new ATZ. After a
    // further 60 seconds it has been closed and the third text opens it again. The limit thus lies
    // above 30 seconds and not above 60.
    rig.advance(30);
    const qint64 second = rig.queue(number, "two");
    rig.sender.tick();
    QTRY_COMPARE(rig.row(second).state, SmsState::Sent);
    QCOMPARE(countOf(rig.modem.commands(), "ATZ"), 1);

    rig.advance(60);
    const qint64 third = rig.queue(number, "three");
    rig.sender.tick();
    QTRY_COMPARE(rig.row(third).state, SmsState::Sent);
    QCOMPARE(countOf(rig.modem.commands(), "ATZ"), 2);
}

QTEST_MAIN(TestSmsSender)
#include "tst_smssender.moc"
