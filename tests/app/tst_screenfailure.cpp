#include "app/startup/programlog.h"
#include "app/users/userslist.h"
#include "core/sentences.h"
#include "data/sql.h"
#include "jobs/ui/receiptscreens.h"
#include "recordingpreview.h"
#include "reports/ui/debtorsscreen.h"
#include "testenv.h"

#include <QFile>
#include <QtTest>

// A screen whose step fails on the database writes the cause to the program's
// log and shows the user one sentence in an error box, whichever screen it is.
class TestScreenFailure : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failedStepIsLoggedAndShownOnce_data();
    void failedStepIsLoggedAndShownOnce();
};

namespace {

enum class Screen { DebtorsReport, Receipt, UsersList };

void openScreen(Screen screen, TestEnv& env)
{
    RecordingPreview preview;
    switch (screen) {
    case Screen::DebtorsReport:
        showDebtorsReport(env.ctx, nullptr, preview);
        break;
    case Screen::Receipt:
        env.state.SelectedId = QStringLiteral("1");
        receipt::showReceipt(env.ctx, nullptr, preview);
        break;
    case Screen::UsersList: {
        UsersList list(env.ctx);
        list.show();
        break;
    }
    }
    QCOMPARE(preview.documents.size(), 0);
}

} // namespace

void TestScreenFailure::failedStepIsLoggedAndShownOnce_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("debtors report") << int(Screen::DebtorsReport) << "TableTamirat"
                                    << QStringLiteral("خطا در تهیه گزارش بدهکاران");
    QTest::newRow("receipt") << int(Screen::Receipt) << "TableTamirat"
                             << QStringLiteral("خطا در خواندن اطلاعات دستگاه");
    QTest::newRow("users list") << int(Screen::UsersList) << "UsersAccount" << sentences::kReadFailed;
}

void TestScreenFailure::failedStepIsLoggedAndShownOnce()
{
    QFETCH(int, screen);
    QFETCH(QString, table);
    QFETCH(QString, sentence);
    TestEnv env;
    env.state.CurrentUserType = QStringLiteral("admin");
    env.exec(QStringLiteral("alter table %1 rename to %1_gone").arg(table));
    const QString logPath = env.dir.filePath(QStringLiteral("nurvex.log"));
    startProgramLog(logPath);
    openScreen(Screen(screen), env);
    stopProgramLog();

    QCOMPARE(env.messages.shown, QStringList{sentence});
    QCOMPARE(env.messages.shownIcons, QList<Messages::Icon>{Messages::Icon::Error});
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    QVERIFY2(logged.contains(sentence), qPrintable(logged));
    // The cause, in the engine's words, names what was missing.
    QVERIFY2(logged.contains(table, Qt::CaseInsensitive), qPrintable(logged));
}

QTEST_MAIN(TestScreenFailure)
#include "tst_screenfailure.moc"
