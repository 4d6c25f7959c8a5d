#include "app/input/keyboardlayout.h"
#include "app/startup/failurereport.h"
#include "app/startup/programlog.h"
#include "app/startup/qttranslation.h"
#include "app/startup/singleinstance.h"
#include "scriptedmessages.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

namespace {

// An object whose event handler fails the way a screen's handler might.
class FailingObject : public QObject
{
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("division by zero in a handler");
        return QObject::event(event);
    }
};

// The value X keeps in _XKB_RULES_NAMES: each string ended by a NUL.
QByteArray rulesNames(const QList<QByteArray>& strings)
{
    QByteArray value;
    for (const QByteArray& s : strings)
        value += s + '\0';
    return value;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondCopyIsRefused();
    void uncaughtFailureIsLoggedAndShownWithMarker_data();
    void uncaughtFailureIsLoggedAndShownWithMarker();
    void warningsGoToTheLog();
    void logOfAnOlderVersionBecomesOwnerOnly();
    void layoutGroupFromRulesNames_data();
    void layoutGroupFromRulesNames();
    void qtOwnTextsArePersian();
};

void TestStartup::secondCopyIsRefused()
{
    QTemporaryDir root;
    auto first = std::make_unique<SingleInstance>(root.path());
    QVERIFY(first->acquire());
    QVERIFY(first->acquire()); // asking again keeps the lock
    SingleInstance second(root.path());
    QVERIFY(!second.acquire());
    first.reset();
    QVERIFY(second.acquire());
}

void TestStartup::uncaughtFailureIsLoggedAndShownWithMarker_data()
{
    QTest::addColumn<bool>("marker");
    QTest::newRow("marker file present: shown") << true;
    QTest::newRow("no marker file: silent") << false;
}

void TestStartup::uncaughtFailureIsLoggedAndShownWithMarker()
{
    QFETCH(bool, marker);
    QTemporaryDir root;
    if (marker) {
        QFile file(root.filePath("quorvel.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString logPath = root.filePath("nurvex.log");
    startProgramLog(logPath);
    ScriptedMessages messages;
    FailureReport report(messages, FailureReport::visibleIn(root.path()));
    auto* app = static_cast<NurvexApplication*>(QCoreApplication::instance());
    app->setFailureReport(&report);

    FailingObject object;
    QEvent event(QEvent::User);
    QCOMPARE(QCoreApplication::sendEvent(&object, &event), false);
    app->setFailureReport(nullptr);
    stopProgramLog();

    QVERIFY(readAll(logPath).contains("division by zero in a handler"));
    QCOMPARE(messages.shown.size(), marker ? 1 : 0);
    if (marker)
        QVERIFY(messages.shown.first().contains(QStringLiteral("division by zero in a handler")));
}

void TestStartup::warningsGoToTheLog()
{
    QTemporaryDir root;
    const QString logPath = root.filePath("nurvex.log");
    startProgramLog(logPath);
    qWarning() << "modem port busy";
    stopProgramLog();
    qWarning() << "after the log stopped";
    const QByteArray text = readAll(logPath);
    QVERIFY(text.contains("warning: modem port busy"));
    QVERIFY(!text.contains("after the log stopped"));
    QCOMPARE(QFile(logPath).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void TestStartup::logOfAnOlderVersionBecomesOwnerOnly()
{
    QTemporaryDir root;
    const QString logPath = root.filePath("nurvex.log");
    QFile old(logPath);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older start\n");
    old.close();
    QVERIFY(QFile::setPermissions(logPath, QFile::Permissions(0x6644)));

    startProgramLog(logPath);
    qWarning() << "this start";
    stopProgramLog();

    QVERIFY(readAll(logPath).startsWith("an older start\n"));
    QCOMPARE(QFile(logPath).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QVERIFY(QFile(logPath).permissions().testFlag(QFile::WriteOwner));
}

void TestStartup::layoutGroupFromRulesNames_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("persian");
    QTest::addColumn<int>("english");
    QTest::newRow("us then ir") << rulesNames({"evdev", "pc105", "us,ir", ",", "grp:alt_shift_toggle"}) << 1
                                << 0;
    QTest::newRow("ir first") << rulesNames({"evdev", "pc105", "ir,us", "", ""}) << 0 << 1;
    QTest::newRow("no persian") << rulesNames({"evdev", "pc105", "us,de", "", ""}) << -1 << 0;
    QTest::newRow("variant is not a layout") << rulesNames({"evdev", "pc105", "us", "ir", ""}) << -1 << 0;
    QTest::newRow("model only") << rulesNames({"evdev", "pc105"}) << -1 << -1;
    QTest::newRow("empty property") << QByteArray() << -1 << -1;
}

void TestStartup::layoutGroupFromRulesNames()
{
    QFETCH(QByteArray, property);
    QFETCH(int, persian);
    QFETCH(int, english);
    const QString layouts = keyboard::layoutList(property);
    QCOMPARE(keyboard::groupOf(layouts, keyboard::Layout::Persian).value_or(-1), persian);
    QCOMPARE(keyboard::groupOf(layouts, keyboard::Layout::English).value_or(-1), english);
}

void TestStartup::qtOwnTextsArePersian()
{
    QVERIFY(installQtTranslation());
    // The print preview's own toolbar, which every printed document opens in.
    QPrintPreviewDialog preview;
    QStringList texts;
    for (const QAction* action : preview.findChildren<QAction*>())
        texts << action->text();
    QVERIFY2(texts.contains(QString::fromUtf8("چاپ")), qUtf8Printable(texts.join(", ")));
    QVERIFY(!texts.contains(QStringLiteral("Print")));
}

int main(int argc, char* argv[])
{
    NurvexApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
