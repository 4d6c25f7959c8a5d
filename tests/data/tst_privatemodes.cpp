#include "data/privatemodes.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// The permission bits as the system keeps them, without following a link.
mode_t modeOf(const QString& path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return mode_t(-1);
    return info.st_mode & 07777;
}

bool setMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

class TestPrivateModes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dataOfAnOlderVersionBecomesOwnerOnly_data();
    void dataOfAnOlderVersionBecomesOwnerOnly();
    void ownerMadeReadOnlyStaysReadOnly();
    void linksAreNotFollowed();
};

void TestPrivateModes::dataOfAnOlderVersionBecomesOwnerOnly_data()
{
    QTest::addColumn<QString>("path"); // relative to the data folder; a folder ends in "/"
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("data folder") << "" << 0755 << 0700;
    QTest::newRow("database folder") << "DataBase/" << 0755 << 0700;
    QTest::newRow("backup folder") << "BackUp/" << 0777 << 0700;
    QTest::newRow("dated backup generation") << "BackUp/14030818/" << 0755 << 0700;
    QTest::newRow("common file") << "DataBase/database.db" << 0644 << 0600;
    QTest::newRow("year file") << "DataBase/1403.db" << 0666 << 0600;
    QTest::newRow("journal") << "DataBase/1403.db-journal" << 0644 << 0600;
    QTest::newRow("super-journal") << "DataBase/database.db-mj0A1B2C3D" << 0640 << 0600;
    QTest::newRow("backup") << "BackUp/BackupNV_1403.Zip" << 0644 << 0600;
    QTest::newRow("backup of a generation") << "BackUp/14030818/BackupNV_database.Zip" << 0604 << 0600;
    QTest::newRow("log") << "nurvex.log" << 0644 << 0600;
    QTest::newRow("already private") << "DataBase/1402.db" << 0600 << 0600;
}

void TestPrivateModes::dataOfAnOlderVersionBecomesOwnerOnly()
{
    QFETCH(QString, path);
    QFETCH(int, before);
    QFETCH(int, after);
    QTemporaryDir root;
    const QString target = QDir(root.path()).filePath(path);
    if (path.isEmpty() || path.endsWith('/'))
        QVERIFY(QDir().mkpath(target));
    else
        writeFileBytes(target, "data");
    QVERIFY(setMode(target, mode_t(before)));

    privatemodes::restrictDataFolder(root.path());

    QCOMPARE(int(modeOf(target)), after);
}

// Read-only files and folders are named when the data is opened: they must not look writable.
void TestPrivateModes::ownerMadeReadOnlyStaysReadOnly()
{
    QTemporaryDir root;
    const QString file = writeFileBytes(root.filePath("DataBase/1401.db"), "old year");
    QVERIFY(setMode(file, 0444));
    const QString folder = root.filePath("BackUp");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(setMode(folder, 0555));

    privatemodes::restrictDataFolder(root.path());

    QCOMPARE(int(modeOf(file)), 0400);
    QCOMPARE(int(modeOf(folder)), 0500);
    setMode(folder, 0700);
}

void TestPrivateModes::linksAreNotFollowed()
{
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    const QString shared = writeFileBytes(elsewhere.filePath("shared.txt"), "not the shop's");
    QVERIFY(setMode(shared, 0644));
    QVERIFY(setMode(elsewhere.path(), 0755));
    QVERIFY(QDir().mkpath(root.filePath("DataBase")));
    QVERIFY(QFile::link(shared, root.filePath("DataBase/1403.db")));
    QVERIFY(QFile::link(elsewhere.path(), root.filePath("BackUp")));

    privatemodes::restrictDataFolder(root.path());

    QCOMPARE(int(modeOf(shared)), 0644);
    QCOMPARE(int(modeOf(elsewhere.path())), 0755);
    QCOMPARE(int(modeOf(root.filePath("DataBase"))), 0700);
}

QTEST_GUILESS_MAIN(TestPrivateModes)
#include "tst_privatemodes.moc"
