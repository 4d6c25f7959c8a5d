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
    QCOMPARE(folder.confirm(f.messages), StartChoice::ShopFound);
    QVERIFY(f.messages.asked.isEmpty());
    QVERIFY(f.messages.unexpected.isEmpty());
}

void TestDataFolder::folderWithoutDatabaseAsksNamingIt_data()
{
    QTest::addColumn<bool>("onDisk");       // the configuration names a data disk
    QTest::addColumn<bool>("folderExists"); // the folder is there, without a database
    QTest::addColumn<int>("answer");        // 0 new files, 1 the earlier version's files, 2 end
    QTest::addColumn<StartChoice>("choice");
    QTest::addColumn<QString>("says");
    QTest::newRow("new installation, new files")
        << false << false << 0 << StartChoice::NewFiles << "نخستین بار";
    QTest::newRow("new installation, earlier files")
        << false << false << 1 << StartChoice::ImportLegacy << "نخستین بار";
    QTest::newRow("new installation, end") << false << false << 2 << StartChoice::Quit << "نخستین بار";
    QTest::newRow("data disk not mounted, end") << true << false << 2 << StartChoice::Quit << "پیدا نشد";
    QTest::newRow("data disk not mounted, new files")
        << true << false << 0 << StartChoice::NewFiles << "پیدا نشد";
    QTest::newRow("empty folder on the disk, end")
        << true << true << 2 << StartChoice::Quit << "هیچ پایگاه داده ای نیست";
}

void TestDataFolder::folderWithoutDatabaseAsksNamingIt()
{
    QFETCH(bool, onDisk);
    QFETCH(bool, folderExists);
    QFETCH(int, answer);
    QFETCH(StartChoice, choice);
    QFETCH(QString, says);
    StartFixture f;
    const QString root = onDisk ? f.disk() : f.userData();
    if (folderExists)
        QVERIFY(QDir().mkpath(root));
    DataFolder folder(f.settings, onDisk ? f.disk() : QString(), f.userData());
    f.messages.choices = {answer};

    QCOMPARE(folder.confirm(f.messages), choice);
    QCOMPARE(f.messages.asked.size(), 1);
    QCOMPARE(f.messages.offered.first(),
             (QStringList{QStringLiteral("اطلاعات تازه و خالی"),
                          QStringLiteral("آوردن از پرونده های نسخه پیشین"), QStringLiteral("خروج")}));
    // Enter must not make an empty database.
    QCOMPARE(f.messages.offeredDefaults, QList<int>{2});
    QVERIFY2(f.messages.asked.first().contains(QDir::toNativeSeparators(root)),
             qPrintable(f.messages.asked.first()));
    QVERIFY2(f.messages.asked.first().contains(says), qPrintable(f.messages.asked.first()));
    // Only new files make the folder, and not yet any file; the import makes its own.
    QCOMPARE(QFileInfo(root).isDir(), choice == StartChoice::NewFiles || folderExists);
    QVERIFY(!QFileInfo::exists(commonDbPath(root)));
}

void TestDataFolder::rememberedFolderOutlivesTheDefault()
{
    StartFixture f;
    f.makeShopData(f.disk());
    DataFolder first(f.settings, f.disk(), f.userData());
    QCOMPARE(first.confirm(f.messages), StartChoice::ShopFound);
    first.remember();

    // The configuration no longer names the disk, and the disk is gone: the
    // next start still looks there and asks, instead of starting an empty shop
    // in the user's folder.
    QVERIFY(QDir(f.home.filePath("disk")).removeRecursively());
    QSettings reread(f.home.filePath("settings.ini"), QSettings::IniFormat);
    DataFolder next(reread, QString(), f.userData());
    QCOMPARE(next.root(), f.disk());
    QCOMPARE(next.confirm(f.messages), StartChoice::Quit);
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
