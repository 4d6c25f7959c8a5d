/*
 * Tests the dialog that receives a device, mostly through runStep: SpeedButton1 opens it for a new
 * job and SpeedButton2 for an edit of the selected one. The lookup tests build an IntakeDialog or
 * a JobsRepository themselves, because they need to press Enter between steps or check a query
 * alone. After a successful save the expected order is the SMS question, then for new jobs the
 * ticket question. Answers are queued in env.messages before the dialog opens and used in that
 * order, so a changed order of questions shifts every answer. Printing is observed through screens
 * registered in env.screens.
 */
#include "data/shopsettings.h"
#include "jobfixture.h"
#include "jobs/jobsrepository.h"
#include "jobs/ui/intakedialog.h"
#include "jobs/receipt/devicelabel.h"
#include "jobs/ui/receiptscreens.h"
#include "pdftext.h"
#include "recordingpreview.h"

#include <QtTest>

// Receiving a device: the proposed code, the rules a save checks in order,
// what is written for a new job and for an edit, the lookups on Enter and the SMS offer.
class TestIntake : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void proposedCode_data();
    void proposedCode();
    void validationInOrder_data();
    void validationInOrder();
    void editKeepsStatusAndMoney();
    void accountFoundHoweverSpelled();
    void lookupsOnEnter();
    void earlierCodeThatIsNoNumber_data();
    void earlierCodeThatIsNoNumber();
    void lookupsUnderTheSearchRule_data();
    void lookupsUnderTheSearchRule();
    void smsOfferedForMobileOnly_data();
    void smsOfferedForMobileOnly();
    void ticketOfferedAfterTheSms_data();
    void ticketOfferedAfterTheSms();
    void labelPrintedAfterIntakeWhenSet_data();
    void labelPrintedAfterIntakeWhenSet();
};

namespace {
// Compared word for word with what the dialog asks, so a change of its wording has to be made here
// too.
const QString kTicketQuestion = QStringLiteral("آیا میخواهید رسید پذیرش دستگاه چاپ شود؟");
// The least a clerk must type for a new job to be accepted; code and date are filled in by the
// dialog. It has no phone, so no SMS question comes up until a test appends Edit4 to a copy.
const FieldValues kMinimal = {{"Edit2", "گوشی سامسونگ"}, {"Edit3", "علی"}, {"RichEdit1", "صفحه نمایش شکسته"}};
} // namespace

// The proposal is the highest code plus one. Codes 1 to 57 without 40 are 56 jobs, so counting
// them would propose 57, which is taken; the highest gives 58. For 9 and 10 a comparison as text
// would rank 9 first and propose 10, again taken; as numbers the answer is 11.
void TestIntake::proposedCode_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("proposed");
    QList<int> upTo57;
    for (int code = 1; code <= 57; ++code)
        if (code != 40)
            upTo57 << code;
    QTest::newRow("first job of the year") << QList<int>{} << "1";
    QTest::newRow("58th after job 40 was deleted") << upTo57 << "58";
    QTest::newRow("numerically highest, not by text") << QList<int>{9, 10} << "11";
}

void TestIntake::proposedCode()
{
    QFETCH(QList<int>, codes);
    QFETCH(QString, proposed);
    JobEnv env;
    for (int code : codes)
        addJob(env, {{"code", code}});
    // 9 November 2024 is 1403/08/19 in the Persian calendar. The day is set before the dialog
    // opens, because the date field is filled on opening.
    env.clock.setDay(QDate(2024, 11, 9));
    // In the case without jobs, row 0 does not exist and runStep sets an invalid index, so the
    // button for a new job must work with nothing selected.
    const StepRun run = runStep(env, "SpeedButton1", kMinimal);
    QCOMPARE(run.opening.value("Edit1"), proposed);
    QCOMPARE(run.opening.value("SolarDatePicker1"), QString("1403/08/19"));
    QCOMPARE(run.result, int(QDialog::Accepted));
    // The code was not typed, so finding the row by it proves that the proposed code is the one
    // stored.
    QSqlQuery row = env.exec("select * from TableTamirat where code=:c", {{"c", proposed}});
    QVERIFY(row.next());
    QCOMPARE(row.value("devicename").toString(), QString("گوشی سامسونگ"));
    QCOMPARE(row.value("status").toString(), QString("نامشخص"));
    QCOMPARE(row.value("date_daryaft").toString(), QString("1403/08/19"));
    QCOMPARE(row.value("dd").toLongLong(), 14030819);
    // Price and repair date stay null and not zero or empty: the device has been received but not
    // yet repaired.
    QVERIFY(row.value("price").isNull());
    QVERIFY(row.value("date_tamir").isNull());
    // The new job's code is left in the shared state after the save.
    QCOMPARE(env.state.SelectedJobCode, proposed);
}

// The first three rows also break rules that come later, so the message shows which is checked
// first: device, then customer, then date, then fault. "Nothing typed" breaks all four and must
// complain of the device alone. The valid parts vary on purpose: a phone, an account or a customer
// name each satisfies the second rule by itself, even a phone as short as 0912.
void TestIntake::validationInOrder_data()
{
    QTest::addColumn<FieldValues>("fields");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing typed") << FieldValues{{"Edit2", ""}, {"Edit3", ""}, {"SolarDatePicker1", ""}}
                                   << "لطفا نام دستگاه را وارد نمایید";
    QTest::newRow("no customer, phone or account")
        << FieldValues{{"Edit2", "تلویزیون"}, {"SolarDatePicker1", ""}}
        << "لطفا نام مشتری بهمراه شماره تماس و یا نام تعمیرکار را وارد نمایید";
    QTest::newRow("no date") << FieldValues{{"Edit2", "تلویزیون"},
                                            {"Edit4", "0912"},
                                            {"SolarDatePicker1", ""}}
                             << "لطفا تاریخ دریافت دستگاه را مشخص نمایید";
    QTest::newRow("no fault") << FieldValues{{"Edit2", "تلویزیون"}, {"ComboBox1", "نور"}}
                              << "لطفا شرح خرابی دستگاه را مختصر وارد نمایید";
    // The text has the shape of a date but names month 13, so checking the shape is not enough.
    QTest::newRow("a date that is no day") << FieldValues{{"Edit2", "تلویزیون"},
                                                          {"Edit3", "علی"},
                                                          {"SolarDatePicker1", "1403/13/01"},
                                                          {"RichEdit1", "خاموش"}}
                                           << "تاریخ وارد شده معتبر نیست";
    QTest::newRow("a code that is no number")
        << FieldValues{{"Edit1", "1'2"}, {"Edit2", "تلویزیون"}, {"Edit3", "علی"}, {"RichEdit1", "خاموش"}}
        << "لطفا کد را بصورت عدد وارد نمایید";
}

void TestIntake::validationInOrder()
{
    QFETCH(FieldValues, fields);
    QFETCH(QString, message);
    JobEnv env;
    const StepRun run = runStep(env, "SpeedButton1", fields);
    // Comparing the whole list makes sure the checks stop at the first broken rule and do not
    // report several.
    QCOMPARE(env.messages.shown, QStringList{message});
    QCOMPARE(run.result, int(QDialog::Rejected));
    QCOMPARE(scalar(env.sql(), "select count(*) from TableTamirat").toInt(), 0);
    // A refused save must not get as far as opening the modem link.
    QCOMPARE(env.gsm.opens, 0);
}

// An edit may change what the dialog shows but must leave the results of the repair alone. The job
// therefore starts with a status, a price, a remainder and a repair date, all of which a new
// intake would set differently or leave null.
void TestIntake::editKeepsStatusAndMoney()
{
    JobEnv env;
    const QString account = addAccount(env, AccountRow("تعمیرگاه نور"));
    const QString id = addJob(env, {{"code", 7},
                                    {"devicename", "LCD"},
                                    {"customer", "رضا"},
                                    {"status", "بدهکار"},
                                    {"price", 800000},
                                    {"mandeh", 800000},
                                    {"date_tamir", "1403/08/10"},
                                    {"date_daryaft", "1403/08/01"},
                                    {"descr_kharabi", "روشن نمیشود"}});
    // Fields not listed here are saved as they were loaded. The apostrophes in the name and the
    // fault must reach the database unchanged.
    const StepRun run = runStep(
        env, "SpeedButton2",
        {{"Edit1", "70"}, {"Edit3", "O'Brien"}, {"ComboBox1", "تعمیرگاه نور"}, {"RichEdit1", "برد 'سوخته'"}});
    QCOMPARE(run.opening.value("Edit2"), QString("LCD"));
    QCOMPARE(run.opening.value("SolarDatePicker1"), QString("1403/08/01"));
    QCOMPARE(run.result, int(QDialog::Accepted));
    QCOMPARE(jobColumn(env, id, "code").toInt(), 70);
    QCOMPARE(jobColumn(env, id, "customer").toString(), QString("O'Brien"));
    QCOMPARE(jobColumn(env, id, "descr_kharabi").toString(), QString("برد 'سوخته'"));
    // ComboBox1 holds a name, while the job stores the id of the account that the name belongs to.
    QCOMPARE(jobColumn(env, id, "tamirkar_id").toString(), account);
    QCOMPARE(jobColumn(env, id, "status").toString(), QString("بدهکار"));
    QCOMPARE(jobColumn(env, id, "price").toLongLong(), 800000);
    QCOMPARE(jobColumn(env, id, "date_tamir").toString(), QString("1403/08/10"));
    // Code 7 became 70 in the same row; a count of 2 would mean that the edit had inserted a new
    // job.
    QCOMPARE(scalar(env.sql(), "select count(*) from TableTamirat").toInt(), 1);
}

// The account customer of a job is found by the search rule: an Arabic yeh
// typed for the Persian one, or a tatweel, still names the registered customer,
// and an exact spelling wins over a respelled one.
void TestIntake::accountFoundHoweverSpelled()
{
    JobEnv env;
    const QString account = addAccount(env, AccountRow("تعمیرگاه نور"));
    const JobsRepository jobs(env.sql());
    // U+064A is written as a number because the Arabic yeh is hard to tell from the Persian one in
    // the source.
    QCOMPARE(jobs.accountIdByName(QString("تعم") + QChar(0x064A) + "رگاه نور"), account);
    // Both a tatweel inside the name and a space after it are ignored.
    QCOMPARE(jobs.accountIdByName("تعمیرگـاه نور "), account);
    // The whole name has to match: its first word alone finds no account and gives an empty id.
    QCOMPARE(jobs.accountIdByName("تعمیرگاه"), QString());
    // From here on two accounts differ only in their yeh. The lookup that returned the first
    // account above must now return this one, so the insert has to stay after those checks.
    const QString respelled = addAccount(env, AccountRow(QString("تعم") + QChar(0x064A) + "رگاه نور"));
    QCOMPARE(jobs.accountIdByName(QString("تعم") + QChar(0x064A) + "رگاه نور"), respelled);
    QCOMPARE(jobs.accountIdByName("تعمیرگاه نور"), account);
}

// The two lookups treat a miss differently: an unknown phone clears the customer name, as it would
// belong to someone else, whereas an unknown earlier code leaves all fields alone. The dialog is
// built directly, since runStep types everything at once and then saves.
void TestIntake::lookupsOnEnter()
{
    JobEnv env;
    addJob(env, {{"code", 3},
                 {"devicename", "مانیتور"},
                 {"customer", "سارا"},
                 {"phone", "09125556677"},
                 {"tamirkar_name", "نور"}});
    env.state.EditMode = 1;
    IntakeDialog dialog(env.ctx);
    dialog.prepareNew();
    dialog.show();
    auto* oldCode = dialog.findChild<QLineEdit*>("Edit5");
    oldCode->setText("3");
    // The key goes straight to the field, so the lookup runs on Enter and not on leaving the field
    // or saving.
    QTest::keyClick(oldCode, Qt::Key_Return);
    QCOMPARE(fieldText(dialog, "Edit2"), QString("مانیتور"));
    QCOMPARE(fieldText(dialog, "Edit3"), QString("سارا"));
    QCOMPARE(fieldText(dialog, "Edit4"), QString("09125556677"));
    QCOMPARE(fieldText(dialog, "ComboBox1"), QString("نور"));

    // A phone never seen empties the customer name typed before.
    auto* phone = dialog.findChild<QLineEdit*>("Edit4");
    phone->setText("09990000000");
    QTest::keyClick(phone, Qt::Key_Return);
    QCOMPARE(fieldText(dialog, "Edit3"), QString());
    // The known number is typed again to show that the cleared name comes back, and to restore the
    // fields before the unknown code is tried.
    phone->setText("09125556677");
    QTest::keyClick(phone, Qt::Key_Return);
    QCOMPARE(fieldText(dialog, "Edit3"), QString("سارا"));

    // An unknown earlier code changes nothing.
    oldCode->setText("99");
    QTest::keyClick(oldCode, Qt::Key_Return);
    QCOMPARE(fieldText(dialog, "Edit2"), QString("مانیتور"));
    QVERIFY(env.messages.shown.isEmpty());
}

// Enter passes through the earlier-code field on every intake, mostly empty:
// nothing to look up is no failure, on a server as in the files.
void TestIntake::earlierCodeThatIsNoNumber_data()
{
    // None of these can be turned into a code. The last has twenty digits and exceeds
    // 9223372036854775807, the largest signed 64-bit number, so it fails on its size although it
    // consists of digits only.
    QTest::addColumn<QString>("earlierCode");
    QTest::newRow("empty") << "";
    QTest::newRow("spaces") << "   ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("beyond 64 bits") << "99999999999999999999";
}

void TestIntake::earlierCodeThatIsNoNumber()
{
    QFETCH(QString, earlierCode);
    JobEnv env;
    addJob(env, {{"code", 3}, {"devicename", "مانیتور"}});
    env.state.EditMode = 1;
    IntakeDialog dialog(env.ctx);
    dialog.prepareNew();
    dialog.show();
    // A marker: had any of the inputs been matched to job 3, its device name would have replaced
    // this text.
    dialog.findChild<QLineEdit*>("Edit2")->setText("گوشی");
    auto* oldCode = dialog.findChild<QLineEdit*>("Edit5");
    oldCode->setText(earlierCode);

    QTest::keyClick(oldCode, Qt::Key_Return);

    QCOMPARE(env.messages.shown, QStringList());
    QCOMPARE(fieldText(dialog, "Edit2"), QString("گوشی"));
}

// Each row fills either the code or the phone, and the empty one tells the test which lookup to
// call. An empty customer stands for a phone that is not found.
void TestIntake::lookupsUnderTheSearchRule_data()
{
    QTest::addColumn<QString>("earlierCode");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("customer");
    QTest::newRow("code in Persian digits") << "۱۲"
                                            << ""
                                            << "سارا";
    QTest::newRow("code in Arabic-Indic digits") << "١٢"
                                                 << ""
                                                 << "سارا";
    // Codes are compared as numbers, so 012 finds job 12; compared as text it would find nothing.
    QTest::newRow("code with a zero in front, as a number") << "012"
                                                            << ""
                                                            << "سارا";
    QTest::newRow("phone in Persian digits") << ""
                                             << "۰۹۱۲۵۵۵۶۶۷۷"
                                             << "سارا";
    QTest::newRow("phone stored in Persian digits, typed in Latin") << ""
                                                                    << "09351112233"
                                                                    << "نیما";
    // The length of 12 is given, 4 digits, the NUL and 7 digits, because fromUtf8 would otherwise
    // stop at the NUL. The literal is split in two because \0 followed directly by 11 would be
    // read as one octal escape.
    QTest::newRow("a NUL inside the phone is dropped") << ""
                                                       << QString::fromUtf8("0935\0"
                                                                            "1112233",
                                                                            12)
                                                       << "نیما";
    QTest::newRow("unknown phone") << ""
                                   << "09350000000"
                                   << "";
}

void TestIntake::lookupsUnderTheSearchRule()
{
    QFETCH(QString, earlierCode);
    QFETCH(QString, phone);
    QFETCH(QString, customer);
    JobEnv env;
    addJob(env, {{"code", 12}, {"customer", "سارا"}, {"phone", "09125556677"}});
    // This phone is stored in Persian digits and the one above in Latin, so the digits have to be
    // brought to one form on both sides of the comparison, not just in the typed text.
    addJob(env, {{"code", 13}, {"customer", "نیما"}, {"phone", "۰۹۳۵۱۱۱۲۲۳۳"}});
    const JobsRepository jobs(env.db.handle());
    if (!earlierCode.isEmpty()) {
        const std::optional<Job> job = jobs.jobByCode(earlierCode);
        // Ends the test on a miss, before the empty optional would be dereferenced.
        QVERIFY(job.has_value());
        QCOMPARE(job->customer, customer);
    } else {
        QCOMPARE(jobs.customerByPhone(phone), customer);
    }
}

// The question depends on the phone being a mobile number, not merely on one being typed. The
// questions column counts the SMS question only; the ticket question comes on top in the test.
void TestIntake::smsOfferedForMobileOnly_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("sent");
    QTest::newRow("mobile, yes") << "09121234567" << true << 1 << 1;
    QTest::newRow("mobile, no") << "09121234567" << false << 1 << 0;
    QTest::newRow("four digits: no question") << "1234" << true << 0 << 0;
}

void TestIntake::smsOfferedForMobileOnly()
{
    QFETCH(QString, phone);
    QFETCH(bool, answer);
    QFETCH(int, questions);
    QFETCH(int, sent);
    JobEnv env;
    // The first answer is for the SMS and the second declines the ticket. For the phone 1234 no
    // SMS question is asked, so the first answer goes to the ticket question.
    env.messages.answers = {answer, false};
    FieldValues fields = kMinimal;
    fields << qMakePair("Edit4", phone);
    const StepRun run = runStep(env, "SpeedButton1", fields);
    QCOMPARE(run.result, int(QDialog::Accepted));
    // The ticket question follows whatever the SMS step asked.
    QCOMPARE(env.messages.asked.size(), questions + 1);
    QCOMPARE(env.messages.asked.last(), kTicketQuestion);
    QCOMPARE(env.gsm.sent.size(), sent);
    if (sent)
        QCOMPARE(env.gsm.sent.first().first, phone);
    // The dialog closes the modem link whenever it closes.
    QCOMPARE(env.gsm.closes, 1);
}

// Answers are listed in the order they are asked for: {false, true} declines the SMS and accepts
// the ticket. Without a phone the single answer belongs to the ticket, and an edit has just the
// SMS question to answer.
void TestIntake::ticketOfferedAfterTheSms_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("printed");
    QTest::newRow("mobile: SMS, then ticket yes") << "SpeedButton1"
                                                  << "09121234567" << QList<bool>{false, true} << 2 << true;
    QTest::newRow("mobile: SMS, then ticket no") << "SpeedButton1"
                                                 << "09121234567" << QList<bool>{true, false} << 2 << false;
    QTest::newRow("no mobile: only the ticket") << "SpeedButton1"
                                                << "" << QList<bool>{true} << 1 << true;
    QTest::newRow("an edit asks the SMS only") << "SpeedButton2"
                                               << "09121234567" << QList<bool>{false} << 1 << false;
}

void TestIntake::ticketOfferedAfterTheSms()
{
    QFETCH(QString, button);
    QFETCH(QString, phone);
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(bool, printed);
    JobEnv env;
    // This is the job the edit case opens, as row 0 of the register. In the other cases it is the
    // wrong job to print, which the test rules out by comparing ids.
    const QString earlier = addJob(
        env, {{"code", 4}, {"devicename", "رادیو"}, {"customer", "سارا"}, {"date_daryaft", "1403/08/01"}});
    QStringList ticketsFor;
    QList<int> sentBefore;
    // In place of a real ticket, the screen notes which job was selected and how many messages had
    // been sent at the moment it was opened.
    env.screens.add("IntakeTicket", [&](AppContext& ctx, QWidget*) {
        ticketsFor << ctx.state.SelectedId;
        sentBefore << env.gsm.sent.size();
    });
    env.messages.answers = answers;
    FieldValues fields = kMinimal;
    fields << qMakePair("Edit4", phone);
    // The temporary byte array lives until the whole statement ends, so the pointer stays valid
    // throughout runStep.
    const StepRun run = runStep(env, button.toLatin1().constData(), fields);
    QCOMPARE(run.result, int(QDialog::Accepted));
    QCOMPARE(env.messages.asked.size(), questions);
    QVERIFY(env.messages.unexpected.isEmpty());
    if (button == "SpeedButton1")
        QCOMPARE(env.messages.asked.last(), kTicketQuestion);
    else
        QVERIFY(!env.messages.asked.contains(kTicketQuestion));
    if (!printed) {
        QCOMPARE(ticketsFor, QStringList());
        return;
    }
    // The ticket is the new job's, printed after the SMS step is over.
    const QString created = scalar(env.sql(), "select max(id) from TableTamirat").toString();
    QVERIFY(created != earlier);
    QCOMPARE(ticketsFor, QStringList{created});
    QCOMPARE(sentBefore, QList<int>{int(env.gsm.sent.size())});
}

// Two conditions must hold for a label: the setting is on and the job is new. Each of the last two
// rows breaks one of them.
void TestIntake::labelPrintedAfterIntakeWhenSet_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("afterIntake");
    QTest::addColumn<bool>("printed");
    QTest::newRow("new job, set to print") << "SpeedButton1" << true << true;
    QTest::newRow("new job, not set") << "SpeedButton1" << false << false;
    QTest::newRow("an edit prints no label") << "SpeedButton2" << true << false;
}

// A new job's label goes to the label printer's preview without a question
// when the settings ask for it; the questions asked stay those of the intake.
void TestIntake::labelPrintedAfterIntakeWhenSet()
{
    QFETCH(QString, button);
    QFETCH(bool, afterIntake);
    QFETCH(bool, printed);
    JobEnv env;
    addJob(env, {{"code", 4}, {"devicename", "رادیو"}, {"customer", "سارا"}, {"date_daryaft", "1403/08/01"}});
    // The stored size "62" is the continuous roll, which is why a page of 62 by 30 mm is expected
    // below.
    saveLabelSettings(env.sql(), LabelSettings{"62", "Brother QL-800", afterIntake});
    RecordingPreview preview;
    env.screens.add("DeviceLabels",
                    [&](AppContext& ctx, QWidget* parent) { receipt::showDeviceLabels(ctx, parent, preview); });
    env.screens.add("IntakeTicket", [](AppContext&, QWidget*) {});
    // A single no is enough: kMinimal has no phone, so a new job asks about the ticket alone, and
    // an edit asks nothing.
    env.messages.answers = {false};
    const StepRun run = runStep(env, button.toLatin1().constData(), kMinimal);
    QCOMPARE(run.result, int(QDialog::Accepted));
    QVERIFY(env.messages.unexpected.isEmpty());
    // The expected questions depend on the button only and not on the setting, which shows that
    // the label is printed without asking.
    QCOMPARE(env.messages.asked, button == "SpeedButton1" ? QStringList{kTicketQuestion} : QStringList());
    if (!printed) {
        QVERIFY(preview.documents.isEmpty());
        return;
    }
    QCOMPARE(preview.documents.size(), 1);
    const report::Document& label = preview.documents.first();
    QCOMPARE(label.page.sizeMm(), QSizeF(62, 30));
    QCOMPARE(label.page.printerName, QStringLiteral("Brother QL-800"));
    QCOMPARE(pdftext::pageCount(label), 1);
    // The new job's, not the one the register had selected.
    const QString text = pdftext::text(label);
    // The existing job has code 4, so the new one is proposed 5 and its barcode text reads 1403-5.
    // The device name is the one from kMinimal, not the radio of the job that was selected.
    QVERIFY2(text.contains(QStringLiteral("1403-5")) && text.contains(QStringLiteral("گوشی سامسونگ")),
             qPrintable(text));
}

QTEST_MAIN(TestIntake)
#include "tst_intake.moc"
