/*
 * Exercises the command-line import of a legacy shop in two halves: turning program arguments into
 * a request, and running that request. The parsing half is table driven and never touches the
 * disk. The running half imports a sample folder into a temporary data folder, collects the report
 * in a string and checks both text and exit code. Its runs share one data folder and must keep
 * their order, because the second is refused on account of what the first wrote.
 */
#include "app/startup/importcommand.h"
#include "data/databaseserver.h"
#include "data/dataroot.h"
#include "legacyshop.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

class TestImportCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsTheArguments_data();
    void readsTheArguments();
    void printsTheFiguresAndExitsZeroOnlyWhenAllAgreed();
};

void TestImportCommand::readsTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("dataRoot");
    // Source and data folder stay empty here because the test skips both when no request is
    // expected.
    QTest::newRow("not asked") << QStringList{"nurvex"} << false << QString() << QString();
    QTest::newRow("source only") << QStringList{"nurvex", "--import-legacy", "/mnt/old"} << true << "/mnt/old"
                                 << "/default";
    QTest::newRow("source and folder")
        << QStringList{"nurvex", "--import-legacy", "/mnt/old", "/srv/shop"} << true << "/mnt/old"
        << "/srv/shop";
    // A missing source still counts as a request, so the import is not silently skipped; the empty
    // source is what later makes run() return 2.
    QTest::newRow("no source") << QStringList{"nurvex", "--import-legacy"} << true << QString() << "/default";
}

void TestImportCommand::readsTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, asked);
    QFETCH(QString, source);
    QFETCH(QString, dataRoot);
    const auto request = importcommand::requested(arguments, QStringLiteral("/default"));
    // A failed QCOMPARE returns from the function, so the optional below is dereferenced only when
    // it holds a value.
    QCOMPARE(request.has_value(), asked);
    if (asked) {
        QCOMPARE(request->source, source);
        QCOMPARE(request->dataRoot, dataRoot);
    }
}

void TestImportCommand::printsTheFiguresAndExitsZeroOnlyWhenAllAgreed()
{
    QTemporaryDir dir;
    QString printed;
    // The stream writes straight into the string, so the text can be read without a flush, and
    // clearing the string starts a fresh report.
    QTextStream out(&printed);
    const QString dataRoot = dir.filePath(QStringLiteral("data"));
    QCOMPARE(importcommand::run({legacyShopFolder(QStringLiteral("dirty")), dataRoot}, DatabaseServer(), out),
             0);
    QVERIFY2(printed.contains(QStringLiteral("1403.mdb TableTamirat: read rows=286")), qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("1403.mdb، جدول TableTamirat، شناسه 61:")));
    QVERIFY(printed.contains(QStringLiteral("sum(amount)=2194433000")));

    // Into the same folder again: refused, and the exit code says so.
    printed.clear();
    QCOMPARE(importcommand::run({legacyShopFolder(QStringLiteral("dirty")), dataRoot}, DatabaseServer(), out),
             1);
    QVERIFY2(printed.contains(QStringLiteral("nothing was written")), qPrintable(printed));
    QCOMPARE(importcommand::run({QString(), dataRoot}, DatabaseServer(), out), 2);
}

QTEST_GUILESS_MAIN(TestImportCommand)
#include "tst_importcommand.moc"
