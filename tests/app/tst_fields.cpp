#include "app/input/fields.h"
#include "app/input/keyboardlayout.h"
#include "app/input/righttoleft.h"
#include "app/startup/screenfont.h"
#include "typing.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTextCursor>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

namespace {

std::unique_ptr<QLineEdit> makeField(const QString& kind)
{
    std::unique_ptr<QLineEdit> field;
    if (kind == "digit")
        field = std::make_unique<DigitEdit>();
    else if (kind == "money")
        field = std::make_unique<MoneyEdit>();
    else
        field = std::make_unique<SolarDatePicker>();
    field->clear();
    return field;
}

class RecordingSwitcher final : public keyboard::Switcher
{
public:
    explicit RecordingSwitcher(QList<keyboard::Layout>& log) : m_log(log) {}
    void activate(keyboard::Layout layout) override { m_log << layout; }

private:
    QList<keyboard::Layout>& m_log;
};

} // namespace

class TestFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void characterFilters_data();
    void characterFilters();
    void moneyGroupsKeyByKey_data();
    void moneyGroupsKeyByKey();
    void moneyAmountReadsGroupedText_data();
    void moneyAmountReadsGroupedText();
    void pastedDigitsReadAsLatin_data();
    void pastedDigitsReadAsLatin();
    void pickListIgnoresTypedCharacters();
    void layoutSwitchesByFieldKind();
    void descriptionSavesOnF2Release();
    void datePickerStartsOnToday();
    void calendarIsPersianWhateverTheDesktop_data();
    void calendarIsPersianWhateverTheDesktop();
    void multiLineBoxesWriteRightToLeft_data();
    void multiLineBoxesWriteRightToLeft();
    void datePickerCalendarFollowsTheOfficialYear();
    void calendarOpensOnTheScreen_data();
    void calendarOpensOnTheScreen();
    void calendarByKeyboard_data();
    void calendarByKeyboard();
};

void TestFields::characterFilters_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digit: letters discarded") << "digit"
                                              << "12ab3ج"
                                              << "123";
    QTest::newRow("digit: % and ' kept") << "digit"
                                         << "5%'"
                                         << "5%'";
    QTest::newRow("digit: Persian digits") << "digit"
                                           << "۱۲۳"
                                           << "123";
    QTest::newRow("digit: Arabic-Indic digits") << "digit"
                                                << "٤٥"
                                                << "45";
    QTest::newRow("digit: no slash") << "digit"
                                     << "14/03"
                                     << "1403";
    QTest::newRow("digit: no blank or sign") << "digit"
                                             << " -1.5"
                                             << "15";
    QTest::newRow("digit: backspace works") << "digit"
                                            << "123\b4"
                                            << "124";
    QTest::newRow("money: no slash") << "money"
                                     << "1/2"
                                     << "12";
    QTest::newRow("money: letters discarded") << "money"
                                              << "1a2b3c4"
                                              << "1,234";
    QTest::newRow("date: slash kept") << "date"
                                      << "1403/08/18"
                                      << "1403/08/18";
    QTest::newRow("date: Persian digits") << "date"
                                          << "۱۴۰۳/۰۸/۱۸"
                                          << "1403/08/18";
    QTest::newRow("date: letters and dash discarded") << "date"
                                                      << "14x03-08"
                                                      << "140308";
}

void TestFields::characterFilters()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const auto field = makeField(kind);
    typeKeys(field.get(), typed);
    QCOMPARE(field->text(), shown);
}

void TestFields::moneyGroupsKeyByKey_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("texts"); // after each key
    QTest::addColumn<int>("finalCaret");
    QTest::newRow("typing 1234") << "" << 0 << "1234" << QStringList{"1", "12", "123", "1,234"} << 5;
    QTest::newRow("a lone 0 vanishes") << "" << 0 << "0" << QStringList{""} << 0;
    QTest::newRow("digit after the first digit") << "1,234" << 1 << "2" << QStringList{"12,234"} << 2;
    QTest::newRow("digit at the front") << "234" << 0 << "1" << QStringList{"1,234"} << 2;
    QTest::newRow("millions") << "123,456" << 7 << "7" << QStringList{"1,234,567"} << 9;
    QTest::newRow("backspace to empty")
        << "1,234" << 5 << "\b\b\b\b" << QStringList{"123", "12", "1", ""} << 0;
    QTest::newRow("backspace inside") << "1,234,567" << 3 << "\b" << QStringList{"134,567"} << 1;
    QTest::newRow("stray % stays as typed") << "1,234" << 5 << "%" << QStringList{"1,234%"} << 6;
}

void TestFields::moneyGroupsKeyByKey()
{
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QStringList, texts);
    QFETCH(int, finalCaret);
    MoneyEdit field;
    field.setText(start);
    QCOMPARE(field.text(), start);
    field.setCursorPosition(caret);
    QStringList seen;
    for (const QChar key : keys) {
        typeKeys(&field, QString(key));
        seen << field.text();
    }
    QCOMPARE(seen, texts);
    QCOMPARE(field.cursorPosition(), finalCaret);
}

void TestFields::moneyAmountReadsGroupedText_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<bool>("readable");
    QTest::newRow("badly grouped paste") << "12,34,5"
                                         << "12,345" << qint64(12345) << true;
    QTest::newRow("empty counts as 0") << ""
                                       << "" << qint64(0) << true;
    QTest::newRow("beyond 32 bits") << "9876543210"
                                    << "9,876,543,210" << qint64(9876543210LL) << true;
    QTest::newRow("stray quote") << "12'"
                                 << "12'" << qint64(0) << false;
    QTest::newRow("Persian digits pasted") << "۱۲۳۴۵۶۷"
                                           << "1,234,567" << qint64(1234567) << true;
    QTest::newRow("Arabic-Indic digits pasted") << "٩٨٧"
                                                << "987" << qint64(987) << true;
    // An amount copied from a grid or a paper shown in Persian digits.
    QTest::newRow("Persian amount pasted") << "۱٬۲۳۴٬۵۶۷"
                                           << "1,234,567" << qint64(1234567) << true;
}

void TestFields::pastedDigitsReadAsLatin_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("phone") << "digit"
                           << "۰۹۱۲۳۴۵۶۷۸۹"
                           << "09123456789";
    QTest::newRow("code, mixed digits") << "digit"
                                        << "1۲٣"
                                        << "123";
    QTest::newRow("money, regrouped") << "money"
                                      << "۱۲۳۴۵۶۷"
                                      << "1,234,567";
    QTest::newRow("date") << "date"
                          << "۱۴۰۳/۰۸/۱۸"
                          << "1403/08/18";
}

void TestFields::pastedDigitsReadAsLatin()
{
    QFETCH(QString, kind);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    const auto field = makeField(kind);
    field->insert(pasted);
    QCOMPARE(field->text(), shown);
    QCOMPARE(field->cursorPosition(), shown.size());
    if (kind == "date")
        QVERIFY(static_cast<SolarDatePicker*>(field.get())->hasValidDate());
}

void TestFields::moneyAmountReadsGroupedText()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(qint64, amount);
    QFETCH(bool, readable);
    MoneyEdit field;
    field.insert(pasted);
    QCOMPARE(field.text(), shown);
    QCOMPARE(field.amount().has_value(), readable);
    if (readable)
        QCOMPARE(*field.amount(), amount);
}

void TestFields::pickListIgnoresTypedCharacters()
{
    PickList list;
    list.addItems({"نقد", "کارت", "چک"});
    list.setCurrentIndex(1);
    typeKeys(&list, "aچ1");
    QCOMPARE(list.currentIndex(), 1);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.currentIndex(), 2);
}

void TestFields::layoutSwitchesByFieldKind()
{
    QList<keyboard::Layout> switched;
    keyboard::install(std::make_unique<RecordingSwitcher>(switched));
    QWidget window;
    auto* persian = new PersianEdit(&window);
    auto* latin = new LatinEdit(&window);
    auto* digits = new DigitEdit(&window);
    auto* names = new NameList(&window);
    auto* description = new DescriptionEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    const QList<std::pair<QWidget*, QList<keyboard::Layout>>> steps = {
        {latin, {keyboard::Layout::English}},
        {persian, {keyboard::Layout::Persian}},
        {digits, {}}, // a digit field keeps whatever layout is active
        {names, {keyboard::Layout::Persian}},
        {latin, {keyboard::Layout::English}},
        {description, {keyboard::Layout::Persian}},
    };
    for (const auto& [field, expected] : steps) {
        switched.clear();
        field->setFocus(Qt::TabFocusReason);
        QCOMPARE(switched, expected);
    }
    keyboard::install(nullptr);
}

void TestFields::descriptionSavesOnF2Release()
{
    DescriptionEdit description;
    QSignalSpy saves(&description, &DescriptionEdit::saveRequested);
    QTest::keyPress(&description, Qt::Key_F2);
    QCOMPARE(saves.count(), 0);
    QTest::keyRelease(&description, Qt::Key_F2);
    QCOMPARE(saves.count(), 1);
    // Enter starts a new line rather than saving.
    typeKeys(&description, "ab");
    QTest::keyClick(&description, Qt::Key_Return);
    typeKeys(&description, "c");
    QCOMPARE(description.toPlainText(), QStringLiteral("ab\nc"));
    QCOMPARE(saves.count(), 1);
}

void TestFields::datePickerStartsOnToday()
{
    SolarDatePicker picker;
    QVERIFY(picker.hasValidDate());
    QCOMPARE(picker.text().size(), 10);
    picker.setText("1403/13/01");
    QVERIFY(!picker.hasValidDate());
    picker.clear();
    QVERIFY(!picker.hasValidDate());
}

void TestFields::calendarIsPersianWhateverTheDesktop_data()
{
    QTest::addColumn<QLocale>("desktop");
    QTest::newRow("English desktop") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German desktop") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("Persian desktop") << QLocale(QLocale::Persian, QLocale::Iran);
}

void TestFields::calendarIsPersianWhateverTheDesktop()
{
    QFETCH(QLocale, desktop);
    const QLocale before;
    QLocale::setDefault(desktop);
    SolarDatePicker picker;
    picker.setText("1403/09/10");
    picker.show();
    picker.showCalendar();
    auto* calendar = picker.findChild<QCalendarWidget*>("SolarCalendar");
    QLocale::setDefault(before);
    QVERIFY(calendar);
    QCOMPARE(calendar->findChild<QToolButton*>("qt_calendar_monthbutton")->text(), QStringLiteral("آذر"));
    const QAbstractItemModel* days = calendar->findChild<QTableView*>("qt_calendar_calendarview")->model();
    // Seven day columns and no column of ISO week numbers.
    QCOMPARE(days->columnCount(), 7);
    QCOMPARE(days->index(0, 0).data().toString(), QStringLiteral("شنبه"));
    QCOMPARE(days->index(0, 6).data().toString(), QStringLiteral("جمعه"));
    const auto colour = [days](int row, int column) {
        return days->index(row, column).data(Qt::ForegroundRole).value<QBrush>().color();
    };
    // Friday alone is the weekend, in the heading and in a week inside the month.
    for (int row : {0, 3}) {
        QCOMPARE(colour(row, 6), QColor(Qt::red));
        for (int column = 0; column < 6; ++column)
            QVERIFY2(colour(row, column) != QColor(Qt::red), qPrintable(QString::number(column)));
    }
    QCOMPARE(calendar->selectedDate(), QDate(2024, 11, 30));
}

void TestFields::multiLineBoxesWriteRightToLeft_data()
{
    QTest::addColumn<bool>("description");
    QTest::newRow("job description") << true;
    QTest::newRow("register's fault pane") << false;
}

void TestFields::multiLineBoxesWriteRightToLeft()
{
    QFETCH(bool, description);
    std::unique_ptr<QPlainTextEdit> box;
    if (description) {
        box = std::make_unique<DescriptionEdit>();
    } else {
        box = std::make_unique<QPlainTextEdit>();
        writeRightToLeft(box.get());
    }
    box->resize(400, 120);
    // A line that starts with a Latin word still reads from the right.
    box->setPlainText("LG 32 صفحه خاموش");
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QTextCursor start(box->document());
    start.movePosition(QTextCursor::StartOfBlock);
    QVERIFY2(box->cursorRect(start).x() > box->viewport()->width() / 2,
             qPrintable(QString::number(box->cursorRect(start).x())));
    if (description)
        QVERIFY(box->toolTip().contains("F2") && box->placeholderText().contains("F2"));
}

// 1436 is a leap year of the official calendar (1437 only by Qt's arithmetic
// rule): the month grid must show Esfand 1436 with its 30th day, and a day
// picked there must come back as the same date text.
void TestFields::datePickerCalendarFollowsTheOfficialYear()
{
    SolarDatePicker picker;
    picker.setText("1436/12/30");
    QVERIFY(picker.hasValidDate());
    picker.show();
    picker.showCalendar();
    auto* grid = picker.findChild<QCalendarWidget*>();
    QVERIFY(grid);
    QCOMPARE(grid->selectedDate(), QDate(2058, 3, 20));
    QCOMPARE(grid->calendar().daysInMonth(12, 1436), 30);
    QCOMPARE(grid->monthShown(), 12);
    Q_EMIT grid->clicked(QDate(2058, 3, 21));
    QCOMPARE(picker.text(), QStringLiteral("1437/01/01"));
}

void TestFields::calendarOpensOnTheScreen_data()
{
    QTest::addColumn<QString>("corner");
    QTest::newRow("field at the left edge") << "left";
    QTest::newRow("field at the right edge") << "right";
    QTest::newRow("field at the bottom") << "bottom";
}

// Under the shop's screen font, whose widest letters once widened every day
// column to about 100 px, the popup stays on the screen beside its field.
void TestFields::calendarOpensOnTheScreen()
{
    QFETCH(QString, corner);
    const QFont before = QApplication::font();
    applyScreenFont(*qApp);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setLayoutDirection(Qt::RightToLeft);
    auto* picker = new SolarDatePicker(&window);
    picker->setText("1403/09/10");
    picker->setGeometry(0, 0, 150, 30);
    const QPoint at = corner == "left"    ? screen.topLeft()
                      : corner == "right" ? QPoint(screen.right() - 149, screen.top())
                                          : QPoint(screen.left() + 200, screen.bottom() - 29);
    window.setGeometry(QRect(at, QSize(150, 30)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    picker->showCalendar();
    auto* calendar = picker->findChild<QCalendarWidget*>("SolarCalendar");
    QApplication::setFont(before);
    QVERIFY(calendar);
    // The test platform draws a frame round a popup, outside the place it was given.
    const QMargins frame = calendar->window()->windowHandle()->frameMargins();
    const QRect popup = calendar->window()->geometry().translated(-frame.left(), -frame.top());
    QVERIFY2(screen.contains(popup), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(popup.x())
                                                    .arg(popup.y())
                                                    .arg(popup.width())
                                                    .arg(popup.height())));
    // Over or under the field, never on it.
    QVERIFY(!popup.intersects(QRect(window.mapToGlobal(QPoint()), window.size())));
    calendar->window()->close();
}

// The calendar opens from the keyboard, walks by arrows, takes a day with
// Enter and leaves the date as it was with Escape.
void TestFields::calendarByKeyboard_data()
{
    QTest::addColumn<int>("openKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("closeKey");
    QTest::addColumn<QString>("date");
    QTest::newRow("Alt+Down, a week on, Enter")
        << int(Qt::Key_Down) << int(Qt::AltModifier) << int(Qt::Key_Return) << "1403/09/17";
    QTest::newRow("F4, a week on, Escape")
        << int(Qt::Key_F4) << int(Qt::NoModifier) << int(Qt::Key_Escape) << "1403/09/10";
}

void TestFields::calendarByKeyboard()
{
    QFETCH(int, openKey);
    QFETCH(int, modifiers);
    QFETCH(int, closeKey);
    QFETCH(QString, date);
    QWidget window;
    auto* picker = new SolarDatePicker(&window);
    picker->setText("1403/09/10");
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    picker->setFocus();

    QTest::keyClick(picker, Qt::Key(openKey), Qt::KeyboardModifiers(modifiers));
    QPointer<QCalendarWidget> calendar = picker->findChild<QCalendarWidget*>("SolarCalendar");
    QVERIFY(calendar && calendar->isVisible());
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused && (focused == calendar || calendar->isAncestorOf(focused)));
    QTest::keyClick(focused, Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(closeKey));

    QTRY_VERIFY(!calendar || !calendar->isVisible());
    QCOMPARE(picker->text(), date);
}

QTEST_MAIN(TestFields)
#include "tst_fields.moc"
