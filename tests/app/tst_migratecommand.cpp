#include "app/programconfig.h"
#include "app/startup/migratecommand.h"
#include "scriptedmessages.h"

#include <QTemporaryDir>
#include <QtTest>

class TestMigrateCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void folderComesFromTheArguments_data();
    void folderComesFromTheArguments();
    void serverMustBeNamed_data();
    void serverMustBeNamed();
};

void TestMigrateCommand::folderComesFromTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("folder"); // "-": no move asked for
    QTest::newRow("ordinary start") << QStringList{"nurvex"} << "-";
    QTest::newRow("folder given") << QStringList{"nurvex", "--migrate-to-postgresql", "/srv/shop"}
                                  << "/srv/shop";
    QTest::newRow("shop's own folder")
        << QStringList{"nurvex", "--migrate-to-postgresql"} << "/home/shop/Nurvex";
    QTest::newRow("another option follows")
        << QStringList{"nurvex", "--migrate-to-postgresql", "--verbose"} << "/home/shop/Nurvex";
    QTest::newRow("folder is not the option") << QStringList{"nurvex", "/srv/shop"} << "-";
}

void TestMigrateCommand::folderComesFromTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, folder);
    const std::optional<QString> found =
        migratecommand::requestedFolder(arguments, QStringLiteral("/home/shop/Nurvex"));
    QCOMPARE(found.value_or(QStringLiteral("-")), folder);
}

void TestMigrateCommand::serverMustBeNamed_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toldUser");
    QTest::newRow("SQLite by default") << ""
                                       << ""
                                       << "Engine=postgresql";
    QTest::newRow("SQLite named") << "sqlite"
                                  << "shop"
                                  << "Engine=postgresql";
    QTest::newRow("unknown engine") << "mysql"
                                    << "shop"
                                    << "mysql";
    QTest::newRow("server without database") << "postgresql"
                                             << ""
                                             << "Name";
}

// Without a server to move to nothing is read or written, and the user learns what to set.
void TestMigrateCommand::serverMustBeNamed()
{
    QFETCH(QString, engine);
    QFETCH(QString, name);
    QFETCH(QString, toldUser);
    QTemporaryDir folder;
    ProgramConfig config;
    config.set(QStringLiteral("Database/Engine"), engine);
    config.set(QStringLiteral("Database/Name"), name);
    ScriptedMessages messages;
    QString log;
    QTextStream out(&log);
    QCOMPARE(migratecommand::run(folder.path(), config, messages, out), 1);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown.first().contains(toldUser), qPrintable(messages.shown.first()));
    QVERIFY(log.contains(toldUser));
    QVERIFY(QDir(folder.path()).isEmpty());
}

QTEST_MAIN(TestMigrateCommand)
#include "tst_migratecommand.moc"
