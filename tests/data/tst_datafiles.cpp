/*
 * Exercises the checks and repairs made around the SQLite files: whether a file is a sound year or
 * common file, whether two files belong together, copying a file in use, and finding out why files
 * cannot be written. The tests build real files in temporary folders and then spoil, lock or
 * write-protect them to reach one outcome at a time. Locks are held by the TestEnv's own
 * connection while the function under test comes in from outside. All of it is skipped when the
 * test engine is a server.
 */
#include "data/databasefile.h"
#include "data/datafiletrust.h"
#include "data/dataroot.h"
#include "data/schema.h"
#include "data/sql.h"
#include "testenv.h"
#include "testfiles.h"

#include "testserver.h"
#include <QElapsedTimer>
#include <QFileInfo>

#include <QtTest>

namespace {

// Masking a file's permissions with this and getting nothing back means that only the owner has
// any access.
constexpr auto GroupOrOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                               QFile::WriteOther | QFile::ExeOther;

// A database file of the test's own, written through a connection of its own.
void makeDatabase(const QString& path, const QStringList& statements)
{
    // An unopened connection ends the whole run through qFatal, since QVERIFY in a helper would
    // only return from the helper and let the test carry on.
    FileConnection connection(path, QString());
    if (!connection.isOpen())
        qFatal("cannot create %s", qPrintable(path));
    for (const QString& statement : statements)
        runSql(connection.db(), statement);
}

// A year file with enough indexed rows that one of its pages can be wiped.
QString yearWithRows(TestEnv& env)
{
    // The 3000 rows are there to make the file long enough for the caller's check of more than 20
    // pages. The connection is closed before returning, because the caller then overwrites the
    // file's bytes directly.
    env.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
             "INSERT INTO TableTamirat (code, customer, phone) SELECT i, 'مشتری ' || i, '0912' || i FROM n");
    env.db.close();
    return env.state.YearDbPath;
}

} // namespace

class TestDataFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void soundFilesPassTheirKind_data();
    void soundFilesPassTheirKind();
    void filesOpenedTogetherShareAPairId();
    void belongTogether_data();
    void belongTogether();
    void snapshotHoldsOnlyCommittedRows();
    void snapshotWaitsForAnExclusiveWriterAndThenGivesUp();
    void writableFilesAreReady();
    void readOnlyFileOrFolderIsNamed_data();
    void readOnlyFileOrFolderIsNamed();
    void fileLockedByAnotherIsReportedAsLocked();
    void staleSuperJournalsAreRemoved();
    void foldersAreMadeOwnerOnly();
    void filesSqliteCreatesAreOwnerOnly();
};

void TestDataFiles::initTestCase()
{
    // A skip inside initTestCase makes Qt Test leave out all the tests of the class, so none of
    // them needs a check of its own.
    if (testengine::onServer())
        QSKIP("about SQLite files and their folder; a server keeps no files of the program's");
    // Has to come before any test creates a file. filesSqliteCreatesAreOwnerOnly relies on it and
    // makes no such call itself.
    datafiles::restrictNewFiles();
}

void TestDataFiles::soundFilesPassTheirKind_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("asYear");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("year file as year") << "year" << true << true;
    QTest::newRow("common file as common") << "common" << false << true;
    // Rows with accepted false pair the wrong kind with a sound file, or the right kind with a
    // spoilt one, so that the kind and the condition of the file are tested separately.
    QTest::newRow("common file as year") << "common" << true << false;
    QTest::newRow("year file as common") << "year" << false << false;
    QTest::newRow("another program's database") << "foreign" << true << false;
    QTest::newRow("newer schema than the program's") << "newer" << true << false;
    QTest::newRow("year file missing a table") << "no factor" << true << false;
    QTest::newRow("damaged page") << "damaged" << true << false;
    QTest::newRow("random bytes") << "random" << true << false;
    QTest::newRow("empty file") << "empty" << false << false;
    QTest::newRow("missing file") << "missing" << false << false;
}

void TestDataFiles::soundFilesPassTheirKind()
{
    QFETCH(QString, fixture);
    QFETCH(bool, asYear);
    QFETCH(bool, accepted);
    TestEnv env;
    // The fixtures that alter the year file in place keep this path. Those that need a different
    // file replace it further down, after the environment's connection is closed.
    QString path = fixture == "common" ? env.state.CommonDbPath : env.state.YearDbPath;
    // One above the version this program knows, so the row stays "newer" when kYearVersion is
    // raised.
    if (fixture == "newer")
        env.exec(QStringLiteral("PRAGMA main.user_version = %1").arg(schema::kYearVersion + 1));
    if (fixture == "no factor")
        env.exec("DROP TABLE factor");
    if (fixture == "damaged") {
        yearWithRows(env);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Wipes one 4096-byte block in the middle of the file. With 40 pages, for example, the
        // offset is 4096 * 20 = 81920, which is the start of page 21. Requiring more than 20 pages
        // keeps the damage well away from page 1, where SQLite has its header, so the file still
        // looks like a database and the fault is only found by reading further in.
        const qint64 pages = file.size() / 4096;
        QVERIFY(pages > 20);
        file.seek(4096 * (pages / 2));
        file.write(QByteArray(4096, '\0'));
    }
    env.db.close();
    if (fixture == "foreign") {
        path = env.dir.filePath("other.sqlite");
        makeDatabase(path,
                     {"CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)", "PRAGMA user_version = 1"});
    }
    if (fixture == "random") {
        QByteArray noise;
        // A fixed formula instead of a random generator, so each run tests the same bytes: 13 for
        // i = 0, 151 for i = 1, and so on within 0 to 250. The first byte already differs from the
        // "S" that starts an SQLite file.
        for (int i = 0; i < 8192; ++i)
            noise += char((i * 7919 + 13) % 251);
        path = writeFileBytes(env.dir.filePath("noise.db"), noise);
    }
    if (fixture == "empty")
        path = writeFileBytes(env.dir.filePath("empty.db"), {});
    if (fixture == "missing")
        path = env.dir.filePath("missing.db");

    QString pairId, error;
    const bool result =
        dbfile::check(path, asYear ? dbfile::Kind::Year : dbfile::Kind::Common, &pairId, &error);

    QVERIFY2(result == accepted, qPrintable(error));
    // The error text must be filled exactly when the file is refused, so a caller can count on
    // having something to show.
    QCOMPARE(error.isEmpty(), accepted);
    QVERIFY2(!QFileInfo::exists(path + "-journal"), "a check never writes");
    if (fixture == "missing")
        QVERIFY2(!QFileInfo::exists(path), "a check creates nothing");
}

void TestDataFiles::filesOpenedTogetherShareAPairId()
{
    TestEnv env("1402");
    // Opens a second year beside the first in the same environment, so that one common file has
    // two year files to be paired with.
    env.openYear("1403");
    env.db.close();
    QString common, year1402, year1403, error;
    QVERIFY(dbfile::check(env.state.CommonDbPath, dbfile::Kind::Common, &common, &error));
    QVERIFY(dbfile::check(yearDbPath(env.dir.path(), "1402"), dbfile::Kind::Year, &year1402, &error));
    QVERIFY(dbfile::check(env.state.YearDbPath, dbfile::Kind::Year, &year1403, &error));
    QCOMPARE(common.size(), 32);
    QCOMPARE(year1402, common);
    QCOMPARE(year1403, common);

    // A separate environment must get a different id. Without this, an id that was the same
    // everywhere would pass the comparisons above.
    TestEnv otherShop;
    otherShop.db.close();
    QString otherCommon;
    QVERIFY(dbfile::check(otherShop.state.CommonDbPath, dbfile::Kind::Common, &otherCommon, &error));
    QVERIFY(otherCommon != common);
}

void TestDataFiles::belongTogether_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("common");
    QTest::addColumn<bool>("together");
    QTest::newRow("same id") << "ab12"
                             << "ab12" << true;
    QTest::newRow("other shop") << "ab12"
                                << "cd34" << false;
    // The rule is not symmetric. A year file without an id is accepted next to a common file that
    // has one, but a year file with an id is refused next to a common file that has none.
    QTest::newRow("year file older than pair ids") << ""
                                                   << "cd34" << true;
    QTest::newRow("common file older than pair ids") << "ab12"
                                                     << "" << false;
}

void TestDataFiles::belongTogether()
{
    QFETCH(QString, year);
    QFETCH(QString, common);
    QFETCH(bool, together);
    QCOMPARE(dbfile::belongTogether(year, common), together);
}

void TestDataFiles::snapshotHoldsOnlyCommittedRows()
{
    TestEnv env;
    env.exec("INSERT INTO TableTamirat (code) VALUES (1)");
    // BEGIN IMMEDIATE takes the write lock but still lets others read, so the snapshot can succeed
    // while row 2 is written but not committed. The COMMIT must stay after the snapshot, or row 2
    // would rightly be in the copy.
    env.exec("BEGIN IMMEDIATE");
    env.exec("INSERT INTO TableTamirat (code) VALUES (2)");
    const QString copy = env.dir.filePath("BackUp/copy.db");

    QString error, pairId;
    QVERIFY2(dbfile::snapshot(env.state.YearDbPath, copy, 200, &error), qPrintable(error));
    env.exec("COMMIT");

    QVERIFY2(dbfile::check(copy, dbfile::Kind::Year, &pairId, &error), qPrintable(error));
    FileConnection snapshot(copy, "QSQLITE_OPEN_READONLY");
    // The codes are joined into one string, so an uncommitted row that slipped in would show as
    // "1,2" instead of "1".
    QCOMPARE(scalar(snapshot.db(), "SELECT group_concat(code) FROM TableTamirat").toString(),
             QStringLiteral("1"));
    QCOMPARE(QFileInfo(copy).permissions() & GroupOrOthers, QFile::Permissions());
}

void TestDataFiles::snapshotWaitsForAnExclusiveWriterAndThenGivesUp()
{
    TestEnv env;
    // Unlike BEGIN IMMEDIATE in the test above, an exclusive lock keeps readers out as well, so
    // the snapshot can only wait until its 300 ms run out.
    env.exec("BEGIN EXCLUSIVE");
    env.exec("INSERT INTO TableTamirat (code) VALUES (2)");
    const QString copy = env.dir.filePath("copy.db");
    QElapsedTimer waited;
    waited.start();

    QString error;
    QVERIFY(!dbfile::snapshot(env.state.YearDbPath, copy, 300, &error));

    // Proves that the snapshot waited instead of failing at once. The bound is 250, not 300, to
    // leave room for timers that are a little early.
    QVERIFY(waited.elapsed() >= 250);
    QVERIFY2(error.contains("locked"), qPrintable(error));
    // Giving up must not leave a partial copy that could later be taken for a backup.
    QVERIFY(!QFileInfo::exists(copy));
    env.exec("ROLLBACK");
}

void TestDataFiles::writableFilesAreReady()
{
    TestEnv env;
    env.db.close();
    const datafiles::Problem problem =
        datafiles::prepare({env.state.CommonDbPath, env.state.YearDbPath}, 100);
    QCOMPARE(int(problem.kind), int(datafiles::Problem::Kind::None));
    // A Problem tests true when something is wrong, so a caller can write if (problem); its
    // message is empty when there is none.
    QVERIFY(!problem);
    QVERIFY(problem.message().isEmpty());
}

void TestDataFiles::readOnlyFileOrFolderIsNamed_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("words");
    QTest::newRow("year file") << "year" << int(datafiles::Problem::Kind::ReadOnlyFile)
                               << "فایل اطلاعات فقط خواندنی";
    QTest::newRow("common file") << "common" << int(datafiles::Problem::Kind::ReadOnlyFile)
                                 << "فایل اطلاعات فقط خواندنی";
    QTest::newRow("folder") << "folder" << int(datafiles::Problem::Kind::ReadOnlyFolder)
                            << "پوشه اطلاعات فقط خواندنی";
}

void TestDataFiles::readOnlyFileOrFolderIsNamed()
{
    QFETCH(QString, what);
    QFETCH(int, kind);
    QFETCH(QString, words);
    TestEnv env;
    env.db.close();
    // The folder case uses the directory that holds the year file. The files in it stay writable,
    // so the folder itself has to be found out and named.
    const QString path = what == "year"     ? env.state.YearDbPath
                         : what == "common" ? env.state.CommonDbPath
                                            : QFileInfo(env.state.YearDbPath).absolutePath();
    const QFile::Permissions before = QFile::permissions(path);
    // Qt has separate flags for the owner and the current user, and on Unix either one sets the
    // owner's write bit, so both have to be cleared.
    QVERIFY(QFile::setPermissions(path, before & ~(QFile::WriteOwner | QFile::WriteUser)));

    const datafiles::Problem problem =
        datafiles::prepare({env.state.CommonDbPath, env.state.YearDbPath}, 100);
    // The permissions are restored before any comparison, because a failing QCOMPARE returns at
    // once and would leave a write-protected folder that the temporary directory could not empty.
    QFile::setPermissions(path, before);

    QCOMPARE(int(problem.kind), kind);
    QCOMPARE(problem.path, path);
    QVERIFY2(problem.message().startsWith(words), qPrintable(problem.message()));
    QVERIFY(problem.message().contains(path));
}

void TestDataFiles::fileLockedByAnotherIsReportedAsLocked()
{
    TestEnv env;
    env.exec("BEGIN EXCLUSIVE");
    env.exec("INSERT INTO TableTamirkar (name) VALUES ('x')");
    QElapsedTimer waited;
    waited.start();

    const datafiles::Problem problem =
        datafiles::prepare({env.state.CommonDbPath, env.state.YearDbPath}, 300);

    QVERIFY(waited.elapsed() >= 250);
    QCOMPARE(int(problem.kind), int(datafiles::Problem::Kind::Locked));
    QVERIFY(problem.message().contains(QStringLiteral("قفل")));
    env.exec("ROLLBACK");
    // The same call finds nothing wrong once the lock is gone, which shows that the lock was the
    // only cause and that prepare left nothing behind to block it.
    QVERIFY(!datafiles::prepare({env.state.CommonDbPath, env.state.YearDbPath}, 300));
}

void TestDataFiles::staleSuperJournalsAreRemoved()
{
    QTemporaryDir dir;
    // Stale because no journal in the folder names it. That it lists 1403.db-journal itself does
    // not count, since that journal names the other super-journal.
    const QString stale =
        writeFileBytes(dir.filePath("1403.db-mj0A1B2C3D"), "1403.db-journal database.db-journal");
    // This one must survive. SQLite takes a journal whose super-journal is missing as belonging to
    // a finished transaction and does not roll it back, so removing the file would leave a
    // half-written change in the database.
    const QString named = writeFileBytes(dir.filePath("1403.db-mj11112222"), "1403.db-journal");
    // A hot journal names its super-journal near its end, after the pages it holds.
    writeFileBytes(dir.filePath("1403.db-journal"),
                   QByteArray(200000, '\x5a') + QFile::encodeName(dir.filePath("1403.db-mj11112222")) +
                       "\0\0");
    const QString database = writeFileBytes(dir.filePath("1403.db"), "kept");

    // The result is the number of files removed: one of the two super-journals, and neither the
    // database nor its journal, although their names start the same way.
    QCOMPARE(datafiles::removeStaleSuperJournals(dir.path()), 1);

    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(QFileInfo::exists(named));
    QVERIFY(QFileInfo::exists(database));
    QVERIFY(QFileInfo::exists(dir.filePath("1403.db-journal")));
}

void TestDataFiles::foldersAreMadeOwnerOnly()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("BackUp");
    QVERIFY(QDir().mkpath(existing));
    // Qt's flags use one hex digit each for owner, user, group and others. 0x7755 therefore gives
    // group and others 5, read (4) plus execute (1), which makePrivateFolder has to take away from
    // a folder that already exists.
    QVERIFY(QFile::setPermissions(existing, QFile::Permissions(0x7755)));
    const QString created = dir.filePath("DataBase");

    QVERIFY(datafiles::makePrivateFolder(existing));
    QVERIFY(datafiles::makePrivateFolder(created));
    // Tightening a folder that does not exist must pass quietly and, as the last check shows, must
    // not create it.
    datafiles::tightenFolder(dir.filePath("missing"));

    for (const QString& folder : {existing, created}) {
        QCOMPARE(QFile::permissions(folder) & GroupOrOthers, QFile::Permissions());
        // Rights are to be taken from the others only; a folder its owner could not write to would
        // be of no use for the data.
        QVERIFY(QFile::permissions(folder).testFlag(QFile::WriteOwner));
    }
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
}

void TestDataFiles::filesSqliteCreatesAreOwnerOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("made-by-sqlite.db");
    makeDatabase(path, {"CREATE TABLE t (x)"});
    QCOMPARE(QFile::permissions(path) & GroupOrOthers, QFile::Permissions());
}

QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
