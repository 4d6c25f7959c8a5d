#include "admin/legacyimport/legacyimport.h"
#include "data/database.h"
#include "data/dataroot.h"
#include "data/passwordverifier.h"
#include "data/sql.h"
#include "reports/debtors/debtorsreport.h"
#include "legacyshop.h"
#include "testfiles.h"
#include "testserver.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

namespace {

qint64 number(const QSqlDatabase& db, const QString& sql)
{
    return scalar(db, sql).toLongLong();
}

// The shop's files under `folder` as the earlier version lays them out in each of its places.
QString placeShop(const QString& layout, const QString& folder)
{
    if (layout == QLatin1String("drive backups"))
        return legacyShopFolder(QStringLiteral("clean"));
    if (layout == QLatin1String("program folder")) {
        inflateLegacyShop(QStringLiteral("clean"), QDir(folder).filePath(QStringLiteral("DataBase")));
        return folder;
    }
    if (layout == QLatin1String("local backups")) {
        for (const QString& name : {QStringLiteral("database"), QStringLiteral("1403")})
            writeFileBytes(QDir(folder).filePath(QStringLiteral("BackUp/%1.Zip").arg(name)),
                           fileBytes(QDir(legacyShopFolder(QStringLiteral("clean")))
                                         .filePath(QStringLiteral("BackupNV_%1.Zip").arg(name))));
        return folder;
    }
    inflateLegacyShop(QStringLiteral("clean"), folder);
    return folder;
}

// The imported shop, opened as the program opens it for a year.
class ImportedShop
{
public:
    ImportedShop(const QString& dataRoot, const DatabaseServer& server, const QString& year)
        : m_db(QStringLiteral("imported-shop-") + year)
    {
        m_db.setServer(server);
        QString error, failed;
        m_opened = server.onServer()
                       ? m_db.openYearOnServer(year, &error)
                       : m_db.open(commonDbPath(dataRoot), yearDbPath(dataRoot, year), &error, &failed);
        if (!m_opened)
            qWarning("cannot open the imported shop: %s", qPrintable(error));
    }
    bool opened() const { return m_opened; }
    QSqlDatabase db() const { return m_db.handle(); }

private:
    Database m_db;
    bool m_opened = false;
};

// The jobs of the clean test shop's 1403 file, as its expected figures list them.
QJsonObject cleanShopJobs()
{
    return legacyExpectedFiles(QStringLiteral("clean"))
        .value(QStringLiteral("1403.mdb"))
        .toObject()
        .value(QStringLiteral("tables"))
        .toObject()
        .value(QStringLiteral("TableTamirat"))
        .toObject();
}

QString findingAbout(const QStringList& findings, const QString& file, const QString& table, qint64 id)
{
    const QString place = QStringLiteral("%1، جدول %2، شناسه %3:").arg(file, table).arg(id);
    for (const QString& line : findings)
        if (line.startsWith(place))
            return line;
    return QString();
}

} // namespace

class TestLegacyImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void importsEveryPlaceTheShopKeepsItsFiles_data();
    void importsEveryPlaceTheShopKeepsItsFiles();
    void importedShopKeepsItsIdsUsersAndJournal();
    void importedShopOwesWhatItsJobsSay();
    void reportsEveryDirtyValue_data();
    void reportsEveryDirtyValue();
    void importsDirtyValuesAsTheyAre();
    void refusesAFilledTargetAndADamagedFile();
    void importsOnlyIntoAnEmptyFolder_data();
    void importsOnlyIntoAnEmptyFolder();
    void refusesWhenAFigureDiffers();

private:
    // The dirty shop is imported once; its cases look at the one result.
    QTemporaryDir m_dirtyDir;
    std::unique_ptr<ScratchServerDatabase> m_dirtyServer;
    std::unique_ptr<LegacyImport> m_dirty;
};

void TestLegacyImport::initTestCase()
{
    m_dirtyServer = std::make_unique<ScratchServerDatabase>();
    m_dirty =
        std::make_unique<LegacyImport>(legacyShopFolder(QStringLiteral("dirty")),
                                       m_dirtyDir.filePath(QStringLiteral("data")), m_dirtyServer->server());
    QVERIFY2(m_dirty->run(), qPrintable(m_dirty->errorText()));
}

void TestLegacyImport::importsEveryPlaceTheShopKeepsItsFiles_data()
{
    QTest::addColumn<QString>("layout");
    for (const char* layout : {"folder of files", "program folder", "drive backups", "local backups"})
        QTest::newRow(layout) << QString::fromLatin1(layout);
}

void TestLegacyImport::importsEveryPlaceTheShopKeepsItsFiles()
{
    QFETCH(QString, layout);
    QTemporaryDir dir;
    const ScratchServerDatabase scratch;
    const QString source = placeShop(layout, dir.filePath(QStringLiteral("old")));
    const QStringList before = fileTree(source);
    QMap<QString, QByteArray> bytes;
    for (const QString& name : before)
        bytes.insert(name, fileBytes(QDir(source).filePath(name)));
    const QString dataRoot = dir.filePath(QStringLiteral("data"));

    LegacyImport import(source, dataRoot, scratch.server());
    QVERIFY2(import.run(), qPrintable(import.errorText()));
    QCOMPARE(import.years(), QStringList{QStringLiteral("1403")});
    QCOMPARE(import.findings(), QStringList());

    // The earlier files are only read.
    QCOMPARE(fileTree(source), before);
    for (const QString& name : before)
        QVERIFY2(fileBytes(QDir(source).filePath(name)) == bytes.value(name), qPrintable(name));

    const QJsonObject expected = legacyExpectedFiles(QStringLiteral("clean"));
    const QJsonObject year =
        expected.value(QStringLiteral("1403.mdb")).toObject().value(QStringLiteral("totals")).toObject();
    const QJsonObject common =
        expected.value(QStringLiteral("database.mdb")).toObject().value(QStringLiteral("totals")).toObject();
    ImportedShop shop(dataRoot, scratch.server(), QStringLiteral("1403"));
    QVERIFY(shop.opened());
    const QSqlDatabase db = shop.db();
    QCOMPARE(number(db, QStringLiteral("select count(*) from TableTamirat")), 287);
    QCOMPARE(number(db, QStringLiteral("select sum(price) from TableTamirat")),
             qint64(year.value(QStringLiteral("TableTamirat.sum(price)")).toDouble()));
    QCOMPARE(number(db, QStringLiteral("select sum(hazineh) from TableTamirat")),
             qint64(year.value(QStringLiteral("TableTamirat.sum(hazineh)")).toDouble()));
    QCOMPARE(number(db, QStringLiteral("select sum(mandeh) from TableTamirat")),
             qint64(year.value(QStringLiteral("TableTamirat.sum(mandeh)")).toDouble()));
    const QJsonObject kinds = year.value(QStringLiteral("TablePrice by typeprice")).toObject();
    for (auto kind = kinds.begin(); kind != kinds.end(); ++kind) {
        const QString where = kind.key() == QLatin1String("NULL")
                                  ? QStringLiteral("typeprice is null")
                                  : QStringLiteral("typeprice = ") + kind.key();
        QCOMPARE(number(db, QStringLiteral("select count(*) from TablePrice where ") + where),
                 qint64(kind.value().toObject().value(QStringLiteral("count")).toDouble()));
        QCOMPARE(number(db, QStringLiteral("select sum(price) from TablePrice where ") + where),
                 qint64(kind.value().toObject().value(QStringLiteral("sum")).toDouble()));
    }
    QCOMPARE(number(db, QStringLiteral("select count(*) from factor")), 25);
    QCOMPARE(number(db, QStringLiteral("select count(*) from Tablereport")), 0);
    QCOMPARE(number(db, QStringLiteral("select count(*) from TableNemodar")), 0);
    QCOMPARE(number(db, QStringLiteral("select count(*) from TableTamirkar")), 39);
    QCOMPARE(number(db, QStringLiteral("select sum(amount) from TableTamirkar")),
             qint64(common.value(QStringLiteral("TableTamirkar.sum(amount)")).toDouble()));
    for (const char* table : {"TableSettings", "UsersAccount", "groups", "anbar"})
        QCOMPARE(
            number(db, QStringLiteral("select count(*) from %1").arg(QLatin1String(table))),
            qint64(
                common.value(QStringLiteral("rowCounts")).toObject().value(QLatin1String(table)).toDouble()));
    QVERIFY(QFileInfo::exists(import.reportPath()));
}

void TestLegacyImport::importedShopKeepsItsIdsUsersAndJournal()
{
    QTemporaryDir dir;
    const ScratchServerDatabase scratch;
    const QString dataRoot = dir.filePath(QStringLiteral("data"));
    LegacyImport import(legacyShopFolder(QStringLiteral("clean")), dataRoot, scratch.server());
    QVERIFY2(import.run(), qPrintable(import.errorText()));
    ImportedShop shop(dataRoot, scratch.server(), QStringLiteral("1403"));
    QVERIFY(shop.opened());
    const QSqlDatabase db = shop.db();

    // Every job exactly as the earlier file holds it: "" apart from NULL, long memos, CR LF.
    const QJsonObject jobs = cleanShopJobs();
    QStringList columns;
    for (const QJsonValue& column : jobs.value(QStringLiteral("columns")).toArray())
        columns << column.toArray().at(0).toString();
    QSqlQuery stored = runSql(
        db, QStringLiteral("select %1 from TableTamirat order by id").arg(columns.join(QLatin1Char(','))));
    QMap<qint64, QJsonArray> expectedRows;
    for (const QJsonValue& row : jobs.value(QStringLiteral("rows")).toArray())
        expectedRows.insert(qint64(row.toArray().at(0).toDouble()), row.toArray());
    int compared = 0;
    while (stored.next()) {
        const QJsonArray expected = expectedRows.value(stored.value(0).toLongLong());
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant value = stored.value(i);
            const QJsonValue want = expected.at(i);
            if (want.isNull())
                QVERIFY2(value.isNull(),
                         qPrintable(QStringLiteral("%1 %2").arg(columns.at(i)).arg(expected.at(0).toInt())));
            else if (want.isString())
                QVERIFY2(!value.isNull() && value.toString() == want.toString(),
                         qPrintable(QStringLiteral("%1 %2").arg(columns.at(i)).arg(expected.at(0).toInt())));
            else
                QCOMPARE(value.toLongLong(), qint64(want.toDouble()));
        }
        ++compared;
    }
    QCOMPARE(compared, expectedRows.size());

    // Users log in with their passwords, verifiers and plain ones as stored.
    const auto passwd = [&](const QString& user) {
        return scalar(db, QStringLiteral("select Passwd from UsersAccount where Usern = :u"), {{"u", user}})
            .toString();
    };
    QVERIFY(password::matches(QStringLiteral(" Admin@1402 "), passwd(QStringLiteral("admin"))));
    QVERIFY(password::matches(QStringLiteral("  رمز ۱۴۰۳ "), passwd(QStringLiteral("رضا"))));
    QCOMPARE(passwd(QStringLiteral("sara")), QStringLiteral(" 4321 "));
    QVERIFY(password::matches(QStringLiteral("hasan1370"), passwd(QStringLiteral("hasan"))));

    // Identities go on past the highest id the earlier files gave, deleted ones included.
    QCOMPARE(
        insertReturningId(db, QStringLiteral("insert into TableTamirkar(name) values (:n)"), {{"n", "تازه"}}),
        41);
    QCOMPARE(
        insertReturningId(db, QStringLiteral("insert into TableTamirat(code) values (:c)"), {{"c", 9999}}),
        291);

    // The journal replays to every wallet and every job's paid sum.
    QCOMPARE(number(db, QStringLiteral("select count(*) from TableTamirkar k where coalesce(amount, 0) <>"
                                       " (select coalesce(sum(wallet_change), 0) from TableRooznameh r"
                                       " where r.tamirkar_id = k.id)")),
             0);
    QCOMPARE(number(db, QStringLiteral(
                            "select count(*) from (select id_tamirat, sum(price) as paid from TablePrice"
                            " group by id_tamirat) p where paid <> (select coalesce(sum(paid_change), 0)"
                            " from TableRooznameh r where r.fiscal_year = '1403'"
                            " and r.id_tamirat = p.id_tamirat)")),
             0);
    // Each opening row names its job's code.
    QVERIFY(number(db, QStringLiteral("select count(*) from TableRooznameh where code is not null")) > 0);
    QCOMPARE(number(db, QStringLiteral(
                            "select count(*) from TableRooznameh r join TableTamirat t"
                            " on t.id = r.id_tamirat where coalesce(r.code, -1) <> coalesce(t.code, -1)")),
             0);

    // The indexes set aside while the rows went in are all back (a server's schema is made by the move).
    if (!scratch.server().onServer()) {
        const auto indexes = [](const QSqlDatabase& files) {
            QStringList names;
            QSqlQuery index =
                runSql(files, QStringLiteral("select name from sqlite_master where type = 'index'"
                                             " union all select name from common.sqlite_master"
                                             " where type = 'index' order by name"));
            while (index.next())
                names << index.value(0).toString();
            return names;
        };
        QTemporaryDir freshDir;
        Database fresh(QStringLiteral("fresh-shop"));
        QString error, failed;
        QVERIFY2(fresh.open(commonDbPath(freshDir.path()),
                            yearDbPath(freshDir.path(), QStringLiteral("1403")), &error, &failed),
                 qPrintable(error));
        QVERIFY(indexes(db).contains(QStringLiteral("idx_tamirat_search")));
        QCOMPARE(indexes(db), indexes(fresh.handle()));
    }
}

// The debtors report of an imported year sums, per debtor, what the earlier
// file's unpaid jobs still owe: the account customer's name where the job has
// one, else the walk-in customer's.
void TestLegacyImport::importedShopOwesWhatItsJobsSay()
{
    QTemporaryDir dir;
    const ScratchServerDatabase scratch;
    const QString dataRoot = dir.filePath(QStringLiteral("data"));
    LegacyImport import(legacyShopFolder(QStringLiteral("clean")), dataRoot, scratch.server());
    QVERIFY2(import.run(), qPrintable(import.errorText()));
    ImportedShop shop(dataRoot, scratch.server(), QStringLiteral("1403"));
    QVERIFY(shop.opened());

    const QJsonObject jobs = cleanShopJobs();
    QHash<QString, int> at;
    const QJsonArray columns = jobs.value(QStringLiteral("columns")).toArray();
    for (int i = 0; i < columns.size(); ++i)
        at.insert(columns.at(i).toArray().at(0).toString(), i);
    QMap<QString, qint64> owed;
    QSet<QString> accountNames, walkInNames;
    for (const QJsonValue& value : jobs.value(QStringLiteral("rows")).toArray()) {
        const QJsonArray job = value.toArray();
        const QJsonValue delivered = job.at(at.value(QStringLiteral("dtv")));
        if (job.at(at.value(QStringLiteral("status"))).toString() != QStringLiteral("بدهکار") ||
            job.at(at.value(QStringLiteral("dd"))).toDouble() < 14030101 || delivered.isNull() ||
            delivered.toDouble() > 14031230)
            continue;
        const QString account = job.at(at.value(QStringLiteral("tamirkar_name"))).toString().trimmed();
        const QString customer = job.at(at.value(QStringLiteral("customer"))).toString().trimmed();
        (account.isEmpty() ? walkInNames : accountNames) << (account.isEmpty() ? customer : account);
        owed[account.isEmpty() ? customer : account] +=
            qint64(job.at(at.value(QStringLiteral("mandeh"))).toDouble());
    }
    // The shop's account and walk-in customers have no name in common, so
    // each debtor's sum is that of their own jobs.
    QVERIFY(!accountNames.intersects(walkInNames));
    owed.removeIf([](const auto& debtor) { return debtor.value() == 0; });
    QVERIFY(owed.size() > 5);

    DebtorsReport debtors(QStringLiteral("1403"), shop.db());
    debtors.build(QDate(2025, 3, 20)); // 1403/12/30, the year's last day
    QMap<QString, qint64> reported;
    qint64 previous = std::numeric_limits<qint64>::max();
    for (const DebtorsReport::Row& row : debtors.rows()) {
        QVERIFY2(row.sum <= previous, "largest sum first");
        previous = row.sum;
        reported.insert(row.name, row.sum);
    }
    QCOMPARE(reported, owed);
}

void TestLegacyImport::reportsEveryDirtyValue_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("says");
    const QString year = QStringLiteral("1403.mdb");
    const QString jobs = QStringLiteral("TableTamirat");
    QTest::newRow("code with a space")
        << QStringLiteral("1402.mdb") << jobs << qint64(12) << QStringLiteral("12");
    QTest::newRow("empty code") << QStringLiteral("1402.mdb") << jobs << qint64(21) << QStringLiteral("خالی");
    QTest::newRow("mandeh") << year << jobs << qint64(61) << QStringLiteral("mandeh");
    QTest::newRow("payment of a deleted job")
        << year << QStringLiteral("TablePrice") << qint64(82) << QStringLiteral("92");
    QTest::newRow("second payment of it")
        << year << QStringLiteral("TablePrice") << qint64(83) << QStringLiteral("92");
    QTest::newRow("no such account") << year << jobs << qint64(121) << QStringLiteral("999");
    QTest::newRow("deleted account") << year << jobs << qint64(122) << QStringLiteral("13");
    QTest::newRow("not a date") << year << jobs << qint64(131) << QStringLiteral("1403/13/40");
    QTest::newRow("date key 0") << year << jobs << qint64(141) << QStringLiteral("dt");
    QTest::newRow("payment date key 0")
        << year << QStringLiteral("TablePrice") << qint64(159) << QStringLiteral("dd");
    QTest::newRow("Persian digits") << year << jobs << qint64(152) << QStringLiteral("date_daryaft");
    QTest::newRow("money text") << year << jobs << qint64(181) << QStringLiteral("6,050,000");
    QTest::newRow("Persian yeh") << QStringLiteral("database.mdb") << QStringLiteral("TableTamirkar")
                                 << qint64(8) << QStringLiteral("(شناسه 9)");
    QTest::newRow("Arabic yeh") << QStringLiteral("database.mdb") << QStringLiteral("TableTamirkar")
                                << qint64(9) << QStringLiteral("(شناسه 8)");
}

void TestLegacyImport::reportsEveryDirtyValue()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(qint64, id);
    QFETCH(QString, says);
    const QString finding = findingAbout(m_dirty->findings(), file, table, id);
    QVERIFY2(finding.contains(says), qPrintable(m_dirty->findings().join(QLatin1Char('\n'))));
    QVERIFY(QString::fromUtf8(fileBytes(m_dirty->reportPath())).contains(finding));
}

void TestLegacyImport::importsDirtyValuesAsTheyAre()
{
    ImportedShop shop(m_dirtyDir.filePath(QStringLiteral("data")), m_dirtyServer->server(),
                      QStringLiteral("1403"));
    QVERIFY(shop.opened());
    const QSqlDatabase db = shop.db();
    // Nothing mended: the figures of the earlier files, summed past 2^31.
    QCOMPARE(number(db, QStringLiteral("select sum(price) from TableTamirat")), Q_INT64_C(2919150000));
    QCOMPARE(number(db, QStringLiteral("select sum(amount) from TableTamirkar")), Q_INT64_C(2194433000));
    QCOMPARE(number(db, QStringLiteral("select mandeh from TableTamirat where id = 61")), 2180000);
    QCOMPARE(number(db, QStringLiteral("select count(*) from TablePrice where id_tamirat = 92")), 2);
    // A text code becomes the number it names; an empty one stays empty.
    ImportedShop earlier(m_dirtyDir.filePath(QStringLiteral("data")), m_dirtyServer->server(),
                         QStringLiteral("1402"));
    QVERIFY(earlier.opened());
    QCOMPARE(number(earlier.db(), QStringLiteral("select code from TableTamirat where id = 12")), 12);
    QVERIFY(scalar(earlier.db(), QStringLiteral("select code from TableTamirat where id = 21")).isNull());
    QCOMPARE(number(earlier.db(), QStringLiteral("select max(code) from TableTamirat")), 300);
}

void TestLegacyImport::refusesAFilledTargetAndADamagedFile()
{
    QTemporaryDir dir;
    const ScratchServerDatabase scratch;
    const QString dataRoot = dir.filePath(QStringLiteral("data"));
    LegacyImport first(legacyShopFolder(QStringLiteral("clean")), dataRoot, scratch.server());
    QVERIFY2(first.run(), qPrintable(first.errorText()));
    LegacyImport again(legacyShopFolder(QStringLiteral("clean")), dataRoot, scratch.server());
    QVERIFY(!again.run());
    QVERIFY2(!again.userMessage().isEmpty(), qPrintable(again.errorText()));
    {
        ImportedShop shop(dataRoot, scratch.server(), QStringLiteral("1403"));
        QVERIFY(shop.opened());
        QCOMPARE(number(shop.db(), QStringLiteral("select count(*) from TableTamirat")), 287);
        QCOMPARE(number(shop.db(), QStringLiteral("select count(*) from TableRooznameh where kind = 0"
                                                  " and id_tamirat is null")),
                 number(shop.db(), QStringLiteral("select count(*) from TableTamirkar where amount <> 0")));
    }

    // A year file cut short: refused before anything is written.
    const QString source = dir.filePath(QStringLiteral("cut"));
    inflateLegacyShop(QStringLiteral("clean"), source);
    const QString year = QDir(source).filePath(QStringLiteral("1403.mdb"));
    writeFileBytes(year, fileBytes(year).left(60 * 4096));
    const QString emptyRoot = dir.filePath(QStringLiteral("empty"));
    const ScratchServerDatabase emptyServer;
    LegacyImport damaged(source, emptyRoot, emptyServer.server());
    QVERIFY(!damaged.run());
    QVERIFY2(damaged.userMessage().contains(QDir::toNativeSeparators(year)),
             qPrintable(damaged.userMessage()));
    QVERIFY(!QFileInfo::exists(commonDbPath(emptyRoot)));
}

void TestLegacyImport::importsOnlyIntoAnEmptyFolder_data()
{
    if (testengine::onServer())
        QSKIP("the files a data folder keeps are SQLite's");
    QTest::addColumn<QString>("year");      // of the year file this program left in the folder
    QTest::addColumn<QString>("statement"); // what was written there
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty year file of another year") << "1400" << QString() << true;
    QTest::newRow("payments in the year brought")
        << "1403"
        << "insert into TablePrice (id_tamirat, price) values (1, 5000)" << true;
    QTest::newRow("a user in the common file")
        << "1403"
        << "insert into UsersAccount (Usern, Passwd) values ('x', 'y')" << true;
    QTest::newRow("empty files of the year brought") << "1403" << QString() << false;
}

// A year file that is not brought would stay behind beside a common file it
// does not belong to, and rows written by this program would be lost.
void TestLegacyImport::importsOnlyIntoAnEmptyFolder()
{
    QFETCH(QString, year);
    QFETCH(QString, statement);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString dataRoot = dir.filePath(QStringLiteral("data"));
    {
        Database left(QStringLiteral("left-in-the-folder"));
        QString error, failed;
        QVERIFY2(left.open(commonDbPath(dataRoot), yearDbPath(dataRoot, year), &error, &failed),
                 qPrintable(error));
        if (!statement.isEmpty())
            runSql(left.handle(), statement);
    }
    QMap<QString, QByteArray> before;
    for (const QString& name : fileTree(dataRoot))
        before.insert(name, fileBytes(QDir(dataRoot).filePath(name)));

    LegacyImport import(legacyShopFolder(QStringLiteral("clean")), dataRoot, DatabaseServer());
    QCOMPARE(import.run(), !refused);
    if (refused) {
        QVERIFY2(import.userMessage().contains(QDir::toNativeSeparators(dataRoot)),
                 qPrintable(import.userMessage()));
        QCOMPARE(fileTree(dataRoot), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(fileBytes(QDir(dataRoot).filePath(it.key())) == it.value(), qPrintable(it.key()));
        return;
    }
    ImportedShop shop(dataRoot, DatabaseServer(), QStringLiteral("1403"));
    QVERIFY(shop.opened());
    QCOMPARE(number(shop.db(), QStringLiteral("select count(*) from TableTamirat")), 287);
}

void TestLegacyImport::refusesWhenAFigureDiffers()
{
    QTemporaryDir dir;
    const ScratchServerDatabase scratch;
    const QString dataRoot = dir.filePath(QStringLiteral("data"));
    LegacyImport import(legacyShopFolder(QStringLiteral("clean")), dataRoot, scratch.server());
    // A discount lost on the way: one row and its amount fewer than the earlier file.
    import.setBeforeCheck([](const QSqlDatabase& db) {
        runSql(db, QStringLiteral("delete from TablePrice where id = (select min(id) from TablePrice where typeprice = 1)"));
});
QVERIFY(!import.run());
const QString message = import.userMessage();
QVERIFY2(message.contains(QStringLiteral("TablePrice")) && message.contains(QStringLiteral("1403.mdb")),
         qPrintable(message));
QVERIFY2(message.contains(QStringLiteral("272")) && message.contains(QStringLiteral("271")),
         qPrintable(message));
QVERIFY(!QFileInfo::exists(commonDbPath(dataRoot)));
QVERIFY(!QFileInfo::exists(yearDbPath(dataRoot, QStringLiteral("1403"))));
if (scratch.server().onServer()) {
    Database server(QStringLiteral("server-after-refusal"));
    server.setServer(scratch.server());
    QString error;
    QVERIFY2(server.openServerSession(&error), qPrintable(error));
    QVERIFY(!scalar(server.handle(),
                    QStringLiteral("select 1 from information_schema.schemata where schema_name = 'common'"))
                 .isValid());
}
}

QTEST_GUILESS_MAIN(TestLegacyImport)
#include "tst_legacyimport.moc"
