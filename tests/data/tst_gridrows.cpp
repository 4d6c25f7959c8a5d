#include "app/grid/valuerows.h"
#include "data/recordrows.h"
#include "data/sql.h"
#include "testenv.h"

#include <QFont>
#include <QtTest>

// The one grid model every list of the program shows its rows with: how a
// stored value becomes a cell's text, and the record-number cursor the list
// screens keep through their dialogs.
class TestGridRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cellText_data();
    void cellText();
    void columnsAreData();
    void loadPutsTheCursorOnTheFirstRow();
    void cursorRefusesRowsThatAreNotThere();
    void restoreFallsBackToTheRowBefore_data();
    void restoreFallsBackToTheRowBefore();
    void markFollowsTheCursor();
    void boldRowsStandOut();

private:
    // Three customers, by id: 1 علی, 2 رضا, 3 مینا.
    static void loadThree(TestEnv& env, RecordRows& rows);
};

namespace {

QVector<GridColumn> nameAndWallet()
{
    return {{"name", "نام"}, {"amount", "موجودی"}};
}

QString shouted(const QVariant& stored)
{
    return stored.toString().toUpper();
}

} // namespace

void TestGridRows::loadThree(TestEnv& env, RecordRows& rows)
{
    QSqlQuery query = runSql(env.sql(), "select 1 as id, 'علی' as name, '5' as amount union all"
                                        " select 2, 'رضا', '6' union all select 3, 'مینا', '7' order by 1");
    rows.load(query);
}

void TestGridRows::cellText_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("null shows empty") << QVariant() << "";
    QTest::newRow("padding trimmed") << QVariant("  علی ") << "علی";
    QTest::newRow("number as text") << QVariant(qint64(1250000)) << "1250000";
    QTest::newRow("minus stays before its digits") << QVariant("-50,000") << "\u200E-50,000";
    QTest::newRow("padded minus") << QVariant(" -7") << "\u200E-7";
    QTest::newRow("minus inside is text") << QVariant("09-12") << "09-12";
}

void TestGridRows::cellText()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    ValueRows rows({{"value", "مقدار"}}, nullptr);
    rows.setRows({{stored}});
    QCOMPARE(rows.index(0, 0).data().toString(), shown);
    // What was stored stays at hand for sorting and editing.
    QCOMPARE(rows.index(0, 0).data(Qt::EditRole), stored);
}

void TestGridRows::columnsAreData()
{
    GridColumn tipped{"body", "متن", Qt::AlignLeading | Qt::AlignVCenter, &shouted};
    tipped.storedAsTip = true;
    ValueRows rows({{"code", "کد"}, tipped}, nullptr);
    rows.setRows({{"12", "line one\r\nline two"}});

    QCOMPARE(rows.columnCount(), 2);
    QCOMPARE(rows.headerData(0, Qt::Horizontal).toString(), QString("کد"));
    QCOMPARE(rows.headerData(1, Qt::Horizontal).toString(), QString("متن"));
    QCOMPARE(rows.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(rows.columnOf("body"), 1);
    QCOMPARE(rows.columnOf("missing"), -1);

    QCOMPARE(rows.index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(rows.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeading | Qt::AlignVCenter));
    // The column's own display, its Latin words then set apart from the right-to-left grid.
    QCOMPARE(rows.index(0, 1).data().toString(), QString("\u2066LINE ONE\r\nLINE TWO\u2069"));
    QCOMPARE(rows.index(0, 1).data(Qt::ToolTipRole).toString(), QString("line one\r\nline two"));
    QVERIFY(rows.index(0, 0).data(Qt::ToolTipRole).isNull());
    QCOMPARE(rows.headerData(0, Qt::Vertical).toInt(), 1);
}

void TestGridRows::loadPutsTheCursorOnTheFirstRow()
{
    TestEnv env;
    RecordRows rows(nameAndWallet());
    QCOMPARE(rows.recNo(), 0);
    QCOMPARE(rows.text("name"), QString());

    loadThree(env, rows);
    QCOMPARE(rows.rowCount(), 3);
    QCOMPARE(rows.recNo(), 1);
    QCOMPARE(rows.text("name"), QString("علی"));
    // The row keeps the fields no column shows.
    QCOMPARE(rows.text(2, "id"), QString("3"));
    QCOMPARE(rows.record(1).value("id").toInt(), 2);
    QCOMPARE(rows.index(1, 1).data().toString(), QString("6"));

    QSqlQuery none = runSql(env.sql(), "select 1 as id, 'x' as name, '0' as amount where 1=0");
    rows.load(none);
    QVERIFY(rows.isEmpty());
    QCOMPARE(rows.recNo(), 0);
    QCOMPARE(rows.text("name"), QString());
}

void TestGridRows::cursorRefusesRowsThatAreNotThere()
{
    TestEnv env;
    RecordRows rows(nameAndWallet());
    loadThree(env, rows);
    QVERIFY(rows.moveTo(2));
    for (const int missing : {0, -1, 4}) {
        QVERIFY(!rows.moveTo(missing));
        QCOMPARE(rows.recNo(), 2);
    }
    rows.moveLast();
    QCOMPARE(rows.text("name"), QString("مینا"));
    // The cursor is the selection a grid showing the rows shares.
    QCOMPARE(rows.cursor()->selectedRows(), QModelIndexList{rows.index(2, 0)});
}

void TestGridRows::restoreFallsBackToTheRowBefore_data()
{
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("current");
    QTest::newRow("the saved row") << 2 << 2;
    QTest::newRow("gone: the row before") << 4 << 3;
    QTest::newRow("far past the end: where it was") << 9 << 1;
}

void TestGridRows::restoreFallsBackToTheRowBefore()
{
    QFETCH(int, saved);
    QFETCH(int, current);
    TestEnv env;
    RecordRows rows(nameAndWallet());
    loadThree(env, rows);
    rows.restore(saved);
    QCOMPARE(rows.recNo(), current);
}

void TestGridRows::markFollowsTheCursor()
{
    TestEnv env;
    RecordRows rows(nameAndWallet());
    rows.setRowHeader(GridModel::RowHeader::CurrentMark);
    loadThree(env, rows);
    const auto marks = [&rows] {
        QStringList shown;
        for (int row = 0; row < rows.rowCount(); ++row)
            shown << rows.headerData(row, Qt::Vertical).toString();
        return shown;
    };
    QCOMPARE(marks(), (QStringList{"◂", "", ""}));
    rows.moveTo(3);
    QCOMPARE(marks(), (QStringList{"", "", "◂"}));
    loadThree(env, rows);
    QCOMPARE(marks(), (QStringList{"◂", "", ""}));
}

void TestGridRows::boldRowsStandOut()
{
    ValueRows rows({{"state", "نتیجه"}}, nullptr);
    rows.setRows({{"kept"}, {"answered"}, {"kept"}}, {true, false});
    QVERIFY(rows.index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(rows.index(1, 0).data(Qt::FontRole).isNull());
    QVERIFY(rows.index(2, 0).data(Qt::FontRole).isNull());
}

QTEST_MAIN(TestGridRows)
#include "tst_gridrows.moc"
