#include "app/startup/datafolder.h"
#include "data/database.h"
#include "data/dataroot.h"
#include "data/sql.h"
#include "scriptedmessages.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A home for one start: the user's settings file, the user's data folder and a
// shop data disk, all under one throw-away folder.
struct StartFixture
{
    StartFixture() : settings(home.filePath("settings.ini"), QSettings::IniFormat) {}
    QString userData() const { return home.filePath("share/Nurvex"); }
    QString disk() const { return home.filePath("disk/shop"); }
    void makeShopData(const QString& root) const
    {
        Database db(QStringLiteral("shopdata"));
        QString error;
        QVERIFY2(db.openCommon(commonDbPath(root), &error), qPrintable(error));
    }

    QTemporaryDir home;
    QSettings settings;
    ScriptedMessages messages;
};

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rootIsChosenInOrder_data();
    void rootIsChosenInOrder();
    void folderWithDatabaseGoesOnWithoutQuestion();
    void folderWithoutDatabaseAsksNamingIt_data();
    void folderWithoutDatabaseAsksNamingIt();
    void rememberedFolderOutlivesTheDefault();
    void commonFileAloneMakesNoYearFile();
};

void TestDataFolder::rootIsChosenInOrder_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing chosen: user's folder") << ""
                                                   << ""
                                                   << "/home/shop/.local/share/Nurvex";
    QTest::newRow("remembered") << ""
                                << "/srv/old"
                                << "/srv/old";
    QTest::newRow("configured wins") << "/mnt/data/shop"
                                     << "/srv/old"
                                     << "/mnt/data/shop";
    QTest::newRow("blank configuration ignored") << "   "
                                                 << "/srv/old/"
                                                 << "/srv/old";
    QTest::newRow("path cleaned") << " /mnt/data//shop/../shop2 "
                                  << ""
                                  << "/mnt/data/shop2";
}

void TestDataFolder::rootIsChosenInOrder()
{
    QFETCH(QString, configured);
    QFETCH(QString, remembered);
    QFETCH(QString, expected);
    QCOMPARE(chooseDataRoot(configured, remembered, "/home/shop/.local/share/Nurvex"), expected);
}

void TestDataFolder::folderWithDatabaseGoesOnWithoutQuestion()
{
    StartFixture f;
    f.makeShopData(f.userData());
    DataFolder folder(f.settings, QString(), f.userData());
    QCOMPARE(folder.root(), f.userData());
    QVERIFY(folder.confirm(f.messages));
    QVERIFY(f.messages.asked.isEmpty());
    QVERIFY(f.messages.unexpected.isEmpty());
}

void TestDataFolder::folderWithoutDatabaseAsksNamingIt_data()
{
    QTest::addColumn<bool>("onDisk");       // the configuration names a data disk
    QTest::addColumn<bool>("folderExists"); // the folder is there, without a database
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("says");
    QTest::newRow("new installation, yes") << false << false << true << "نخستین بار";
    QTest::newRow("new installation, no") << false << false << false << "نخستین بار";
    QTest::newRow("data disk not mounted, no") << true << false << false << "پیدا نشد";
    QTest::newRow("data disk not mounted, yes") << true << false << true << "پیدا نشد";
    QTest::newRow("empty folder on the disk, no") << true << true << false << "هیچ پایگاه داده ای نیست";
}

void TestDataFolder::folderWithoutDatabaseAsksNamingIt()
{
    QFETCH(bool, onDisk);
    QFETCH(bool, folderExists);
    QFETCH(bool, answer);
    QFETCH(QString, says);
    StartFixture f;
    const QString root = onDisk ? f.disk() : f.userData();
    if (folderExists)
        QVERIFY(QDir().mkpath(root));
    DataFolder folder(f.settings, onDisk ? f.disk() : QString(), f.userData());
    f.messages.answers = {answer};

    QCOMPARE(folder.confirm(f.messages), answer);
    QCOMPARE(f.messages.asked.size(), 1);
    // Enter must not make an empty database.
    QVERIFY(f.messages.askedDefaults == QList<Messages::Answer>{Messages::Answer::No});
    QVERIFY2(f.messages.asked.first().contains(QDir::toNativeSeparators(root)),
             qPrintable(f.messages.asked.first()));
    QVERIFY2(f.messages.asked.first().contains(says), qPrintable(f.messages.asked.first()));
    // Nothing is made on a No; a Yes makes the folder, not yet any file.
    QCOMPARE(QFileInfo(root).isDir(), answer || folderExists);
    QVERIFY(!QFileInfo::exists(commonDbPath(root)));
}

void TestDataFolder::rememberedFolderOutlivesTheDefault()
{
    StartFixture f;
    f.makeShopData(f.disk());
    DataFolder first(f.settings, f.disk(), f.userData());
    QVERIFY(first.confirm(f.messages));
    first.remember();

    // The configuration no longer names the disk, and the disk is gone: the
    // next start still looks there and asks, instead of starting an empty shop
    // in the user's folder.
    QVERIFY(QDir(f.home.filePath("disk")).removeRecursively());
    QSettings reread(f.home.filePath("settings.ini"), QSettings::IniFormat);
    DataFolder next(reread, QString(), f.userData());
    QCOMPARE(next.root(), f.disk());
    QVERIFY(!next.confirm(f.messages));
    QCOMPARE(f.messages.asked.size(), 1);
    QVERIFY(f.messages.asked.first().contains(QStringLiteral("پیدا نشد")));
    QVERIFY(!QFileInfo::exists(f.userData()));
}

void TestDataFolder::commonFileAloneMakesNoYearFile()
{
    StartFixture f;
    f.makeShopData(f.userData());
    const QStringList files = QDir(f.userData() + "/DataBase").entryList(QDir::Files);
    QCOMPARE(files, QStringList{"database.db"});
    Database db(QStringLiteral("reopened"));
    QString error;
    QVERIFY(db.openCommon(commonDbPath(f.userData()), &error));
    QCOMPARE(scalar(db.handle(), "select count(*) from UsersAccount").toInt(), 0);
    QCOMPARE(scalar(db.handle(), "select count(*) from sqlite_master where name = 'TableTamirat'").toInt(),
             0);
    QCOMPARE(QFile(commonDbPath(f.userData())).permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
