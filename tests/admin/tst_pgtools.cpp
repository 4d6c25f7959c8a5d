/*
 * Runs the dump counter and the environment builder of the backup tools on fixed input, without a
 * server or a child process. One dump text goes through a fresh counter in pieces of four sizes,
 * and the totals and schemas must come out the same however it was cut. The other test fills in a
 * server description and reads back the PostgreSQL client variables made from it.
 */
#include "admin/backup/pgtools.h"

#include <QtTest>

namespace {

// What "pg_restore --file=-" writes for two tables, one of them empty. A
// row's own line breaks and backslashes arrive escaped, one row a line.
const QByteArray kDumpText = "--\n-- PostgreSQL database dump\n--\n"
                             "CREATE TABLE common.groups (id bigint NOT NULL, name text);\n"
                             "COPY common.groups (id, name) FROM stdin;\n"
                             "1\tقطعات\n"
                             "2\tline\\nbreak \\\\. not the end\n"
                             "\\.\n"
                             "\n"
                             "COPY year_1403.tablereport (name, price, st_price) FROM stdin;\n"
                             "\\.\n"
                             "COPY year_1403.tabletamirat (id, code, devicename) FROM stdin;\n"
                             "7\t1\tگوشی\n"
                             "8\t2\t\\N\n"
                             "9\t3\tتبلت\n"
                             "\\.\n"
                             "SELECT pg_catalog.setval('year_1403.tabletamirat_id_seq', 9, true);\n";

} // namespace

class TestPgTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dumpRowsAreCountedHoweverTheTextArrives_data();
    void dumpRowsAreCountedHoweverTheTextArrives();
    void environmentNamesTheServerWithoutAPassword();
};

void TestPgTools::dumpRowsAreCountedHoweverTheTextArrives_data()
{
    QTest::addColumn<int>("pieceSize");
    QTest::newRow("all at once") << int(kDumpText.size());
    QTest::newRow("byte by byte") << 1;
    QTest::newRow("pieces cutting lines and letters") << 7;
    QTest::newRow("pipe-sized pieces") << 4096;
}

void TestPgTools::dumpRowsAreCountedHoweverTheTextArrives()
{
    QFETCH(int, pieceSize);
    pgtools::DumpCounter counter;
    // mid() stops at the end of the text, so the last piece may be shorter. A size of 7 or 1
    // splits lines, the end marks and the two-byte Persian letters, so the counter has to carry an
    // unfinished line from one call to the next.
    for (qsizetype at = 0; at < kDumpText.size(); at += pieceSize)
        counter.add(kDumpText.mid(at, pieceSize));
    // The second group's row holds an escaped backslash and a dot in mid-line, which must not end
    // its table early. A table without rows still needs its entry with 0.
    const QMap<QString, qint64> expected{
        {"common.groups", 2}, {"year_1403.tablereport", 0}, {"year_1403.tabletamirat", 3}};
    QCOMPARE(counter.rows, expected);
    QCOMPARE(counter.schemas, QSet<QString>({"common", "year_1403"}));
}

void TestPgTools::environmentNamesTheServerWithoutAPassword()
{
    // Set in the test's own process before the call, so an environment copied from it would carry
    // the value along.
    qputenv("PGSERVICE", "left-over");
    DatabaseServer server;
    server.engine = DatabaseServer::Engine::Postgresql;
    server.host = "db.shop.lan";
    server.port = 5433;
    server.name = "shop";
    server.user = "counter1";
    server.sslMode = "require";
    const QProcessEnvironment environment = pgtools::environmentFor(server);
    QCOMPARE(environment.value("PGHOST"), QString("db.shop.lan"));
    QCOMPARE(environment.value("PGPORT"), QString("5433"));
    QCOMPARE(environment.value("PGDATABASE"), QString("shop"));
    QCOMPARE(environment.value("PGUSER"), QString("counter1"));
    QCOMPARE(environment.value("PGSSLMODE"), QString("require"));
    // A service of the user's own environment does not redirect the tools elsewhere.
    QVERIFY(!environment.contains("PGSERVICE"));
}

QTEST_MAIN(TestPgTools)
#include "tst_pgtools.moc"
