/*
 * Tests item groups at two levels: GroupsService, which decides whether a name may be stored or a
 * group deleted, and GroupList, which adds the cursor, the question to the user and the state
 * handed to other screens. Every test builds its own TestEnv, fills the groups table by plain SQL
 * and then compares the outcome with the table itself. For the list tests, Viewgrp has to run
 * before the cursor is used, and the answer to a question has to be queued before the call that
 * asks it. Cursor positions count from 1, with 0 for an empty list.
 */
#include "data/sql.h"
#include "testenv.h"
#include "warehouse/groupsservice.h"
#include "warehouse/ui/grouplist.h"

#include <QSqlRecord>
#include <QtTest>

namespace {

// The exact text a user sees, spelled out here so that a change of wording in the program fails
// the test.
const QString duplicate = QStringLiteral("این نام قبلا ثبت شده");
const QString holdsItems =
    QStringLiteral("اطلاعاتی در داخل این گروه وجود دارد و شما قادر به حذف آن نمی باشید");

// The tests read an empty result as "no group has this name".
QString idOf(TestEnv& env, const QString& name)
{
    return scalar(env.sql(), "select id from groups where name=:n", {{"n", name}}).toString();
}

int groupCount(TestEnv& env)
{
    return scalar(env.sql(), "select count(*) from groups").toInt();
}

// Inserts past the service, so names go in unchecked and untrimmed, and the order given is the
// order the list is expected to show.
void addGroups(TestEnv& env, const QStringList& names)
{
    for (const QString& name : names)
        env.exec("insert into groups(name) values (:n)", {{"n", name}});
}

} // namespace

class TestItemGroups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void add_data();
    void add();
    void rename_data();
    void rename();
    void deleteKeepsGroupsThatHoldItems();
    void cursorAfterDelete_data();
    void cursorAfterDelete();
    void deleteAnsweredNo();
    void emptyListDoesNothing();
    void listNewestLast();
    void searchMatchesTypedTextAsItStands_data();
    void searchMatchesTypedTextAsItStands();
    void renameHandsOverAndCursorReturns();
};

void TestItemGroups::add_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    // An empty `stored` marks a refused name; otherwise it is the name as it must stand in the
    // table, without the outer spaces.
    QTest::newRow("new name, trimmed") << "  قطعات  " << int(GroupsService::Outcome::Saved) << ""
                                       << "قطعات";
    QTest::newRow("existing name") << "لوازم جانبی" << int(GroupsService::Outcome::DuplicateName) << duplicate
                                   << "";
    // Trimming has to come before the search for duplicates, or the padded name would slip in as a
    // second group.
    QTest::newRow("existing name with spaces")
        << " لوازم جانبی " << int(GroupsService::Outcome::DuplicateName) << duplicate << "";
    QTest::newRow("empty") << "   " << int(GroupsService::Outcome::EmptyName)
                           << "لطفا اطلاعات رو درست وارد نمایید"
                           << "";
}

void TestItemGroups::add()
{
    QFETCH(QString, typed);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    TestEnv env;
    addGroups(env, {"لوازم جانبی"});

    const auto result = GroupsService(env.sql()).add(typed);

    QCOMPARE(int(result), outcome);
    QCOMPARE(messageFor(result), message);

    // One group is there beforehand, so a refusal leaves 1 and a saved name makes 2.
    QCOMPARE(groupCount(env), stored.isEmpty() ? 1 : 2);
    if (!stored.isEmpty())
        QVERIFY(!idOf(env, stored).isEmpty());
}

void TestItemGroups::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("nameAfter");
    // Keeping the own name is a save, not a duplicate: the group being renamed must not clash with
    // itself.
    QTest::newRow("own name") << "باتری" << int(GroupsService::Outcome::Saved) << "باتری";
    QTest::newRow("own name padded") << "  باتری " << int(GroupsService::Outcome::Saved) << "باتری";
    // On a refusal `nameAfter` is the old name, as the row must stay untouched.
    QTest::newRow("another group's name") << "شارژر" << int(GroupsService::Outcome::DuplicateName) << "باتری";
    QTest::newRow("free name") << "باتری لپ تاپ" << int(GroupsService::Outcome::Saved) << "باتری لپ تاپ";
    QTest::newRow("empty") << "" << int(GroupsService::Outcome::EmptyName) << "باتری";
}

void TestItemGroups::rename()
{
    QFETCH(QString, typed);
    QFETCH(int, outcome);
    QFETCH(QString, nameAfter);
    TestEnv env;
    addGroups(env, {"باتری", "شارژر"});
    const QString id = idOf(env, "باتری");

    QCOMPARE(int(GroupsService(env.sql()).rename(id, typed, "باتری")), outcome);

    // Looked up by id, because the name is the very thing that may have changed.
    QCOMPARE(scalar(env.sql(), "select name from groups where id=:id", {{"id", id}}).toString(), nameAfter);
    QCOMPARE(idOf(env, "شارژر").isEmpty(), false);
    // A rename changes the row in place; a third row would mean that it had been inserted anew.
    QCOMPARE(groupCount(env), 2);
}

void TestItemGroups::deleteKeepsGroupsThatHoldItems()
{
    TestEnv env;
    addGroups(env, {"خالی", "با کالا"});
    // The item has a count of 0 and still blocks the deletion: what matters is that the group has
    // an item, not that there is stock.
    env.exec("insert into anbar(group_id, name, tedad, price, st_price) values (:g, 'فیوز', 0, 0, '')",
             {{"g", idOf(env, "با کالا")}});
    const GroupsService groups(env.sql());

    QCOMPARE(groups.remove(idOf(env, "با کالا")), GroupsService::Outcome::HoldsItems);
    QCOMPARE(messageFor(GroupsService::Outcome::HoldsItems), holdsItems);
    QCOMPARE(groups.remove(idOf(env, "خالی")), GroupsService::Outcome::Deleted);

    QCOMPARE(groupCount(env), 1);
    QVERIFY(!idOf(env, "با کالا").isEmpty());
}

void TestItemGroups::cursorAfterDelete_data()
{
    QTest::addColumn<int>("deleteRow");
    QTest::addColumn<bool>("holdsItem");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<QStringList>("shown");
    // The cursor goes to the row above the deleted one but not above row 1: deleting 3 gives 2,
    // deleting 5 gives 4 (the new last row), deleting 1 stays at 1.
    QTest::newRow("third of five") << 3 << false << 4 << 2 << QStringList();
    QTest::newRow("first of five") << 1 << false << 4 << 1 << QStringList();
    QTest::newRow("last of five") << 5 << false << 4 << 4 << QStringList();
    // A refused deletion moves the cursor up all the same.
    QTest::newRow("third of five, refused") << 3 << true << 5 << 2 << QStringList{holdsItems};
    QTest::newRow("first of five, refused") << 1 << true << 5 << 1 << QStringList{holdsItems};
}

void TestItemGroups::cursorAfterDelete()
{
    QFETCH(int, deleteRow);
    QFETCH(bool, holdsItem);
    QFETCH(int, rowsAfter);
    QFETCH(int, cursorAfter);
    QFETCH(QStringList, shown);
    TestEnv env;
    addGroups(env, {"الف", "ب", "پ", "ت", "ث"});
    GroupList list(env.ctx);
    list.Viewgrp();
    QVERIFY(list.rows().moveTo(deleteRow));
    const QString doomed = list.rows().text("name");
    // Added after the list was loaded, so the refusal has to rest on what the table holds at the
    // moment of deletion.
    if (holdsItem)
        env.exec("insert into anbar(group_id, name, tedad) values (:g, 'کالا', 0)",
                 {{"g", idOf(env, doomed)}});
    // Queued answer to the confirmation; true stands for yes.
    env.messages.answers << true;

    list.deleteSelected();

    // Exactly one question, with the name of the group on its second line, even when the deletion
    // is then refused.
    QCOMPARE(env.messages.asked, QStringList{"آیا میخواهید این اطلاعات را حذف کنید؟\n" + doomed});
    QCOMPARE(env.messages.shown, shown);
    QCOMPARE(list.rows().rowCount(), rowsAfter);
    QCOMPARE(groupCount(env), rowsAfter);
    // The name is gone from the table exactly when the group held no item.
    QCOMPARE(idOf(env, doomed).isEmpty(), !holdsItem);
    QCOMPARE(list.rows().recNo(), cursorAfter);
    // The saved position is the row that was to be deleted, not the row where the cursor ends up.
    QCOMPARE(env.state.SavedRecNo, deleteRow);
}

void TestItemGroups::deleteAnsweredNo()
{
    TestEnv env;
    addGroups(env, {"الف", "ب", "پ"});
    GroupList list(env.ctx);
    list.Viewgrp();
    QVERIFY(list.rows().moveTo(2));
    env.messages.answers << false;

    list.deleteSelected();

    QCOMPARE(groupCount(env), 3);
    // A "no" leaves the cursor in place, unlike a deletion the service refuses, which moves it up
    // one row.
    QCOMPARE(list.rows().recNo(), 2);
}

void TestItemGroups::emptyListDoesNothing()
{
    TestEnv env;
    GroupList list(env.ctx);
    list.Viewgrp();
    // Values set beforehand so that the checks below can tell a field left alone from one that was
    // reset.
    env.state.EditMode = 7;
    env.state.SelectedGroupId = "unchanged";

    QVERIFY(!list.beginRename());
    QVERIFY(!list.selectForItems());
    list.deleteSelected();

    QVERIFY(env.messages.asked.isEmpty());
    QCOMPARE(env.state.EditMode, 7);
    QCOMPARE(env.state.SelectedGroupId, QString("unchanged"));
    QCOMPARE(list.rows().recNo(), 0);
}

void TestItemGroups::listNewestLast()
{
    TestEnv env;
    // The names are deliberately out of alphabetical order: sorted by name, the last row would not
    // be the one added last.
    addGroups(env, {"ج", "الف", "ب"});
    GroupList list(env.ctx);

    list.Viewgrp();

    QCOMPARE(list.rows().rowCount(), 3);
    QCOMPARE(list.rows().recNo(), 3);
    QCOMPARE(list.rows().text("name"), QString("ب"));
    // Selecting hands the id of the row under the cursor to the item screen through the shared
    // state.
    QVERIFY(list.selectForItems());
    QCOMPARE(env.state.SelectedGroupId, idOf(env, "ب"));
}

void TestItemGroups::searchMatchesTypedTextAsItStands_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("inside a name") << "شارژ" << QStringList{"شارژر", "کابل شارژ"};
    QTest::newRow("trimmed") << "  کابل " << QStringList{"کابل شارژ", "کابل 50%"};
    QTest::newRow("percent is a character") << "50%" << QStringList{"کابل 50%"};
    // "axb" is among the groups to expose a SQL wildcard: with LIKE an unescaped underscore stands
    // for any character and would find both names.
    QTest::newRow("underscore is a character") << "a_b" << QStringList{"a_b"};
    QTest::newRow("quote is a character") << "o'r" << QStringList{"o'r"};
    QTest::newRow("nothing matches") << "xyz" << QStringList();
    // One stored name is spelled with the Arabic kaf and yeh, the other with the Persian ones.
    // Either way of typing must find both, and the names come back in the spelling they were
    // stored with.
    QTest::newRow("Persian letters find both spellings") << "کیف" << QStringList{"كيف چرمی", "کیف پول"};
    QTest::newRow("Arabic letters find both spellings") << "كيف" << QStringList{"كيف چرمی", "کیف پول"};
    // The typed Persian digits must match the Latin 50 in the stored name.
    QTest::newRow("Persian digits") << "۵۰%" << QStringList{"کابل 50%"};
    QTest::newRow("a 30,000-character paste") << QString(30000, QLatin1Char('x')) << QStringList();
    QTest::newRow("empty lists all") << "" << QStringList{"شارژر", "کابل شارژ", "کابل 50%", "a_b",
                                                          "axb",   "o'r",       "كيف چرمی", "کیف پول"};
}

void TestItemGroups::searchMatchesTypedTextAsItStands()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    TestEnv env;
    addGroups(env, {"شارژر", "کابل شارژ", "کابل 50%", "a_b", "axb", "o'r", "كيف چرمی", "کیف پول"});
    GroupList list(env.ctx);
    list.Viewgrp();

    list.search(typed);

    QStringList names;
    // Rows are read by index from 0, while recNo and moveTo count from 1.
    for (int row = 0; row < list.rows().rowCount(); ++row)
        names << list.rows().record(row).value("name").toString();
    QCOMPARE(names, found);
    // A search puts the cursor on the first hit, whereas Viewgrp puts it on the last row.
    QCOMPARE(list.rows().recNo(), found.isEmpty() ? 0 : 1);
}

void TestItemGroups::renameHandsOverAndCursorReturns()
{
    TestEnv env;
    addGroups(env, {"الف", "ب", "پ"});
    GroupList list(env.ctx);
    list.Viewgrp();
    QVERIFY(list.rows().moveTo(2));

    QVERIFY(list.beginRename());
    // beginRename leaves everything the rename needs in the shared state: the mode, the row to
    // return to, the id and the old name.
    QCOMPARE(env.state.EditMode, 2);
    QCOMPARE(env.state.SavedRecNo, 2);
    QCOMPARE(env.state.SelectedId, idOf(env, "ب"));
    QCOMPARE(env.state.EditedGroupName, QString("ب"));

    // Reloading moves the cursor to the last row, row 3, so landing on row 2 proves that
    // restoreCursor used the saved position.
    list.Viewgrp();
    list.restoreCursor();
    QCOMPARE(list.rows().recNo(), 2);

    // When the saved row has gone, the cursor takes the row above it.
    env.state.SavedRecNo = 4;
    list.restoreCursor();
    QCOMPARE(list.rows().recNo(), 3);
    // Far past the end the result is still the last row: 9 with three rows gives 3, not 8.
    env.state.SavedRecNo = 9;
    list.restoreCursor();
    QCOMPARE(list.rows().recNo(), 3);
}

QTEST_GUILESS_MAIN(TestItemGroups)
#include "tst_itemgroups.moc"
