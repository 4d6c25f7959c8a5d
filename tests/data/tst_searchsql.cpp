#include "core/searchtext.h"
#include "data/searchsql.h"
#include "data/sql.h"
#include "jobs/searchcolumn.h"
#include "testenv.h"

#include <QtTest>

// The SQL searches and the register's index in memory must list exactly the
// same rows for every typed text; both spellings of each kind of variant sit
// side by side in the fixture.
class TestSearchSql : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sqlAgreesWithTheIndex_data();
    void sqlAgreesWithTheIndex();
    void nullStaysNull();
    void functionFollowsTheRule_data();
    void functionFollowsTheRule();
    void functionOnEveryOpening();
};

namespace {

const QVariantList kStored = {"علی رضایی", "علي رضايي", "على", "کاظم", "كاظم", "فاطمه", "فاطمة", "أحمد",
                              "احمد", "مؤسسه", "موسسه", "محـمد", "مُحَمَّد", "می\u200Cرود", "می رود", "میرود",
                              "LCD Samsung", "lcd", "50%", "500", "5_0", "O'Brien", "09121234567",
                              "۰۹۱۲۷۷۷۸۸۸۸", "٠٩١٢٥٥٥", QVariant(), "", 1205, 12,
                              // Pasted from a PDF or another program, and written with either ezafe heh.
                              "سلام", "\uFEB3\uFEFC\uFEE1", "عبدالله", "علی\u00A0رضایی", "  فاصله   دار  ",
                              "خانۀ", "خانهٔ", "خانه", "\u200Fکاوه\u200F", "گوشی 😀", "گوشی"};

// Numbers are stored as the text a text column makes of them; null stays null.
QVariant asText(const QVariant& value)
{
    return value.isNull() ? value : QVariant(value.toString());
}

QVector<int> sqlRows(const QSqlDatabase& db, const QString& pattern)
{
    QSqlQuery query = runSql(db,
                             QStringLiteral("select nr from stored where %1 like :p escape '\\' order by nr")
                                 .arg(keyed(QStringLiteral("value"))),
                             {{QStringLiteral("p"), pattern}});
    QVector<int> rows;
    while (query.next())
        rows << query.value(0).toInt();
    return rows;
}

} // namespace

void TestSearchSql::sqlAgreesWithTheIndex_data()
{
    QTest::addColumn<QString>("typed");
    for (const char* typed :
         {"علی",   "علي ر", "على",   "کاظ",    "كاظ",         "فاطمه", "فاطمة", "احمد", "إحمد",
          "موسسه", "محمد",  "مـحمد", "می رود", "می\u200Cرود", "lcd",   "LCD s", "50%",  "5_",
          "_",     "%",     "\\",    "O'B",    "'",           "0912",  "۰۹۱۲",  "٠٩١٢", "۱۲",
          "12",    "  رض ", "",      "zzz"})
        QTest::newRow(typed) << QString::fromUtf8(typed);
    for (const char* typed : {"سلام", "\uFEB3\uFEFC\uFEE1", "عبد\uFDF2", "علی رضایی", "علی   رض", "فاصله د",
                              "خانه", "خانۀ", "خانهٔ", "\u202Bکاوه\u202C", "😀", "ی 😀"})
        QTest::newRow(typed) << QString::fromUtf8(typed);
    // Half of 😀, as a search box can hold it: it finds what an empty search finds, never the emoji alone.
    QTest::newRow("high half alone") << QString(QChar(0xD83D));
    QTest::newRow("low half after a letter") << QString::fromUtf8("ی") + QChar(0xDE00);
    QTest::newRow("NUL inside") << QString::fromUtf8("عل\0ی", 7);
    QTest::newRow("only ignored marks") << QString::fromUtf8("\u0640\u064B");
}

void TestSearchSql::sqlAgreesWithTheIndex()
{
    QFETCH(QString, typed);
    TestEnv env;
    env.exec(QStringLiteral("create temp table stored(nr integer, value text)"));
    SearchColumn column;
    for (int row = 0; row < kStored.size(); ++row) {
        env.exec(QStringLiteral("insert into stored values (:nr, :value)"),
                 {{QStringLiteral("nr"), row}, {QStringLiteral("value"), asText(kStored.at(row))}});
        column.append(kStored.at(row));
    }
    const QString sought = searchtext::typedKey(typed);
    const QVector<int> prefix = column.matchingRows(sought, SearchColumn::Match::Prefix);
    const QVector<int> inside = column.matchingRows(sought, SearchColumn::Match::Inside);
    QCOMPARE(sqlRows(env.sql(), prefixPattern(typed)), prefix);
    QCOMPARE(sqlRows(env.sql(), containsPattern(typed)), inside);
}

void TestSearchSql::nullStaysNull()
{
    TestEnv env;
    QVERIFY(
        scalar(env.sql(), QStringLiteral("select %1 is null").arg(keyed(QStringLiteral("null")))).toBool());
    QCOMPARE(scalar(env.sql(), QStringLiteral("select %1").arg(keyed(QStringLiteral(":p"))),
                    {{QStringLiteral("p"), QStringLiteral("كـيك ١٢")}})
                 .toString(),
             QStringLiteral("کیک 12"));
}

void TestSearchSql::functionFollowsTheRule_data()
{
    QTest::addColumn<QString>("text");
    for (const char* text :
         {"\uFEE3\uFEA4\uFEE4\uFEAA", "\uFB58\uFBFF\uFB8F 12", "\uFEB3\uFEFC\uFEE1", "عبد\uFDF2", "50 \uFDFC",
          "\u200Fعلی\u200E \u202Bرضا\u202C", "مح\u200Dمد", "sam\u00ADsung", "  علی\u00A0\u00A0 رضا\u3000",
          "می\u200C رود", "خانۀ", "خانهٔ", "گوشی 😀", "\uFC5E\uFEFF", "\uFC00 ligature kept"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

// What the database makes of a stored text is what the rule makes of it, on either engine.
void TestSearchSql::functionFollowsTheRule()
{
    QFETCH(QString, text);
    TestEnv env;
    QCOMPARE(scalar(env.sql(), QStringLiteral("select %1").arg(keyed(QStringLiteral(":p"))),
                    {{QStringLiteral("p"), text}})
                 .toString(),
             searchtext::key(text));
}

// A connection opened again, for another year, carries the function too.
void TestSearchSql::functionOnEveryOpening()
{
    TestEnv env;
    env.openYear(QStringLiteral("1404"));
    QCOMPARE(scalar(env.sql(), QStringLiteral("select %1").arg(keyed(QStringLiteral("'ي'")))).toString(),
             QStringLiteral("ی"));
}

QTEST_GUILESS_MAIN(TestSearchSql)
#include "tst_searchsql.moc"
