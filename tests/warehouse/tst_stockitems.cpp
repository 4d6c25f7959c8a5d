/*
 * Tests stock items at two levels: StockItemsService, which parses the typed fields and decides on
 * saving and deleting, and StockItemList, which shows the items of one group and keeps the cursor.
 * Each test sets up its own TestEnv with groups and items, acts through one of the two and then
 * reads the anbar table or the shared state. The list takes its group from SelectedGroupId in that
 * state, so the tests set it before they call Viewanbar. An item's name is unique only within its
 * group, which is why the helpers ask for a group id as well.
 */
#include "data/sql.h"
#include "testenv.h"
#include "warehouse/stockitemsservice.h"
#include "warehouse/ui/stockitemlist.h"

#include <QSqlRecord>
#include <QtTest>

using Outcome = StockItemsService::Outcome;

namespace {

// Message texts as the user must see them, written out so that the tests do not compare the
// program with itself.
const QString duplicate = QStringLiteral("این نام قبلا ثبت شده");
const QString wrongInput = QStringLiteral("لطفا اطلاعات رو درست وارد نمایید");
const QString hasStock = QStringLiteral("این اطلاعات دارای موجودی می باشد و شما قادر به حذف آن نمی باشید");

QString addGroup(TestEnv& env, const QString& name)
{
    env.exec("insert into groups(name) values (:n)", {{"n", name}});
    // Ids grow with each insert, so the highest one belongs to the group just added.
    return scalar(env.sql(), "select max(id) from groups").toString();
}

void addItem(TestEnv& env, const QString& groupId, const QString& name, int count = 0)
{
    // Inserts past the service, with the price both as a number and as grouped text. The value in
    // st_khprice is there so that edit() can show that an edit leaves it alone.
    env.exec("insert into anbar(group_id, name, tedad, price, st_price, st_khprice)"
             " values (:g, :n, :c, 1000, '1,000', '800')",
             {{"g", groupId}, {"n", name}, {"c", count}});
}

QSqlQuery itemNamed(TestEnv& env, const QString& groupId, const QString& name)
{
    QSqlQuery row =
        env.exec("select * from anbar where group_id=:g and name=:n", {{"g", groupId}, {"n", name}});
    // The query is returned standing on its first row, ready for value(); when nothing matches it
    // is not on a valid row, which add() checks with isValid().
    row.next();
    return row;
}

int itemCount(TestEnv& env)
{
    return scalar(env.sql(), "select count(*) from anbar").toInt();
}

QStringList shownNames(StockItemList& list)
{
    QStringList names;
    for (int row = 0; row < list.rows().rowCount(); ++row)
        names << list.rows().record(row).value("name").toString();
    return names;
}

} // namespace

class TestStockItems : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void add_data();
    void add();
    void namesUniqueWithinAGroup();
    void edit_data();
    void edit();
    void deleteOnlyWithoutStock();
    void cursorAfterDelete_data();
    void cursorAfterDelete();
    void listAndSearchConfinedToTheGroup();
    void editHandsOverTheRow();
    void emptyListDoesNothing();
};

void TestStockItems::add_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("tedad");
    QTest::addColumn<qint64>("storedPrice");
    QTest::addColumn<QString>("stPrice");
    // Empty count and price are allowed and stored as 0, while the price text stays empty and does
    // not become "0".
    QTest::newRow("empty count and price") << "فیوز"
                                           << ""
                                           << ""
                                           << "" << qint64(0) << qint64(0) << "";
    // The separators are dropped for the number and kept in the text: "1,250,000" is stored as
    // 1250000 and as "1,250,000".
    QTest::newRow("count and grouped price") << " فیوز "
                                             << "12"
                                             << "1,250,000"
                                             << "" << qint64(12) << qint64(1250000) << "1,250,000";
    // Persian digits are turned into Latin ones in the price text as well, so ۳۰۰ is stored as 300
    // and "300".
    QTest::newRow("Persian digits") << "فیوز"
                                    << "۱۲"
                                    << "۳۰۰"
                                    << "" << qint64(12) << qint64(300) << "300";
    // 12,345,678,901 is larger than 4,294,967,295, the highest unsigned 32-bit value, so a cut to
    // 32 bits anywhere on the way would show.
    QTest::newRow("price past 32 bits") << "فیوز"
                                        << "1"
                                        << "12,345,678,901"
                                        << "" << qint64(1) << qint64(12345678901) << "12,345,678,901";
    // A `tedad` of -1 marks input that must be refused and store nothing; the two columns after it
    // are then not looked at.
    QTest::newRow("no name") << "  "
                             << "1"
                             << "100" << wrongInput << qint64(-1) << qint64(0) << "";
    // A stray character makes the whole input wrong; it is not stripped to leave a count of 3.
    QTest::newRow("count with a percent sign") << "فیوز"
                                               << "3%"
                                               << "" << wrongInput << qint64(-1) << qint64(0) << "";
    QTest::newRow("price with a quote") << "فیوز"
                                        << "3"
                                        << "12'" << wrongInput << qint64(-1) << qint64(0) << "";
}

void TestStockItems::add()
{
    QFETCH(QString, name);
    QFETCH(QString, count);
    QFETCH(QString, price);
    QFETCH(QString, message);
    QFETCH(qint64, tedad);
    QFETCH(qint64, storedPrice);
    QFETCH(QString, stPrice);
    TestEnv env;
    const QString group = addGroup(env, "قطعات");

    // The group id is passed with spaces around it, and the item must still be found under the
    // plain id below.
    const Outcome outcome = StockItemsService(env.sql()).add(" " + group + " ", {name, count, price});

    QCOMPARE(messageFor(outcome), message);
    // Refused input has to leave the table empty, not just return a message.
    if (tedad < 0) {
        QCOMPARE(itemCount(env), 0);
        return;
    }
    QCOMPARE(outcome, Outcome::Saved);
    QSqlQuery row = itemNamed(env, group, name.trimmed());
    QVERIFY(row.isValid());
    QCOMPARE(row.value("tedad").toLongLong(), tedad);
    QCOMPARE(row.value("price").toLongLong(), storedPrice);
    QCOMPARE(row.value("st_price").toString(), stPrice);
    // The service leaves the purchase price NULL for a new item, which is not the same as an empty
    // text.
    QVERIFY(row.value("st_khprice").isNull());
}

void TestStockItems::namesUniqueWithinAGroup()
{
    TestEnv env;
    const QString first = addGroup(env, "موبایل");
    const QString second = addGroup(env, "تبلت");
    const StockItemsService items(env.sql());

    QCOMPARE(items.add(first, {"باتری", "1", ""}), Outcome::Saved);
    // The same name in another group is no duplicate.
    QCOMPARE(items.add(second, {"باتری", "2", ""}), Outcome::Saved);
    // Padded with spaces, so the name has to be trimmed before it is compared within the group.
    const Outcome again = items.add(first, {" باتری ", "3", ""});

    QCOMPARE(again, Outcome::DuplicateName);
    QCOMPARE(messageFor(again), duplicate);
    QCOMPARE(itemCount(env), 2);
    // The first item keeps its count of 1: a refused add must not overwrite it with the 3 typed
    // the second time.
    QCOMPARE(itemNamed(env, first, "باتری").value("tedad").toInt(), 1);
}

void TestStockItems::edit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("nameAfter");
    // The item being edited must not count as its own duplicate, or its count and price could not
    // be changed without a new name.
    QTest::newRow("own name") << "باتری" << Outcome::Saved << "باتری";
    QTest::newRow("another item of the group") << "شارژر" << Outcome::DuplicateName << "باتری";
    // This name is taken only in the other group, so it is free here.
    QTest::newRow("an item of another group") << "فیوز" << Outcome::Saved << "فیوز";
    QTest::newRow("no name") << "" << Outcome::EmptyName << "باتری";
}

void TestStockItems::edit()
{
    QFETCH(QString, name);
    QFETCH(Outcome, outcome);
    QFETCH(QString, nameAfter);
    TestEnv env;
    const QString group = addGroup(env, "موبایل");
    const QString other = addGroup(env, "تبلت");
    addItem(env, group, "باتری", 4);
    addItem(env, group, "شارژر");
    addItem(env, other, "فیوز");
    const QString id = itemNamed(env, group, "باتری").value("id").toString();

    // The count and price are valid in every row, so the name alone decides the outcome.
    QCOMPARE(StockItemsService(env.sql()).edit(id, group, "باتری", {name, "7", "2,500"}), outcome);

    QSqlQuery row = env.exec("select * from anbar where id=:id", {{"id", id}});
    QVERIFY(row.next());
    QCOMPARE(row.value("name").toString(), nameAfter);
    // An edit is all or nothing: saved, the count goes from 4 to 7 and the price from 1000 to
    // 2500; refused, both keep their old values along with the name.
    const bool saved = outcome == Outcome::Saved;
    QCOMPARE(row.value("tedad").toInt(), saved ? 7 : 4);
    QCOMPARE(row.value("price").toLongLong(), saved ? 2500 : 1000);
    QCOMPARE(row.value("st_price").toString(), QString(saved ? "2,500" : "1,000"));
    // The group and the purchase price are never written.
    QCOMPARE(row.value("group_id").toString(), group);
    QCOMPARE(row.value("st_khprice").toString(), QString("800"));
}

void TestStockItems::deleteOnlyWithoutStock()
{
    TestEnv env;
    const QString group = addGroup(env, "موبایل");
    addItem(env, group, "باتری", 3);
    const QString id = itemNamed(env, group, "باتری").value("id").toString();
    const StockItemsService items(env.sql());

    QCOMPARE(items.remove(id), Outcome::HasStock);
    QCOMPARE(messageFor(Outcome::HasStock), hasStock);
    QCOMPARE(itemCount(env), 1);

    // Bringing the count from 3 down to 0 is what opens the way for the deletion, which shows that
    // the stock was the only obstacle.
    QCOMPARE(items.edit(id, group, "باتری", {"باتری", "0", ""}), Outcome::Saved);
    QCOMPARE(items.remove(id), Outcome::Deleted);
    QCOMPARE(itemCount(env), 0);
}

void TestStockItems::cursorAfterDelete_data()
{
    QTest::addColumn<int>("deleteRow");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<QStringList>("shown");
    // After a deletion the cursor takes the row above, but at least row 1: 4 gives 3, 6 gives 5
    // and 1 stays 1.
    QTest::newRow("fourth of six") << 4 << 0 << 5 << 3 << QStringList();
    QTest::newRow("first of six") << 1 << 0 << 5 << 1 << QStringList();
    QTest::newRow("last of six") << 6 << 0 << 5 << 5 << QStringList();
    // A refused deletion leaves the cursor where it was.
    QTest::newRow("fourth of six, in stock") << 4 << 3 << 6 << 4 << QStringList{hasStock};
}

void TestStockItems::cursorAfterDelete()
{
    QFETCH(int, deleteRow);
    QFETCH(int, count);
    QFETCH(int, rowsAfter);
    QFETCH(int, cursorAfter);
    QFETCH(QStringList, shown);
    TestEnv env;
    const QString group = addGroup(env, "موبایل");
    // Only the row to be deleted gets the tested count. The items are listed in the order they are
    // added, so row 4 is the item numbered 4.
    for (int i = 1; i <= 6; ++i)
        addItem(env, group, QString("کالا %1").arg(i), i == deleteRow ? count : 0);
    // Set before loading, because Viewanbar lists the items of the group named here.
    env.state.SelectedGroupId = group;
    StockItemList list(env.ctx);
    list.Viewanbar();
    // Loading puts the cursor on the last row, so each case has to move it to its own row first.
    QCOMPARE(list.rows().recNo(), 6);
    QVERIFY(list.rows().moveTo(deleteRow));
    // The queued yes to the confirmation. The question comes even for an item in stock, and the
    // refusal is shown after it.
    env.messages.answers << true;
    const QString doomed = list.rows().text("name");

    list.deleteSelected();

    QCOMPARE(env.messages.asked, QStringList{"آیا میخواهید این اطلاعات را حذف کنید؟\n" + doomed});
    QCOMPARE(env.messages.shown, shown);
    QCOMPARE(itemCount(env), rowsAfter);
    QCOMPARE(list.rows().rowCount(), rowsAfter);
    QCOMPARE(list.rows().recNo(), cursorAfter);
}

void TestStockItems::listAndSearchConfinedToTheGroup()
{
    TestEnv env;
    const QString group = addGroup(env, "موبایل");
    const QString other = addGroup(env, "تبلت");
    // The two groups are filled in turns and share a name, so a list that mixed them up would show
    // extra rows or a wrong order.
    addItem(env, group, "فیوز");
    addItem(env, other, "فیوز");
    addItem(env, group, "باتری");
    addItem(env, other, "فیوز کوچک");
    addItem(env, group, "فیوز شیشه ای");
    env.state.SelectedGroupId = group;
    StockItemList list(env.ctx);

    list.Viewanbar();
    QCOMPARE(shownNames(list), (QStringList{"فیوز", "باتری", "فیوز شیشه ای"}));
    QCOMPARE(list.rows().recNo(), 3);

    list.search(" فیوز ");
    QCOMPARE(shownNames(list), (QStringList{"فیوز", "فیوز شیشه ای"}));
    QCOMPARE(list.rows().recNo(), 1);

    // Only the other group has a name with this word, so a search that left the group would find
    // one row.
    list.search("کوچک");
    QCOMPARE(shownNames(list), QStringList());

    // Added while the list is open and found without another Viewanbar, so a search reads the
    // table afresh.
    addItem(env, group, "كابل");
    addItem(env, group, "کابل ۲");
    list.search("کاب");
    QCOMPARE(shownNames(list), (QStringList{"كابل", "کابل ۲"}));
    // Letter and digit are both typed in another form than stored: Arabic kaf for the Persian one,
    // Latin 2 for ۲. The item without the digit must not match.
    list.search("كابل 2");
    QCOMPARE(shownNames(list), QStringList{"کابل ۲"});
}

void TestStockItems::editHandsOverTheRow()
{
    TestEnv env;
    const QString group = addGroup(env, "موبایل");
    addItem(env, group, "باتری", 3);
    addItem(env, group, "شارژر", 5);
    env.state.SelectedGroupId = group;
    StockItemList list(env.ctx);
    list.Viewanbar();
    QVERIFY(list.rows().moveTo(1));

    // Returns the fields for the edit form and also notes in the shared state which item is being
    // edited.
    const auto fields = list.beginEdit();

    // The result may be empty, so it is tested before the lines below reach into it.
    QVERIFY(fields);
    QCOMPARE(fields->name, QString("باتری"));
    QCOMPARE(fields->count, QString("3"));
    // The price comes as the grouped text, not as the number 1000, so the form shows it as it was
    // stored.
    QCOMPARE(fields->price, QString("1,000"));
    QCOMPARE(env.state.ItemEditMode, 2);
    QCOMPARE(env.state.SavedRecNo, 1);
    QCOMPARE(env.state.EditedItemName, QString("باتری"));
    QCOMPARE(env.state.SelectedId, itemNamed(env, group, "باتری").value("id").toString());
}

void TestStockItems::emptyListDoesNothing()
{
    TestEnv env;
    env.state.SelectedGroupId = addGroup(env, "خالی");
    StockItemList list(env.ctx);
    list.Viewanbar();
    // Set beforehand to show that beginEdit leaves the mode alone when there is no row to edit.
    env.state.ItemEditMode = 1;

    QVERIFY(!list.beginEdit());
    list.deleteSelected();

    QCOMPARE(env.state.ItemEditMode, 1);
    // With no row under the cursor there is nothing to confirm, so no question may appear.
    QVERIFY(env.messages.asked.isEmpty());
}

QTEST_GUILESS_MAIN(TestStockItems)
#include "tst_stockitems.moc"
