/*
 * Checks the customer notifications of the repair jobs: the wording per step, the choice of phone
 * number, and when the clerk is asked, the modem opened and a text sent. Each data-driven test
 * puts a job into the shared state of a fresh TestEnv, queues the clerk's answer, calls the
 * notification function and then reads what the recording message box and modem link collected.
 * Intake and the later steps have separate tests because they differ: intake asks only when the
 * number is usable, the later steps ask every time. A last test swaps in a link that changes the
 * shop name while opening, to pin which name the texts carry.
 */
#include "jobs/ui/jobnotification.h"
#include "shoprows.h"
#include "testenv.h"

#include <QSqlQuery>
#include <QWidget>
#include <QtTest>

namespace {

// Intake asks exactly this; a later step may append a notice to it, so laterStep() compares only
// the beginning.
const QString question = QStringLiteral("آیا میخواهید به مشتری اطلاع رسانی شود؟");
const QString waiting = QStringLiteral("لطفا چند لحظه منتظر بمانید...");

// A modem link whose opening refreshes the shop name, as the real one does
// when the settings were changed since the last opening.
class RenamingGsm final : public Gsm
{
public:
    // The reference binds to the fixture's own state, so the name set in open_gsm() is the one the
    // notification code reads through its context. That state must outlive this object.
    explicit RenamingGsm(SharedState& state) : state(state) {}
    void open_gsm() override { state.ShopName = QStringLiteral("تعمیرگاه نو"); }
    void send_sms_gsm(const QString& phone, const QString& msg, const SmsSubject&) override
    {
        sent << qMakePair(phone, msg);
    }
    void close_gsm() override {}
    std::optional<ModemIdentity> identify_gsm(const QString&, const QString&) override
    {
        return std::nullopt;
    }

    SharedState& state;
    QList<QPair<QString, QString>> sent;
};

// The shop's settings name `port` for the modem; empty: no modem.
void setModem(TestEnv& env, const QString& port)
{
    // An empty port still inserts a settings row, so the "no modem" case means a row with a blank
    // port, not a missing row.
    env.exec("insert into TableSettings(company, port, speed) values ('پارس', :port, '9600')",
             {{"port", port}});
}

// Puts the job into the shared state only, with no job row in the database. The code and shop name
// match the constants in checkSent(), so change them together.
void selectJob(TestEnv& env, const QString& accountName, const QString& phone)
{
    env.state.SelectedJobCode = QStringLiteral("152");
    env.state.SelectedAccountName = accountName;
    env.state.SelectedPhone = phone;
    env.state.ShopName = QStringLiteral("تعمیرگاه پارس");
}

// Nothing sent when `number` is empty, else the step's text of job 152 to `number`.
void checkSent(const RecordingGsm& gsm, const QString& number, JobStep step)
{
    // A failing QCOMPARE or QVERIFY returns from this helper only, not from the calling test,
    // which is why the callers run it as their last check.
    if (number.isEmpty()) {
        QVERIFY(gsm.sent.isEmpty());
        return;
    }
    QCOMPARE(gsm.sent.size(), 1);
    QCOMPARE(gsm.sent[0].first, number);
    // The expected text comes from notificationText() itself; its literal wording is pinned
    // separately by text().
    QCOMPARE(gsm.sent[0].second, notificationText("152", step, "تعمیرگاه پارس"));
}

} // namespace

class TestJobNotification : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void text_data();
    void text();
    void number_data();
    void number();
    void intake_data();
    void intake();
    void laterStep_data();
    void laterStep();
    void shopNameBeforeOrAfterOpening();
};

void TestJobNotification::text_data()
{
    QTest::addColumn<JobStep>("step");
    QTest::addColumn<QString>("shopName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("intake") << JobStep::Intake << "تعمیرگاه پارس"
                            << "دستگاه شما با شماره:152\r\nدریافت گردید\r\nتعمیرگاه پارس";
    QTest::newRow("repair") << JobStep::Repair << "تعمیرگاه پارس"
                            << "دستگاه شما با شماره:152\r\nتعمیر شد\r\nتعمیرگاه پارس";
    QTest::newRow("return") << JobStep::Return << "تعمیرگاه پارس"
                            << "دستگاه شما با شماره:152\r\nقابل تعمیر نمی باشد\r\nتعمیرگاه پارس";
    QTest::newRow("delivery") << JobStep::Delivery << "تعمیرگاه پارس"
                              << "دستگاه شما با شماره:152\r\nتحویل داده شد\r\nتعمیرگاه پارس";
    // The line break after the step stays even when no shop name follows it.
    QTest::newRow("empty shop name") << JobStep::Repair << ""
                                     << "دستگاه شما با شماره:152\r\nتعمیر شد\r\n";
}

void TestJobNotification::text()
{
    QFETCH(JobStep, step);
    QFETCH(QString, shopName);
    QFETCH(QString, expected);
    QCOMPARE(notificationText(QStringLiteral("152"), step, shopName), expected);
}

void TestJobNotification::number_data()
{
    QTest::addColumn<QString>("accountName");
    QTest::addColumn<QString>("jobPhone");
    QTest::addColumn<QString>("expected");
    QTest::newRow("account customer wins over job phone") << "رضا موبایل"
                                                          << "09120000000"
                                                          << "09351112222";
    // Both sides are trimmed: the typed name here, and the stored phone, which number() saves with
    // blanks around it.
    QTest::newRow("account name trimmed") << "  رضا موبایل "
                                          << ""
                                          << "09351112222";
    // A name that matches no account gives no number at all; the job's own phone is not used as a
    // fallback.
    QTest::newRow("unknown account name") << "ناشناس"
                                          << "09120000000"
                                          << "";
    // A name of blanks only counts as no name, so the job's phone is used.
    QTest::newRow("walk-in, phone trimmed") << " "
                                            << " 09120000000 "
                                            << "09120000000";
    // The number is returned whatever its length; intake applies its length check on top of this.
    QTest::newRow("walk-in, short phone") << ""
                                          << "1234"
                                          << "1234";
    QTest::newRow("account name typed with Arabic letters") << "رضا موبايل"
                                                            << ""
                                                            << "09351112222";
    QTest::newRow("Persian spelling stored, Arabic typed") << "كاظم"
                                                           << ""
                                                           << "09123334444";
    // Both spellings of this name are stored, and the other one was added first, so a lookup that
    // merely took the first loosely matching row would return 09124440000.
    QTest::newRow("the exact spelling first") << "علی"
                                              << ""
                                              << "09125550000";
}

void TestJobNotification::number()
{
    QFETCH(QString, accountName);
    QFETCH(QString, jobPhone);
    QFETCH(QString, expected);
    TestEnv env;
    // No row expects the second phone, so picking it by mistake shows up as 09990000000.
    addAccount(env, AccountRow("رضا موبایل").phone1(" 09351112222 ").phone2("09990000000"));
    addAccount(env, AccountRow("کاظم").phone1("09123334444").phone2("09990000000"));
    // Two customers whose names differ only in the spelling of yeh, as old data may hold.
    addAccount(env, AccountRow("علي").phone1("09124440000").phone2("09990000000"));
    addAccount(env, AccountRow("علی").phone1("09125550000").phone2("09990000000"));
    selectJob(env, accountName, jobPhone);
    QCOMPARE(notificationNumber(env.ctx), expected);
}

void TestJobNotification::intake_data()
{
    QTest::addColumn<QString>("accountName");
    QTest::addColumn<QString>("jobPhone");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("expectQuestion");
    QTest::addColumn<QString>("expectedNumber");
    QTest::newRow("walk-in, yes") << ""
                                  << "09120000000" << true << true << "09120000000";
    QTest::newRow("walk-in, no") << ""
                                 << "09120000000" << false << true << "";
    QTest::newRow("account customer wins") << "رضا موبایل"
                                           << "09120000000" << true << true << "09351112222";
    QTest::newRow("unknown account name") << "ناشناس"
                                          << "09120000000" << true << false << "";
    // The 11-digit numbers above are accepted, while 4 and 12 characters suppress the question and
    // the text even though a yes is queued.
    QTest::newRow("4-digit phone") << ""
                                   << "1234" << true << false << "";
    QTest::newRow("12 characters") << ""
                                   << "091200000001" << true << false << "";
}

void TestJobNotification::intake()
{
    QFETCH(QString, accountName);
    QFETCH(QString, jobPhone);
    QFETCH(bool, answer);
    QFETCH(bool, expectQuestion);
    QFETCH(QString, expectedNumber);
    TestEnv env;
    setModem(env, "ttyUSB0");
    addAccount(env, AccountRow("رضا موبایل").phone1("09351112222").phone2("09990000000"));
    selectJob(env, accountName, jobPhone);
    env.messages.answers << answer;

    notifyIntake(env.ctx);

    QCOMPARE(env.messages.asked, expectQuestion ? QStringList{question} : QStringList{});
    // The link is opened whenever the question is asked, so declining still counts one opening; an
    // unusable number leaves the modem alone.
    QCOMPARE(env.gsm.opens, expectQuestion ? 1 : 0);
    QCOMPARE(env.gsm.closes, 0);
    QVERIFY(env.messages.shown.isEmpty());
    checkSent(env.gsm, expectedNumber, JobStep::Intake);
}

void TestJobNotification::laterStep_data()
{
    QTest::addColumn<JobStep>("step");
    QTest::addColumn<QString>("accountName");
    QTest::addColumn<QString>("jobPhone");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("expectedNumber");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<QString>("port");
    QTest::newRow("repair, yes") << JobStep::Repair << ""
                                 << "09120000000" << true << "09120000000" << waiting << "ttyUSB0";
    QTest::newRow("delivery, account") << JobStep::Delivery << "رضا موبایل"
                                       << "" << true << "09351112222" << waiting << "ttyUSB0";
    // Declining leaves the window title as the test set it; a yes replaces it with the waiting
    // text, even in the rows where no number is found to send to.
    QTest::newRow("return, no") << JobStep::Return << ""
                                << "09120000000" << false << ""
                                << "تعمیر"
                                << "ttyUSB0";
    QTest::newRow("4-digit phone, asked anyway") << JobStep::Repair << ""
                                                 << "1234" << true << "" << waiting << "ttyUSB0";
    QTest::newRow("unknown account") << JobStep::Repair << "ناشناس"
                                     << "09120000000" << true << "" << waiting << "ttyUSB0";
    // Without a modem the text waits in the outbox; the clerk is told and Enter declines.
    QTest::newRow("no modem, yes") << JobStep::Repair << ""
                                   << "09120000000" << true << "09120000000" << waiting << "";
}

void TestJobNotification::laterStep()
{
    QFETCH(JobStep, step);
    QFETCH(QString, accountName);
    QFETCH(QString, jobPhone);
    QFETCH(bool, answer);
    QFETCH(QString, expectedNumber);
    QFETCH(QString, expectedTitle);
    QFETCH(QString, port);
    TestEnv env;
    setModem(env, port);
    addAccount(env, AccountRow("رضا موبایل").phone1("09351112222").phone2("09990000000"));
    selectJob(env, accountName, jobPhone);
    env.messages.answers << answer;
    QWidget dialog;
    // A starting title different from the waiting text makes an untouched title recognisable.
    dialog.setWindowTitle(QStringLiteral("تعمیر"));

    notifyLaterStep(env.ctx, step, &dialog);

    // The modem is opened before the question, whatever the number.
    QCOMPARE(env.gsm.opens, 1);
    // Must come before the first() calls below, which need a non-empty list.
    QCOMPARE(env.messages.asked.size(), 1);
    QVERIFY(env.messages.asked.first().startsWith(question));
    QCOMPARE(env.messages.asked.first().contains("پیامک در صف ارسال می ماند"), port.isEmpty());
    // Without a port the preselected answer turns to No, yet the queued yes still sends the text,
    // as the last data row shows.
    QCOMPARE(env.messages.askedDefaults.first(),
             port.isEmpty() ? Messages::Answer::No : Messages::Answer::Yes);
    QCOMPARE(dialog.windowTitle(), expectedTitle);
    QVERIFY(env.messages.shown.isEmpty());
    checkSent(env.gsm, expectedNumber, step);
}

void TestJobNotification::shopNameBeforeOrAfterOpening()
{
    TestEnv env;
    RenamingGsm gsm(env.state);
    // Same parts as the fixture's own context except for the modem link, so texts land in gsm.sent
    // and not in env.gsm.
    AppContext ctx{env.state, env.db, env.messages, env.clock, env.config, gsm, env.screens};
    selectJob(env, QString(), QStringLiteral("09120000000"));
    env.messages.answers << true << true;

    // Intake has to run first: its opening already renames the shop in the shared state, and its
    // text must still carry the old name.
    notifyIntake(ctx);
    notifyLaterStep(ctx, JobStep::Repair, nullptr);

    QCOMPARE(gsm.sent.size(), 2);
    // The text has three parts split by line breaks, counted from 0, so section 2 is the shop
    // name.
    QCOMPARE(gsm.sent[0].second.section("\r\n", 2), QStringLiteral("تعمیرگاه پارس"));
    QCOMPARE(gsm.sent[1].second.section("\r\n", 2), QStringLiteral("تعمیرگاه نو"));
}

// Creates the application object before the tests run, which the QWidget in laterStep() depends
// on.
QTEST_MAIN(TestJobNotification)
#include "tst_jobnotification.moc"
