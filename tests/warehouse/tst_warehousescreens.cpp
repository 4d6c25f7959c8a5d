/*
 * Drives the group and item list screens and their edit dialogs with key presses and button
 * clicks, then checks focus, messages, cursor position and stored rows. Tests build their own
 * TestEnv, seed it by SQL, and put the selected group or edit mode in env.state before
 * constructing a screen or dialog on env.ctx. Tests that open a dialog from a list queue a
 * ModalDriver handler before the click and check driver.problems after it.
 */
#include "modaldriver.h"
#include "app/input/fields.h"
#include "app/screens.h"
#include "data/sql.h"
#include "testenv.h"
#include "typing.h"
#include "warehouse/ui/formae_anbar.h"
#include "warehouse/ui/formae_group.h"
#include "warehouse/ui/formanbar.h"
#include "warehouse/ui/formgroupanbar.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

const QString wrongInput = QStringLiteral("لطفا اطلاعات رو درست وارد نمایید");

// Returns the id as text, the form SelectedGroupId is compared in. It is read back as max(id), so
// it relies on the newest row having the highest id.
QString addGroup(TestEnv& env, const QString& name)
{
    env.exec("insert into groups(name) values (:n)", {{"n", name}});
    return scalar(env.sql(), "select max(id) from groups").toString();
}

// Focus checks need this: QApplication::focusWidget() is null while no window of the application
// is active, and show() alone does not wait for activation.
template <class Dialog> void showActive(Dialog& dialog)
{
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

void pressEnter(QWidget* field)
{
    QTest::keyClick(field, Qt::Key_Return);
}

QStringList visibleTitles(QTableView* grid)
{
    QStringList titles;
    const QHeaderView* header = grid->horizontalHeader();
    // Walks the columns in on-screen order, which can differ from model order once sections are
    // moved. The header count includes hidden sections, so those are skipped separately.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!grid->isColumnHidden(column))
            titles << grid->model()->headerData(column, Qt::Horizontal).toString();
    }
    return titles;
}

} // namespace

class TestWarehouseScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void groupDialogSavesOnEnterAndRefusesDuplicate();
    void itemDialogEnterOrderAndZeroFill();
    void groupListRenameKeepsCursor();
    void groupListOpensItemsOfSelectedGroupOnly();
    void searchBoxFiltersAsTypedAndEnterGoesToGrid();
    void itemListColumnsAndNewItemSelected();
};

void TestWarehouseScreens::groupDialogSavesOnEnterAndRefusesDuplicate()
{
    TestEnv env;
    addGroup(env, "لوازم جانبی");
    env.state.EditMode = 1;
    FormAE_Group dialog(env.ctx, nullptr);
    showActive(dialog);
    QCOMPARE(QApplication::focusWidget(), dialog.Edit1());

    typeKeys(dialog.Edit1(), "لوازم جانبی");
    pressEnter(dialog.Edit1());
    // Comparing the whole list also proves that exactly one message appeared.
    QCOMPARE(env.messages.shown, QStringList{"این نام قبلا ثبت شده"});
    QVERIFY(dialog.isVisible());

    // The surrounding spaces are deliberate input: the final query looks for the name without
    // them, so it finds a row only if they were stripped before saving.
    dialog.Edit1()->setText(" قطعات ");
    pressEnter(dialog.Edit1());
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(scalar(env.sql(), "select count(*) from groups where name='قطعات'").toInt(), 1);
}

void TestWarehouseScreens::itemDialogEnterOrderAndZeroFill()
{
    TestEnv env;
    env.state.SelectedGroupId = addGroup(env, "قطعات");
    env.state.ItemEditMode = 1;
    Formae_anbar dialog(env.ctx, nullptr);
    showActive(dialog);
    QCOMPARE(QApplication::focusWidget(), dialog.Edit1());

    // Enter moves from Edit1 to Edit2 to Edit3, and on Edit3 it triggers the save.
    pressEnter(dialog.Edit1());
    QCOMPARE(QApplication::focusWidget(), dialog.Edit2());
    pressEnter(dialog.Edit2());
    QCOMPARE(QApplication::focusWidget(), dialog.Edit3());
    pressEnter(dialog.Edit3());
    // Saved without a name: refused, and the zero fill stays in the fields.
    QCOMPARE(env.messages.shown, QStringList{wrongInput});
    QVERIFY(dialog.isVisible());
    // Both fields were passed over empty, yet only Edit2 is filled with 0; Edit3 stays blank.
    QCOMPARE(dialog.Edit2()->text(), QString("0"));
    QCOMPARE(dialog.Edit3()->text(), QString());

    dialog.Edit1()->setText("فیوز");
    // Typed key by key, so the thousands separators are checked before Enter saves: 1250000 reads
    // 1,250,000.
    typeKeys(dialog.Edit3(), "1250000");
    QCOMPARE(dialog.Edit3()->text(), QString("1,250,000"));
    pressEnter(dialog.Edit3());
    QVERIFY(!dialog.isVisible());
    QSqlQuery row = env.exec("select * from anbar");
    QVERIFY(row.next());
    QCOMPARE(row.value("name").toString(), QString("فیوز"));
    QCOMPARE(row.value("group_id").toString(), env.state.SelectedGroupId);
    QCOMPARE(row.value("tedad").toInt(), 0);
    // The amount is stored twice: price holds the plain number, st_price the grouped text.
    QCOMPARE(row.value("price").toLongLong(), 1250000);
    QCOMPARE(row.value("st_price").toString(), QString("1,250,000"));
}

void TestWarehouseScreens::groupListRenameKeepsCursor()
{
    TestEnv env;
    for (const char* name : {"الف", "ب", "پ"})
        addGroup(env, name);
    Formgroupanbar screen(env.ctx);
    QString prefilled;
    screen.show();
    ModalDriver driver;
    // The results are checked straight after click() with no wait, so this handler must run while
    // the click is still being handled. It copies the prefilled name out for checking later.
    driver.expect("FormAE_Group", [&](QDialog&) {
        prefilled = screen.groupDialog().Edit1()->text();
        screen.groupDialog().Edit1()->setText("ب تازه");
        screen.groupDialog().saveButton()->click();
    });
    QCOMPARE(screen.list().rows().recNo(), 3);
    // The list opens on its last row, 3, so moving to 2 makes a cursor reset after the rename
    // visible.
    QVERIFY(screen.list().rows().moveTo(2));

    screen.findChild<QToolButton*>("SpeedButton6")->click();

    QCOMPARE(driver.problems, QStringList());
    QCOMPARE(prefilled, QString("ب"));
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(screen.list().rows().recNo(), 2);
    QCOMPARE(screen.list().rows().text("name"), QString("ب تازه"));
    // recNo() counts from 1 and grid rows from 0, so record 2 is grid row 1.
    QCOMPARE(screen.findChild<QTableView*>("DBGrid1")->currentIndex().row(), 1);
}

void TestWarehouseScreens::groupListOpensItemsOfSelectedGroupOnly()
{
    TestEnv env;
    QStringList opened;
    // Registers a replacement for the item list that only records which group was selected when it
    // was opened.
    env.screens.add("Formanbar", [&](AppContext& ctx, QWidget*) { opened << ctx.state.SelectedGroupId; });
    Formgroupanbar screen(env.ctx);
    screen.show();
    QToolButton* items = screen.findChild<QToolButton*>("SpeedButton1");

    // With no groups in the table, the button must open nothing.
    items->click();
    QVERIFY(opened.isEmpty());

    const QString first = addGroup(env, "موبایل");
    addGroup(env, "تبلت");
    // The groups were inserted by SQL after the screen was built, so the list is reloaded before
    // the cursor moves.
    screen.list().Viewgrp();
    QVERIFY(screen.list().rows().moveTo(1));
    items->click();
    QCOMPARE(opened, QStringList{first});
}

void TestWarehouseScreens::searchBoxFiltersAsTypedAndEnterGoesToGrid()
{
    TestEnv env;
    for (const char* name : {"کابل شارژ", "باتری", "شارژر"})
        addGroup(env, name);
    Formgroupanbar screen(env.ctx);
    showActive(screen);
    auto* search = screen.findChild<QLineEdit*>("Edit1");
    auto* grid = screen.findChild<QTableView*>("DBGrid1");
    QCOMPARE(QApplication::focusWidget(), grid);

    search->setFocus();
    typeKeys(search, "شارژ");

    // Two of the three names contain the typed text, one at its end and one at its start, so
    // matching is not limited to prefixes.
    QCOMPARE(screen.list().rows().rowCount(), 2);
    QCOMPARE(screen.list().rows().recNo(), 1);
    QCOMPARE(screen.list().rows().text("name"), QString("کابل شارژ"));
    pressEnter(search);
    QCOMPARE(QApplication::focusWidget(), grid);
    // Tab leaves the list for the buttons, which have no keys of their own.
    QVERIFY(tabStops(1).constFirst() != grid->objectName());
}

void TestWarehouseScreens::itemListColumnsAndNewItemSelected()
{
    TestEnv env;
    env.state.SelectedGroupId = addGroup(env, "موبایل");
    env.exec("insert into anbar(group_id, name, tedad, st_khprice) values (:g, 'باتری', 2, '90,000')",
             {{"g", env.state.SelectedGroupId}});
    Formanbar screen(env.ctx);
    screen.show();
    ModalDriver driver;
    driver.expect("Formae_anbar", [&](QDialog&) {
        screen.itemDialog().Edit1()->setText("شارژر");
        screen.itemDialog().saveButton()->click();
    });
    auto* grid = screen.findChild<QTableView*>("DBGrid1");

    QCOMPARE(visibleTitles(grid),
             (QStringList{"نام کالا", "موجودی", "قیمت فروش(تومان)", "قیمت خرید(تومان)"}));
    QList<int> widths;
    // Widths are looked up by field name, since hidden columns make a visible position differ from
    // the model column.
    for (const char* column : {"name", "tedad", "st_price", "st_khprice"})
        widths << grid->columnWidth(screen.list().rows().columnOf(column));
    QCOMPARE(widths, (QList<int>{470, 110, 170, 170}));

    screen.findChild<QToolButton*>("SpeedButton5")->click();

    QCOMPARE(driver.problems, QStringList());
    // One seeded item plus the new one gives two rows, with the cursor on the new one.
    QCOMPARE(screen.list().rows().rowCount(), 2);
    QCOMPARE(screen.list().rows().recNo(), 2);
    QCOMPARE(screen.list().rows().text("name"), QString("شارژر"));
}

// Supplies main() with a QApplication. The moc include below is needed because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(TestWarehouseScreens)
#include "tst_warehousescreens.moc"
