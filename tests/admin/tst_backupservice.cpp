/*
 * Runs BackupService against real SQLite files, with one temporary folder as the data disk and
 * another as the backup drive. A typical test backs up, reopens the year to add rows, closes it,
 * spoils or ages something, and then checks what the next backup or restore returns and leaves on
 * disk. Databases that should hold the same data are compared as text made from their rows, while
 * files that must stay untouched are compared byte by byte. The service works on the environment's
 * own connection and a backup closes it, so the year has to be opened again before rows are added
 * and closed before the files are read.
 */
#include "admin/backup/backupservice.h"
#include "admin/backup/generations.h"
#include "core/solardate.h"
#include "core/zlibcodec.h"
#include "data/databasefile.h"
#include "data/fileswitch.h"
#include "data/schema.h"
#include "data/sql.h"
#include "testenv.h"
#include "testfiles.h"

#include <QBuffer>
#include <QSqlRecord>
#include <QtTest>

namespace {

// A failure comes back as a marker text instead of stopping the test, so the comparison that uses
// the result fails with the reason in its output. Bytes inflated before the damage was met are
// dropped, so a partial database is not mistaken for a whole one.
QByteArray inflated(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot open>";
    QByteArray out;
    // The comma expression appends the chunk and then yields true, so this sink reports success
    // for each chunk and the result depends on the stream alone.
    const bool ok = zlibcodec::inflate(
        file, [&](const char* d, qint64 n) { return out.append(d, n), true; }, nullptr);
    return ok ? out : QByteArray("<damaged>");
}

// The array is taken by value because QBuffer needs one it may modify, and the caller's bytes must
// stay as they are. A failure ends the program through qFatal, since QVERIFY returns without a
// value and cannot be used in a function that returns one.
QByteArray deflated(QByteArray bytes)
{
    QBuffer in(&bytes);
    QByteArray out;
    QBuffer target(&out);
    in.open(QIODevice::ReadOnly);
    target.open(QIODevice::WriteOnly);
    if (!zlibcodec::deflate(in, target, nullptr))
        qFatal("cannot compress a fixture");
    return out;
}

// Every row of every table of a database file, in a fixed order: two files
// with the same content give the same text whatever their pages look like.
QString contentOf(const QString& path)
{
    // Opened read-only so that taking the text can neither change the file nor create an empty
    // database where the path is wrong.
    FileConnection file(path, QStringLiteral("QSQLITE_OPEN_READONLY"));
    QStringList rows;
    QSqlQuery tables = runSql(file.db(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        // SQL cannot bind a table name, so it is put into the text; it comes from the file's own
        // list of tables.
        QSqlQuery query = runSql(file.db(), QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        while (query.next()) {
            // Each row starts with its table's name, so equal values in two tables still give
            // different lines. NULL and an empty string both become empty text, so this comparison
            // does not tell them apart.
            QStringList values{table};
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            rows << values.join('|');
        }
    }
    return rows.join('\n');
}

// The content of the database a backup file inflates to.
QString backedUpContent(const QString& backup)
{
    // The temporary folder goes away on return, after contentOf has already built its text.
    QTemporaryDir dir;
    return contentOf(writeFileBytes(dir.filePath("inflated.db"), inflated(backup)));
}

// A database given as bytes, changed by `statements` and given back as bytes.
QByteArray changedDatabase(const QByteArray& bytes, const QStringList& statements)
{
    // Empty `bytes` are allowed: SQLite takes an empty file for a new database, which is how the
    // "foreign" case gets one with none of the program's tables.
    QTemporaryDir dir;
    const QString path = writeFileBytes(dir.filePath("changed.db"), bytes);
    {
        // The inner block ends the connection before the bytes are read back, so the statements'
        // changes are in the file by then.
        FileConnection file(path, QString());
        for (const QString& statement : statements)
            runSql(file.db(), statement);
    }
    return fileBytes(path);
}

// Zeroes one page of a database file in the middle of its b-trees.
void wipePage(const QString& path)
{
    QFile file(path);
    // Eight pages of 4096 bytes are the least accepted. The page in the middle then has index 4 or
    // higher, so the first page, which holds the SQLite header, is not the one wiped.
    if (!file.open(QIODevice::ReadWrite) || file.size() < 8 * 4096)
        qFatal("the fixture is too small to damage");
    // The integer divisions land on a page boundary: a file of 163840 bytes has 40 pages, so page
    // index 20 is wiped, starting at byte 81920.
    file.seek(4096 * (file.size() / 4096 / 2));
    file.write(QByteArray(4096, '\0'));
}

// A connection of another program that writes the year file and has had to
// put part of its uncommitted change into the file itself.
struct SpilledWriter
{
    // BEGIN IMMEDIATE takes the write lock, and 4000 rows of over 300 characters make more than 1
    // MB of changes. With a cache of two pages SQLite cannot keep them in memory, so it writes
    // pages into the database file before any commit and has to shut readers out. Nothing here
    // commits, so the change is rolled back when the connection closes. The codes run from 100001
    // to 104000, clear of the 0 to 199 used by addRows.
    explicit SpilledWriter(const QString& path) : connection(path, QString())
    {
        runSql(connection.db(), "PRAGMA cache_size = 2");
        runSql(connection.db(), "BEGIN IMMEDIATE");
        runSql(
            connection.db(),
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
            "INSERT INTO TableTamirat (code, descr_kharabi) SELECT 100000 + i, printf('%0300d', i) FROM n");
    }
    // The open transaction and its lock last as long as this member, so the scope of the struct
    // decides how long the file is blocked.
    FileConnection connection;
};

// Uses a plain query and returns its success, because being refused by a lock is one of the two
// expected answers here and not an error of the test.
bool readable(const QString& path)
{
    FileConnection reader(path, QStringLiteral("QSQLITE_OPEN_READONLY"));
    QSqlQuery query(reader.db());
    return query.exec("SELECT count(*) FROM TableTamirat");
}

// SQLite answers a sound file with the single row "ok"; otherwise the first row describes a
// problem, so reading one value is enough.
bool passesIntegrityCheck(const QString& path)
{
    FileConnection file(path, QStringLiteral("QSQLITE_OPEN_READONLY"));
    return scalar(file.db(), "PRAGMA integrity_check").toString() == "ok";
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls init before each test and
// before each row of a test with data, so no test sees another's files. A slot ending in _data
// supplies the rows for the slot of the same name without that ending.
class TestBackupService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void backupWritesBothFilesThatInflateToTheDatabases();
    void backupAgainKeepsTheEarlierOneByDate();
    void restoreReproducesTheBackedUpFiles();
    void restoreWithAMissingFileChangesNothing_data();
    void restoreWithAMissingFileChangesNothing();
    void damagedBackupLeavesTheLiveFilesUntouched_data();
    void damagedBackupLeavesTheLiveFilesUntouched();
    void freeSpaceIsCheckedAgainstTheCompressedSize_data();
    void freeSpaceIsCheckedAgainstTheCompressedSize();
    void unwritableDriveFails_data();
    void unwritableDriveFails();
    void hostileBackupsAreRefused_data();
    void hostileBackupsAreRefused();
    void backupDuringAnotherConnectionsWriteRestoresSound();
    void databaseLockedByAWriterIsNotBackedUp();
    void damagedDatabaseNeverReplacesAGoodBackup();
    void withoutADriveTheLocalBackupIsStillMade();
    void generationsAreKeptPrunedAndRestored();
    void olderBackupIsRestoredOnlyWhenAccepted_data();
    void olderBackupIsRestoredOnlyWhenAccepted();
    void inflationStopsBeforeTheDiskFills_data();
    void inflationStopsBeforeTheDiskFills();
    void fullDataDiskIsNotTakenForADamagedFile();

private:
    // Fills both files with enough rows that they compress well below their size.
    void addRows(const QString& tag);
    // An ordinary temporary folder plays the removable drive, so each path the tests expect on the
    // drive starts here.
    QString drive() const { return m_drive->path(); }
    // Each call makes a new service with the present paths, so a hook, a busy wait or an accepted
    // older backup set on one does not carry over to the next. A test that asks for lastError,
    // refusedFile or writtenFiles must therefore keep the object it ran.
    BackupService service()
    {
        return BackupService(m_env->db,
                             {m_env->state.FiscalYear, m_env->state.YearDbPath, m_env->state.CommonDbPath});
    }

    // Held by pointer so that init can destroy the old environment before it builds the new one.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QTemporaryDir> m_drive;
};

// Every test starts with the year 1403 open, an empty drive and 200 rows tagged "first" in each of
// two tables.
void TestBackupService::init()
{
    m_env.reset(); // the connection name is shared: the old environment must go first
    m_env = std::make_unique<TestEnv>(QStringLiteral("1403"));
    m_drive = std::make_unique<QTemporaryDir>();
    addRows(QStringLiteral("first"));
}

// Adds 200 rows to a table of the year file and 200 to a table of the common file, so both files
// differ from any backup made earlier. The year must be open. A second call uses the codes 0 to
// 199 again; the tag is what sets its rows apart.
void TestBackupService::addRows(const QString& tag)
{
    // Counts from 0 and stops once i reaches 199, which gives 200 rows.
    const QString rows =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199) ");
    m_env->exec(
        rows + "INSERT INTO TableTamirat (code, devicename, customer) SELECT i, :tag, 'مشتری ' || i FROM n",
        {{"tag", tag + " device"}});
    m_env->exec(rows + "INSERT INTO TableTamirkar (name, phone1) SELECT :tag || i, '09120000000' FROM n",
                {{"tag", tag}});
}

void TestBackupService::backupWritesBothFilesThatInflateToTheDatabases()
{
    BackupService backup = service();
    // Keeps the maximum beside the value because the scale changes during a backup.
    QList<QPair<qint64, qint64>> gauge;
    backup.setProgress([&](qint64 value, qint64 maximum) { gauge.append({value, maximum}); });

    QCOMPARE(backup.backup(drive()), BackupService::Result::Done);

    // The backup has closed the shared connection, which is why the files can be read directly
    // below and why other tests call openYear before they add rows.
    QVERIFY(!m_env->db.isOpen());
    // The local backups go to a folder BackUp next to the data folder. Canonical paths are
    // compared because one of the two is spelled with "..".
    const QString local = QFileInfo(m_env->state.CommonDbPath).dir().filePath("../BackUp");
    QCOMPARE(QFileInfo(backup.localFolder()).canonicalFilePath(), QFileInfo(local).canonicalFilePath());
    const QString year = contentOf(m_env->state.YearDbPath);
    const QString common = contentOf(m_env->state.CommonDbPath);
    QVERIFY(year.contains("first device"));
    // The stream holds the database file itself, recognisable by the text every SQLite file starts
    // with, and not a dump of its rows.
    QVERIFY(inflated(local + "/1403.Zip").startsWith("SQLite format 3"));
    QCOMPARE(backedUpContent(local + "/1403.Zip"), year);
    QCOMPARE(backedUpContent(local + "/database.Zip"), common);
    QCOMPARE(backedUpContent(drive() + "/BackupNV_1403.Zip"), year);
    QCOMPARE(backedUpContent(drive() + "/BackupNV_database.Zip"), common);
    // The drive gets the same compressed bytes as the local folder, so equal content alone would
    // not be enough here.
    QCOMPARE(fileBytes(drive() + "/BackupNV_1403.Zip"), fileBytes(local + "/1403.Zip"));
    QCOMPARE(fileBytes(drive() + "/BackupNV_database.Zip"), fileBytes(local + "/database.Zip"));
    // Hidden entries are listed too, so a leftover working file in the local folder would fail
    // this check.
    QCOMPARE(QDir(local).entryList(QDir::Files | QDir::Hidden), QStringList({"1403.Zip", "database.Zip"}));
    // The masked bits must all be clear: group and others may neither list nor enter the folder
    // that holds the shop's data.
    QCOMPARE(QFileInfo(local).permissions() &
                 (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther),
             QFile::Permissions());
    QVERIFY(fileBytes(local + "/1403.Zip").startsWith("\x78\x01")); // zlib header of the fastest level
    QCOMPARE(QFileInfo(local + "/1403.Zip").permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());

    // The stages are reported out of 100, while the copy to the drive counts bytes out of the
    // file's size. Whoever shows the progress must take the maximum from each call and not assume
    // 100.
    QVERIFY(gauge.contains(qMakePair(qint64(10), qint64(100))));
    QVERIFY(gauge.contains(qMakePair(qint64(50), qint64(100))));
    QCOMPARE(gauge.last(), qMakePair(qint64(100), qint64(100)));
    const qint64 yearZip = QFileInfo(local + "/1403.Zip").size();
    QVERIFY2(gauge.contains(qMakePair(yearZip, yearZip)), "the copy shows its bytes against the file size");
}

// Two backups on one day: the second becomes the newest, and the first must survive under a dated
// name, in the local folder and on the drive.
void TestBackupService::backupAgainKeepsTheEarlierOneByDate()
{
    QCOMPARE(service().backup(drive()), BackupService::Result::Done);
    const QString firstYear = contentOf(m_env->state.YearDbPath);
    const QString firstCommon = contentOf(m_env->state.CommonDbPath);
    m_env->openYear("1403");
    addRows(QStringLiteral("second"));
    m_env->db.close();
    const QString secondYear = contentOf(m_env->state.YearDbPath);
    // Makes sure the two generations differ; if they were equal, the checks below could not tell
    // the newest from the earlier one.
    QVERIFY(secondYear != firstYear);

    QCOMPARE(service().backup(drive()), BackupService::Result::Done);

    // Both backups were made today: the earlier one carries today's solar date.
    const QString today = solar::text(QDate::currentDate()).replace('/', '-');
    const QString local = service().localFolder();
    QCOMPARE(backedUpContent(local + "/1403.Zip"), secondYear);
    QCOMPARE(backedUpContent(drive() + "/BackupNV_1403.Zip"), secondYear);
    QCOMPARE(backedUpContent(local + "/database.Zip"), contentOf(m_env->state.CommonDbPath));
    QCOMPARE(backedUpContent(drive() + "/BackupNV_database.Zip"), contentOf(m_env->state.CommonDbPath));
    // The first number in the name is the fiscal year and the second the day of the backup, with
    // dashes because a slash cannot stand in a file name. A backup of the year 1403 made on
    // 1405/09/24 is 1403_1405-09-24.Zip.
    QCOMPARE(backedUpContent(local + "/1403_" + today + ".Zip"), firstYear);
    QCOMPARE(backedUpContent(drive() + "/BackupNV_1403_" + today + ".Zip"), firstYear);
    QCOMPARE(backedUpContent(drive() + "/BackupNV_database_" + today + ".Zip"), firstCommon);
    // The newest backup is listed first as an empty string, and dated ones follow with slashes,
    // not with the dashes of their file names.
    QCOMPARE(BackupService::generationsOn(drive(), "1403", false),
             QStringList({QString(), solar::text(QDate::currentDate())}));
}

// Rows added after the backup must be gone after the restore, which shows that the files were
// replaced and not merged.
void TestBackupService::restoreReproducesTheBackedUpFiles()
{
    QCOMPARE(service().backup(drive()), BackupService::Result::Done);
    const QString year = contentOf(m_env->state.YearDbPath);
    const QString common = contentOf(m_env->state.CommonDbPath);
    m_env->openYear("1403");
    addRows(QStringLiteral("after the backup"));
    m_env->db.close();
    QVERIFY(contentOf(m_env->state.YearDbPath) != year);

    QList<qint64> gauge;
    BackupService restore = service();
    restore.setProgress([&](qint64 value, qint64) { gauge.append(value); });
    QCOMPARE(restore.restore(drive()), BackupService::Result::Done);

    QCOMPARE(contentOf(m_env->state.YearDbPath), year);
    QCOMPARE(contentOf(m_env->state.CommonDbPath), common);
    // The restored file is the inflated stream byte for byte. This is checked before openYear,
    // because opening a year can write marks into its file.
    QCOMPARE(inflated(drive() + "/BackupNV_1403.Zip"), fileBytes(m_env->state.YearDbPath));
    QCOMPARE(gauge, QList<qint64>({10, 100}));
    m_env->openYear("1403");
    // There were 400 rows before the restore, 200 from init and 200 added later; only the
    // backed-up ones remain.
    QCOMPARE(scalar(m_env->sql(), "SELECT COUNT(*) FROM TableTamirkar").toInt(), 200);
}

// Three of the four combinations are listed; with both files kept, the restore would succeed, and
// another test covers that.
void TestBackupService::restoreWithAMissingFileChangesNothing_data()
{
    QTest::addColumn<bool>("keepYear");
    QTest::addColumn<bool>("keepCommon");
    QTest::newRow("only the year file") << true << false;
    QTest::newRow("only the common file") << false << true;
    QTest::newRow("neither") << false << false;
}

void TestBackupService::restoreWithAMissingFileChangesNothing()
{
    QFETCH(bool, keepYear);
    QFETCH(bool, keepCommon);
    QCOMPARE(service().backup(drive()), BackupService::Result::Done);
    if (!keepYear)
        QVERIFY(QFile::remove(drive() + "/BackupNV_1403.Zip"));
    if (!keepCommon)
        QVERIFY(QFile::remove(drive() + "/BackupNV_database.Zip"));
    // With live rows that the backup lacks, restoring even the one file that is present would
    // change the live bytes and be noticed.
    m_env->openYear("1403");
    addRows(QStringLiteral("live"));
    m_env->db.close();
    const QByteArray year = fileBytes(m_env->state.YearDbPath);
    const QByteArray common = fileBytes(m_env->state.CommonDbPath);

    QCOMPARE(service().restore(drive()), BackupService::Result::BackupMissing);

    QCOMPARE(fileBytes(m_env->state.YearDbPath), year);
    QCOMPARE(fileBytes(m_env->state.CommonDbPath), common);
}

// Each of the five kinds of damage is applied to each of the two files, ten rows in all, so a
// check made for just one file of the pair would show.
void TestBackupService::damagedBackupLeavesTheLiveFilesUntouched_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    for (const char* file : {"BackupNV_1403.Zip", "BackupNV_database.Zip"}) {
        for (const char* damage : {"truncated", "flipped byte", "trailing bytes", "empty", "not zlib"})
            QTest::addRow("%s %s", file, damage) << QString(file) << QString(damage);
    }
}

void TestBackupService::damagedBackupLeavesTheLiveFilesUntouched()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QCOMPARE(service().backup(drive()), BackupService::Result::Done);
    const QString path = drive() + "/" + file;
    QByteArray bytes = fileBytes(path);
    // Cutting a third turns 900 bytes into 600. The XOR with a value other than zero is sure to
    // change the middle byte. "trailing bytes" leaves a complete stream with five bytes after it,
    // which must be refused as well. The last branch stores plain text that was never compressed.
    if (damage == "truncated")
        bytes.chop(bytes.size() / 3);
    else if (damage == "flipped byte")
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
    else if (damage == "trailing bytes")
        bytes.append("extra");
    else if (damage == "empty")
        bytes.clear();
    else
        bytes = "SQLite format 3 but stored as it is";
    writeFileBytes(path, bytes);
    m_env->openYear("1403");
    addRows(QStringLiteral("live"));
    m_env->db.close();
    const QByteArray year = fileBytes(m_env->state.YearDbPath);
    const QByteArray common = fileBytes(m_env->state.CommonDbPath);

    BackupService restore = service();
    QCOMPARE(restore.restore(drive()), BackupService::Result::NotABackup);

    // The full path of the file at fault is reported, so the user can be told which of the two is
    // bad.
    QCOMPARE(restore.refusedFile(), path);
    QCOMPARE(fileBytes(m_env->state.YearDbPath), year);
    QCOMPARE(fileBytes(m_env->state.CommonDbPath), common);
    // Just the two live files may remain in the data folder, so whatever the restore inflated
    // there before it refused must have been removed.
    const QStringList leftovers = QDir(QFileInfo(m_env->state.YearDbPath).absolutePath())
                                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(leftovers, QStringList({"1403.db", "database.db"}));
}

void TestBackupService::freeSpaceIsCheckedAgainstTheCompressedSize_data()
{
    QTest::addColumn<qint64>("spareForYear");
    QTest::addColumn<qint64>("spareForCommon");
    QTest::addColumn<BackupService::Result>("expected");
    // A spare of 0 means exactly as many free bytes as the compressed file needs, which must be
    // enough, while one byte less must not. With a file of 30000 bytes, 30000 passes and 29999 is
    // refused.
    QTest::newRow("room for both compressed files") << qint64(0) << qint64(0) << BackupService::Result::Done;
    QTest::newRow("one byte short for the year file")
        << qint64(-1) << qint64(0) << BackupService::Result::NoSpaceForYear;
    QTest::newRow("one byte short for the common file")
        << qint64(0) << qint64(-1) << BackupService::Result::NoSpaceForCommon;
}

void TestBackupService::freeSpaceIsCheckedAgainstTheCompressedSize()
{
    QFETCH(qint64, spareForYear);
    QFETCH(qint64, spareForCommon);
    QFETCH(BackupService::Result, expected);
    // The sizes of the compressed files, from a first backup to another drive.
    QTemporaryDir sizing;
    // The data does not change between this backup and the one under test, so the sizes measured
    // here also hold for that one.
    QCOMPARE(service().backup(sizing.path()), BackupService::Result::Done);
    const qint64 yearZip = QFileInfo(sizing.path() + "/BackupNV_1403.Zip").size();
    const qint64 commonZip = QFileInfo(sizing.path() + "/BackupNV_database.Zip").size();
    // Without good compression the test would prove little: the room offered is less than half the
    // year file's size, so a check against the uncompressed size would refuse it.
    QVERIFY2(yearZip < QFileInfo(m_env->state.YearDbPath).size() / 2, "the fixture must compress well");

    BackupService backup = service();
    int asked = 0;
    QStringList roots;
    // The first question is answered for the year file and later ones for the common file, so the
    // test relies on the service asking in that order. The roots are kept to show that the first
    // question is about the drive.
    backup.setFreeSpace([&](const QString& root) {
        roots.append(root);
        return ++asked == 1 ? yearZip + spareForYear : commonZip + spareForCommon;
    });
    QCOMPARE(backup.backup(drive()), expected);

    QCOMPARE(QFileInfo(roots.first()).canonicalFilePath(), QFileInfo(drive()).canonicalFilePath());
    // The pair goes onto the drive whole or not at all; the local backup is made either way.
    QCOMPARE(QFileInfo::exists(drive() + "/BackupNV_1403.Zip"), expected == BackupService::Result::Done);
    QCOMPARE(QFileInfo::exists(drive() + "/BackupNV_database.Zip"), expected == BackupService::Result::Done);
    // Hidden entries count as well, so a refused backup may leave neither one file of the pair nor
    // a working folder on the drive.
    QCOMPARE(QDir(drive()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
             expected == BackupService::Result::Done ? 2 : 0);
    // Four written files are two in the local folder and two on the drive; when the drive has no
    // room, only the local two are reported.
    QCOMPARE(backup.writtenFiles().size(), expected == BackupService::Result::Done ? 4 : 2);
    QVERIFY(QFileInfo::exists(backup.localFolder() + "/database.Zip"));
}

void TestBackupService::unwritableDriveFails_data()
{
    QTest::addColumn<QString>("root");
    QTest::newRow("a file where the folder should be") << "occupied";
    QTest::newRow("a folder that is not there") << "gone/away";
}

void TestBackupService::unwritableDriveFails()
{
    QFETCH(QString, root);
    // Written for both rows, so the folder listing at the end is the same whether the root is this
    // file or a path that does not exist.
    writeFileBytes(drive() + "/occupied", "a file, not a folder");

    QCOMPARE(service().backup(drive() + "/" + root), BackupService::Result::Failed);

    // Also shows that the missing folder was not created to make room for the backup.
    QCOMPARE(QDir(drive()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"occupied"}));
}

// Each row names the result and the file that must be blamed. The results differ because a file of
// another shop, of another year or from a newer program is a real database and must not be
// reported as no backup at all.
void TestBackupService::hostileBackupsAreRefused_data()
{
    using Result = BackupService::Result;
    QTest::addColumn<QString>("hostile");
    QTest::addColumn<BackupService::Result>("expected");
    QTest::addColumn<QString>("refused");
    QTest::newRow("compressed random bytes") << "random" << Result::NotABackup << "BackupNV_1403.Zip";
    // A valid stream that inflates to nothing, unlike the "empty" row of the damage test, where
    // the file itself has no bytes.
    QTest::newRow("empty stream") << "empty" << Result::NotABackup << "BackupNV_database.Zip";
    QTest::newRow("another program's database") << "foreign" << Result::NotABackup << "BackupNV_1403.Zip";
    // Both files are wrong here, and the year file is the one that must be reported.
    QTest::newRow("year and common swapped") << "swapped" << Result::NotABackup << "BackupNV_1403.Zip";
    QTest::newRow("common file of another shop") << "other shop" << Result::OtherShop << "BackupNV_database.Zip";
    QTest::newRow("year file of another shop") << "other shop's year" << Result::OtherShop
                                               << "BackupNV_1403.Zip";
    QTest::newRow("this shop's file of another year") << "1402" << Result::OtherYear << "BackupNV_1403.Zip";
    QTest::newRow("newer schema than the program's") << "newer" << Result::Newer << "BackupNV_1403.Zip";
    QTest::newRow("year file missing a table") << "missing table" << Result::NotABackup << "BackupNV_1403.Zip";
    QTest::newRow("damaged page") << "damaged" << Result::NotABackup << "BackupNV_1403.Zip";
}

// Each backup below is a whole, well-formed zlib stream: only what it holds is wrong.
void TestBackupService::hostileBackupsAreRefused()
{
    QFETCH(QString, hostile);
    QFETCH(BackupService::Result, expected);
    QFETCH(QString, refused);
    QCOMPARE(service().backup(drive()), BackupService::Result::Done);
    const QString yearZip = drive() + "/BackupNV_1403.Zip";
    const QString commonZip = drive() + "/BackupNV_database.Zip";
    QByteArray year = inflated(yearZip);
    QByteArray common = inflated(commonZip);
    // The noise follows a fixed formula that starts 17, 93, 169, so each run tests the same bytes.
    if (hostile == "random") {
        QByteArray noise;
        for (int i = 0; i < 20000; ++i)
            noise += char((i * 7919 + 17) % 253);
        year = noise;
    } else if (hostile == "empty") {
        common.clear();
    } else if (hostile == "foreign") {
        // A sound SQLite database made from nothing, so being able to open it cannot be enough to
        // accept it.
        year = changedDatabase(
            {}, {"CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)", "PRAGMA user_version = 1"});
    } else if (hostile == "swapped") {
        std::swap(year, common);
    } else if (hostile == "other shop") {
        // The pair id is changed in one file only. The other file still carries this shop's id, so
        // the blame has to fall on the changed one.
        common = changedDatabase(common, {"UPDATE shop_identity SET pair_id = 'another shop'"});
    } else if (hostile == "other shop's year") {
        year = changedDatabase(year, {"UPDATE year_owner SET pair_id = 'another shop'"});
    } else if (hostile == "1402") {
        year = changedDatabase(year, {"UPDATE year_owner SET fiscal_year = '1402'"});
    } else if (hostile == "newer") {
        // One above the program's own schema version is the lowest number that counts as newer,
        // and it follows the constant when that is raised.
        year =
            changedDatabase(year, {QStringLiteral("PRAGMA user_version = %1").arg(schema::kYearVersion + 1)});
    } else if (hostile == "missing table") {
        year = changedDatabase(year, {"DROP TABLE TablePrice"});
    } else {
        // The page is wiped before compression, so the stream inflates without an error and the
        // damage shows only when the database itself is checked.
        QTemporaryDir dir;
        const QString path = writeFileBytes(dir.filePath("damaged.db"), year);
        wipePage(path);
        year = fileBytes(path);
    }
    writeFileBytes(yearZip, deflated(year));
    writeFileBytes(commonZip, deflated(common));
    m_env->openYear("1403");
    addRows(QStringLiteral("live"));
    m_env->db.close();
    const QByteArray liveYear = fileBytes(m_env->state.YearDbPath);
    const QByteArray liveCommon = fileBytes(m_env->state.CommonDbPath);

    BackupService restore = service();
    QCOMPARE(restore.restore(drive()), expected);

    QVERIFY(!restore.lastError().isEmpty());
    QCOMPARE(restore.refusedFile(), drive() + "/" + refused);
    // The year found in the file is checked only for this result, where it tells the user which
    // year the backup belongs to.
    if (expected == BackupService::Result::OtherYear)
        QCOMPARE(restore.recordedYear(), QStringLiteral("1402"));
    QCOMPARE(fileBytes(m_env->state.YearDbPath), liveYear);
    QCOMPARE(fileBytes(m_env->state.CommonDbPath), liveCommon);
    QCOMPARE(QDir(QFileInfo(m_env->state.YearDbPath).absolutePath())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"1403.db", "database.db"}));
}

void TestBackupService::backupDuringAnotherConnectionsWriteRestoresSound()
{
    // The environment's own connection is closed first, so the writer below is the only other user
    // of the file.
    m_env->db.close();
    {
        FileConnection writer(m_env->state.YearDbPath, QString());
        // The write lock is held, but a single row fits into the writer's cache, so the file still
        // has its committed state and can be read. This is the opposite of SpilledWriter, whose
        // change has partly reached the file.
        runSql(writer.db(), "BEGIN IMMEDIATE");
        runSql(writer.db(), "INSERT INTO TableTamirat (code, devicename) VALUES (9999, 'not yet committed')");
        BackupService backup = service();
        backup.setBusyWait(200);
        QCOMPARE(backup.backup(drive()), BackupService::Result::Done);
        // The row is committed after the backup was made, and the writer is closed before the
        // restore replaces the file under it.
        runSql(writer.db(), "COMMIT");
    }

    QCOMPARE(service().restore(drive()), BackupService::Result::Done);

    QVERIFY(passesIntegrityCheck(m_env->state.YearDbPath));
    const QString restored = contentOf(m_env->state.YearDbPath);
    QVERIFY(restored.contains("first device"));
    // The live file did hold this row by the time of the restore, so its absence shows that the
    // backup took the committed state alone.
    QVERIFY(!restored.contains("not yet committed"));
}

// A writer that shuts readers out must make the backup fail before anything is renamed or
// replaced, in the local folder as well as on the drive.
void TestBackupService::databaseLockedByAWriterIsNotBackedUp()
{
    QCOMPARE(service().backup(drive()), BackupService::Result::Done);
    const QString local = service().localFolder();
    const QStringList backups = {local + "/1403.Zip", local + "/database.Zip", drive() + "/BackupNV_1403.Zip",
                                 drive() + "/BackupNV_database.Zip"};
    QList<QByteArray> before;
    for (const QString& path : backups)
        before << fileBytes(path);
    {
        SpilledWriter writer(m_env->state.YearDbPath);
        // Checks the setup: if the writer's change had stayed in its cache, the file would be
        // readable and the backup would rightly succeed.
        QVERIFY2(!readable(m_env->state.YearDbPath),
                 "the writer must hold the file in the middle of its write");
        BackupService backup = service();
        backup.setBusyWait(200);

        QCOMPARE(backup.backup(drive()), BackupService::Result::Unsound);
        // The word is from SQLite's own message, so the cause of the refusal has to reach the
        // caller.
        QVERIFY(backup.lastError().contains("locked"));
    }

    for (int i = 0; i < backups.size(); ++i)
        QCOMPARE(fileBytes(backups.at(i)), before.at(i));
    QCOMPARE(QDir(local).entryList(QDir::Files | QDir::Hidden), QStringList({"1403.Zip", "database.Zip"}));
    // Just the newest backup is listed, so the failed attempt did not put the earlier one aside
    // under a date.
    QCOMPARE(BackupService::generationsOn(drive(), "1403", false), QStringList({QString()}));
    // The writer is gone by now and its change rolled back, so the untouched backups can be
    // restored.
    QCOMPARE(service().restore(drive()), BackupService::Result::Done);
    QVERIFY(passesIntegrityCheck(m_env->state.YearDbPath));
}

void TestBackupService::damagedDatabaseNeverReplacesAGoodBackup()
{
    // Adds 3000 rows so that the file is far above the size wipePage needs and its middle lies
    // among pages in use.
    m_env->exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO TableTamirat (code, customer, phone) SELECT i, 'مشتری ' || i, '0912' || i FROM n");
    QCOMPARE(service().backup(drive()), BackupService::Result::Done);
    const QByteArray good = fileBytes(drive() + "/BackupNV_1403.Zip");
    const QByteArray goodLocal = fileBytes(service().localFolder() + "/1403.Zip");
    // The backup above has closed the connection, so the page is wiped in a file this test no
    // longer has open.
    wipePage(m_env->state.YearDbPath);

    BackupService backup = service();
    QCOMPARE(backup.backup(drive()), BackupService::Result::Unsound);

    QVERIFY(!backup.lastError().isEmpty());
    QCOMPARE(fileBytes(drive() + "/BackupNV_1403.Zip"), good);
    QCOMPARE(fileBytes(service().localFolder() + "/1403.Zip"), goodLocal);
    // The good backup was not moved to a dated name either; it is still the newest.
    QCOMPARE(BackupService::generationsOn(drive(), "1403", false), QStringList({QString()}));
}

void TestBackupService::withoutADriveTheLocalBackupIsStillMade()
{
    const QString year = contentOf(m_env->state.YearDbPath);

    // A null path stands for no drive: the result is still Done, and the local pair is the whole
    // backup.
    QCOMPARE(service().backup(QString()), BackupService::Result::Done);

    QCOMPARE(backedUpContent(service().localFolder() + "/1403.Zip"), year);
    QVERIFY(QFileInfo::exists(service().localFolder() + "/database.Zip"));
    QVERIFY(QDir(drive()).isEmpty());
}

// The drive holds earlier backups of many days; a new backup keeps the 7
// latest days and the latest of each of the 12 latest months, and any of
// them can be restored.
void TestBackupService::generationsAreKeptPrunedAndRestored()
{
    QCOMPARE(service().backup(drive()), BackupService::Result::Done);
    const QString first = contentOf(m_env->state.YearDbPath);
    QStringList planted = {"1405/09/20", "1405/09/21", "1405/09/22", "1405/09/23", "1405/08/01", "1405/08/15",
                           "1405/07/03", "1404/12/29", "1404/06/01", "1404/01/05", "1403/11/11"};
    // Adds the 15th of each month of 1403, from 1403/01/15 to 1403/12/15, to the eleven dates
    // above, which makes 23.
    for (int month = 1; month <= 12; ++month)
        planted << QStringLiteral("1403/%1/15").arg(month, 2, 10, QLatin1Char('0'));
    // The planted files are copies of the first backup, so restoring any of these dates must give
    // the content `first`.
    for (const QString& date : planted)
        for (const QString& name :
             {QStringLiteral("BackupNV_1403.Zip"), QStringLiteral("BackupNV_database.Zip")})
            QVERIFY(QFile::copy(drive() + "/" + name, drive() + "/" + generations::datedName(name, date)));
    // The newest backups were made on 1405/09/24.
    const QDateTime madeOn(QDate(2026, 12, 15), QTime(18, 0));
    for (const QString& path :
         {drive() + "/BackupNV_1403.Zip", drive() + "/BackupNV_database.Zip",
          service().localFolder() + "/1403.Zip", service().localFolder() + "/database.Zip"}) {
        // The date given to an earlier backup comes from the file's modification time, so that is
        // set here. Qt can change it only on an open file.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite) &&
                file.setFileTime(madeOn, QFileDevice::FileModificationTime));
    }
    m_env->openYear("1403");
    addRows(QStringLiteral("second"));
    m_env->db.close();
    const QString second = contentOf(m_env->state.YearDbPath);

    QCOMPARE(service().backup(drive()), BackupService::Result::Done);

    // Of 24 dates, the 7 latest days reach back to 1405/08/01. The 12 latest months are counted
    // among those with a backup, so they reach from 1405/09 back to 1403/07 and add ten more
    // dates. 1403/11/11 goes because 1403/11/15 is later in its month, and 1403/01 to 1403/06 fall
    // outside. With the newest, listed as an empty string, 18 entries remain.
    const QStringList kept = {QString(),    "1405/09/24", "1405/09/23", "1405/09/22", "1405/09/21",
                              "1405/09/20", "1405/08/15", "1405/08/01", "1405/07/03", "1404/12/29",
                              "1404/06/01", "1404/01/05", "1403/12/15", "1403/11/15", "1403/10/15",
                              "1403/09/15", "1403/08/15", "1403/07/15"};
    QCOMPARE(BackupService::generationsOn(drive(), "1403", false), kept);
    // Each generation is a pair, so 18 entries make 36 files; half a pair left by the pruning
    // would break the count.
    QCOMPARE(QDir(drive()).entryList(QDir::Files).size(), 2 * kept.size());
    // The dates were planted on the drive only, so the local folder has just the newest pair and
    // the one made before it.
    QCOMPARE(QDir(service().localFolder()).entryList(QDir::Files),
             QStringList({"1403.Zip", "1403_1405-09-24.Zip", "database.Zip", "database_1405-09-24.Zip"}));

    QCOMPARE(service().restore(drive(), "1404/06/01"), BackupService::Result::Done);
    QCOMPARE(contentOf(m_env->state.YearDbPath), first);
    QCOMPARE(service().restore(drive()), BackupService::Result::Done);
    QCOMPARE(contentOf(m_env->state.YearDbPath), second);
    // This date was pruned above, so its files are gone and the restore finds nothing to work
    // with.
    QCOMPARE(service().restore(drive(), "1403/06/15"), BackupService::Result::BackupMissing);
}

void TestBackupService::olderBackupIsRestoredOnlyWhenAccepted_data()
{
    QTest::addColumn<QStringList>("aging");
    // The two rows age the year file to different degrees: one loses only its recorded year, the
    // other the whole table that names its shop and year.
    QTest::newRow("year file without its fiscal year")
        << QStringList{"UPDATE year_owner SET fiscal_year = NULL"};
    QTest::newRow("year file without pair id or year")
        << QStringList{"DROP TABLE year_owner", "PRAGMA user_version = 2"};
}

// A backup of an older version does not record its year (or its shop): it is
// this shop's older backup only on the user's word.
void TestBackupService::olderBackupIsRestoredOnlyWhenAccepted()
{
    QFETCH(QStringList, aging);
    QCOMPARE(service().backup(drive()), BackupService::Result::Done);
    const QString yearZip = drive() + "/BackupNV_1403.Zip";
    writeFileBytes(yearZip, deflated(changedDatabase(inflated(yearZip), aging)));
    // Read after the ageing, because the restore must reproduce the file in that older state.
    const QString backedUp = backedUpContent(yearZip);
    m_env->openYear("1403");
    addRows(QStringLiteral("live"));
    m_env->db.close();
    const QByteArray liveYear = fileBytes(m_env->state.YearDbPath);

    // Without the user's consent the restore ends in a result of its own, so the caller can ask,
    // and the live file is not touched meanwhile.
    BackupService asking = service();
    QCOMPARE(asking.restore(drive()), BackupService::Result::OlderBackup);
    QCOMPARE(asking.refusedFile(), yearZip);
    QCOMPARE(fileBytes(m_env->state.YearDbPath), liveYear);

    // Consent is given on a new service and holds for that object alone, so it cannot carry over
    // to a later restore.
    BackupService accepted = service();
    accepted.setAcceptOlderBackup(true);
    QCOMPARE(accepted.restore(drive()), BackupService::Result::Done);
    QCOMPARE(contentOf(m_env->state.YearDbPath), backedUp);
    // The next open marks it as this shop's file of its year.
    m_env->openYear("1403");
    // Closed before the marks are read, so that inspect sees what the open wrote into the file.
    m_env->db.close();
    QString error;
    const dbfile::Marks marks = dbfile::inspect(m_env->state.YearDbPath, dbfile::Kind::Year, &error);
    QCOMPARE(marks.fiscalYear, QStringLiteral("1403"));
    QVERIFY(!marks.pairId.isEmpty());
}

void TestBackupService::inflationStopsBeforeTheDiskFills_data()
{
    QTest::addColumn<qint64>("freeOnDataDisk");
    QTest::addColumn<BackupService::Result>("expected");
    // 70 MB of zeros in a stream of some 70 KB: far beyond any year file of this size.
    QTest::newRow("a stream made to grow") << qint64(-1) << BackupService::Result::TooLarge;
    // This row keeps the good backup and lowers only the free space reported, so the refusal must
    // come from the room on the data disk and not from the file.
    QTest::newRow("a disk with little room") << qint64(16 * 1024 * 1024 + 4096) << BackupService::Result::NoSpaceLocal;
}

void TestBackupService::inflationStopsBeforeTheDiskFills()
{
    QFETCH(qint64, freeOnDataDisk);
    QFETCH(BackupService::Result, expected);
    QCOMPARE(service().backup(drive()), BackupService::Result::Done);
    const QString yearZip = drive() + "/BackupNV_1403.Zip";
    // 73400320 zero bytes replace the year file only for the first row. The content is no database
    // either, but the size must stop the inflation first, hence TooLarge and not NotABackup.
    if (expected == BackupService::Result::TooLarge)
        writeFileBytes(yearZip, deflated(QByteArray(70 * 1024 * 1024, '\0')));
    const QByteArray liveYear = fileBytes(m_env->state.YearDbPath);
    const QString folder = QFileInfo(m_env->state.YearDbPath).absolutePath();
    BackupService restore = service();
    restore.setFreeSpace([&](const QString&) { return freeOnDataDisk; });

    QCOMPARE(restore.restore(drive()), expected);

    // The year file is named even when the disk is at fault, because it was the one being inflated
    // when the restore stopped.
    QCOMPARE(restore.refusedFile(), yearZip);
    QCOMPARE(fileBytes(m_env->state.YearDbPath), liveYear);
    // What had been inflated up to the stop must be removed, or a refused restore would itself use
    // up the disk.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"1403.db", "database.db"}));
}

// The local folder cannot take the backup: the shop is told its disk is
// full, not that its data file is damaged, and no earlier backup is lost.
void TestBackupService::fullDataDiskIsNotTakenForADamagedFile()
{
    QCOMPARE(service().backup(drive()), BackupService::Result::Done);
    const QByteArray earlier = fileBytes(service().localFolder() + "/1403.Zip");
    BackupService backup = service();
    // A failed write alone does not say why it failed; with no free space reported, it has to be
    // put down to a full disk.
    backup.setFreeSpace([](const QString&) { return qint64(0); });
    // The first file cannot be written: a folder stands in its place, as a full disk would stop it.
    backup.setStepHook([&](const QString& step) {
        // The hook runs before the step it names. mid(6) drops "write " and leaves the file's
        // name, so a step "write 1403.Zip" gets a folder called 1403.Zip in the staging folder,
        // and a file of that name cannot be opened for writing.
        if (step.startsWith("write "))
            QDir(fileswitch::stagingFolder(backup.localFolder())).mkdir(step.mid(6));
    });

    QCOMPARE(backup.backup(drive()), BackupService::Result::NoSpaceLocal);

    // The earlier backup is still the newest under its own name, and its bytes have not changed.
    QCOMPARE(fileBytes(service().localFolder() + "/1403.Zip"), earlier);
    QVERIFY(!QFileInfo::exists(fileswitch::stagingFolder(service().localFolder())));
}

// Runs without a display, as no test here needs one. The moc file is included below because a
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBackupService)
#include "tst_backupservice.moc"
