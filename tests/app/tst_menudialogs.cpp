/*
 * Drives the exit dialog, the about screen and the please-wait window as a user would and checks
 * what they do in response. The exit and about tests each build their own MenuEnv, put rights or
 * settings into it before constructing the dialog, and then click or type on child widgets found
 * by object name. Outcomes are read from the log that the environment collects, from label text
 * and visibility, or from OpenedUrls, which catches addresses before the system gets them. The
 * widget names are therefore part of what these tests depend on.
 */
#include "app/menu/aboutscreen.h"
#include "app/menu/exitdialog.h"
#include "app/menu/pleasewait.h"
#include "enginedetails.h"
#include "menufixture.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLabel>
#include <QScreen>
#include <QtTest>

// Takes the addresses the program hands to the system browser (or to any
// other program for a mail or a file address) while it lives.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    OpenedUrls()
    {
        // Qt invokes the handler by its name, so `open` must remain a slot that takes a single
        // QUrl; renaming it would still compile but catch nothing.
        for (const QString& scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedUrls() override
    {
        // Handlers are registered for the whole application, so they are withdrawn here to keep
        // one test from catching the addresses of the next.
        for (const QString& scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }

private:
    const QStringList kSchemes{"http", "https", "file", "mailto", ""};
};

class TestMenuDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs each private slot as a test; one ending in _data only fills the table for the
    // test of the same name, which then runs once per row.
    void leavingOffersBackupOnlyWithARight_data();
    void leavingOffersBackupOnlyWithARight();
    void logInAgainLeavesWithoutBackup_data();
    void logInAgainLeavesWithoutBackup();
    void aboutShowsConfiguredDetails_data();
    void aboutShowsConfiguredDetails();
    void aboutClosesOnClickButOpensTheWebLink();
    void aboutOpensOnlyWebAddresses_data();
    void aboutOpensOnlyWebAddresses();
    void pleaseWaitShowsAtOnceInTheMiddle();
};

void TestMenuDialogs::leavingOffersBackupOnlyWithARight_data()
{
    QTest::addColumn<bool>("canBackup");
    QTest::addColumn<bool>("canRestore");
    QTest::addColumn<QStringList>("expected");
    // Either right alone is enough for the backup form, so only the row with neither goes straight
    // to quitting.
    QTest::newRow("neither") << false << false << QStringList{"quit"};
    QTest::newRow("backup") << true << false << QStringList{"Formbkf", "quit"};
    QTest::newRow("restore") << false << true << QStringList{"Formbkf", "quit"};
    QTest::newRow("both") << true << true << QStringList{"Formbkf", "quit"};
}

void TestMenuDialogs::leavingOffersBackupOnlyWithARight()
{
    QFETCH(bool, canBackup);
    QFETCH(bool, canRestore);
    QFETCH(QStringList, expected);
    MenuEnv menu;
    menu.env.state.CanBackup = canBackup;
    menu.env.state.CanRestore = canRestore;
    ExitDialog exit(menu.env.ctx, menu.session);
    QCOMPARE(exit.windowTitle(), QStringLiteral("خروج از برنامه"));
    exit.show();
    QTest::mouseClick(exit.findChild<QAbstractButton*>("SpeedButton1"), Qt::LeftButton);
    // The whole list is compared, which also fixes the order: the backup form comes before
    // quitting.
    QCOMPARE(menu.log, expected);
    QVERIFY(!exit.isVisible());
}

void TestMenuDialogs::logInAgainLeavesWithoutBackup_data()
{
    QTest::addColumn<int>("key");
    // 0 stands for a mouse click; the other rows carry real key codes. Return and the keypad's
    // Enter have different codes in Qt, so each needs its own row.
    QTest::newRow("mouse") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestMenuDialogs::logInAgainLeavesWithoutBackup()
{
    QFETCH(int, key);
    MenuEnv menu;
    // With the backup right granted, a log without Formbkf shows that this button skips the
    // backup, not that the right was missing.
    menu.env.state.CanBackup = true;
    ExitDialog exit(menu.env.ctx, menu.session);
    exit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&exit));
    auto* again = exit.findChild<QAbstractButton*>("SpeedButton2");
    if (key == 0) {
        QTest::mouseClick(again, Qt::LeftButton);
    } else {
        again->setFocus();
        QTest::keyClick(again, Qt::Key(key));
    }
    QCOMPARE(menu.log, QStringList{"logInAgain"});
    QVERIFY(!exit.isVisible());
}

void TestMenuDialogs::aboutShowsConfiguredDetails_data()
{
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("web");
    QTest::addColumn<QString>("phone");
    QTest::newRow("all") << "طراحی: گروه نمونه"
                         << "https://example.org"
                         << "021-5555";
    QTest::newRow("none") << ""
                          << ""
                          << "";
    QTest::newRow("phone only") << ""
                                << ""
                                << "021-5555";
}

void TestMenuDialogs::aboutShowsConfiguredDetails()
{
    QFETCH(QString, credit);
    QFETCH(QString, web);
    QFETCH(QString, phone);
    MenuEnv menu;
    menu.env.state.ProgramVersion = "1403.08.18";
    menu.env.config.set("About/Credit", credit);
    menu.env.config.set("About/Web", web);
    menu.env.config.set("About/Phone", phone);
    AboutScreen about(menu.env.ctx);
    about.show();
    QCOMPARE(about.size(), QSize(421, 250));
    QCOMPARE(about.findChild<QLabel*>("Label1")->text(), QStringLiteral("Nurvex"));
    // The version in Persian words, its number one left-to-right run inside the right-to-left
    // screen (between U+2066 and U+2069).
    const auto leftToRight = [](const QString& text) {
        // Empty text stays empty: wrapping it would leave two invisible characters, and the label
        // would no longer count as blank in the checks below.
        return text.isEmpty() ? text : QChar(0x2066) + text + QChar(0x2069);
    };
    QCOMPARE(about.findChild<QLabel*>("Label2")->text(), "نسخه " + leftToRight("1403.08.18"));
    // The folder that holds DataBase/ and BackUp/, or the server, in full where the caption is too narrow.
    QLabel* dataFolder = about.findChild<QLabel*>("Label6");
    // The caption may be shortened to fit, so the full place is compared with the tooltip and the
    // text only by its opening words.
    QCOMPARE(dataFolder->toolTip(), enginedetails::dataPlace(menu.env));
    QVERIFY(dataFolder->text().startsWith(menu.env.db.onServer() ? QStringLiteral("سرور اطلاعات: ")
                                                                 : QStringLiteral("پوشه اطلاعات: ")));
    QVERIFY(dataFolder->isVisible());
    const QList<std::pair<const char*, QString>> details{
        {"Label3", credit}, {"Label4", leftToRight(web)}, {"Label5", leftToRight(phone)}};
    // A detail is visible exactly when it has text. In the "phone only" row Label3 and Label4 are
    // empty and hidden, while Label5 shows 021-5555 between the two direction marks.
    for (const auto& [name, text] : details) {
        QLabel* label = about.findChild<QLabel*>(name);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->isVisible(), !text.isEmpty());
    }
}

void TestMenuDialogs::aboutClosesOnClickButOpensTheWebLink()
{
    MenuEnv menu;
    menu.env.config.set("About/Web", "www.example.org/repair");
    menu.env.config.set("About/Credit", "گروه نمونه");
    AboutScreen about(menu.env.ctx);
    // Must exist before the first click, or the link would go to the real browser.
    OpenedUrls browser;
    const QList<QUrl>& opened = browser.urls;
    about.show();
    QTest::mouseClick(about.findChild<QLabel*>("Label4"), Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{QUrl("http://www.example.org/repair")});
    QVERIFY(about.isVisible());
    QTest::mouseClick(about.findChild<QLabel*>("Label3"), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    // Closing only hides the screen, so the same object can be shown again for the next click.
    about.show();
    QTest::mouseClick(about.findChild<QLabel*>("Label1"), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    about.show();
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!about.isVisible());
    // Still one address after four clicks: the three that closed the screen opened nothing.
    QCOMPARE(opened.size(), 1);
}

void TestMenuDialogs::aboutOpensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://example.org" << true;
    // OpenedUrls handles file and mailto too, so a wrongly opened address would be counted and
    // fail the row instead of starting a program.
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("absolute path") << "/usr/bin/xterm" << false;
    QTest::newRow("mail") << "mailto:a@example.org" << false;
}

void TestMenuDialogs::aboutOpensOnlyWebAddresses()
{
    QFETCH(QString, configured);
    QFETCH(bool, opens);
    MenuEnv menu;
    menu.env.config.set("About/Web", configured);
    AboutScreen about(menu.env.ctx);
    OpenedUrls browser;
    about.show();
    QTest::mouseClick(about.findChild<QLabel*>("Label4"), Qt::LeftButton);
    QCOMPARE(browser.urls.size(), opens ? 1 : 0);
}

void TestMenuDialogs::pleaseWaitShowsAtOnceInTheMiddle()
{
    PleaseWait wait;
    wait.showNow();
    // No event loop runs between showNow() and this check, so the window has to be visible by the
    // time the call returns.
    QVERIFY(wait.isVisible());
    QCOMPARE(wait.objectName(), QStringLiteral("Formpleasewait"));
    QCOMPARE(wait.size(), QSize(389, 41));
    QCOMPARE(wait.findChild<QLabel*>()->text(),
             QStringLiteral("نرم افزار در حال بروزرسانی لطفا چند لحظه منتظر بمانید..."));
    QCOMPARE(wait.geometry().center(), wait.screen()->availableGeometry().center());
    wait.close();
    QVERIFY(!wait.isVisible());
}

// The moc include that follows is needed because the Q_OBJECT classes are defined in a source
// file, not in a header.
QTEST_MAIN(TestMenuDialogs)
#include "tst_menudialogs.moc"
