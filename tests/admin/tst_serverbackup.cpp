/*
 * Backs up and restores a shop kept on a PostgreSQL test server, and skips itself when the tests
 * run without one. ServerShop builds a shop with the years 1403 and 1402, wraps the backup service
 * and opens a year again after each run, and on its way out drops the databases that restores left
 * behind. The tests take the shop's rows as text before and after a step and compare the two. They
 * also look at database names on the server, to see whether a replaced or half-restored database
 * remains. The last test goes through the dialog instead of the service.
 */
#include "admin/backup/backupservice.h"
#include "admin/backup/serverbackup.h"
#include "admin/ui/formbkf.h"
#include "app/login/opendatabase.h"
#include "data/sql.h"
#include "testenv.h"
#include "testfiles.h"
#include "testserver.h"
#include "windowshot.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Every row of every table of the given schemas, in a fixed order.
QString contentOf(const QSqlDatabase& db, const QStringList& schemas)
{
    // Each line starts with its table's name, so equal rows of two tables stay apart, and NULL
    // reads as an empty text. The comparison therefore does not tell NULL from an empty string.
    QStringList rows;
    for (const QString& schemaName : schemas) {
        // Views are left out by the BASE TABLE condition; their rows would only repeat what the
        // tables hold.
        QSqlQuery tables = runSql(db,
                                  "SELECT table_name FROM information_schema.tables WHERE table_schema = :s"
                                  " AND table_type = 'BASE TABLE' ORDER BY table_name",
                                  {{"s", schemaName}});
        while (tables.next()) {
            const QString table = schemaName + '.' + tables.value(0).toString();
            // A table name cannot be bound as a value, so it goes into the text. It stands there
            // unquoted, which works for the lower-case names PostgreSQL gives to unquoted tables.
            QSqlQuery query = runSql(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
            while (query.next()) {
                QStringList values{table};
                for (int i = 0; i < query.record().count(); ++i)
                    values << query.value(i).toString();
                rows << values.join('|');
            }
        }
    }
    return rows.join('\n');
}

const QStringList kBackedUp = {"common", "year_1403"};

// A shop on the test server with two years; the local backups go to the
// data folder of the counter, as they do for a shop on files.
struct ServerShop
{
    // Rows go into whichever year is open, so the order of the openYear() calls decides where each
    // lands. 1402 gets one row to show whether a restore of 1403 touches it, and 1403 is left open
    // for the test.
    ServerShop()
    {
        openYear("1403");
        env.exec("insert into UsersAccount(Usern, Passwd, UserType) values ('Admin', 'x', 'مدیر')");
        env.exec("insert into TableTamirkar(name, amount, str_amount) values ('علی', 120000, '120,000')");
        env.exec(
            "insert into TableTamirat(code, devicename, price, mandeh) values (1, 'گوشی', 500000, 500000)");
        env.exec("insert into TablePrice(id_tamirat, price, st_price) values (1, 200000, '200,000')");
        env.exec("insert into TableRooznameh(kind, price, paid_change, wallet_change) values (1, 200000, "
                 "200000, 0)");
        openYear("1402");
        env.exec("insert into TableTamirat(code, devicename) values (9, 'پارسال')");
        openYear("1403");
    }

    // Opened as the login opens a year, so the backup finds its folder as it does for staff.
    void openYear(const QString& year)
    {
        // A failed open throws, because a QVERIFY here would by default only leave this helper and
        // let the test run on without its year.
        env.state.FiscalYear = year;
        if (!opendatabase(env.ctx, env.dir.path(), year))
            throw std::runtime_error("cannot open the year on the test server");
    }

    BackupService::Result backup()
    {
        // The service takes the year and paths that the last openYear() left in the state, so the
        // year open at the call is the one backed up.
        BackupService service(env.db, {env.state.FiscalYear, env.state.YearDbPath, env.state.CommonDbPath});
        // A fixed 2^40 bytes of free space keeps the result independent of the test machine's
        // disk. The cast comes before the shift because 1 << 40 does not fit an int.
        service.setFreeSpace([](const QString&) { return qint64(1) << 40; });
        const BackupService::Result result = service.backup(drive.path());
        if (result != BackupService::Result::Done)
            qInfo("backup: %s", qPrintable(service.lastError()));
        openYear(env.state.FiscalYear);
        return result;
    }

    BackupService::Result restore()
    {
        BackupService service(env.db, {env.state.FiscalYear, env.state.YearDbPath, env.state.CommonDbPath});
        const BackupService::Result result = service.restore(drive.path());
        if (result != BackupService::Result::Done)
            qInfo("restore: %s", qPrintable(service.lastError()));
        // 1403 is opened whatever the result was, so the checks after a refused restore read the
        // live shop just as those after a finished one do.
        openYear("1403");
        return result;
    }

    QString content() const { return contentOf(env.sql(), kBackedUp); }
    QString yearBefore() const { return contentOf(env.sql(), {"year_1402"}); }

    // The suffix is a LIKE pattern set behind the shop's database name. An underscore alone would
    // match any character, so callers write \_ for a real one: for a database named shop,
    // "\_before\_%" finds names starting with shop_before_.
    QStringList databasesLike(const QString& suffix) const
    {
        QStringList found;
        QSqlQuery query =
            runSql(env.sql(), "SELECT datname FROM pg_database WHERE datname LIKE :n ORDER BY 1",
                   {{"n", env.db.server().name + suffix}});
        while (query.next())
            found << query.value(0).toString();
        return found;
    }

    // The databases a restore keeps aside are the test's to remove.
    ~ServerShop()
    {
        // The body runs before the members are destroyed, so env.db can still be closed and asked
        // for its name here. The drops need a session of their own, as PostgreSQL refuses to drop
        // the database a session is connected to. If that session cannot be opened, the databases
        // stay.
        env.db.close();
        Database admin("serverbackup-admin");
        admin.setServer(testengine::adminServer());
        QString error;
        if (!admin.openServerSession(&error))
            return;
        // The pattern asks for an underscore after the shop's name, so the shop's own database is
        // not among those found.
        QSqlQuery query = runSql(admin.handle(), "SELECT datname FROM pg_database WHERE datname LIKE :n",
                                 {{"n", env.db.server().name + "\\_%"}});
        QStringList names;
        while (query.next())
            names << query.value(0).toString();
        // The names are read to the end first and dropped afterwards. FORCE ends sessions still
        // connected to a database, which would otherwise make the drop fail.
        for (const QString& name : names)
            runSql(admin.handle(), QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
    }

    TestEnv env;
    QTemporaryDir drive;
};

} // namespace

class TestServerBackup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void restoreGivesBackTheBackedUpRows();
    void damagedBackupIsRefused_data();
    void damagedBackupIsRefused();
    void restoreWaitsForOtherCounters();
    void dialogWorksAsOnFiles();
};

void TestServerBackup::init()
{
    // Qt Test calls init() before every test function and every data row, and a skip here keeps
    // that one from running.
    if (!testengine::onServer())
        QSKIP("a backup of a shop on a PostgreSQL server needs the test server");
}

void TestServerBackup::restoreGivesBackTheBackedUpRows()
{
    ServerShop shop;
    const QString backedUp = shop.content();
    QCOMPARE(shop.backup(), BackupService::Result::Done);
    const QString local = QDir(shop.env.dir.path()).filePath("BackUp/1403.pgdump");
    QVERIFY(QFileInfo(local).isFile());
    // The mask leaves just the read bits of group and others; comparing with no permissions means
    // that neither may read the shop's data in the local dump.
    QCOMPARE(QFileInfo(local).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(BackupService::generationsOn(shop.drive.path(), "1403", true), QStringList{QString()});

    // Work after the backup: lost to the restore in the backed-up year, kept in the others.
    shop.env.exec("insert into TableTamirat(code, devicename) values (2, 'لپ تاپ')");
    // One row is added and another changed, so a restore that merely removed new rows or filled in
    // missing ones would not pass.
    shop.env.exec("update TableTamirkar set amount = 0, str_amount = '0'");
    shop.openYear("1402");
    shop.env.exec("insert into TableTamirat(code, devicename) values (10, 'بعد از پشتیبان')");
    // Taken after the new row of 1402, so this text includes work done since the backup. The
    // restore must leave it as it is.
    const QString otherYear = shop.yearBefore();
    shop.openYear("1403");
    // Without a real difference at this point the comparison after the restore would pass even if
    // nothing had been restored.
    QVERIFY(shop.content() != backedUp);

    QCOMPARE(shop.restore(), BackupService::Result::Done);
    QCOMPARE(shop.content(), backedUp);
    QCOMPARE(shop.yearBefore(), otherYear);
    // The replaced database is kept aside under a dated name; nothing half-made is left.
    QCOMPARE(shop.databasesLike("\\_before\\_%").size(), 1);
    QVERIFY(shop.databasesLike("\\_restoring").isEmpty());
    // The restored shop takes new work.
    shop.env.exec("insert into TableTamirat(code, devicename) values (3, 'تبلت')");
}

void TestServerBackup::damagedBackupIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short") << "truncate";
    QTest::newRow("rows overwritten") << "overwrite";
    QTest::newRow("not a dump") << "text";
    QTest::newRow("another year's backup") << "year";
}

// Each row spoils the backup on the drive in its own way, and the restore must refuse it before it
// touches the live shop. The dump is changed directly on the drive, at the place where restore()
// looks for it.
void TestServerBackup::damagedBackupIsRefused()
{
    QFETCH(QString, damage);
    ServerShop shop;
    // Enough rows that the dump's data lies well behind its list of contents.
    for (int i = 0; i < 300; ++i)
        shop.env.exec("insert into TableTamirat(code, devicename, descr_kharabi) values (:c, 'گوشی', :d)",
                      {{"c", 100 + i}, {"d", QString("صفحه شکسته ").repeated(10) + QString::number(i)}});
    // A whole and readable dump of 1402 is given the file name of 1403, so only its contents can
    // show that it belongs to another year. No backup of 1403 is made in this case, which leaves
    // the name free for the rename.
    if (damage == "year") {
        shop.openYear("1402");
        QCOMPARE(shop.backup(), BackupService::Result::Done);
        QFile::rename(QDir(shop.drive.path()).filePath(ServerBackup::driveName("1402")),
                      QDir(shop.drive.path()).filePath(ServerBackup::driveName("1403")));
        shop.openYear("1403");
    } else {
        QCOMPARE(shop.backup(), BackupService::Result::Done);
    }
    const QString dump = QDir(shop.drive.path()).filePath(ServerBackup::driveName("1403"));
    // Cutting keeps two thirds, so 9000 bytes become 6000. Overwriting changes 400 bytes starting
    // 600 before the end and leaves the size and the last 200 bytes alone, so neither the length
    // nor the start gives it away. The text case keeps the opening letters of a real dump. For the
    // other year's backup the bytes are written back unchanged.
    QByteArray bytes = fileBytes(dump);
    if (damage == "truncate")
        bytes.truncate(bytes.size() * 2 / 3);
    else if (damage == "overwrite")
        bytes.replace(bytes.size() - 600, 400, QByteArray(400, '\x5a'));
    else if (damage == "text")
        bytes = "PGDMP but not really";
    writeFileBytes(dump, bytes);
    // Sets the live shop apart from the backup; without this row a restore that went ahead could
    // leave the same content and go unseen.
    shop.env.exec("insert into TableTamirat(code, devicename) values (2, 'بعد از پشتیبان')");
    const QString current = shop.content();

    QCOMPARE(shop.restore(), BackupService::Result::Unsound);
    QCOMPARE(shop.content(), current);
    // A refusal must come before the live database is renamed, and must also clear away whatever
    // was built for the attempt.
    QVERIFY(shop.databasesLike("\\_before\\_%").isEmpty());
    QVERIFY(shop.databasesLike("\\_restoring").isEmpty());
}

// The restore does not block until the others leave: it returns InUse at once and changes nothing,
// and the caller tries again later.
void TestServerBackup::restoreWaitsForOtherCounters()
{
    ServerShop shop;
    QCOMPARE(shop.backup(), BackupService::Result::Done);
    shop.env.exec("insert into TableTamirat(code, devicename) values (2, 'بعد از پشتیبان')");
    const QString current = shop.content();
    Database otherCounter("other-counter");
    // The same server description leads to the same database, so this second connection counts as
    // another user of the shop.
    otherCounter.setServer(shop.env.db.server());
    QString error;
    QVERIFY2(otherCounter.openYearOnServer("1403", &error), qPrintable(error));

    QCOMPARE(shop.restore(), BackupService::Result::InUse);
    QCOMPARE(shop.content(), current);
    QVERIFY(shop.databasesLike("\\_before\\_%").isEmpty());

    // Once the other counter has closed, the restore goes through.
    otherCounter.close();
    QCOMPARE(shop.restore(), BackupService::Result::Done);
    QVERIFY(shop.content() != current);
}

// The user sees the same dialog; only the backup's name differs, and a
// restore that has to wait for the other counters says so.
void TestServerBackup::dialogWorksAsOnFiles()
{
    ServerShop shop;
    shop.env.state.CanBackup = true;
    shop.env.state.CanRestore = true;
    // The drive list is set before the dialog is shown, so the temporary folder stands in for a
    // real drive. A window that does not become active is only reported, since the checks below do
    // not depend on focus.
    const auto openDialog = [&] {
        auto dialog = std::make_unique<Formbkf>(shop.env.ctx);
        dialog->setDrives({{shop.drive.path(), QStringLiteral("test drive")}});
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        if (!QTest::qWaitForWindowActive(dialog.get()))
            qWarning("the dialog did not become active");
        return dialog;
    };
    auto dialog = openDialog();
    const QString dump = QDir(shop.drive.path()).filePath("BackupNV_1403.pgdump");
    QCOMPARE(dialog->findChild<QLabel*>("Label1")->text(), QDir::toNativeSeparators(dump));
    // Queued before the click, because the dialog asks its question while the click is still being
    // handled.
    shop.env.messages.answers = {true};
    dialog->findChild<QPushButton*>("BitBtn2")->click();
    // The shop is told where the dump went: the local folder and the drive.
    QCOMPARE(shop.env.messages.shown.size(), 1);
    QVERIFY2(shop.env.messages.shown.first().contains(dump), qPrintable(shop.env.messages.shown.first()));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->findChild<QProgressBar*>("Gauge1")->value(), 100);
    QVERIFY(QFileInfo(dump).isFile());

    // The dialog ran the backup itself, without ServerShop::backup() to open the year afterwards,
    // so it is opened again here.
    shop.openYear("1403");
    Database otherCounter("other-counter");
    otherCounter.setServer(shop.env.db.server());
    QString error;
    QVERIFY2(otherCounter.openYearOnServer("1403", &error), qPrintable(error));
    // The new dialog is built and shown first; the assignment then destroys the old one, which had
    // already closed.
    dialog = openDialog();
    // Switches the dialog from backup to restore. The list then offers a single entry, the backup
    // made above.
    dialog->findChild<QRadioButton*>("RadioButton2")->setChecked(true);
    QCOMPARE(dialog->findChild<QComboBox*>("ComboBox1")->count(), 1);
    shop.env.messages.clear();
    shop.env.messages.answers = {true};
    dialog->findChild<QPushButton*>("BitBtn2")->click();
    QCOMPARE(shop.env.messages.shown.size(), 1);
    QVERIFY2(shop.env.messages.shown.first().contains("باجه"), qPrintable(shop.env.messages.shown.first()));
    // A refused restore leaves the dialog open, so the user can try again once the other counters
    // have closed.
    QVERIFY(dialog->isVisible());
    saveWindowShot(*dialog, "Formbkf-server");
}

QTEST_MAIN(TestServerBackup)
#include "tst_serverbackup.moc"
