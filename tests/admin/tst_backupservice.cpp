#include "admin/backup/backupservice.h"
#include "core/zlibcodec.h"
#include "data/sql.h"
#include "testenv.h"
#include "testfiles.h"

#include <QtTest>

namespace {

QByteArray inflated(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot open>";
    QByteArray out;
    const bool ok = zlibcodec::inflate(
        file, [&](const char* d, qint64 n) { return out.append(d, n), true; }, nullptr);
    return ok ? out : QByteArray("<damaged>");
}

} // namespace

class TestBackupService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void backupWritesBothFilesThatInflateToTheDatabases();
    void backupAgainOverwritesEveryFile();
    void restoreReproducesTheBackedUpFiles();
    void restoreWithAMissingFileChangesNothing_data();
    void restoreWithAMissingFileChangesNothing();
    void damagedBackupLeavesTheLiveFilesUntouched_data();
    void damagedBackupLeavesTheLiveFilesUntouched();
    void freeSpaceIsCheckedAgainstTheCompressedSize_data();
    void freeSpaceIsCheckedAgainstTheCompressedSize();
    void unwritableDriveFails_data();
    void unwritableDriveFails();

private:
    // Fills both files with enough rows that they compress well below their size.
    void addRows(const QString& tag);
    QString drive() const { return m_drive->path(); }
    BackupService service() { return BackupService(m_env->db, m_env->state); }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QTemporaryDir> m_drive;
};

void TestBackupService::init()
{
    m_env.reset(); // the connection name is shared: the old environment must go first
    m_env = std::make_unique<TestEnv>(QStringLiteral("1403"));
    m_drive = std::make_unique<QTemporaryDir>();
    addRows(QStringLiteral("first"));
}

void TestBackupService::addRows(const QString& tag)
{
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
    QList<QPair<qint64, qint64>> gauge;
    backup.setProgress([&](qint64 value, qint64 maximum) { gauge.append({value, maximum}); });

    QCOMPARE(backup.backup(drive()), BackupService::Result::Done);

    QVERIFY(!m_env->db.isOpen());
    const QString local = QFileInfo(m_env->state.CommonDbPath).dir().filePath("../BackUp");
    QCOMPARE(QFileInfo(backup.localFolder()).canonicalFilePath(), QFileInfo(local).canonicalFilePath());
    const QByteArray year = fileBytes(m_env->state.YearDbPath);
    const QByteArray common = fileBytes(m_env->state.CommonDbPath);
    QVERIFY(year.startsWith("SQLite format 3"));
    QCOMPARE(inflated(local + "/1403.Zip"), year);
    QCOMPARE(inflated(local + "/database.Zip"), common);
    QCOMPARE(inflated(drive() + "/BackupNV_1403.Zip"), year);
    QCOMPARE(inflated(drive() + "/BackupNV_database.Zip"), common);
    QCOMPARE(fileBytes(drive() + "/BackupNV_1403.Zip"), fileBytes(local + "/1403.Zip"));
    QVERIFY(fileBytes(local + "/1403.Zip").startsWith("\x78\x01")); // zlib header of the fastest level
    QCOMPARE(QFileInfo(local + "/1403.Zip").permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());

    QVERIFY(gauge.contains(qMakePair(qint64(10), qint64(100))));
    QVERIFY(gauge.contains(qMakePair(qint64(50), qint64(100))));
    QCOMPARE(gauge.last(), qMakePair(qint64(100), qint64(100)));
    const qint64 yearZip = QFileInfo(local + "/1403.Zip").size();
    QVERIFY2(gauge.contains(qMakePair(yearZip, yearZip)), "the copy shows its bytes against the file size");
}

void TestBackupService::backupAgainOverwritesEveryFile()
{
    QCOMPARE(service().backup(drive()), BackupService::Result::Done);
    const QByteArray firstYear = fileBytes(m_env->state.YearDbPath);
    m_env->openYear("1403");
    addRows(QStringLiteral("second"));
    m_env->db.close();
    const QByteArray secondYear = fileBytes(m_env->state.YearDbPath);
    QVERIFY(secondYear != firstYear);

    QCOMPARE(service().backup(drive()), BackupService::Result::Done);

    const QString local = service().localFolder();
    QCOMPARE(inflated(local + "/1403.Zip"), secondYear);
    QCOMPARE(inflated(drive() + "/BackupNV_1403.Zip"), secondYear);
    QCOMPARE(inflated(local + "/database.Zip"), fileBytes(m_env->state.CommonDbPath));
    QCOMPARE(inflated(drive() + "/BackupNV_database.Zip"), fileBytes(m_env->state.CommonDbPath));
}

void TestBackupService::restoreReproducesTheBackedUpFiles()
{
    QCOMPARE(service().backup(drive()), BackupService::Result::Done);
    const QByteArray year = fileBytes(m_env->state.YearDbPath);
    const QByteArray common = fileBytes(m_env->state.CommonDbPath);
    m_env->openYear("1403");
    addRows(QStringLiteral("after the backup"));
    m_env->db.close();
    QVERIFY(fileBytes(m_env->state.YearDbPath) != year);

    QList<qint64> gauge;
    BackupService restore = service();
    restore.setProgress([&](qint64 value, qint64) { gauge.append(value); });
    QCOMPARE(restore.restore(drive()), BackupService::Result::Done);

    QCOMPARE(fileBytes(m_env->state.YearDbPath), year);
    QCOMPARE(fileBytes(m_env->state.CommonDbPath), common);
    QCOMPARE(gauge, QList<qint64>({10, 100}));
    m_env->openYear("1403");
    QCOMPARE(scalar(m_env->sql(), "SELECT COUNT(*) FROM TableTamirkar").toInt(), 200);
}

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
    m_env->openYear("1403");
    addRows(QStringLiteral("live"));
    m_env->db.close();
    const QByteArray year = fileBytes(m_env->state.YearDbPath);
    const QByteArray common = fileBytes(m_env->state.CommonDbPath);

    QCOMPARE(service().restore(drive()), BackupService::Result::BackupMissing);

    QCOMPARE(fileBytes(m_env->state.YearDbPath), year);
    QCOMPARE(fileBytes(m_env->state.CommonDbPath), common);
}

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

    QCOMPARE(service().restore(drive()), BackupService::Result::Failed);

    QCOMPARE(fileBytes(m_env->state.YearDbPath), year);
    QCOMPARE(fileBytes(m_env->state.CommonDbPath), common);
    const QStringList leftovers =
        QDir(QFileInfo(m_env->state.YearDbPath).absolutePath()).entryList(QDir::Files);
    QCOMPARE(leftovers, QStringList({"1403.db", "database.db"}));
}

void TestBackupService::freeSpaceIsCheckedAgainstTheCompressedSize_data()
{
    QTest::addColumn<qint64>("spareForYear");
    QTest::addColumn<qint64>("spareForCommon");
    QTest::addColumn<BackupService::Result>("expected");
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
    QCOMPARE(service().backup(sizing.path()), BackupService::Result::Done);
    const qint64 yearZip = QFileInfo(sizing.path() + "/BackupNV_1403.Zip").size();
    const qint64 commonZip = QFileInfo(sizing.path() + "/BackupNV_database.Zip").size();
    QVERIFY2(yearZip < QFileInfo(m_env->state.YearDbPath).size() / 2, "the fixture must compress well");

    BackupService backup = service();
    int asked = 0;
    QStringList roots;
    backup.setFreeSpace([&](const QString& root) {
        roots.append(root);
        return ++asked == 1 ? yearZip + spareForYear : commonZip + spareForCommon;
    });
    QCOMPARE(backup.backup(drive()), expected);

    QCOMPARE(QFileInfo(roots.first()).canonicalFilePath(), QFileInfo(drive()).canonicalFilePath());
    QCOMPARE(QFileInfo::exists(drive() + "/BackupNV_1403.Zip"),
             expected != BackupService::Result::NoSpaceForYear);
    QCOMPARE(QFileInfo::exists(drive() + "/BackupNV_database.Zip"), expected == BackupService::Result::Done);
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
    writeFileBytes(drive() + "/occupied", "a file, not a folder");

    QCOMPARE(service().backup(drive() + "/" + root), BackupService::Result::Failed);

    QCOMPARE(QDir(drive()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"occupied"}));
}

QTEST_GUILESS_MAIN(TestBackupService)
#include "tst_backupservice.moc"
