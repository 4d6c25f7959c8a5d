/*
 * Drives the staff's view of the text log through its real widgets: the list of sent texts, its
 * filters and buttons, the page of received texts and the sign on the strip. The fixture writes
 * rows straight through the outbox calls in the order a sending run would use. The tests then find
 * widgets by object name, click them, and compare the cells with the database. The form and the
 * sign are linked through the database alone, so the sign shows a change after its next refresh.
 */
#include "app/input/fields.h"
#include "app/startup/screenfont.h"
#include "core/smsdeliver.h"
#include "pdufields.h"
#include "shoprows.h"
#include "sms/inboxresponder.h"
#include "sms/smstexts.h"
#include "sms/ui/formsmslog.h"
#include "sms/ui/smssign.h"
#include "testenv.h"
#include "windowshot.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

// Names the phone of the row being deleted, so it also proves that the selected row is the one
// asked about.
const QString deleteQuestion = QStringLiteral("آیا میخواهید این اطلاعات را حذف کنید؟\nپیامک به 09122222222");

// The time is the same for all drafts, so among texts of one day the order in the list has to come
// from the order of adding.
SmsDraft draft(const QString& phone, const QString& code, const QString& step, const QString& solarDate)
{
    return SmsDraft{
        "1403",  "5",       code,
        step,    phone,     QStringLiteral("دستگاه شما با شماره:%1\r\nتعمیر شد\r\nتعمیرگاه پارس").arg(code),
        "admin", solarDate, "10:15:00"};
}

// One text in each state the staff tell apart, on two days.
struct LogFixture
{
    LogFixture()
    {
        Outbox outbox(env.sql());
        waiting = outbox.add(draft("09121111111", "150", SmsStep::intake, "1403/08/17"));
        // The call names no row, so it is made while the waiting text is alone in the outbox.
        outbox.noteWaitingReason("مودم در تنظیمات تعیین نشده است");
        sent = outbox.add(draft("09122222222", "151", SmsStep::repair, "1403/08/18"));
        // A try is opened with its concatenation reference, then the part is recorded by index
        // with the number the modem gave it, and then the text is marked as sent. The number 7 is
        // the one a delivery report would quote.
        outbox.beginTry(sent, 1);
        outbox.recordPart(sent, 0, 7);
        outbox.markSent(sent, "+CMGS: 7");
        delivered = outbox.add(draft("09123333333", "152", SmsStep::delivery, "1403/08/18"));
        outbox.beginTry(delivered, 2);
        outbox.recordPart(delivered, 0, 8);
        outbox.markSent(delivered, "+CMGS: 8");
        // The report is matched by 8, the number recorded for this text's part. The text numbered
        // 7 gets no report and so stays in the sent state.
        outbox.applyReport(pdu::StatusReport{8, "09123333333", 0, pdu::StatusReport::Outcome::Delivered});
        failed = outbox.add(draft("09124444444", "153", SmsStep::unrepairable, "1403/08/18"));
        outbox.markFailed(failed, "+CMS ERROR: 500");
    }
    TestEnv env;
    qint64 waiting = 0;
    qint64 sent = 0;
    qint64 delivered = 0;
    qint64 failed = 0;
};

int rowCount(const QTableView* grid)
{
    return grid->model()->rowCount();
}

// Reads the cells as the user sees them, from the top row down.
QStringList column(const QTableView* grid, int col)
{
    QStringList texts;
    for (int row = 0; row < rowCount(grid); ++row)
        texts << grid->model()->index(row, col).data().toString();
    return texts;
}

// The form's buttons act on the current row. If no row has this phone in column 3, the earlier
// selection stays as it was.
void selectRowOf(QTableView* grid, const QString& phone)
{
    for (int row = 0; row < rowCount(grid); ++row) {
        if (grid->model()->index(row, 3).data().toString() == phone)
            grid->setCurrentIndex(grid->model()->index(row, 0));
    }
}

} // namespace

// Widgets are looked up by object name and findChild gives null for an unknown one, so renaming a
// widget in the form breaks these tests.
class TestSmsLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsEveryTextNewestFirst();
    void filtersByStateAndDate_data();
    void filtersByStateAndDate();
    void resendAndDelete();
    void signCountsAndTellsAFailureOnce();
    void customersTextsOnAPageOfTheirOwn();
    void emptyLogNeedsNoSideScrolling();
};

void TestSmsLog::listsEveryTextNewestFirst()
{
    LogFixture f;
    FormSmsLog log(f.env.ctx);
    log.show();
    auto* grid = log.findChild<QTableView*>("DBGrid1");
    QVERIFY(grid);

    QCOMPARE(column(grid, 3), (QStringList{"09124444444", "09123333333", "09122222222", "09121111111"}));
    QCOMPARE(column(grid, 0),
             (QStringList{smstexts::state(SmsState::Failed), smstexts::state(SmsState::Delivered),
                          smstexts::state(SmsState::Sent), smstexts::state(SmsState::Waiting)}));
    QCOMPARE(column(grid, 4), (QStringList{"153", "152", "151", "150"}));
    QCOMPARE(column(grid, 5).last(), QStringLiteral("پذیرش"));
    // The cell may hold more than the modem's words, so the error is searched for within it.
    QVERIFY(column(grid, 8).first().contains(QStringLiteral("+CMS ERROR: 500")));
    QCOMPARE(column(grid, 8).last(), QStringLiteral("مودم در تنظیمات تعیین نشده است"));
    // The body has line breaks, which the grid shows as " / " so that a text fits on one row.
    QVERIFY(column(grid, 6).first().startsWith(QStringLiteral("دستگاه شما با شماره:153 / تعمیر شد")));
    saveWindowShot(log, "FormSmsLog");
}

void TestSmsLog::filtersByStateAndDate_data()
{
    QTest::addColumn<int>("stateIndex"); // as the drop-down offers: all, waiting, sent, delivered, failed
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("failed") << 4 << ""
                            << "" << QStringList{"153"};
    QTest::newRow("delivered") << 3 << ""
                               << "" << QStringList{"152"};
    QTest::newRow("waiting") << 1 << ""
                             << "" << QStringList{"150"};
    QTest::newRow("one day") << 0 << "1403/08/17"
                             << "1403/08/17" << QStringList{"150"};
    // State and date are applied together: three texts are from that day, but one of them is in
    // the sent state.
    QTest::newRow("sent from a day on") << 2 << "1403/08/18"
                                        << "" << QStringList{"151"};
    // An unfinished date must not be compared as text or hide rows; the filter acts as if the box
    // were empty.
    QTest::newRow("a half-typed date leaves that end open") << 0 << "1403/08"
                                                            << "" << QStringList{"153", "152", "151", "150"};
}

void TestSmsLog::filtersByStateAndDate()
{
    QFETCH(int, stateIndex);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, codes);
    LogFixture f;
    FormSmsLog log(f.env.ctx);
    log.findChild<SolarDatePicker*>("SolarDatePicker1")->setText(from);
    log.findChild<SolarDatePicker*>("SolarDatePicker2")->setText(to);

    log.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(stateIndex);
    log.findChild<QPushButton*>("SpeedButton1")->click();

    QCOMPARE(column(log.findChild<QTableView*>("DBGrid1"), 4), codes);
}

void TestSmsLog::resendAndDelete()
{
    LogFixture f;
    FormSmsLog log(f.env.ctx);
    auto* grid = log.findChild<QTableView*>("DBGrid1");

    selectRowOf(grid, "09124444444");
    log.findChild<QPushButton*>("SpeedButton2")->click();
    QCOMPARE(Outbox(f.env.sql()).record(f.failed).state, SmsState::Waiting);
    // The resent text is still in the first row: resending reuses the row and its place instead of
    // adding a new one.
    QCOMPARE(column(grid, 0).first(), smstexts::state(SmsState::Waiting));

    // Replies to the coming questions, in order: the first deletion is refused, the second
    // confirmed.
    f.env.messages.answers = {false, true};
    selectRowOf(grid, "09122222222");
    log.findChild<QPushButton*>("SpeedButton3")->click();
    QCOMPARE(rowCount(grid), 4);
    selectRowOf(grid, "09122222222");
    log.findChild<QPushButton*>("SpeedButton3")->click();
    QCOMPARE(f.env.messages.asked, (QStringList{deleteQuestion, deleteQuestion}));
    QCOMPARE(rowCount(grid), 3);
    QVERIFY(!column(grid, 3).contains("09122222222"));
}

void TestSmsLog::signCountsAndTellsAFailureOnce()
{
    LogFixture f;
    SmsSign sign(f.env.db);

    // The failure is fetched from the database and told on the sign itself, together with the
    // counts of queued and failed texts.
    sign.refresh();
    QVERIFY(sign.text().contains(QStringLiteral("پیامک به 09124444444 (کار 153) ارسال نشد")));
    QVERIFY(sign.text().contains(QStringLiteral("1 پیامک در صف")));
    QVERIFY(sign.text().contains(QStringLiteral("1 پیامک ناموفق")));

    // Clicked away, it is not told again; the counts stay.
    QTest::mouseClick(&sign, Qt::LeftButton);
    sign.refresh();
    QVERIFY(!sign.text().contains(QStringLiteral("ارسال نشد")));
    QVERIFY(sign.text().contains(QStringLiteral("1 پیامک ناموفق")));
    // A failure is never told in a message box here, which would interrupt the staff at the
    // counter.
    QCOMPARE(f.env.messages.shown, QStringList());

    // Resending moves the failed text into the queue and removing takes the other one out, so the
    // queue count is 1 again while the failed count drops to nothing.
    Outbox(f.env.sql()).resend(f.failed);
    Outbox(f.env.sql()).remove(f.waiting);
    sign.refresh();
    QVERIFY(sign.text().contains(QStringLiteral("1 پیامک در صف")));
    QVERIFY(!sign.text().contains(QStringLiteral("ناموفق")));
}

// A text that is not a code waits for the staff with a sign on the strip
// until the log's page of received texts has been shown.
void TestSmsLog::customersTextsOnAPageOfTheirOwn()
{
    TestEnv env;
    Inbox(env.sql()).setAnswering(true);
    addJob(env, {{"code", 152}, {"phone", "09121234567"}, {"status", "نامشخص"}});
    const ReceivedAt now{QDateTime(QDate(2024, 11, 8), QTime(10, 0), Qt::UTC), "1403/08/18", "13:30:00"};
    // The first text has a code and gets an answer; the second has none and stays for the staff,
    // which is the one unread text the sign must count.
    for (const QString& text : {QStringLiteral("وضعیت ۱۵۲"), QStringLiteral("گوشی من کی آماده می شود؟")}) {
        const QString hex = pdufields::ucs2Deliver("989121234567", 0x91, text);
        Inbox(env.sql()).keep(hex, pdu::decodeDeliver(hex).value(), now);
    }
    InboxResponder(env.sql(), "1403").handleNew(now);
    SmsSign sign(env.db);
    sign.refresh();
    QVERIFY(sign.text().contains(QStringLiteral("1 پیامک خوانده نشده از مشتریان")));

    FormSmsLog log(env.ctx);
    auto* grid = log.findChild<QTableView*>("DBGrid2");
    QVERIFY(grid);
    // The page is filled when it is first shown, so opening the form alone does not mark
    // customers' texts as seen.
    QCOMPARE(rowCount(grid), 0);
    // Showing the page loads the texts and marks the kept ones as seen, which the sign picks up at
    // its refresh further down.
    log.findChild<QTabWidget*>("PageControl1")->setCurrentWidget(grid);

    QCOMPARE(column(grid, 0), (QStringList{smstexts::inboxState(InboxState::Kept),
                                           smstexts::inboxState(InboxState::Answered)}));
    QCOMPARE(column(grid, 4), (QStringList{"", "152"}));
    // The customer typed Persian digits; the shop's setting (Latin here) shows them.
    QCOMPARE(column(grid, 5).last(), QStringLiteral("وضعیت 152"));
    QVERIFY(column(grid, 3).first().contains("+989121234567"));
    log.show();
    saveWindowShot(log, QStringLiteral("smslog-received"));
    sign.refresh();
    QVERIFY(!sign.text().contains(QStringLiteral("خوانده نشده")));
    // The answer is in the sent page, under its own subject.
    QCOMPARE(column(log.findChild<QTableView*>("DBGrid1"), 5), QStringList{smstexts::step(SmsStep::answer)});
}

// Under the shop's screen font every column once took about 100 px whatever
// its heading, and even an empty log scrolled sideways.
void TestSmsLog::emptyLogNeedsNoSideScrolling()
{
    const QFont before = QApplication::font();
    applyScreenFont(*qApp);
    TestEnv env;
    FormSmsLog log(env.ctx);
    log.show();
    // Before the window is exposed the viewport may not have its final width, and the comparison
    // below would mean nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&log));
    auto* grid = log.findChild<QTableView*>("DBGrid1");
    // The font belongs to the whole application. It is put back before the checks below, because a
    // failed check returns from the method at once.
    QApplication::setFont(before);
    QVERIFY(grid);
    QCOMPARE(rowCount(grid), 0);
    QVERIFY2(grid->horizontalHeader()->length() <= grid->viewport()->width(),
             qPrintable(QString::number(grid->horizontalHeader()->length())));
    // A maximum of 0 means there is nowhere to scroll to.
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
}

QTEST_MAIN(TestSmsLog)
#include "tst_smslog.moc"
