#include "admin/backup/backupservice.h"
#include "admin/backup/generations.h"
#include "core/zlibcodec.h"
#include "data/databasefile.h"
#include "data/datafiletrust.h"
#include "data/fileswitch.h"
#include "data/sql.h"
#include "shoprows.h"
#include "testenv.h"
#include "testfiles.h"

#include <QtTest>

namespace {

// Thrown by the step hook where the program is taken to be killed.
struct Killed
{};

// The mark both files of one backup carry; files of different backups carry different ones.
QString markOf(const QString& database, bool year)
{
    FileConnection file(database, QStringLiteral("QSQLITE_OPEN_READONLY"));
    return scalar(file.db(), year ? "SELECT devicename FROM TableTamirat WHERE code = 1"
                                  : "SELECT name FROM TableTamirkar WHERE id = 1")
        .toString();
}

QString backupMarkOf(const QString& backup, bool year)
{
    QFile compressed(backup);
    QTemporaryDir dir;
    QFile out(dir.filePath("inflated.db"));
    if (!compressed.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return "<cannot open>";
    const bool whole = zlibcodec::inflate(
        compressed, [&](const char* d, qint64 n) { return out.write(d, n) == n; }, nullptr);
    out.close();
    return whole ? markOf(out.fileName(), year) : QString("<damaged>");
}

// Each pair of backups in `folder` (the newest and every dated one): the
// marks of its two files, which must be the same.
QStringList pairsIn(const QString& folder, const QString& yearName, const QString& commonName)
{
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QStringList pairs;
    QStringList dated = generations::datesOf(yearName, files) + generations::datesOf(commonName, files);
    dated.removeDuplicates();
    for (const QString& date : QStringList{QString()} + dated) {
        const auto name = [&](const QString& newest) {
            return QDir(folder).filePath(date.isEmpty() ? newest : generations::datedName(newest, date));
        };
        pairs << backupMarkOf(name(yearName), true) + "|" + backupMarkOf(name(commonName), false);
    }
    return pairs;
}

void expectWhole(const QStringList& pairs, const QStringList& allowed)
{
    for (const QString& pair : pairs) {
        const QStringList marks = pair.split('|');
        QVERIFY2(marks.at(0) == marks.at(1) && allowed.contains(marks.at(0)), qPrintable(pair));
    }
}

} // namespace

class TestBackupKills : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void backupStoppedAtAnyStepLeavesEveryPairWhole();
    void restoreStoppedAtAnyStepLeavesTheLivePairWhole();
    void leftoversOfAnUncommittedSwitchAreRemovedAtTheNextStart();

private:
    void mark(const QString& tag);
    // The steps one run of `work` goes through, without stopping it.
    QStringList stepsOf(const std::function<void(BackupService&)>& work);
    // Runs `work` once more, stopped before step `at`; then the next start's recovery.
    void killAt(int at, const std::function<void(BackupService&)>& work);
    void restartTheProgram();
    BackupService service()
    {
        return BackupService(m_env->db,
                             {m_env->state.FiscalYear, m_env->state.YearDbPath, m_env->state.CommonDbPath});
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QTemporaryDir> m_drive;
};

void TestBackupKills::init()
{
    m_env.reset();
    m_env = std::make_unique<TestEnv>(QStringLiteral("1403"));
    if (m_env->db.onServer())
        QSKIP("a server's backup is one dump file; the pair of files is the SQLite case");
    m_drive = std::make_unique<QTemporaryDir>();
    m_env->exec("INSERT INTO TableTamirat (code, devicename) VALUES (1, '')");
    addAccount(*m_env, AccountRow(""));
}

void TestBackupKills::mark(const QString& tag)
{
    m_env->openYear("1403");
    m_env->exec("UPDATE TableTamirat SET devicename = :t WHERE code = 1", {{"t", tag}});
    m_env->exec("UPDATE TableTamirkar SET name = :t WHERE id = 1", {{"t", tag}});
    m_env->db.close();
}

QStringList TestBackupKills::stepsOf(const std::function<void(BackupService&)>& work)
{
    QStringList steps;
    BackupService counting = service();
    counting.setStepHook([&](const QString& step) { steps << step; });
    work(counting);
    return steps;
}

void TestBackupKills::killAt(int at, const std::function<void(BackupService&)>& work)
{
    int step = 0;
    BackupService killed = service();
    killed.setStepHook([&](const QString&) {
        if (step++ == at)
            throw Killed();
    });
    bool stopped = false;
    try {
        work(killed);
    } catch (const Killed&) {
        stopped = true;
    }
    QVERIFY2(stopped, "the run ended before the step it was to be stopped at");
    restartTheProgram();
}

// What the next start and the next look at the drive do before anything else.
void TestBackupKills::restartTheProgram()
{
    const QStringList files = {m_env->state.CommonDbPath, m_env->state.YearDbPath};
    QCOMPARE(datafiles::prepare(files, 0).kind, datafiles::Problem::Kind::None);
    QString error;
    QVERIFY2(fileswitch::recover(service().localFolder(), &error), qPrintable(error));
    BackupService::generationsOn(m_drive->path(), "1403", false);
}

// Two backups made the newest pair and a dated one; a third is stopped before
// each of its file steps in turn. Every pair, in the local folder and on the
// drive, is afterwards both files of one backup.
void TestBackupKills::backupStoppedAtAnyStepLeavesEveryPairWhole()
{
    const auto backup = [&](BackupService& s) { s.backup(m_drive->path()); };
    mark("first");
    QCOMPARE(service().backup(m_drive->path()), BackupService::Result::Done);
    mark("second");
    QCOMPARE(service().backup(m_drive->path()), BackupService::Result::Done);
    mark("third");
    const QStringList steps = stepsOf(backup);
    QVERIFY2(steps.contains("manifest") && steps.contains("keep BackupNV_1403.Zip") &&
                 steps.contains("move BackupNV_database.Zip"),
             qPrintable(steps.join(", ")));

    for (int at = 0; at < steps.size(); ++at) {
        init();
        mark("first");
        QCOMPARE(service().backup(m_drive->path()), BackupService::Result::Done);
        mark("second");
        QCOMPARE(service().backup(m_drive->path()), BackupService::Result::Done);
        mark("third");

        killAt(at, backup);

        const QString context = QStringLiteral("stopped before %1").arg(steps.at(at));
        const QStringList localPairs = pairsIn(service().localFolder(), "1403.Zip", "database.Zip");
        const QStringList drivePairs = pairsIn(m_drive->path(), "BackupNV_1403.Zip", "BackupNV_database.Zip");
        expectWhole(localPairs, {"first", "second", "third"});
        expectWhole(drivePairs, {"first", "second", "third"});
        QVERIFY2(localPairs.size() == 2 && drivePairs.size() == 2, qPrintable(context));
        QVERIFY2(!QFileInfo::exists(fileswitch::stagingFolder(m_drive->path())), qPrintable(context));
        QVERIFY2(!QFileInfo::exists(fileswitch::stagingFolder(service().localFolder())), qPrintable(context));
        // A backup that got past its drive's manifest holds the newest files everywhere.
        if (steps.lastIndexOf("manifest") < at)
            QCOMPARE(drivePairs.first(), QStringLiteral("third|third"));
    }
}

// The live pair holds "live"; a restore of the backup ("backed up") is stopped
// before each of its file steps in turn. The next start opens a whole pair.
void TestBackupKills::restoreStoppedAtAnyStepLeavesTheLivePairWhole()
{
    const auto restore = [&](BackupService& s) { s.restore(m_drive->path()); };
    mark("backed up");
    QCOMPARE(service().backup(m_drive->path()), BackupService::Result::Done);
    mark("live");
    const QStringList steps = stepsOf(restore);
    QCOMPARE(markOf(m_env->state.YearDbPath, true), QStringLiteral("backed up"));
    QVERIFY2(steps.contains("manifest") && steps.contains("move database.db"), qPrintable(steps.join(", ")));

    for (int at = 0; at < steps.size(); ++at) {
        init();
        mark("backed up");
        QCOMPARE(service().backup(m_drive->path()), BackupService::Result::Done);
        mark("live");

        killAt(at, restore);

        const QString year = markOf(m_env->state.YearDbPath, true);
        const QString common = markOf(m_env->state.CommonDbPath, false);
        const QString context = QStringLiteral("stopped before %1: %2|%3").arg(steps.at(at), year, common);
        QVERIFY2(year == common, qPrintable(context));
        QVERIFY2(year == (steps.indexOf("manifest") < at ? "backed up" : "live"), qPrintable(context));
        const QDir folder = QFileInfo(m_env->state.YearDbPath).absoluteDir();
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"1403.db", "database.db"}));
    }
}

// A restore of an earlier version left "*.restore" files beside the live
// ones, and a switch may be stopped before its manifest: the next start
// removes both and leaves the live files as they were.
void TestBackupKills::leftoversOfAnUncommittedSwitchAreRemovedAtTheNextStart()
{
    m_env->db.close();
    const QString folder = QFileInfo(m_env->state.YearDbPath).absolutePath();
    writeFileBytes(m_env->state.YearDbPath + ".restore", "half a year file");
    writeFileBytes(m_env->state.CommonDbPath + ".restore", "half a common file");
    QString error;
    QVERIFY(fileswitch::begin(folder, &error));
    writeFileBytes(QDir(fileswitch::stagingFolder(folder)).filePath("1403.db"), "staged, never committed");
    const QByteArray year = fileBytes(m_env->state.YearDbPath);

    restartTheProgram();

    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"1403.db", "database.db"}));
    QCOMPARE(fileBytes(m_env->state.YearDbPath), year);
}

QTEST_GUILESS_MAIN(TestBackupKills)
#include "tst_backupkills.moc"
