#include "admin/ui/formlegacyimport.h"
#include "admin/legacyimport/legacyimport.h"
#include "app/login/firstadmin.h"
#include "app/login/formlogin.h"
#include "app/login/opendatabase.h"
#include "app/menu/mainmenu.h"
#include "app/startup/firststart.h"
#include "core/bidi.h"
#include "data/dataroot.h"
#include "data/serverschema.h"
#include "data/sql.h"
#include "legacyshop.h"
#include "testenv.h"
#include "testfiles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace {

enum Answer { NewFiles = 0, EarlierFiles = 1, End = 2 };

// A first start: a user's settings and data folder under one throw-away
// folder (or a scratch database on the test server), nothing of the shop yet.
struct FirstStartFixture
{
    FirstStartFixture()
    {
        db.setServer(serverDatabase.server());
        screen.state.TodaySolarDate = QStringLiteral("1403/08/18");
    }
    QString root() const { return folder.root(); }
    bool chooserAsked() const { return chosen > 0; }
    // Whether anything of a shop was written: a file in the data folder or the common tables on the server.
    bool shopWritten()
    {
        if (!db.onServer())
            return QFileInfo::exists(root()) && !fileTree(root()).isEmpty();
        QString error;
        return serverHasShop(serverDatabase.server(), &error) || !error.isEmpty();
    }

    QTemporaryDir home;
    QSettings settings{home.filePath("settings.ini"), QSettings::IniFormat};
    DataFolder folder{settings, QString(), home.filePath("share/Nurvex")};
    ScratchServerDatabase serverDatabase;
    Database db{QStringLiteral("first-start")};
    ScreenContext screen{db};
    QString source; // what the folder choice gives
    int chosen = 0;
    FirstStart start{screen.messages, folder, serverDatabase.server(), [this](QWidget*) {
                         ++chosen;
                         return source;
                     }};
};

// Reads the import window once its work is done, as the shop would, and presses "ادامه".
struct ReportReader
{
    ReportReader()
    {
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            auto* form = qobject_cast<FormLegacyImport*>(QApplication::activeModalWidget());
            auto* go = form ? form->findChild<QPushButton*>(QStringLiteral("BitBtn1")) : nullptr;
            if (!go || !go->isEnabled())
                return;
            poll.stop();
            status = form->findChild<QLabel*>(QStringLiteral("Label1"))->text();
            report = form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
            go->click();
        });
        poll.start();
    }
    QTimer poll;
    QString status;
    QString report;
};

// The shop's files with the year file cut short, or the common file made of random bytes.
QString damagedShop(const QString& damage, const QString& folder)
{
    inflateLegacyShop(QStringLiteral("clean"), folder);
    if (damage == QLatin1String("cut short")) {
        const QString year = QDir(folder).filePath(QStringLiteral("1403.mdb"));
        writeFileBytes(year, fileBytes(year).left(60 * 4096));
        return year;
    }
    const QString common = QDir(folder).filePath(QStringLiteral("database.mdb"));
    writeFileBytes(common, randomBytes(fileBytes(common).size()));
    return common;
}

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void importsTheEarlierShopAndItsUsersLogIn();
    void newEmptyFilesStillBegin();
    void cancellingWritesNothing_data();
    void cancellingWritesNothing();
    void damagedFilesAreRefusedWithNothingWritten_data();
    void damagedFilesAreRefusedWithNothingWritten();
    void importWindowMovesAndHoldsUntilDone();
};

void TestFirstStart::importsTheEarlierShopAndItsUsersLogIn()
{
    FirstStartFixture f;
    f.source = legacyShopFolder(QStringLiteral("clean"));
    f.screen.messages.choices = {EarlierFiles};
    f.screen.messages.answers = {true};
    ReportReader reader;

    QVERIFY(f.start.run());
    QVERIFY2(f.screen.messages.shown.isEmpty(), qPrintable(f.screen.messages.shown.join('\n')));
    QVERIFY(f.screen.messages.unexpected.isEmpty());
    // The summary comes before anything is written, naming what was found.
    QCOMPARE(f.screen.messages.asked.size(), 2);
    const QString summary = f.screen.messages.asked.at(1);
    for (const QString& figure : {QStringLiteral("سال‌ها: 1403"), QStringLiteral("کارها: 287"),
                                  QStringLiteral("مشتریان ثابت: 39"), QStringLiteral("کاربران: 4")})
        QVERIFY2(summary.contains(figure), qPrintable(summary));
    // The report: every table's figures, saved beside the log.
    QVERIFY2(reader.report.contains(QStringLiteral("1403.mdb TableTamirat: read rows=287")),
             qPrintable(reader.report));
    const QString saved = QDir(f.root()).filePath(QStringLiteral("legacy-import.txt"));
    QVERIFY2(reader.status.contains(QDir::toNativeSeparators(saved)), qPrintable(reader.status));
    QVERIFY(
        QString::fromUtf8(fileBytes(saved)).contains(QStringLiteral("1403.mdb TableTamirat: read rows=287")));

    // The program goes on as at any start: no first administrator is asked for, and a user of the
    // earlier version logs in with the password it had there.
    QVERIFY(openCommonDatabase(f.screen.ctx, f.root(), NewCommon::Allowed));
    QVERIFY(!firstadmin::needed(f.db.handle()));
    f.db.close();
    FormLogin login(f.screen.ctx, f.root());
    login.setEndProgram([](int) { QFAIL("the program ended"); });
    login.show();
    login.findChild<QSpinBox*>(QStringLiteral("SpinEdit1"))->setValue(1403);
    login.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("admin"));
    login.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral(" Admin@1402 "));
    login.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    QVERIFY2(f.screen.messages.shown.isEmpty(), qPrintable(f.screen.messages.shown.join('\n')));
    QCOMPARE(f.screen.state.CurrentUserName, QStringLiteral("admin"));
    QVERIFY(login.mainMenu().window()->isVisible());
    QCOMPARE(scalar(f.db.handle(), QStringLiteral("select count(*) from TableTamirat")).toInt(), 287);
}

void TestFirstStart::newEmptyFilesStillBegin()
{
    FirstStartFixture f;
    f.screen.messages.choices = {NewFiles};
    QVERIFY(f.start.run());
    QVERIFY(!f.chooserAsked());
    QCOMPARE(f.screen.messages.asked.size(), 1);
    QVERIFY(f.screen.messages.offered.first().contains(QStringLiteral("آوردن از پرونده های نسخه پیشین")));
    // The start then makes the empty common data and asks for the first administrator.
    QVERIFY(openCommonDatabase(f.screen.ctx, f.root(), NewCommon::Allowed));
    QVERIFY(firstadmin::needed(f.db.handle()));
}

void TestFirstStart::cancellingWritesNothing_data()
{
    QTest::addColumn<bool>("folderGiven");
    QTest::addColumn<bool>("summaryAccepted");
    QTest::newRow("folder choice cancelled") << false << false;
    QTest::newRow("summary declined") << true << false;
}

void TestFirstStart::cancellingWritesNothing()
{
    QFETCH(bool, folderGiven);
    QFETCH(bool, summaryAccepted);
    FirstStartFixture f;
    if (folderGiven)
        f.source = legacyShopFolder(QStringLiteral("clean"));
    f.screen.messages.choices = {EarlierFiles, End};
    f.screen.messages.answers = {summaryAccepted};

    QVERIFY(!f.start.run());
    QVERIFY(f.chooserAsked());
    // Back to the question each time, then the end.
    QCOMPARE(f.screen.messages.offered.size(), 2);
    QCOMPARE(f.screen.messages.asked.size(), folderGiven ? 3 : 2);
    QVERIFY(f.screen.messages.shown.isEmpty());
    QVERIFY(!f.shopWritten());
    QVERIFY(!QFileInfo::exists(f.root()));
}

void TestFirstStart::damagedFilesAreRefusedWithNothingWritten_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("random bytes") << "random bytes";
    QTest::newRow("cut short") << "cut short";
    // A year file of another year in the folder would stay behind beside the imported shop.
    if (!testengine::onServer())
        QTest::newRow("year file left in the folder") << "left year file";
}

void TestFirstStart::damagedFilesAreRefusedWithNothingWritten()
{
    QFETCH(QString, damage);
    FirstStartFixture f;
    QString named;
    QByteArray leftBytes;
    if (damage == QLatin1String("left year file")) {
        f.source = legacyShopFolder(QStringLiteral("clean"));
        named = yearDbPath(f.root(), QStringLiteral("1400"));
        leftBytes = "a year file of another shop";
        writeFileBytes(named, leftBytes);
    } else {
        f.source = f.home.filePath(QStringLiteral("old"));
        named = damagedShop(damage, f.source);
    }
    f.screen.messages.choices = {EarlierFiles, End};
    f.screen.messages.answers = {true};
    ReportReader reader;

    QVERIFY(!f.start.run());
    QCOMPARE(f.screen.messages.shown.size(), 1);
    QVERIFY2(f.screen.messages.shown.first().contains(QDir::toNativeSeparators(named)),
             qPrintable(f.screen.messages.shown.first()));
    QCOMPARE(f.screen.messages.offered.size(), 2);
    QVERIFY(reader.report.isEmpty());
    if (leftBytes.isEmpty()) {
        QVERIFY(!f.shopWritten());
    } else {
        QCOMPARE(fileTree(f.root()),
                 (QStringList{QStringLiteral("DataBase/"), QStringLiteral("DataBase/1400.db")}));
        QCOMPARE(fileBytes(named), leftBytes);
    }
}

// The import runs beside the window: while it is held half way its first
// tables' bars are full, nothing closes the window and "ادامه" cannot be
// pressed; once done the report shows the findings.
void TestFirstStart::importWindowMovesAndHoldsUntilDone()
{
    QTemporaryDir dir;
    const ScratchServerDatabase scratch;
    LegacyImport import(legacyShopFolder(QStringLiteral("dirty")), dir.filePath(QStringLiteral("data")),
                        scratch.server());
    QVERIFY(import.open());
    QSemaphore halfWay, goOn;
    bool held = false;
    const auto holdOnce = [&halfWay, &goOn, &held](const QSqlDatabase&) {
        if (std::exchange(held, true))
            return;
        halfWay.release();
        goOn.acquire();
    };
    import.setBeforeCheck(holdOnce);
    FormLegacyImport form(import);
    const QList<QProgressBar*> gauges = form.findChildren<QProgressBar*>();
    QCOMPARE(gauges.size(), import.steps().size());
    form.show();
    form.start();
    // Generous waits: a loaded machine takes its time, a hung import none of them.
    constexpr int kWaitMs = 120000;
    QTRY_VERIFY_WITH_TIMEOUT(halfWay.available() == 1, kWaitMs);
    const auto full = [](const QProgressBar* gauge) { return gauge->value() == gauge->maximum(); };
    // The common tables and the first year's (1402) are in; the second year's have not begun.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(gauges.begin(), gauges.end() - 5, full), kWaitMs);
    QVERIFY(std::none_of(gauges.end() - 5, gauges.end(), full));
    QTest::keyClick(&form, Qt::Key_Escape);
    form.close();
    QVERIFY(form.isVisible());
    auto* go = form.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    QVERIFY(!go->isEnabled());

    goOn.release();
    QTRY_VERIFY_WITH_TIMEOUT(go->isEnabled(), kWaitMs);
    QVERIFY(std::all_of(gauges.begin(), gauges.end(), full));
    const QString report = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    QVERIFY2(report.contains(bidi::leftToRight(QStringLiteral("1403.mdb")) +
                             QStringLiteral("، جدول TableTamirat، شناسه 61:")),
             qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("sum(amount)=2194433000")));
    go->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
