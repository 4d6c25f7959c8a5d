/*
 * Exercises the menu strips docked at the screen edge: the main strip FormMain and the
 * FormMain_nemodar, FormMain_Other and FormMain_Factor strips reached from it. Every test starts
 * with a new MenuEnv and a MainMenu built on it but not yet shown, so rights can still be changed
 * before show(). Helpers find strips and entries by object name, walk from the main strip to
 * another one, and list the strips on screen. Opened screens and session actions are read from the
 * environment's log, which the tests compare as a whole, so an unexpected extra action fails them
 * too.
 */
#include "app/menu/mainmenu.h"
#include "app/menu/menustrip.h"
#include "app/rights.h"
#include "menufixture.h"
#include "windowshot.h"

#include <QAbstractButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

class TestMenuStrips : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test and each data row, so no log entry or
    // withdrawn right carries over.
    void init();
    void cleanup();
    void stripIsDockedBorderlessOnTheRight();
    void mainStripShowsItsEntriesInOrder();
    void entriesOpenTheirScreens_data();
    void entriesOpenTheirScreens();
    void entryWithoutItsRightDoesNothing_data();
    void entryWithoutItsRightDoesNothing();
    void reportsStripWithoutReportRightsOnlyGoesBack();
    void stripWorksByKeyboard();
    void functionKeysPressTheirEntries_data();
    void functionKeysPressTheirEntries();
    void otherStripShowsOnlyCaptionedEntriesThatAct();
    void switchingKeepsExactlyOneStripVisible();
    void buySellEntrySetsTheInvoiceType_data();
    void buySellEntrySetsTheInvoiceType();
    void unofferedScreenLeavesTheEntryWithoutEffect();
    void loggingInAgainFollowsTheNewYearAndRights();
    void updateCheckStartsOnceAfterLogin();
    void closingAStripLeavesLikeTheExitDialog_data();
    void closingAStripLeavesLikeTheExitDialog();

private:
    // Clicks `control` of the strip `strip`, walking there from the main strip.
    void click(const QString& strip, const QString& control);
    // Returns null when the strip or the entry does not exist. Captions (Label…) are buttons as
    // well as the pictures (Image…), so both can be looked up here.
    QAbstractButton* control(const QString& strip, const QString& name);
    QStringList visibleStrips() const;

    // Declared before m_menu so that it is destroyed after it: the menu is built on this object's
    // context and session.
    std::unique_ptr<MenuEnv> m_env;
    std::unique_ptr<MainMenu> m_menu;
};

void TestMenuStrips::init()
{
    m_env = std::make_unique<MenuEnv>();
    m_menu = std::make_unique<MainMenu>(m_env->env.ctx, m_env->session);
}

void TestMenuStrips::cleanup()
{
    // The menu goes first, while the environment it was built on still exists.
    m_menu.reset();
    m_env.reset();
}

QAbstractButton* TestMenuStrips::control(const QString& strip, const QString& name)
{
    QWidget* window = topLevel(strip);
    if (!window)
        return nullptr;
    return window->findChild<QAbstractButton*>(name);
}

void TestMenuStrips::click(const QString& strip, const QString& name)
{
    // The main strip must already be shown. For an entry on FormMain itself no step is needed and
    // all three conditions are skipped.
    if (strip == QLatin1String("FormMain_nemodar"))
        QTest::mouseClick(control("FormMain", "Image2"), Qt::LeftButton);
    if (strip == QLatin1String("FormMain_Other"))
        QTest::mouseClick(control("FormMain", "Image7"), Qt::LeftButton);
    // Image1 is hidden on the main strip, so it is triggered by click() rather than by a simulated
    // mouse press.
    if (strip == QLatin1String("FormMain_Factor"))
        control("FormMain", "Image1")->click();
    QAbstractButton* button = control(strip, name);
    // A failed check here returns only from this helper. The failure is recorded, but the calling
    // test carries on with its next line.
    QVERIFY2(button, qPrintable(strip + "/" + name));
    // Only visibility is required, not that the entry is enabled, because the tests for missing
    // rights click disabled entries on purpose.
    QVERIFY2(button->isVisible(), qPrintable(strip + " not shown"));
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList TestMenuStrips::visibleStrips() const
{
    QStringList shown;
    // The result follows this fixed order, not the order in which strips were opened. A strip that
    // cannot be found counts as not visible.
    for (const char* name : {"FormMain", "FormMain_nemodar", "FormMain_Other", "FormMain_Factor"})
        if (QWidget* strip = topLevel(QLatin1String(name)); strip && strip->isVisible())
            shown.append(QLatin1String(name));
    return shown;
}

void TestMenuStrips::stripIsDockedBorderlessOnTheRight()
{
    m_menu->show();
    QWidget* strip = m_menu->window();
    const QRect area = strip->screen()->availableGeometry();
    QCOMPARE(strip->objectName(), QStringLiteral("FormMain"));
    QCOMPARE(strip->width(), 156);
    // QRect::right() is left + width - 1. On an area spanning x 0 to 1919, the 156 pixel strip
    // must start at 1764, since 1764 + 156 - 1 = 1919.
    QCOMPARE(strip->geometry().right(), area.right());
    QCOMPARE(strip->geometry().top(), area.top());
    QCOMPARE(strip->height(), area.height());
    QVERIFY(strip->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(strip->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(strip->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(strip->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(strip->windowTitle(), QStringLiteral("نرم افزار تعمیرات سال مالی 1403"));
}

void TestMenuStrips::mainStripShowsItsEntriesInOrder()
{
    m_menu->show();
    QWidget* strip = m_menu->window();
    QList<QAbstractButton*> shown;
    for (QAbstractButton* entry : strip->findChildren<QAbstractButton*>())
        if (entry->isVisible() && entry->objectName().startsWith(QLatin1String("Image"))) {
            // geometry() is relative to the entry's parent, so this comparison works for entries
            // placed directly on the strip. It catches a picture cut off by the strip's edge.
            QVERIFY2(strip->rect().contains(entry->geometry()), qPrintable(entry->objectName()));
            shown.append(entry);
        }
    // findChildren() follows the object tree, not the screen, so the pictures are put in
    // top-to-bottom order before their names are compared.
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    QStringList order;
    for (QAbstractButton* entry : shown)
        order.append(entry->objectName());
    // The other features (and with them the warehouse) sit between the about and the exit entries.
    QCOMPARE(order, QStringList(
                        {"Image4", "Image2", "Image9", "Image10", "Image11", "Image12", "Image7", "Image8"}));
    saveWindowShot(*strip, QStringLiteral("main-strip"));
    QCOMPARE(control("FormMain", "Image12")->toolTip(), QStringLiteral("درباره برنامه"));
    QCOMPARE(control("FormMain", "Label7")->text(), QStringLiteral("سایر امکانات"));
    QVERIFY(control("FormMain", "Label7")->y() > control("FormMain", "Image7")->y());
    // The entry exists but is hidden; click() still uses it to reach FormMain_Factor.
    QVERIFY(!control("FormMain", "Image1")->isVisible());
}

// Entry names are unique only within one strip: Image4 opens FormTamirat on FormMain,
// FormReportTamirat on FormMain_nemodar and FormTamirkaran on FormMain_Other. Several screens are
// listed twice, to cover both the picture and its caption.
void TestMenuStrips::entriesOpenTheirScreens_data()
{
    QTest::addColumn<QString>("strip");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("screen");
    QTest::newRow("register picture") << "FormMain"
                                      << "Image4"
                                      << "FormTamirat";
    QTest::newRow("register caption") << "FormMain"
                                      << "Label1"
                                      << "FormTamirat";
    QTest::newRow("customers") << "FormMain"
                               << "Label9"
                               << "FormTamirkaran";
    QTest::newRow("settings") << "FormMain"
                              << "Image11"
                              << "FormSettings";
    QTest::newRow("settings caption") << "FormMain"
                                      << "Label11"
                                      << "FormSettings";
    QTest::newRow("work report") << "FormMain_nemodar"
                                 << "Image4"
                                 << "FormReportTamirat";
    QTest::newRow("debtors caption") << "FormMain_nemodar"
                                     << "Label2"
                                     << "DebtorsReport";
    QTest::newRow("chart") << "FormMain_nemodar"
                           << "Image2"
                           << "FormNemodar";
    QTest::newRow("cash report") << "FormMain_nemodar"
                                 << "Image5"
                                 << "FormSandogh";
    QTest::newRow("cash report caption") << "FormMain_nemodar"
                                         << "Label5"
                                         << "FormSandogh";
    QTest::newRow("other customers") << "FormMain_Other"
                                     << "Image4"
                                     << "FormTamirkaran";
    QTest::newRow("warehouse") << "FormMain_Other"
                               << "Image1"
                               << "Formgroupanbar";
    QTest::newRow("other settings") << "FormMain_Other"
                                    << "Image5"
                                    << "FormSettings";
    QTest::newRow("warehouse caption") << "FormMain_Other"
                                       << "Label1"
                                       << "Formgroupanbar";
    QTest::newRow("other customers caption") << "FormMain_Other"
                                             << "Label4"
                                             << "FormTamirkaran";
}

void TestMenuStrips::entriesOpenTheirScreens()
{
    QFETCH(QString, strip);
    QFETCH(QString, entry);
    QFETCH(QString, screen);
    m_menu->show();
    click(strip, entry);
    // Exactly one log entry is expected, so walking to another strip must not log anything itself.
    QCOMPARE(m_env->log, QStringList{screen});
    // Opening a screen leaves the strip it was opened from in place.
    QCOMPARE(visibleStrips(), QStringList{strip});
}

void TestMenuStrips::entryWithoutItsRightDoesNothing_data()
{
    // Rights are numbered from 1 here, while the array in the state starts at 0. One right can
    // govern several entries: 10 covers both the work report and the cash report.
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("strip");
    QTest::addColumn<QString>("entry");
    QTest::newRow("settings picture") << 17 << "FormMain"
                                      << "Image11";
    QTest::newRow("settings caption") << 17 << "FormMain"
                                      << "Label11";
    QTest::newRow("settings on the other strip") << 17 << "FormMain_Other"
                                                 << "Image5";
    QTest::newRow("settings caption on the other strip") << 17 << "FormMain_Other"
                                                         << "Label5";
    QTest::newRow("work report") << 10 << "FormMain_nemodar"
                                 << "Label1";
    QTest::newRow("debtors") << 11 << "FormMain_nemodar"
                             << "Image1";
    QTest::newRow("chart") << 12 << "FormMain_nemodar"
                           << "Label3";
    QTest::newRow("cash report") << 10 << "FormMain_nemodar"
                                 << "Image5";
}

void TestMenuStrips::entryWithoutItsRightDoesNothing()
{
    QFETCH(int, right);
    QFETCH(QString, strip);
    QFETCH(QString, entry);
    // Right 17 is Rights[16]. It is withdrawn after the menu was constructed but before show(), so
    // the menu has to take account of rights as they are when it is shown.
    m_env->env.state.Rights[size_t(right - 1)] = false;
    m_menu->show();
    click(strip, entry);
    // The entry stays visible but disabled; click() has already checked that it is visible.
    QVERIFY(!control(strip, entry)->isEnabled());
    QCOMPARE(m_env->log, QStringList());
}

// Arrows walk the entries a user may press, skipping one without its right,
// and Enter presses the entry that has the focus.
void TestMenuStrips::stripWorksByKeyboard()
{
    // Takes away the settings right, which disables Image11. That is why the walk below goes from
    // Image10 straight to Image12.
    m_env->env.state.Rights[size_t(17 - 1)] = false;
    m_menu->show();
    QWidget* strip = m_menu->window();
    QApplication::setActiveWindow(strip);
    // Activation is up to the window system and may come later, so the test waits for it before it
    // reads the focus or sends keys.
    QVERIFY(QTest::qWaitForWindowActive(strip));
    const auto focused = [strip] {
        return strip->focusWidget() ? strip->focusWidget()->objectName() : QString();
    };
    QCOMPARE(focused(), QStringLiteral("Image4"));
    QStringList walked;
    // The key goes to whichever entry has the focus at that moment, so each step continues from
    // where the last one ended.
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(strip->focusWidget(), Qt::Key_Down);
        walked << focused();
    }
    QCOMPARE(walked, (QStringList{"Image2", "Image9", "Image10", "Image12"}));
    QTest::keyClick(strip->focusWidget(), Qt::Key_Home);
    QCOMPARE(focused(), QStringLiteral("Image4"));
    // The walk wraps around at both ends: Up from the first entry reaches Image8, the last, and
    // the Down that follows returns to Image4, which Enter then presses.
    QTest::keyClick(strip->focusWidget(), Qt::Key_Up);
    QCOMPARE(focused(), QStringLiteral("Image8"));
    QTest::keyClick(strip->focusWidget(), Qt::Key_Down);
    QTest::keyClick(strip->focusWidget(), Qt::Key_Return);
    QCOMPARE(m_env->log, QStringList{"FormTamirat"});
}

void TestMenuStrips::functionKeysPressTheirEntries_data()
{
    QTest::addColumn<QStringList>("keys");
    // 0 means that no right is withdrawn; other values are right numbers counted from 1.
    QTest::addColumn<int>("rightTaken");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("stripShown");
    QTest::newRow("F1 opens the register") << QStringList{"F1"} << 0 << QStringList{"FormTamirat"} << "FormMain";
    QTest::newRow("F5 opens the settings") << QStringList{"F5"} << 0 << QStringList{"FormSettings"} << "FormMain";
    QTest::newRow("without its right F5 does nothing") << QStringList{"F5"} << 17 << QStringList() << "FormMain";
    QTest::newRow("F2 then F3 reaches the chart")
        << QStringList{"F2", "F3"} << 0 << QStringList{"FormNemodar"} << "FormMain_nemodar";
    // The same key means something else on each strip. F7 presses the seventh entry of the main
    // strip and so brings up FormMain_Other, where F1 then presses Image4.
    QTest::newRow("F7 then F1 reaches the other features' first entry")
        << QStringList{"F7", "F1"} << 0 << QStringList{"FormTamirkaran"} << "FormMain_Other";
}

// Each strip's entries answer F1, F2, … top to bottom, as a click would, and
// each picture shows its key.
void TestMenuStrips::functionKeysPressTheirEntries()
{
    QFETCH(QStringList, keys);
    QFETCH(int, rightTaken);
    QFETCH(QStringList, opened);
    QFETCH(QString, stripShown);
    // The check for 0 is needed: 0 - 1 converted to size_t would be a huge index far outside the
    // array.
    if (rightTaken)
        m_env->env.state.Rights[size_t(rightTaken - 1)] = false;
    m_menu->show();
    for (const QString& key : keys) {
        // Looked up again for every key, because the previous one may have switched strips: after
        // F2 the F3 must go to FormMain_nemodar, not to the main strip that was just hidden.
        QWidget* strip = nullptr;
        for (const QString& name : visibleStrips())
            strip = topLevel(name);
        QApplication::setActiveWindow(strip);
        QVERIFY(QTest::qWaitForWindowActive(strip));
        QTest::keySequence(strip, QKeySequence(key));
    }
    QCOMPARE(m_env->log, opened);
    QCOMPARE(visibleStrips(), QStringList{stripShown});
    // Image4 is the first entry from the top and Image8 the eighth, so the keys follow the
    // position on the strip and not the number in the name.
    QCOMPARE(control("FormMain", "Image4")->accessibleDescription(), QStringLiteral("F1"));
    QCOMPARE(control("FormMain", "Image8")->accessibleDescription(), QStringLiteral("F8"));
}

void TestMenuStrips::reportsStripWithoutReportRightsOnlyGoesBack()
{
    // These three rights cover all the reports on the strip, with 10 governing two of them.
    for (int right : {10, 11, 12})
        m_env->env.state.Rights[size_t(right - 1)] = false;
    m_menu->show();
    QTest::mouseClick(control("FormMain", "Image2"), Qt::LeftButton);
    // The strip itself needs none of these rights; it still opens, with its reports disabled.
    QCOMPARE(visibleStrips(), QStringList{"FormMain_nemodar"});
    // Clicks every picture and every caption, so that neither half of an entry can slip past the
    // missing right.
    for (const char* entry : {"Image4", "Label1", "Image1", "Label2", "Image2", "Label3", "Image5", "Label5"})
        QTest::mouseClick(control("FormMain_nemodar", entry), Qt::LeftButton);
    QCOMPARE(m_env->log, QStringList());
    // The way back has to remain usable, or the user would be stuck on a strip where nothing
    // responds.
    QVERIFY(control("FormMain_nemodar", "Label4")->isEnabled());
    QTest::mouseClick(control("FormMain_nemodar", "Label4"), Qt::LeftButton);
    QCOMPARE(visibleStrips(), QStringList{"FormMain"});
}

void TestMenuStrips::otherStripShowsOnlyCaptionedEntriesThatAct()
{
    m_menu->show();
    QTest::mouseClick(control("FormMain", "Label7"), Qt::LeftButton);
    QWidget* strip = topLevel(QStringLiteral("FormMain_Other"));
    QStringList pictures;
    for (QAbstractButton* entry : strip->findChildren<QAbstractButton*>())
        if (entry->isVisible() && entry->objectName().startsWith(QLatin1String("Image")))
            pictures.append(entry->objectName());
    // Sorted by name because only the set of pictures matters here, not their position.
    pictures.sort();
    // The users picture of old did nothing when clicked; it is gone.
    QCOMPARE(pictures, QStringList({"Image1", "Image3", "Image4", "Image5", "Image6"}));
    for (const QString& picture : pictures) {
        QAbstractButton* caption =
            control(QStringLiteral("FormMain_Other"), QString(picture).replace("Image", "Label"));
        QVERIFY2(caption && caption->isVisible() && !caption->text().isEmpty(), qPrintable(picture));
    }
    QCOMPARE(control("FormMain_Other", "Label3")->text(), QStringLiteral("بازگشت به منو"));
    QTest::mouseClick(control("FormMain_Other", "Label3"), Qt::LeftButton);
    QCOMPARE(visibleStrips(), QStringList{"FormMain"});
}

void TestMenuStrips::switchingKeepsExactlyOneStripVisible()
{
    m_menu->show();
    QCOMPARE(visibleStrips(), QStringList{"FormMain"});
    QTest::mouseClick(control("FormMain", "Label7"), Qt::LeftButton);
    QCOMPARE(visibleStrips(), QStringList{"FormMain_Other"});
    // window() follows the switch and returns the strip now on screen, not always the main one.
    QCOMPARE(m_menu->window()->objectName(), QStringLiteral("FormMain_Other"));
    QTest::mouseClick(control("FormMain_Other", "Image3"), Qt::LeftButton);
    QCOMPARE(visibleStrips(), QStringList{"FormMain"});
    QTest::mouseClick(control("FormMain", "Label3"), Qt::LeftButton);
    QCOMPARE(visibleStrips(), QStringList{"FormMain_nemodar"});
    // Hidden from a strip other than the main one, to show that hide() leaves none of them behind.
    m_menu->hide();
    QCOMPARE(visibleStrips(), QStringList());
}

void TestMenuStrips::buySellEntrySetsTheInvoiceType_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("invoiceType");
    // The type does not follow the number in the entry's name: Image4 gives 1, while Image1 to
    // Image3 give 2 to 4.
    QTest::newRow("purchase") << "Image4" << 1;
    QTest::newRow("purchase return") << "Image1" << 2;
    QTest::newRow("sale") << "Image2" << 3;
    QTest::newRow("sale return") << "Image3" << 4;
}

void TestMenuStrips::buySellEntrySetsTheInvoiceType()
{
    QFETCH(QString, entry);
    QFETCH(int, invoiceType);
    m_menu->show();
    click("FormMain_Factor", entry);
    QCOMPARE(m_env->env.state.InvoiceType, invoiceType);
    // All four entries open the same screen, so InvoiceType is the only thing that tells them
    // apart.
    QCOMPARE(m_env->log, QStringList{"FormFactor"});
    // Image5 is the way back from this strip.
    QTest::mouseClick(control("FormMain_Factor", "Image5"), Qt::LeftButton);
    QCOMPARE(visibleStrips(), QStringList{"FormMain"});
}

void TestMenuStrips::unofferedScreenLeavesTheEntryWithoutEffect()
{
    TestEnv bare;
    // All rights are granted, so a click without effect cannot be put down to a disabled entry.
    bare.state.Rights.fill(true);
    QStringList log;
    FakeSession session(log);
    // Strips are looked up by name among the top-level windows. With the menu from init() still
    // alive there would be two called FormMain, and the clicks could reach the wrong one.
    // cleanup() copes with the pointer already being empty.
    m_menu.reset();
    // Declared after the log, the session and the environment, so it is destroyed before them.
    MainMenu menu(bare.ctx, session);
    menu.show();
    QTest::mouseClick(control("FormMain", "Image4"), Qt::LeftButton);
    QTest::mouseClick(control("FormMain", "Image11"), Qt::LeftButton);
    QCOMPARE(visibleStrips(), QStringList{"FormMain"});
    QCOMPARE(log, QStringList());
}

void TestMenuStrips::loggingInAgainFollowsTheNewYearAndRights()
{
    m_menu->show();
    // Leaves the menu on the reports strip before hiding it, so the show() below has to come back
    // to the main strip by itself.
    QTest::mouseClick(control("FormMain", "Image2"), Qt::LeftButton);
    // Confirms the entry is enabled for the first user, which gives the later check that it is
    // disabled its meaning.
    QVERIFY(control("FormMain_nemodar", "Image4")->isEnabled());
    m_menu->hide();

    // The next user, for another year, lacks the settings and the work report.
    SharedState& state = m_env->env.state;
    state.FiscalYear = QStringLiteral("1404");
    state.Rights.fill(true);
    // Indexes 16 and 9 are rights 17 and 10, the settings and the work report.
    state.Rights[16] = false;
    state.Rights[9] = false;
    m_menu->show();
    QCOMPARE(visibleStrips(), QStringList{"FormMain"});
    QCOMPARE(m_menu->window()->windowTitle(), QStringLiteral("نرم افزار تعمیرات سال مالی 1404"));
    QVERIFY(!control("FormMain", "Image11")->isEnabled());
    QVERIFY(!control("FormMain", "Label11")->isEnabled());
    QTest::mouseClick(control("FormMain", "Image2"), Qt::LeftButton);
    QVERIFY(!control("FormMain_nemodar", "Image4")->isEnabled());
    // Right 11 was kept, so the debtors entry remains enabled: rights are applied entry by entry,
    // not to the strip as a whole.
    QVERIFY(control("FormMain_nemodar", "Image1")->isEnabled());

    // The title follows the year each time the strip becomes active.
    state.FiscalYear = QStringLiteral("1405");
    // The event is sent by hand because the main strip is hidden at this point. sendEvent()
    // delivers it before returning, so the new title can be checked at once.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(topLevel("FormMain"), &activate);
    QCOMPARE(topLevel("FormMain")->windowTitle(), QStringLiteral("نرم افزار تعمیرات سال مالی 1405"));
}

void TestMenuStrips::updateCheckStartsOnceAfterLogin()
{
    m_menu->show();
    auto* timer = topLevel("FormMain")->findChild<QTimer*>("Timer1");
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 3000);
    // The timer fires after 3000 ms, so the 5000 ms limit leaves two seconds to spare on a slow
    // machine.
    QTRY_COMPARE_WITH_TIMEOUT(m_env->log, QStringList{"UpdateCheck"}, 5000);
    // Gives a repeated check a short time to show up before the log is compared again.
    QTest::qWait(100);
    QCOMPARE(m_env->log, QStringList{"UpdateCheck"});
    m_menu->hide();
    m_menu->show();
    m_menu->hide();
    // Whatever the quick show() in between may have started, no check may still be pending once
    // the menu is hidden.
    QVERIFY(!timer->isActive());
}

void TestMenuStrips::closingAStripLeavesLikeTheExitDialog_data()
{
    QTest::addColumn<bool>("canBackup");
    QTest::addColumn<QStringList>("expected");
    // The same outcome as in the exit dialog: the backup form comes first for a user with the
    // right, and quitting follows in both rows.
    QTest::newRow("no backup right") << false << QStringList{"quit"};
    QTest::newRow("backup right") << true << QStringList{"Formbkf", "quit"};
}

void TestMenuStrips::closingAStripLeavesLikeTheExitDialog()
{
    QFETCH(bool, canBackup);
    QFETCH(QStringList, expected);
    m_env->env.state.CanBackup = canBackup;
    m_menu->show();
    // Moves to another strip first, so that the close is tried on one other than the main strip.
    QTest::mouseClick(control("FormMain", "Image7"), Qt::LeftButton);
    // close() returns false when the widget refuses the close event. The strip must not simply
    // vanish; leaving goes through the logged actions instead.
    QVERIFY(!m_menu->window()->close());
    QCOMPARE(m_env->log, expected);
}

// As the test class is defined in this source file, its moc output has to be included after it.
QTEST_MAIN(TestMenuStrips)
#include "tst_menustrips.moc"
