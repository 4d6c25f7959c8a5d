/*
 * Drives the settings dialog and the editor behind it, and checks what reaches the settings table,
 * the shared state and the modem. Most tests build a TestEnv, queue the answers to the coming
 * questions, fill in or click the form by its object names, and then read the database back
 * through a separate path. They share one rule: the shop has a single settings row, which the
 * first save creates and later saves edit, whether they carry texts, labels or digits. Modem calls
 * are mostly recorded by the environment, while one test sends through a real outbox to a
 * simulated modem.
 */
#include "admin/ui/formsettings.h"
#include "admin/ui/settingseditor.h"
#include "data/database.h"
#include "data/schema.h"
#include "data/shopsettings.h"
#include "data/sql.h"
#include "enginedetails.h"
#include "sms/inbox.h"
#include "sms/serialports.h"
#include "sms/ui/outboxgsm.h"
#include "smsrig.h"
#include "testenv.h"
#include "windowshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

const QString testQuestion = QStringLiteral("آیا میخواهید پیامک تستی ارسال کنید؟");
const QString numberCaption = QStringLiteral("لطفا شماره موبایل را وارد نمایید");
// In the order the Enter key walks them, which is also the column order of storedRow(). The first
// is the field that has the focus when the dialog opens.
const QStringList fieldNames = {"Edit2", "Edit1", "ComboBox1", "ComboBox2",
                                "Edit3", "Edit4", "Edit5",     "Edit6"};

qint64 rowCount(TestEnv& env)
{
    return scalar(env.sql(), "select count(*) from TableSettings").toLongLong();
}

// Gives the eight columns in the order of the ShopSettings members, or an empty list when there is
// no row. It reads the first row and ignores others, so tests that care about duplicates also ask
// rowCount().
QStringList storedRow(TestEnv& env)
{
    QSqlQuery row = env.exec("select company, phonemodem, port, speed, card, cardname, msg, address"
                             " from TableSettings");
    QStringList values;
    if (row.next()) {
        for (int i = 0; i < 8; ++i)
            values << row.value(i).toString();
    }
    return values;
}

// A port entry shows a caption and stands for a port name; a speed is its own text.
QString shownText(FormSettings& form, const QString& name)
{
    // An entry with data answers with that data and not its caption; one without falls back to its
    // text. The name must exist in the form, as the last line uses the found field unchecked.
    if (auto* combo = form.findChild<QComboBox*>(name))
        return combo->currentData().isValid() ? combo->currentData().toString() : combo->currentText();
    return form.findChild<QLineEdit*>(name)->text();
}

// Picks a list's entry; a port this machine lacks is plugged in first.
void type(FormSettings& form, const QString& name, const QString& text)
{
    if (auto* combo = form.findChild<QComboBox*>(name)) {
        if (name == QLatin1String("ComboBox1") && combo->findData(text) < 0)
            combo->addItem(text, text);
        // Ports are looked up by their data and speeds by their text. A speed that is not in the
        // list gives index -1, which leaves the box with nothing chosen.
        combo->setCurrentIndex(name == QLatin1String("ComboBox1") ? combo->findData(text)
                                                                  : combo->findText(text));
    } else {
        form.findChild<QLineEdit*>(name)->setText(text);
    }
}

void click(FormSettings& form, const char* button)
{
    form.findChild<QPushButton*>(QLatin1String(button))->click();
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void save_data();
    void save();
    void emptyTableOpensEmpty();
    void answeringTurnedOnAndOff();
    void savingTwiceEditsTheOneRow();
    void twoCountersSavingFirstKeepOneRow();
    void unknownStoredValuesKept_data();
    void unknownStoredValuesKept();
    void lists();
    void enterWalksTheFieldsAndSaves();
    void cancelSavesNothing();
    void failedSaveKeepsTheDialogOpen();
    void savedSettingsReachTheModem();
    void modemTest_data();
    void modemTest();
    void labelSettingsRoundTrip_data();
    void labelSettingsRoundTrip();
    void labelSettingsKeptBySavesWithoutThem();
    void digitSettingRoundTrip_data();
    void digitSettingRoundTrip();
    void digitSettingAddedToAnEarlierShop();
};

// An invalid QVariant stands for a number box that was cancelled. That row still expects a message
// to go out, with an empty number.
void TestSettings::save_data()
{
    QTest::addColumn<bool>("wantsTest");
    QTest::addColumn<QVariant>("typedNumber");
    QTest::addColumn<bool>("expectSend");
    QTest::newRow("no test SMS") << false << QVariant() << false;
    QTest::newRow("test SMS") << true << QVariant("09121234567") << true;
    QTest::newRow("number box cancelled") << true << QVariant() << true;
}

void TestSettings::save()
{
    QFETCH(bool, wantsTest);
    QFETCH(QVariant, typedNumber);
    QFETCH(bool, expectSend);
    TestEnv env;
    env.state.CardNumber = "1111";
    env.state.CardHolder = "قبلی";
    env.messages.answers << wantsTest;
    // The number is queued only when the test message is accepted, because the box does not appear
    // otherwise. An empty optional plays the cancelled box.
    if (wantsTest)
        env.messages.inputs << (typedNumber.isNull() ? std::nullopt
                                                     : std::optional<QString>(typedNumber.toString()));

    SettingsEditor editor(env.ctx);
    // The spaces around several values are deliberate: the row and the state must hold them
    // trimmed.
    QVERIFY(editor.save(ShopSettings{" تعمیرگاه نو ", "09350000000", "COM3", "9600", " 6037111122223333 ",
                                     "علی", " پیام ", " آدرس "}));

    QCOMPARE(storedRow(env), (QStringList{"تعمیرگاه نو", "09350000000", "COM3", "9600", "6037111122223333",
                                          "علی", "پیام", "آدرس"}));
    QCOMPARE(env.state.ShopName, QStringLiteral("تعمیرگاه نو"));
    QCOMPARE(env.state.ShopMessage, QStringLiteral("پیام"));
    QCOMPARE(env.state.ShopAddress, QStringLiteral("آدرس"));
    // The card details wait for the next login.
    QCOMPARE(env.state.CardNumber, QStringLiteral("1111"));
    QCOMPARE(env.state.CardHolder, QStringLiteral("قبلی"));
    // The modem is opened once after a save, whether or not a test message was wanted.
    QCOMPARE(env.gsm.opens, 1);
    QCOMPARE(env.messages.asked, QStringList{testQuestion});
    QCOMPARE(env.messages.inputCaptions, wantsTest ? QStringList{numberCaption} : QStringList());
    QCOMPARE(env.messages.prompted, wantsTest ? QStringList{QString()} : QStringList());
    QCOMPARE(env.messages.inputInitials, wantsTest ? QList<QString>{QString()} : QList<QString>());
    if (!expectSend) {
        QVERIFY(env.gsm.sent.isEmpty());
        return;
    }
    QCOMPARE(env.gsm.sent.size(), 1);
    QCOMPARE(env.gsm.sent[0].first, typedNumber.toString());
    // The test message carries the shop's name as it was passed in, with its outer spaces, unlike
    // the trimmed name in the row and the state.
    QCOMPARE(env.gsm.sent[0].second, QStringLiteral(" تعمیرگاه نو "));
}

void TestSettings::emptyTableOpensEmpty()
{
    TestEnv env;
    env.messages.answers << false;
    FormSettings form(env.ctx, nullptr);
    form.show();
    // With no row in the table even the two lists must start on nothing, so that a save cannot
    // store a port or speed nobody chose.
    for (const QString& name : fieldNames)
        QCOMPARE(shownText(form, name), QString());

    click(form, "SpeedButton5");

    QCOMPARE(rowCount(env), 1);
    // Saving an untouched dialog still creates the row, with eight empty values.
    QCOMPARE(storedRow(env), QStringList(8, QString()));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
}

// Answering customers' texts is off until the shop turns it on, and the
// dialog shows what the answers say before it does.
void TestSettings::answeringTurnedOnAndOff()
{
    TestEnv env;
    env.messages.answers << false << false;
    // Each pass opens a new dialog and expects the opposite of what it will set. The first thereby
    // checks that answering starts off, the second that the dialog shows what the first one
    // stored.
    for (const bool on : {true, false}) {
        FormSettings form(env.ctx, nullptr);
        form.show();
        auto* answer = form.findChild<QCheckBox*>("CheckBox1");
        QCOMPARE(answer->isChecked(), !on);
        QVERIFY(form.findChild<QLabel*>("Label1")->text().contains(QStringLiteral("تعمیر شد؛ آماده تحویل")));
        answer->setChecked(on);
        saveWindowShot(form, QStringLiteral("settings-answering"));
        click(form, "SpeedButton5");
        // A new Inbox on the database reads the value, so the answer comes from what was saved and
        // not from the dialog.
        QCOMPARE(Inbox(env.sql()).answering(), on);
    }
    QCOMPARE(rowCount(env), 1);
}

void TestSettings::savingTwiceEditsTheOneRow()
{
    TestEnv env;
    env.messages.answers << false << false;
    // The first pass finds an empty table and creates the row; the second must find that row and
    // change it. Each save asks about a test message, hence the two queued answers.
    for (const QString company : {"اول", "دوم"}) {
        FormSettings form(env.ctx, nullptr);
        form.show();
        type(form, "Edit2", company);
        type(form, "ComboBox1", "COM4");
        type(form, "ComboBox2", "115200");
        click(form, "SpeedButton5");
    }
    QCOMPARE(rowCount(env), 1);
    QCOMPARE(storedRow(env), (QStringList{"دوم", "", "COM4", "115200", "", "", "", ""}));

    FormSettings again(env.ctx, nullptr);
    again.show();
    QCOMPARE(shownText(again, "Edit2"), QStringLiteral("دوم"));
    QCOMPARE(shownText(again, "ComboBox1"), QStringLiteral("COM4"));
    QCOMPARE(shownText(again, "ComboBox2"), QStringLiteral("115200"));
}

// Two counters of a shop on a server save the first settings at the same
// moment: the second waits for the first and edits its row, not a second one.
void TestSettings::twoCountersSavingFirstKeepOneRow()
{
    TestEnv env;
    if (!env.db.onServer())
        QSKIP("SQLite lets one counter at a time write the file already");
    const ShopSettings first{"اول", "", "COM3", "9600", "", "", "", ""};
    const ShopSettings second{"دوم", "", "COM4", "115200", "", "", "", ""};
    QString otherError;
    // The second counter opens its connection inside the thread, since a Qt SQL connection may
    // only be used in the thread that made it. Exceptions are turned into text here, because one
    // leaving the thread would end the program.
    std::unique_ptr<QThread> otherCounter(QThread::create([&env, &second, &otherError] {
        try {
            Database other(QStringLiteral("other counter"));
            enginedetails::openAsAnotherCounter(env, other);
            saveShopSettings(other.handle(), second);
        } catch (const std::exception& e) {
            otherError = QString::fromUtf8(e.what());
        }
    }));
    {
        // The first counter's save is still open when the second begins its own.
        Transaction stillSaving(env.sql());
        // Written inside the open transaction, so the other connection cannot see this row yet. If
        // the second save did not wait, it would find no row and add its own.
        saveShopSettings(env.sql(), first);
        otherCounter->start();
        // wait() returns false when the time runs out, so the check passes while the second save
        // is still held back after half a second.
        QVERIFY2(!otherCounter->wait(500), "the second save did not wait for the first");
        stillSaving.commit();
    }
    // The commit lets the second save go on, and ten seconds is the limit for it to finish.
    // otherError is read only after this wait, when the thread no longer writes to it.
    QVERIFY(otherCounter->wait(10000));
    QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
    QCOMPARE(rowCount(env), 1);
    // The second counter saved last, so its values stand in the row that the first one created.
    QCOMPARE(storedRow(env), (QStringList{"دوم", "", "COM4", "115200", "", "", "", ""}));
}

void TestSettings::unknownStoredValuesKept_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("speed");
    QTest::newRow("port beyond the list") << "COM99"
                                          << "9600";
    QTest::newRow("device name") << "ttyNurvexModem7"
                                 << "9600";
    QTest::newRow("speed not offered") << "COM1"
                                       << "12345";
}

// A stored port or speed that the lists do not offer must be shown all the same. If the box fell
// back to another entry, opening the dialog and saving would silently change the modem settings.
void TestSettings::unknownStoredValuesKept()
{
    QFETCH(QString, port);
    QFETCH(QString, speed);
    TestEnv env;
    // Written straight to the table, past the editor, as a row from another machine would be.
    env.exec("insert into TableSettings(company, port, speed) values ('پارس', :port, :speed)",
             {{"port", port}, {"speed", speed}});
    env.messages.answers << false;
    FormSettings form(env.ctx, nullptr);
    form.show();
    QCOMPARE(shownText(form, "ComboBox1"), port);
    QCOMPARE(shownText(form, "ComboBox2"), speed);

    click(form, "SpeedButton5");

    QCOMPARE(storedRow(env), (QStringList{"پارس", "", port, speed, "", "", "", ""}));
}

void TestSettings::lists()
{
    TestEnv env;
    FormSettings form(env.ctx, nullptr);
    form.show();
    auto* ports = form.findChild<QComboBox*>("ComboBox1");
    auto* speeds = form.findChild<QComboBox*>("ComboBox2");
    // Only the ports this machine has, then the empty entry of a shop without a modem.
    QStringList names;
    // The data holds the port's name, while the visible caption may say more, so the names are
    // compared through the data.
    for (int i = 0; i < ports->count(); ++i)
        names << ports->itemData(i).toString();
    QStringList existing;
    for (const serialports::Choice& port : serialports::choices())
        existing << port.name;
    QCOMPARE(names, existing + QStringList{QString()});
    // Guards against a fixed list of port names; it counts on a test machine that has no COM1.
    QVERIFY(!names.contains("COM1"));
    saveWindowShot(form, "FormSettings-ports");
    QCOMPARE(ports->itemText(ports->count() - 1), QString());
    QStringList offered;
    for (int i = 0; i < speeds->count(); ++i)
        offered << speeds->itemText(i);
    QCOMPARE(offered,
             (QStringList{"75",     "110",    "134",    "150",    "300",    "600",   "1200",  "1800",
                          "2400",   "4800",   "7200",   "9600",   "14400",  "19200", "38400", "57600",
                          "115200", "128000", "230400", "256000", "460800", "921600"}));
    QCOMPARE(form.windowTitle(), QStringLiteral("تنظیمات"));
    QCOMPARE(form.objectName(), QStringLiteral("FormSettings"));
}

void TestSettings::enterWalksTheFieldsAndSaves()
{
    TestEnv env;
    env.messages.answers << false;
    FormSettings form(env.ctx, nullptr);
    form.show();
    // Focus moves only in an active window; before that focusWidget() may be null and the next
    // line would crash.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit2"));
    // Seven presses lead from Edit2 to Edit6, each sent to the field that has the focus at that
    // moment. None of them may save; the eighth, on the last field, does.
    for (const QString& next : fieldNames.mid(1)) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
    QCOMPARE(rowCount(env), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(rowCount(env), 1);
}

// Neither the table, the state nor the modem may notice a cancelled dialog. No answer is queued,
// as no question may come.
void TestSettings::cancelSavesNothing()
{
    TestEnv env;
    env.state.ShopName = "پارس";
    FormSettings form(env.ctx, nullptr);
    form.show();
    type(form, "Edit2", "نو");
    click(form, "SpeedButton6");
    QCOMPARE(rowCount(env), 0);
    QCOMPARE(env.state.ShopName, QStringLiteral("پارس"));
    QCOMPARE(env.gsm.opens, 0);
    QVERIFY(env.messages.asked.isEmpty());
}

void TestSettings::failedSaveKeepsTheDialogOpen()
{
    TestEnv env;
    FormSettings form(env.ctx, nullptr);
    form.show();
    type(form, "Edit2", "نو");
    // Dropped after the dialog has loaded, so that opening works and only the save fails.
    env.exec("drop table TableSettings");

    click(form, "SpeedButton5");

    QCOMPARE(env.messages.shown, QStringList{"ذخیره تنظیمات با خطا روبرو شد؛ تنظیمات ذخیره نشد"});
    QVERIFY(form.isVisible());
    QCOMPARE(shownText(form, "Edit2"), QStringLiteral("نو"));
    // The modem must not be opened with settings that were not stored.
    QCOMPARE(env.gsm.opens, 0);
}

void TestSettings::savedSettingsReachTheModem()
{
    SmsRig rig;
    // Starts without a port, so the modem can be reached only through the port that the save below
    // stores.
    rig.choosePort("");
    OutboxGsm gsm(rig.env.state, rig.env.db, rig.env.messages, rig.sender, rig.clock);
    // The same environment as the rig's, except that the real outbox takes the place of the
    // recording modem.
    AppContext ctx{rig.env.state,  rig.env.db, rig.env.messages, rig.env.clock,
                   rig.env.config, gsm,        rig.env.screens};
    rig.env.messages.answers << true;
    rig.env.messages.inputs << QStringLiteral("09121234567");

    SettingsEditor(ctx).save(ShopSettings{"Pars", "", rig.modem.device(), "9600", "", "", "", ""});

    QCOMPARE(rig.env.messages.shown, QStringList());
    // The message goes out after save() has returned, so this waits for it. Once it has arrived,
    // the commands sent before it are recorded too and can be compared directly.
    QTRY_COMPARE(rig.modem.pdus(), QStringList{"0021000B819021214365F7000004D0B07C0E"});
    // The number after AT+CMGS counts the message's bytes without the leading service centre byte:
    // 36 hex digits are 18 bytes, less one gives 17.
    QCOMPARE(rig.modem.commands(),
             (QStringList{"ATZ", "ATE0", "AT+CMGF=0", "AT+CNMI=2,1,0,1,0", "AT+CMGS=17"}));
    // Polled on its own, since the modem has the message before the outbox has marked it as sent.
    QTRY_COMPARE(rig.outbox().list({}).value(0).state, SmsState::Sent);
    QCOMPARE(rig.outbox().list({}).value(0).step, SmsStep::test);
}

void TestSettings::modemTest_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    QTest::newRow("modem answers")
        << true << "ttyUSB0"
        << "سازنده: SIMCOM\nمدل: SIM800\nقدرت سیگنال: خوب (-81 dBm)\nشبکه: ثبت شده در شبکه";
    QTest::newRow("no modem there") << false << "ttyUSB0"
                                    << "ارتباط با جی اس ام مودم برقرار نشد";
    QTest::newRow("no port chosen") << true << ""
                                    << "برای آزمایش مودم ابتدا پورت مودم را انتخاب کنید";
}

void TestSettings::modemTest()
{
    QFETCH(bool, answers);
    QFETCH(QString, port);
    QFETCH(QString, message);
    TestEnv env;
    // The signal value 16 is the modem's own scale and becomes -113 + 2 * 16 = -81 dBm, the figure
    // in the expected message. The second number of "0,1" reports a registration in the home
    // network. Without an identity the recorded modem does not answer.
    if (answers)
        env.gsm.identity = ModemIdentity{"SIMCOM", "SIM800", "16,0", "0,1"};
    FormSettings form(env.ctx, nullptr);
    form.show();
    type(form, "ComboBox1", port);
    type(form, "ComboBox2", "115200");

    click(form, "SpeedButton7");

    // The typed port and speed are tried, before anything is saved; without a port nothing is tried.
    QList<QPair<QString, QString>> tried;
    // With no port chosen the list stays empty, so the test fails if the dialog tries the modem
    // anyway.
    if (!port.isEmpty())
        tried.append({port, "115200"});
    QCOMPARE(env.gsm.identified, tried);
    QCOMPARE(env.messages.shown, QStringList{message});
    // Trying the modem must not store the typed port and speed; only the save button does that.
    QCOMPARE(rowCount(env), 0);
}

// size is the position in the dialog's list and storedSize the text kept for it: 0 is 50x25, 1 is
// 40x30 and 2 is the roll, stored as 62.
void TestSettings::labelSettingsRoundTrip_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<bool>("afterIntake");
    QTest::addColumn<QString>("storedSize");
    QTest::newRow("40x30 on the default printer, printed at intake") << 1 << QString() << true << "40x30";
    // Printers are not installed on the test machine: the stored name is offered as it is kept.
    QTest::newRow("62 mm roll on a named printer") << 2 << "Brother QL-800" << false << "62";
    QTest::newRow("50x25, asked for from the register only") << 0 << "Zebra GK420d" << false << "50x25";
}

// What the dialog saves it shows again, and the labels' own reader finds it.
void TestSettings::labelSettingsRoundTrip()
{
    QFETCH(int, size);
    QFETCH(QString, printer);
    QFETCH(bool, afterIntake);
    QFETCH(QString, storedSize);
    TestEnv env;
    // The printer is stored beforehand, since the dialog can only offer it from the row. It also
    // means that the save edits an existing row in these cases and creates one in the other.
    if (!printer.isEmpty())
        env.exec("insert into TableSettings(company, label_printer) values ('', :p)", {{"p", printer}});
    env.messages.answers << false;
    {
        FormSettings form(env.ctx, nullptr);
        form.show();
        auto* sizes = form.findChild<QComboBox*>("ComboBox3");
        QCOMPARE(sizes->count(), 3);
        // Without a stored size the dialog starts on the first entry, also when the row exists but
        // has no size yet.
        QCOMPARE(sizes->currentIndex(), 0);
        sizes->setCurrentIndex(size);
        auto* printers = form.findChild<QComboBox*>("ComboBox4");
        QCOMPARE(printers->currentData().toString(), printer);
        form.findChild<QCheckBox*>("CheckBox2")->setChecked(afterIntake);
        saveWindowShot(form, QStringLiteral("settings-labels"));
        click(form, "SpeedButton5");
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }
    QCOMPARE(rowCount(env), 1);
    // Read through the labels' own loader, so the dialog and the label printing must agree on the
    // stored form.
    const LabelSettings stored = loadLabelSettings(env.sql());
    QCOMPARE(stored.size, storedSize);
    QCOMPARE(stored.printer, printer);
    QCOMPARE(stored.afterIntake, afterIntake);

    FormSettings again(env.ctx, nullptr);
    again.show();
    QCOMPARE(again.findChild<QComboBox*>("ComboBox3")->currentIndex(), size);
    QCOMPARE(again.findChild<QComboBox*>("ComboBox4")->currentData().toString(), printer);
    QCOMPARE(again.findChild<QCheckBox*>("CheckBox2")->isChecked(), afterIntake);
}

// The shop's other settings are saved from places that know nothing of labels.
void TestSettings::labelSettingsKeptBySavesWithoutThem()
{
    TestEnv env;
    // Called on an empty table, so the labels create the row and the shop's saves below must edit
    // it. The spaces around the values check that they are trimmed.
    saveLabelSettings(env.sql(), LabelSettings{" 62 ", " Zebra ", true});
    env.messages.answers << false;
    // Saved without label settings, once through the editor and once directly. Both must leave the
    // label columns alone, not reset them to defaults.
    QVERIFY(SettingsEditor(env.ctx).save(ShopSettings{"نو", "", "", "", "", "", "", ""}));
    saveShopSettings(env.sql(), ShopSettings{"نوتر", "", "", "", "", "", "", ""});
    QCOMPARE(rowCount(env), 1);
    const LabelSettings stored = loadLabelSettings(env.sql());
    QCOMPARE(stored.size, QStringLiteral("62"));
    QCOMPARE(stored.printer, QStringLiteral("Zebra"));
    QVERIFY(stored.afterIntake);
    QCOMPARE(storedRow(env).first(), QStringLiteral("نوتر"));
}

void TestSettings::digitSettingRoundTrip_data()
{
    QTest::addColumn<bool>("persian");
    QTest::newRow("Persian digits chosen") << true;
    QTest::newRow("Latin digits kept") << false;
}

// The dialog saves the choice, the screens take it at once, and saves that do
// not carry it (the labels, the shop's texts from elsewhere) keep it.
void TestSettings::digitSettingRoundTrip()
{
    QFETCH(bool, persian);
    const DigitSystem chosen = persian ? DigitSystem::Persian : DigitSystem::Latin;
    TestEnv env;
    // The state starts with the opposite of the choice, so the later comparison passes only if the
    // save really changed it.
    env.state.Digits = persian ? DigitSystem::Latin : DigitSystem::Persian;
    env.messages.answers << false << false;
    {
        FormSettings form(env.ctx, nullptr);
        form.show();
        auto* box = form.findChild<QCheckBox*>("CheckBox3");
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("ارقام فارسی"));
        // Unchecked in both cases, although the state is Persian in one of them: the box follows
        // the stored settings, and there are none yet.
        QVERIFY(!box->isChecked());
        box->setChecked(persian);
        saveWindowShot(form, QStringLiteral("settings-digits"));
        click(form, "SpeedButton5");
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }
    QCOMPARE(env.state.Digits, chosen);
    QCOMPARE(loadDigitSystem(env.sql()), chosen);

    // This save carries labels but no digits, and the one after it only the shop's texts. Neither
    // may put the digits back to the default, in the row or in the state.
    QVERIFY(SettingsEditor(env.ctx).save(ShopSettings{"نو", "", "", "", "", "", "", ""}, true,
                                         LabelSettings{"62", "", true}));
    saveShopSettings(env.sql(), ShopSettings{"نوتر", "", "", "", "", "", "", ""});
    QCOMPARE(rowCount(env), 1);
    QCOMPARE(loadDigitSystem(env.sql()), chosen);
    QCOMPARE(env.state.Digits, chosen);

    FormSettings again(env.ctx, nullptr);
    again.show();
    QCOMPARE(again.findChild<QCheckBox*>("CheckBox3")->isChecked(), persian);
}

// A shop whose settings row was written before the choice existed reads its
// numbers in the digits it typed, and keeps every other setting.
void TestSettings::digitSettingAddedToAnEarlierShop()
{
    TestEnv env;
    QCOMPARE(loadDigitSystem(env.sql()), DigitSystem::Latin); // no row yet
    saveShopSettings(env.sql(), ShopSettings{"نور", "09350000000", "COM3", "9600", "", "", "پیام", "آدرس"});
    saveLabelSettings(env.sql(), LabelSettings{"62", "Zebra", true});
    // Dropping the column and setting the version back to 6 turns the new database into one from
    // before the choice, with its row already filled in.
    env.exec("alter table TableSettings drop column persian_digits");
    enginedetails::setSchemaVersion(env, enginedetails::Kind::Common, 6);

    // Opening a year has to bring the common tables up to the current version, which adds the
    // column again.
    env.openYear("1403");

    QCOMPARE(enginedetails::schemaVersion(env, enginedetails::Kind::Common), schema::kCommonVersion);
    // The added column must read as Latin for the row that was already there, the same as when
    // there is no row at all.
    QCOMPARE(loadDigitSystem(env.sql()), DigitSystem::Latin);
    QCOMPARE(storedRow(env), (QStringList{"نور", "09350000000", "COM3", "9600", "", "", "پیام", "آدرس"}));
    const LabelSettings labels = loadLabelSettings(env.sql());
    QCOMPARE(labels.size, QStringLiteral("62"));
    QCOMPARE(labels.printer, QStringLiteral("Zebra"));
    QVERIFY(labels.afterIntake);
    // Shows that the added column can also be written, not merely read with its default.
    saveDigitSystem(env.sql(), DigitSystem::Persian);
    QCOMPARE(loadDigitSystem(env.sql()), DigitSystem::Persian);
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
