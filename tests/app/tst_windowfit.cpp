#include "app/menu/menustrip.h"
#include "app/menu/windowplacement.h"
#include "app/startup/screenfont.h"
#include "print/pagedpreview.h"
#include "reports/ui/formreporttamirat.h"
#include "reports/ui/reportpreview.h"
#include "shoprows.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <numeric>

namespace {

const QRect kShopScreen(0, 0, 1366, 768);

// Records each window that comes up (with its frame) and closes it, so that
// opening a modal screen returns at once.
class WindowCatcher : public QObject
{
public:
    struct Seen
    {
        QString name;
        QRect frame;
        bool overStrip; // opened from the strip rather than over another window
        Qt::WindowFlags flags;
        QStringList crampedButtons;
    };

    WindowCatcher() { qApp->installEventFilter(this); }
    ~WindowCatcher() override { qApp->removeEventFilter(this); }

    QList<Seen> seen;
    // Runs on each caught window before it is closed.
    std::function<void(QWidget&)> inspect;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && window && window->isWindow() &&
            !qobject_cast<MenuStrip*>(window) &&
            (window->windowType() == Qt::Dialog || window->windowType() == Qt::Window))
            QTimer::singleShot(0, window, [this, guard = QPointer<QWidget>(window)] { record(guard); });
        return QObject::eventFilter(watched, event);
    }

private:
    void record(QWidget* window)
    {
        if (!window)
            return;
        const QWidget* parent = window->parentWidget();
        seen.append({window->objectName(), window->frameGeometry(),
                     !parent || qobject_cast<const MenuStrip*>(parent), window->windowFlags(),
                     crampedButtons(*window)});
        if (inspect)
            inspect(*window);
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }

    // Buttons whose caption (and icon) leave less than a few pixels to the border.
    static QStringList crampedButtons(const QWidget& window)
    {
        QStringList cramped;
        for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            const auto* tool = qobject_cast<const QToolButton*>(button);
            // A tool button showing its icon alone keeps its text for the hint.
            if (!button->isVisible() || button->text().isEmpty() ||
                (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
                continue;
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            const int needed = button->fontMetrics().horizontalAdvance(button->text()) + icon + 12;
            if (button->width() < needed)
                cramped << button->objectName();
        }
        return cramped;
    }
};

// How a grid's columns sit in it when its window came up.
struct GridFit
{
    int room = 0;
    int headerLength = 0;
    int sideScroll = -1;
    // Of the columns shown.
    QList<int> widths;

    void measure(QWidget& window)
    {
        auto* grid = window.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        if (!grid)
            return;
        room = grid->viewport()->width();
        headerLength = grid->horizontalHeader()->length();
        sideScroll = grid->horizontalScrollBar()->maximum();
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            if (!grid->isColumnHidden(column))
                widths << grid->columnWidth(column);
        }
    }

    // Empty when eleven columns fill the grid's width with no sideways scroll,
    // columns `a` and `b` in the ratio of their designed widths; else what is wrong.
    QString problem(int a, int designedA, int b, int designedB) const
    {
        if (widths.size() != 11)
            return QStringLiteral("%1 columns").arg(widths.size());
        const int total = std::accumulate(widths.begin(), widths.end(), 0);
        if (total != room || headerLength != room || sideScroll != 0)
            return QStringLiteral("columns %1, header %2 in %3 px, sideways scroll %4")
                .arg(total)
                .arg(headerLength)
                .arg(room)
                .arg(sideScroll);
        if (qAbs(widths.at(a) * designedB - widths.at(b) * designedA) > designedB)
            return QStringLiteral("columns %1 and %2 px").arg(widths.at(a)).arg(widths.at(b));
        return QString();
    }
};

} // namespace

// Every screen of the program on the smallest common shop screen, 1366x768,
// with the menu strip docked at its right edge: inside the screen, clear of
// the strip, centred on what the strip leaves free, captions not cramped.
class TestWindowFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void everyScreenFitsBesideTheStrip_data();
    void everyScreenFitsBesideTheStrip();
    void dialogOverAScreenStaysOverIt();
    void registerColumnsKeepTheirProportions_data();
    void registerColumnsKeepTheirProportions();
    void workReportResultsFitWithoutSidewaysScroll();
    void smallestScreenStillTakesTheRegister();
    void printPreviewFillsTheRoomBesideTheStrip();
    void frameIsRememberedWhenOnlyTheStripIsShown();

private:
    QRect freeArea() const;

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<MenuStrip> m_strip;
};

void TestWindowFit::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), kShopScreen);
    QCOMPARE(QApplication::font().family(), QStringLiteral("Noto Sans Arabic"));
    WindowPlacement::install();
}

void TestWindowFit::init()
{
    m_env = std::make_unique<TestEnv>();
    m_env->state.Rights.fill(true);
    registerAllScreens(m_env->screens);
    const QString job = addJob(*m_env, {{"code", 7},
                                        {"devicename", "تلویزیون"},
                                        {"customer", "رضا"},
                                        {"phone", "09121234567"},
                                        {"date_daryaft", "1403/08/01"},
                                        {"date_tamir", "1403/08/10"},
                                        {"price", 500000},
                                        {"st_price", "500,000"}});
    m_env->state.SelectedId = job;
    m_env->state.SelectedJobCode = QStringLiteral("7");
    m_env->state.SelectedPhone = QStringLiteral("09121234567");
    m_env->state.JobPrice = 500000;
    m_env->state.CanBackup = true;
    m_strip = std::make_unique<MenuStrip>(QStringLiteral("FormMain"), m_env->state);
    m_strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_strip.get()));
}

void TestWindowFit::cleanup()
{
    m_strip.reset();
    m_env.reset();
}

QRect TestWindowFit::freeArea() const
{
    QRect area = kShopScreen;
    area.setRight(m_strip->geometry().left() - 1);
    return area;
}

void TestWindowFit::everyScreenFitsBesideTheStrip_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("titled");
    // The update check is no window of its own; every other registered name is a screen.
    QTest::newRow("register") << "FormTamirat" << true;
    QTest::newRow("receipt") << "Receipt" << true;
    QTest::newRow("contact") << "Formcall" << true;
    QTest::newRow("payments") << "FormPrice" << true;
    QTest::newRow("wallet transfer") << "FormResultprice" << true;
    QTest::newRow("account picker") << "Formlist_tamirkaran" << true;
    QTest::newRow("account customers") << "FormTamirkaran" << true;
    QTest::newRow("item groups") << "Formgroupanbar" << true;
    QTest::newRow("stock items") << "Formanbar" << true;
    QTest::newRow("work report") << "FormReportTamirat" << true;
    QTest::newRow("debtors") << "DebtorsReport" << true;
    QTest::newRow("chart") << "FormNemodar" << true;
    QTest::newRow("settings") << "FormSettings" << true;
    QTest::newRow("backup") << "Formbkf" << false;
}

void TestWindowFit::everyScreenFitsBesideTheStrip()
{
    QFETCH(QString, screen);
    QFETCH(bool, titled);
    QVERIFY(m_env->screens.contains(screen));
    WindowCatcher catcher;
    m_env->screens.open(screen, m_env->ctx, m_strip.get());
    QVERIFY2(!catcher.seen.isEmpty(), "no window came up");
    const QRect area = freeArea();
    for (const WindowCatcher::Seen& window : catcher.seen) {
        const QString name = window.name;
        QVERIFY2(area.contains(window.frame), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                             .arg(name)
                                                             .arg(window.frame.x())
                                                             .arg(window.frame.y())
                                                             .arg(window.frame.width())
                                                             .arg(window.frame.height())));
        if (window.overStrip) {
            QVERIFY2(qAbs(window.frame.center().x() - area.center().x()) <= 1, qPrintable(name));
            QVERIFY2(qAbs(window.frame.center().y() - area.center().y()) <= 1, qPrintable(name));
        }
        QVERIFY2(window.crampedButtons.isEmpty(), qPrintable(name + ": " + window.crampedButtons.join(',')));
    }
    const Qt::WindowFlags first = catcher.seen.first().flags;
    QCOMPARE(first.testFlag(Qt::FramelessWindowHint) || !first.testFlag(Qt::WindowTitleHint), !titled);
}

void TestWindowFit::dialogOverAScreenStaysOverIt()
{
    QDialog screen(m_strip.get());
    screen.resize(700, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // Moved by the clerk to the strip's side and the top of the screen.
    screen.move(freeArea().right() - screen.frameGeometry().width() + 1, 0);
    QDialog box(&screen);
    box.resize(300, 200);
    box.show();
    QVERIFY(freeArea().contains(box.frameGeometry()));
    QCOMPARE(box.frameGeometry().center(), screen.frameGeometry().center());
    // One larger than the screen under it still keeps clear of the strip.
    QDialog wide(&screen);
    wide.resize(1000, 300);
    wide.show();
    QVERIFY(freeArea().contains(wide.frameGeometry()));
    QCOMPARE(wide.frameGeometry().right(), freeArea().right());
}

void TestWindowFit::registerColumnsKeepTheirProportions_data()
{
    QTest::addColumn<int>("jobs");
    QTest::newRow("one job") << 1;
    // Enough rows for the vertical scroll bar, which narrows the grid after the first fitting.
    QTest::newRow("a screenful and more") << 60;
}

void TestWindowFit::registerColumnsKeepTheirProportions()
{
    QFETCH(int, jobs);
    for (int code = 100; code < 100 + jobs - 1; ++code)
        addJob(*m_env, {{"code", code}, {"customer", "مریم"}, {"devicename", "لپ تاپ"}});
    WindowCatcher catcher;
    GridFit fit;
    catcher.inspect = [&fit](QWidget& window) { fit.measure(window); };
    m_env->screens.open(QStringLiteral("FormTamirat"), m_env->ctx, m_strip.get());
    // The grid fills its width with no scrolling, code and customer columns in their 90:170 ratio.
    const QString problem = fit.problem(0, 90, 6, 170);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// The work report's eleven columns are wider together than the shop's screen;
// its results fit beside the strip with no sideways scroll, the columns in
// their designed proportions (code 100 to customer 180).
void TestWindowFit::workReportResultsFitWithoutSidewaysScroll()
{
    for (int code = 100; code < 160; ++code)
        addJob(*m_env, {{"code", code}, {"customer", "مریم"}, {"tamirkar_name", ""}, {"dd", 14030801}});
    FormReportTamirat criteria(m_env->ctx, m_strip.get());
    criteria.prepare();
    criteria.show();
    criteria.findChild<QLineEdit*>(QStringLiteral("SolarDatePicker1"))->setText(QStringLiteral("1403/08/01"));
    criteria.findChild<QLineEdit*>(QStringLiteral("SolarDatePicker2"))->setText(QStringLiteral("1403/08/01"));
    criteria.findChild<QComboBox*>(QStringLiteral("ComboBox2"))->setCurrentIndex(4);
    WindowCatcher catcher;
    GridFit fit;
    catcher.inspect = [&fit](QWidget& window) { fit.measure(window); };
    criteria.findChild<QPushButton*>(QStringLiteral("SpeedButton5"))->click();
    QCOMPARE(catcher.seen.size(), 1);
    QCOMPARE(catcher.seen.first().name, QStringLiteral("FormShowReportT"));
    QVERIFY(freeArea().contains(catcher.seen.first().frame));
    const QString problem = fit.problem(0, 100, 6, 180);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestWindowFit::smallestScreenStillTakesTheRegister()
{
    WindowCatcher catcher;
    QSize minimum;
    catcher.inspect = [&](QWidget& window) {
        minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
    };
    m_env->screens.open(QStringLiteral("FormTamirat"), m_env->ctx, m_strip.get());
    // 1280x720 less the strip, a window frame and a panel.
    QVERIFY2(minimum.width() <= 1280 - MenuStrip::kWidth - 16, qPrintable(QString::number(minimum.width())));
    QVERIFY2(minimum.height() <= 720 - 80, qPrintable(QString::number(minimum.height())));
}

void TestWindowFit::printPreviewFillsTheRoomBesideTheStrip()
{
    report::PrintPreview preview(m_env->messages,
                                 [](QWidget*, const QString&, const QString&) { return QString(); });
    const auto window = preview.open(report::Document(), 100, m_strip.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect frame = window->frameGeometry();
    const QRect area = freeArea();
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())));
    // All the room there is: a page is read in it.
    QCOMPARE(frame.size(), area.size());
}

// A window placed before the window manager has framed it, while no other
// framed window is up, still leaves room for its title bar.
void TestWindowFit::frameIsRememberedWhenOnlyTheStripIsShown()
{
    QMargins frame;
    {
        QDialog earlier(m_strip.get());
        earlier.show();
        QVERIFY(QTest::qWaitForWindowExposed(&earlier));
        frame = earlier.windowHandle()->frameMargins();
        earlier.hide();
    }
    QVERIFY(!frame.isNull());
    QDialog large(m_strip.get());
    large.resize(kShopScreen.size());
    QVERIFY(!large.windowHandle());
    WindowPlacement::place(&large);
    // Until it is shown, a window's position is that of its frame.
    const QRect framed(large.pos(), large.size().grownBy(frame));
    QVERIFY2(freeArea().contains(framed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                         .arg(framed.x())
                                                         .arg(framed.y())
                                                         .arg(framed.width())
                                                         .arg(framed.height())));
}

// The offscreen platform is given a 1366x768 screen with window frames before
// the application starts.
int main(int argc, char* argv[])
{
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({"windowFrameMargins": true, "screens": [{"name": "shop", "x": 0, "y": 0,
        "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // The shop's screen font: its widest letters decide how narrow a column may be.
    applyScreenFont(app);
    TestWindowFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfit.moc"
