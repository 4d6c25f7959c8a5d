/*
 * Drives the backup and restore dialog as a user would, through its named controls, against a
 * temporary shop database and a temporary folder standing in for a drive. Each test opens the
 * dialog with chosen rights, queues the answers to its questions, clicks or types, then compares
 * the messages, the dialog result and the files on disk. Opening the dialog closes the databases,
 * so a test that wants to query data afterwards must call openYear first. The message recorder and
 * the files live in the shared environment and outlast a single dialog, which lets one test back
 * up with one dialog and restore with the next.
 */
#include "admin/ui/formbkf.h"
#include "core/solardate.h"
#include "data/sql.h"
#include "shoprows.h"
#include "testenv.h"
#include "testfiles.h"
#include "windowshot.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The questions are compared whole, while the outcome texts below are matched only at the start or
// end of a message, because the dialog may add file paths or a closing sentence.
const QString AskBackup = QStringLiteral("آیا میخواهید از اطلاعات امسال پشتیبان تهیه کنید؟");
const QString AskRestore = QStringLiteral(
    "آیا میخواهید بازیابی اطلاعات انجام دهید.با این کار اطلاعات فعلی از بین میرود ادامه میدهید؟");
const QString NoSpace = QStringLiteral("فضای کافی برای ذخیره فایل پشتیبان وجود ندارد");
const QString NotFound = QStringLiteral("فایل پشتیبان پیدا نشد");
const QString Damaged = QStringLiteral("فایل پشتیبان آسیب دیده است یا فایل پشتیبان این نرم افزار نیست");
const QString NoDrive = QStringLiteral("درایوی برای فایل پشتیبان انتخاب نشده است");
const QString LocalOnly = QStringLiteral("پشتیبان فقط در پوشه BackUp برنامه ذخیره شد؛ برای نگهداری نسخه دوم "
                                         "دفعه بعد یک درایو یا پوشه دیگر انتخاب کنید");
const QString Unsound = QStringLiteral("فایل اطلاعات خوانده نشد یا آسیب دیده است و از آن پشتیبان گرفته نشد.");
const QString Written = QStringLiteral("پشتیبان در این فایل ها نوشته شد:");
const QString Unchanged = QStringLiteral("اطلاعات فروشگاه تغییری نکرد.");

} // namespace

class TestBackupDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void rightsDecideTheOptions_data();
    void rightsDecideTheOptions();
    void backupThroughTheDialog();
    void refusedQuestionDoesNothing_data();
    void refusedQuestionDoesNothing();
    void outcomesAndMessages_data();
    void outcomesAndMessages();
    void restoreThroughTheDialog();
    void enterAndCtrlWalkTheControls();
    void drivesNameTheYearBackupFile();
    void backupWithoutADriveKeepsTheLocalCopy();
    void anyFolderCanBeChosen();
    void restoreChoosesAmongTheGenerations();
    void looksRight();

private:
    void open(bool canBackup, bool canRestore);
    // Finds a control by its object name, so renaming one in the dialog breaks these tests. A
    // missing control or a wrong type aborts the run, which is why callers use the pointer without
    // checking it.
    template <typename T> T* control(const char* name) const
    {
        T* found = m_dialog->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("control %s is missing", name);
        return found;
    }
    void press(const char* name, Qt::Key key);
    QWidget* focused() const { return QApplication::focusWidget(); }

    // Members are destroyed in reverse order, so the dialog goes before the environment whose
    // context it was built with. Keep m_dialog last.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QTemporaryDir> m_drive;
    std::unique_ptr<Formbkf> m_dialog;
};

void TestBackupDialog::init()
{
    // Without this reset the new environment would be built while the old one still existed, since
    // the assignment below releases the old one only afterwards.
    m_env.reset();
    m_env = std::make_unique<TestEnv>(QStringLiteral("1403"));
    // This one account is the data that the restore tests lose and expect to get back.
    addAccount(*m_env, AccountRow("نمونه").phone1("09120000000"));
    // A new folder for every data row, so checks that the drive is empty or holds a file cannot be
    // met by leftovers.
    m_drive = std::make_unique<QTemporaryDir>();
}

// Runs after each test, so the dialog is gone before the next init replaces the environment.
void TestBackupDialog::cleanup()
{
    m_dialog.reset();
}

// Builds and shows a dialog with the given rights, replacing an earlier one. With the backup right
// the dialog starts on backup, otherwise on restore, so the arguments also choose which operation
// a plain click on BitBtn2 runs.
void TestBackupDialog::open(bool canBackup, bool canRestore)
{
    m_env->state.CanBackup = canBackup;
    m_env->state.CanRestore = canRestore;
    m_dialog = std::make_unique<Formbkf>(m_env->ctx);
    m_dialog->setDrives({{m_drive->path(), QStringLiteral("test drive")}});
    // A real folder dialog would block the run waiting for a user, so an unexpected request
    // aborts. Tests that expect one install their own picker after open.
    m_dialog->setFolderPicker([] {
        qFatal("the folder dialog opened without being asked for");
        return QString();
    });
    m_dialog->show();
    // QApplication::focusWidget reports a widget only for the active window, so the focus checks
    // need the activation and the wait below.
    QApplication::setActiveWindow(m_dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
}

// Moves the focus to the control before sending the key, so a later focus check measures what the
// key did. Focusing an option button also selects it.
void TestBackupDialog::press(const char* name, Qt::Key key)
{
    QWidget* target = control<QWidget>(name);
    target->setFocus();
    QTest::keyClick(target, key);
}

void TestBackupDialog::rightsDecideTheOptions_data()
{
    QTest::addColumn<bool>("canBackup");
    QTest::addColumn<bool>("canRestore");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("both rights: backup chosen") << true << true << "RadioButton1";
    QTest::newRow("backup only") << true << false << "RadioButton1";
    QTest::newRow("restore only: restore chosen") << false << true << "RadioButton2";
}

void TestBackupDialog::rightsDecideTheOptions()
{
    QFETCH(bool, canBackup);
    QFETCH(bool, canRestore);
    QFETCH(QString, chosen);
    open(canBackup, canRestore);

    // The files have to be free for the dialog to copy or replace them.
    QVERIFY2(!m_env->db.isOpen(), "opening the dialog closes the databases");
    QCOMPARE(control<QRadioButton>("RadioButton1")->isEnabled(), canBackup);
    QCOMPARE(control<QRadioButton>("RadioButton2")->isEnabled(), canRestore);
    QVERIFY(control<QRadioButton>(qPrintable(chosen))->isChecked());
    // The preselected option also holds the focus, so the keyboard starts at the permitted
    // operation.
    QCOMPARE(focused()->objectName(), chosen);
    QCOMPARE(control<QProgressBar>("Gauge1")->value(), 0);
}

void TestBackupDialog::backupThroughTheDialog()
{
    open(true, true);
    // One queued answer for the single question expected; true means yes.
    m_env->messages.answers = {true};

    control<QPushButton>("BitBtn2")->click();

    QCOMPARE(m_env->messages.asked, QStringList({AskBackup}));
    // The shop learns where its backup is: both files in the local folder and on the drive.
    QCOMPARE(m_env->messages.shown.size(), 1);
    const QString told = m_env->messages.shown.first();
    QVERIFY2(told.startsWith(Written), qPrintable(told));
    // The local copies go to a BackUp folder next to the one holding the common database. The path
    // still contains "..", so it is cleaned below before being looked for in the message.
    const QDir local = QFileInfo(m_env->state.CommonDbPath).dir().filePath("../BackUp");
    for (const QString& file : {local.filePath("1403.Zip"), local.filePath("database.Zip"),
                                m_drive->filePath("BackupNV_1403.Zip"), m_drive->filePath("BackupNV_database.Zip")})
        QVERIFY2(told.contains(QDir::cleanPath(file)), qPrintable(told + " / " + file));
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(QFileInfo::exists(m_drive->filePath("BackupNV_1403.Zip")));
    QVERIFY(QFileInfo::exists(m_drive->filePath("BackupNV_database.Zip")));
    // The dialog is hidden by now but still owned by m_dialog, so its progress bar can be read.
    QCOMPARE(control<QProgressBar>("Gauge1")->value(), control<QProgressBar>("Gauge1")->maximum());
}

// The backup right selects the question: with it the dialog starts on backup, without it only
// restore is left.
void TestBackupDialog::refusedQuestionDoesNothing_data()
{
    QTest::addColumn<bool>("canBackup");
    QTest::addColumn<QString>("question");
    QTest::newRow("backup") << true << AskBackup;
    QTest::newRow("restore") << false << AskRestore;
}

void TestBackupDialog::refusedQuestionDoesNothing()
{
    QFETCH(bool, canBackup);
    QFETCH(QString, question);
    open(canBackup, true);
    // Taken after open has closed the database, so the later comparison sees only what the dialog
    // itself does to the file.
    const QByteArray year = fileBytes(m_env->state.YearDbPath);
    m_env->messages.answers = {false};

    control<QPushButton>("BitBtn2")->click();

    QCOMPARE(m_env->messages.asked, QStringList({question}));
    QVERIFY(m_dialog->isVisible());
    // Covers the backup row: a refused question leaves no partial file on the drive.
    QVERIFY(QDir(m_drive->path()).isEmpty());
    QCOMPARE(fileBytes(m_env->state.YearDbPath), year);
}

// The driveFiles word selects the preparation in the test body, and a freeSpace of -2 means that
// the dialog's own measurement of free space is kept.
void TestBackupDialog::outcomesAndMessages_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("driveFiles");
    QTest::addColumn<qint64>("freeSpace");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("asks");
    // Only 10 bytes are reported as free, too few for the year backup.
    QTest::newRow("no room for the year backup") << false << "" << qint64(10) << NoSpace << true << true;
    // The year file holds junk as well, yet the expected message is about the missing common file,
    // so completeness is reported ahead of damage.
    QTest::newRow("restore with only the year file")
        << true << "year" << qint64(-2) << NotFound << true << true;
    QTest::newRow("restore from a damaged backup")
        << true << "damaged" << qint64(-2) << Damaged << true << true;
    // The damage is a dropped table in the live database, and no backup may be made from it.
    QTest::newRow("backup of a database that fails its check")
        << false << "unsound" << qint64(-2) << Unsound << true << true;
    // Nothing to restore from: refused before the question, nothing touched.
    QTest::newRow("restore with no drive offered")
        << true << "no drive" << qint64(-2) << NoDrive << true << false;
}

void TestBackupDialog::outcomesAndMessages()
{
    QFETCH(bool, restore);
    QFETCH(QString, driveFiles);
    QFETCH(qint64, freeSpace);
    QFETCH(QString, message);
    QFETCH(bool, staysOpen);
    QFETCH(bool, asks);
    // The files are written before the dialog opens, and each QFile closes at the end of its
    // block, so the content is on disk when the dialog looks for it.
    if (driveFiles == "year" || driveFiles == "damaged") {
        QFile year(m_drive->filePath("BackupNV_1403.Zip"));
        QVERIFY(year.open(QIODevice::WriteOnly));
        year.write("not a zlib stream");
    }
    if (driveFiles == "damaged") {
        QFile common(m_drive->filePath("BackupNV_database.Zip"));
        QVERIFY(common.open(QIODevice::WriteOnly));
        common.write("\x78\x01 cut short");
    }
    // Has to come before open, which closes the database that this statement runs on.
    if (driveFiles == "unsound")
        m_env->exec("DROP TABLE TableNemodar");
    // Exactly one right is given, so the wanted operation is preselected and no option needs a
    // click.
    open(!restore, restore);
    // Values from -1 up replace the measured free space; -2 falls below the limit and skips this.
    if (freeSpace >= -1)
        m_dialog->setFreeSpace([=](const QString&) { return freeSpace; });
    if (driveFiles == "no drive") {
        // With the drive list emptied there is no target file to name, so the label has to become
        // blank too.
        m_dialog->setDrives({});
        QCOMPARE(control<QLabel>("Label1")->text(), QString());
    }
    // The snapshots below are compared byte by byte after the click, so no open connection may
    // still be writing to the files.
    m_env->db.close();
    const QByteArray year = fileBytes(m_env->state.YearDbPath);
    const QByteArray common = fileBytes(m_env->state.CommonDbPath);
    // Queued for the row without a drive as well, where the empty list of questions shows that it
    // was not used.
    m_env->messages.answers = {true};

    control<QPushButton>("BitBtn2")->click();

    QCOMPARE(m_env->messages.shown.size(), 1);
    QVERIFY2(m_env->messages.shown.first().startsWith(message), qPrintable(m_env->messages.shown.first()));
    // Every refusal of a restore says the shop's data is as it was.
    if (restore && asks)
        QVERIFY2(m_env->messages.shown.first().endsWith(Unchanged), qPrintable(m_env->messages.shown.first()));
    // Only the restore without a drive is refused before any question; the other rows are asked
    // first and fail afterwards.
    QCOMPARE(m_env->messages.asked, asks ? QStringList({restore ? AskRestore : AskBackup}) : QStringList());
    QCOMPARE(m_dialog->isVisible(), staysOpen);
    // Rejected is also the result a QDialog holds before it is closed, so this shows that a failed
    // operation did not accept the dialog.
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(fileBytes(m_env->state.YearDbPath), year);
    QCOMPARE(fileBytes(m_env->state.CommonDbPath), common);
}

// Makes a backup, deletes the accounts, restores, and expects the deleted name back. The first
// half must succeed, since its files on the drive are what the second dialog restores from.
void TestBackupDialog::restoreThroughTheDialog()
{
    open(true, true);
    m_env->messages.answers = {true};
    control<QPushButton>("BitBtn2")->click();
    // The first dialog closed the database, so it is opened for the delete and closed again before
    // the restore replaces the file.
    m_env->openYear("1403");
    m_env->exec("DELETE FROM TableTamirkar");
    m_env->db.close();

    open(false, true);
    // Drops the backup's question and report, so the lists below hold the restore's messages
    // alone.
    m_env->messages.clear();
    m_env->messages.answers = {true};
    control<QPushButton>("BitBtn2")->click();

    QCOMPARE(m_env->messages.asked, QStringList({AskRestore}));
    // A successful restore shows no message, unlike a backup, which reports its files.
    QCOMPARE(m_env->messages.shown, QStringList());
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(control<QProgressBar>("Gauge1")->value(), 100);
    m_env->openYear("1403");
    // The table was emptied above, so the name can only have come from the backup.
    QCOMPARE(scalar(m_env->sql(), "SELECT group_concat(name) FROM TableTamirkar").toString(),
             QStringLiteral("نمونه"));
}

// Return and Enter move forward from the options to the drive list to the confirm button, and
// Control moves back.
void TestBackupDialog::enterAndCtrlWalkTheControls()
{
    open(true, true);
    control<QRadioButton>("RadioButton2")->setFocus();
    QVERIFY2(control<QRadioButton>("RadioButton2")->isChecked(), "focus on an option chooses it");

    // Each step starts from the control reached by the previous one, so a single wrong move also
    // upsets the steps after it.
    const QList<std::pair<Qt::Key, QString>> walk = {
        {Qt::Key_Return, "DriveComboBox1"},
        {Qt::Key_Enter, "BitBtn2"},
        {Qt::Key_Control, "DriveComboBox1"},
        {Qt::Key_Control, "RadioButton2"},
    };
    for (const auto& [key, expected] : walk) {
        QTest::keyClick(focused(), key);
        QCOMPARE(focused()->objectName(), expected);
    }
    QVERIFY2(m_env->messages.asked.isEmpty(), "Enter on the controls never runs the operation");
    press("BitBtn1", Qt::Key_Control);
    QCOMPARE(focused()->objectName(), QStringLiteral("BitBtn2"));
    // Focusing RadioButton1 selects it, so Control on the drive list now leads there, whereas in
    // the walk above it led to RadioButton2. Going back lands on the chosen option, not on a fixed
    // one.
    press("RadioButton1", Qt::Key_Return);
    press("DriveComboBox1", Qt::Key_Control);
    QCOMPARE(focused()->objectName(), QStringLiteral("RadioButton1"));
    // Escape closes the dialog as a cancel, from an option button as well.
    QTest::keyClick(focused(), Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
}

void TestBackupDialog::drivesNameTheYearBackupFile()
{
    open(true, true);
    QTemporaryDir other;
    // Replaces the single drive that open offered; the first entry becomes current, as the label
    // check shows.
    m_dialog->setDrives({{m_drive->path(), "first"}, {other.path(), "second"}});
    auto* label = control<QLabel>("Label1");
    QCOMPARE(label->text(), QDir(m_drive->path()).filePath("BackupNV_1403.Zip"));
    // The window runs right to left, and a file path would be hard to read in that direction.
    QCOMPARE(label->layoutDirection(), Qt::LeftToRight);
    control<QComboBox>("DriveComboBox1")->setCurrentIndex(1);
    QCOMPARE(label->text(), QDir(other.path()).filePath("BackupNV_1403.Zip"));

    m_env->messages.answers = {true};
    control<QPushButton>("BitBtn2")->click();
    QVERIFY(QFileInfo::exists(QDir(other.path()).filePath("BackupNV_1403.Zip")));
    // The backup goes only to the selected drive, so the first one must stay empty.
    QVERIFY(QDir(m_drive->path()).isEmpty());
}

void TestBackupDialog::looksRight()
{
    open(true, true);
    QVERIFY(m_dialog->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_dialog->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(control<QRadioButton>("RadioButton1")->text(), QStringLiteral("پشتیبانگیری"));
    QCOMPARE(control<QRadioButton>("RadioButton2")->text(), QStringLiteral("بازیابی"));
    QCOMPARE(control<QPushButton>("BitBtn2")->text(), QStringLiteral("تایید"));
    QCOMPARE(control<QPushButton>("BitBtn1")->text(), QStringLiteral("انصراف"));
    // A picture is saved only when this variable names a folder; otherwise the test ends with the
    // checks above.
    const QString shot = qEnvironmentVariable("NURVEX_SCREENSHOT_DIR");
    if (!shot.isEmpty())
        QVERIFY(m_dialog->grab().save(QDir(shot).filePath("Formbkf.png")));
}

// A missing drive stops a restore but not a backup: the local copies are still written, and the
// message ends with the advice to choose a second place next time.
void TestBackupDialog::backupWithoutADriveKeepsTheLocalCopy()
{
    open(true, true);
    m_dialog->setDrives({});
    m_env->messages.answers = {true};

    control<QPushButton>("BitBtn2")->click();

    QCOMPARE(m_env->messages.asked, QStringList({AskBackup}));
    QCOMPARE(m_env->messages.shown.size(), 1);
    QVERIFY2(m_env->messages.shown.first().startsWith(Written), qPrintable(m_env->messages.shown.first()));
    QVERIFY(m_env->messages.shown.first().endsWith(LocalOnly));
    QVERIFY(!m_dialog->isVisible());
    const QDir local = QFileInfo(m_env->state.CommonDbPath).dir().filePath("../BackUp");
    QVERIFY(QFileInfo::exists(local.filePath("1403.Zip")));
    QVERIFY(QFileInfo::exists(local.filePath("database.Zip")));
}

void TestBackupDialog::anyFolderCanBeChosen()
{
    open(true, true);
    QTemporaryDir chosen;
    auto* drives = control<QComboBox>("DriveComboBox1");
    // The one drive from open plus the closing entry that asks for another folder.
    QCOMPARE(drives->count(), 2);
    QCOMPARE(drives->itemText(1), QStringLiteral("پوشه دیگر..."));
    // The picker's replies in order: an empty path stands for a cancelled folder dialog, then a
    // real folder. A third request would find the list empty.
    QStringList answers = {QString(), chosen.path()};
    // The lambda refers to the local list, while the dialog lives on until cleanup, so nothing may
    // trigger the picker after this test returns.
    m_dialog->setFolderPicker([&] { return answers.takeFirst(); });

    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // signal is sent by hand.
    drives->setCurrentIndex(1);
    Q_EMIT drives->activated(1); // the user picks the entry and cancels the folder dialog
    // After a cancel the selection returns to the drive, so the entry that is no folder never
    // stays selected as a target.
    QCOMPARE(drives->currentIndex(), 0);
    drives->setCurrentIndex(1);
    Q_EMIT drives->activated(1);

    // The chosen folder joins the list as an entry of its own, 2 + 1 = 3, and becomes the current
    // one.
    QCOMPARE(drives->count(), 3);
    QCOMPARE(drives->currentData().toString(), chosen.path());
    QCOMPARE(control<QLabel>("Label1")->text(), QDir(chosen.path()).filePath("BackupNV_1403.Zip"));
    m_env->messages.answers = {true};
    control<QPushButton>("BitBtn2")->click();
    QVERIFY(QFileInfo::exists(QDir(chosen.path()).filePath("BackupNV_1403.Zip")));
    QVERIFY(QFileInfo::exists(QDir(chosen.path()).filePath("BackupNV_database.Zip")));
}

// Makes two backups with an extra account added in between, then restores the older one. The
// account names tell the generations apart: the first backup holds one name, the second holds two.
void TestBackupDialog::restoreChoosesAmongTheGenerations()
{
    open(true, true);
    m_env->messages.answers = {true};
    control<QPushButton>("BitBtn2")->click();
    // Needed because the first dialog closed the database; the next open closes it again before
    // the second backup.
    m_env->openYear("1403");
    addAccount(*m_env, AccountRow("دومی").phone1("09120000001"));
    open(true, true);
    m_env->messages.answers = {true};
    control<QPushButton>("BitBtn2")->click();
    // The messages are not cleared between the two dialogs, so both reports are counted.
    QCOMPARE(m_env->messages.shown.size(), 2);
    QVERIFY(m_env->messages.shown.last().startsWith(Written));

    open(false, true);
    auto* list = control<QComboBox>("ComboBox1");
    // The older generation is listed under its date in the solar calendar, here today because both
    // backups are made within this test.
    const QString today = solar::text(QDate::currentDate());
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(0), QStringLiteral("آخرین پشتیبان"));
    QCOMPARE(list->itemText(1), today);
    QVERIFY(list->isEnabled());
    saveWindowShot(*m_dialog, "Formbkf-generations");
    // Entry 0 is the latest backup, so entry 1 selects the one made before the second account
    // existed.
    list->setCurrentIndex(1);
    m_env->messages.clear();
    m_env->messages.answers = {true};
    control<QPushButton>("BitBtn2")->click();

    QCOMPARE(m_env->messages.shown, QStringList());
    QVERIFY(!m_dialog->isVisible());
    m_env->openYear("1403");
    // Only the first name may appear; restoring the latest backup would bring back both.
    QCOMPARE(scalar(m_env->sql(), "SELECT group_concat(name) FROM TableTamirkar").toString(),
             QStringLiteral("نمونه"));

    // With both rights the dialog starts on backup, where there is no generation to choose.
    open(true, true);
    QCOMPARE(control<QComboBox>("ComboBox1")->count(), 0);
    QVERIFY2(!control<QComboBox>("ComboBox1")->isEnabled(), "the list is for a restore only");
}

// Widgets need a full QApplication, so the variant without a GUI would not do here.
QTEST_MAIN(TestBackupDialog)
#include "tst_backupdialog.moc"
