#include "data/fileswitch.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Stopped
{};

} // namespace

class TestFileSwitch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void stoppedSwitchIsFinishedOrUndoneWhole_data();
    void stoppedSwitchIsFinishedOrUndoneWhole();
    void manifestNamingFilesElsewhereMovesNothing();
    void stagedFileDamagedBeforeAnyMoveIsThrownAway();

private:
    // Stages new "a" and "b" beside the old ones and commits, stopped before step `stopAt`.
    void switchStoppedAt(const QString& stopAt);
    QString pairIn() const;
    QString folder() const { return m_dir->path(); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileSwitch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    writeFileBytes(QDir(folder()).filePath("a"), "old");
    writeFileBytes(QDir(folder()).filePath("b"), "old");
    writeFileBytes(QDir(folder()).filePath("b-journal"), "journal of the old b");
}

QString TestFileSwitch::pairIn() const
{
    QStringList files;
    for (const char* name : {"a", "b", "a.kept", "b.kept"})
        files << QString::fromUtf8(fileBytes(QDir(folder()).filePath(name)));
    return files.join('|');
}

void TestFileSwitch::switchStoppedAt(const QString& stopAt)
{
    QString error;
    QVERIFY(fileswitch::begin(folder(), &error));
    const QDir staging(fileswitch::stagingFolder(folder()));
    writeFileBytes(staging.filePath("a"), "new");
    writeFileBytes(staging.filePath("b"), "new");
    try {
        fileswitch::commit(folder(), {{"a", "a", "a.kept"}, {"b", "b", "b.kept"}}, &error,
                           [&](const QString& step) {
                               if (step == stopAt)
                                   throw Stopped();
                           });
    } catch (const Stopped&) {
    }
}

void TestFileSwitch::stoppedSwitchIsFinishedOrUndoneWhole_data()
{
    QTest::addColumn<QString>("stopAt");
    QTest::addColumn<QString>("after");
    const QString undone = "old|old|<missing>|<missing>";
    const QString done = "new|new|old|old";
    QTest::newRow("before the manifest") << "manifest" << undone;
    QTest::newRow("before keeping the first") << "keep a" << done;
    QTest::newRow("between the two files") << "keep b" << done;
    QTest::newRow("before the last move") << "move b" << done;
    QTest::newRow("before cleaning up") << "clean" << done;
    QTest::newRow("not stopped") << "" << done;
}

// Whatever step a kill stops, the next recovery leaves both files old or both new.
void TestFileSwitch::stoppedSwitchIsFinishedOrUndoneWhole()
{
    QFETCH(QString, stopAt);
    QFETCH(QString, after);
    switchStoppedAt(stopAt);

    QString error;
    QVERIFY2(fileswitch::recover(folder(), &error), qPrintable(error));

    QCOMPARE(pairIn(), after);
    QVERIFY(!QFileInfo::exists(fileswitch::stagingFolder(folder())));
    // The old journal would be played back into the new file.
    QCOMPARE(QFileInfo::exists(QDir(folder()).filePath("b-journal")), after.startsWith("old"));
}

// A manifest on a drive is outside input: it may not move files out of the folder.
void TestFileSwitch::manifestNamingFilesElsewhereMovesNothing()
{
    QString error;
    QVERIFY(fileswitch::begin(folder(), &error));
    const QDir staging(fileswitch::stagingFolder(folder()));
    writeFileBytes(staging.filePath("a"), "new");
    writeFileBytes(staging.filePath("manifest"), "nurvex-switch 1\na\t../escaped\t\t3\t" +
                                                     QCryptographicHash::hash("new", QCryptographicHash::Sha256).toHex() +
                                                     "\n");

    QVERIFY(fileswitch::recover(folder(), &error));

    QCOMPARE(pairIn(), QStringLiteral("old|old|<missing>|<missing>"));
    QVERIFY(!QFileInfo::exists(QDir(folder()).filePath("../escaped")));
    QVERIFY(!QFileInfo::exists(fileswitch::stagingFolder(folder())));
}

// A staged file that did not reach the disk whole (a power cut after the
// manifest) is never moved in: while nothing has moved yet, the switch is undone.
void TestFileSwitch::stagedFileDamagedBeforeAnyMoveIsThrownAway()
{
    switchStoppedAt("keep a");
    writeFileBytes(QDir(fileswitch::stagingFolder(folder())).filePath("b"), "ne");

    QString error;
    QVERIFY(fileswitch::recover(folder(), &error));

    QCOMPARE(pairIn(), QStringLiteral("old|old|<missing>|<missing>"));
}

QTEST_GUILESS_MAIN(TestFileSwitch)
#include "tst_fileswitch.moc"
