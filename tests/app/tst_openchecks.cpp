#include "app/login/loginservice.h"
#include "app/login/opendatabase.h"
#include "data/databasefile.h"
#include "data/dataroot.h"
#include "data/passwordverifier.h"
#include "data/schema.h"
#include "data/sql.h"
#include "testenv.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Every file of a folder with its bytes: "nothing written" is this, unchanged.
QMap<QString, QByteArray> folderBytes(const QString& root)
{
    QMap<QString, QByteArray> bytes;
    for (const QString& entry : fileTree(root))
        bytes.insert(entry, entry.endsWith('/') ? QByteArray() : fileBytes(QDir(root).filePath(entry)));
    return bytes;
}

void runOn(const QString& path, const QStringList& statements)
{
    FileConnection file(path, QString());
    for (const QString& statement : statements)
        runSql(file.db(), statement);
}

// Spoils a file the way both the login and the start-up must notice:
// "empty", "locked" (held by `holder`), "read-only" or "gone". False for another way.
bool spoilCommonWay(const QString& path, const QString& how, std::unique_ptr<FileConnection>& holder)
{
    if (how == "empty") {
        writeFileBytes(path, QByteArray());
    } else if (how == "locked") {
        holder = std::make_unique<FileConnection>(path, QString());
        runSql(holder->db(), "BEGIN EXCLUSIVE");
    } else if (how == "read-only") {
        return QFile::setPermissions(path, QFile::ReadOwner);
    } else if (how == "gone") {
        return QFile::remove(path);
    } else {
        return false;
    }
    return true;
}

} // namespace

class TestOpenChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void spoiledFileIsRefusedWithNothingWritten_data();
    void spoiledFileIsRefusedWithNothingWritten();
    void commonFileIsCheckedAtStartUp_data();
    void commonFileIsCheckedAtStartUp();
    void olderYearFileIsPairedOnlyWhenTheUserSaysItIsTheShops_data();
    void olderYearFileIsPairedOnlyWhenTheUserSaysItIsTheShops();
    void yearFileRecordsItsFiscalYear();

private:
    // Makes the files of another shop for 1403 in a folder of its own and gives that folder.
    QString otherShop();

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QTemporaryDir> m_other;
};

void TestOpenChecks::init()
{
    m_env.reset();
    m_env = std::make_unique<TestEnv>(QStringLiteral("1403"));
    if (m_env->db.onServer())
        QSKIP("the checks are of the data files; a server keeps none");
    m_env->exec("insert into UsersAccount(Usern, Passwd, UserType) values ('ali', :p, 'admin')",
                {{"p", password::makeVerifier("secret")}});
    m_env->openYear("1402");
    m_env->exec("insert into TableTamirat(code, devicename) values (1, 'of 1402')");
    m_env->openYear("1403");
    m_env->db.close();
}

QString TestOpenChecks::otherShop()
{
    m_other = std::make_unique<QTemporaryDir>();
    Database other(QStringLiteral("other-shop"));
    QString error, failed;
    if (!other.open(commonDbPath(m_other->path()), yearDbPath(m_other->path(), "1403"), &error, &failed))
        qFatal("cannot make the other shop's files: %s", qPrintable(error));
    other.close();
    return m_other->path();
}

void TestOpenChecks::spoiledFileIsRefusedWithNothingWritten_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<bool>("yearFile");
    QTest::addColumn<QString>("saying");
    QTest::newRow("empty year") << "empty" << true << QStringLiteral("خالی است");
    QTest::newRow("empty common") << "empty" << false << QStringLiteral("خالی است");
    QTest::newRow("foreign year") << "foreign" << true << QStringLiteral("از یک فروشگاه نیستند");
    QTest::newRow("foreign common") << "foreign" << false << QStringLiteral("از یک فروشگاه نیستند");
    QTest::newRow("damaged year") << "damaged" << true << QStringLiteral("آسیب دیده است");
    QTest::newRow("newer common") << "newer" << false << QStringLiteral("نسخه تازه تری");
    QTest::newRow("another year's file") << "1402" << true << QStringLiteral("سال مالی 1402 است");
    QTest::newRow("locked year") << "locked" << true << QStringLiteral("قفل است");
    QTest::newRow("locked common") << "locked" << false << QStringLiteral("قفل است");
    QTest::newRow("read-only common") << "read-only" << false << QStringLiteral("فقط خواندنی است");
    QTest::newRow("common gone") << "gone" << false << QStringLiteral("پیدا نشد");
}

// A file that is not the shop's own, whole and usable is named at the login
// and left as it was: the shop never sees an empty or a stranger's program.
void TestOpenChecks::spoiledFileIsRefusedWithNothingWritten()
{
    QFETCH(QString, spoil);
    QFETCH(bool, yearFile);
    QFETCH(QString, saying);
    const QString path = yearFile ? m_env->state.YearDbPath : m_env->state.CommonDbPath;
    std::unique_ptr<FileConnection> holder;
    if (spoil == "foreign") {
        const QString other = otherShop();
        QFile::remove(path);
        QVERIFY(QFile::copy(yearFile ? yearDbPath(other, "1403") : commonDbPath(other), path));
        if (!yearFile) // the other shop's users would let its people in
            runOn(path, {"insert into UsersAccount(Usern, Passwd, UserType) values ('ali', '" +
                         password::makeVerifier("secret") + "', 'admin')"});
    } else if (spoil == "damaged") {
        QByteArray bytes = fileBytes(path);
        bytes.replace(0, 16, QByteArray(16, 'x'));
        writeFileBytes(path, bytes);
    } else if (spoil == "newer") {
        runOn(path, {QStringLiteral("PRAGMA user_version = %1").arg(schema::kCommonVersion + 1)});
    } else if (spoil == "1402") {
        QFile::remove(path);
        QVERIFY(QFile::copy(yearDbPath(m_env->dir.path(), "1402"), path));
    } else {
        QVERIFY(spoilCommonWay(path, spoil, holder));
    }
    const auto before = folderBytes(m_env->dir.path());
    LoginService service(m_env->ctx, m_env->dir.path());

    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::FilesFailed);

    QCOMPARE(m_env->messages.shown.size(), 1);
    const QString message = m_env->messages.shown.first();
    QVERIFY2(message.contains(saying), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY(!m_env->db.isOpen());
    holder.reset();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(folderBytes(m_env->dir.path()), before);
}

void TestOpenChecks::commonFileIsCheckedAtStartUp_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("saying");
    QTest::newRow("empty") << "empty" << QStringLiteral("خالی است");
    QTest::newRow("locked") << "locked" << QStringLiteral("قفل است");
    QTest::newRow("read-only") << "read-only" << QStringLiteral("فقط خواندنی است");
    QTest::newRow("gone beside year files") << "gone" << QStringLiteral("پیدا نشد");
}

// The start-up opens the common file alone, before the first-administrator
// form: a bad file there must not become a new shop.
void TestOpenChecks::commonFileIsCheckedAtStartUp()
{
    QFETCH(QString, spoil);
    QFETCH(QString, saying);
    const QString path = m_env->state.CommonDbPath;
    std::unique_ptr<FileConnection> holder;
    QVERIFY(spoilCommonWay(path, spoil, holder));
    const auto before = folderBytes(m_env->dir.path());

    QVERIFY(!openCommonDatabase(m_env->ctx, m_env->dir.path(), NewCommon::Allowed));

    QCOMPARE(m_env->messages.shown.size(), 1);
    QVERIFY2(m_env->messages.shown.first().contains(saying), qPrintable(m_env->messages.shown.first()));
    QVERIFY(m_env->messages.shown.first().contains(QDir::toNativeSeparators(path)));
    holder.reset();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(folderBytes(m_env->dir.path()), before);
}

void TestOpenChecks::olderYearFileIsPairedOnlyWhenTheUserSaysItIsTheShops_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("the user says it is not") << false;
    QTest::newRow("the user says it is") << true;
}

// A year file of a version before pair ids may be any shop's: it is stamped
// as this shop's only on the user's word, and left as it was otherwise.
void TestOpenChecks::olderYearFileIsPairedOnlyWhenTheUserSaysItIsTheShops()
{
    QFETCH(bool, answer);
    runOn(m_env->state.YearDbPath, {"DROP TABLE year_owner", "PRAGMA user_version = 2"});
    const auto before = folderBytes(m_env->dir.path());
    m_env->messages.answers = {answer};
    LoginService service(m_env->ctx, m_env->dir.path());

    const LoginService::Result result = service.logIn("1403", "ali", "secret").result;

    QCOMPARE(m_env->messages.asked.size(), 1);
    QVERIFY(m_env->messages.asked.first().contains(QDir::toNativeSeparators(m_env->state.YearDbPath)));
    QCOMPARE(m_env->messages.askedDefaults.first(), Messages::Answer::No);
    QCOMPARE(m_env->messages.shown, QStringList());
    QCOMPARE(result, answer ? LoginService::Result::LoggedIn : LoginService::Result::FilesFailed);
    m_env->db.close();
    if (!answer) {
        QCOMPARE(folderBytes(m_env->dir.path()), before);
        return;
    }
    QString error;
    const dbfile::Marks common = dbfile::inspect(m_env->state.CommonDbPath, dbfile::Kind::Common, &error);
    const dbfile::Marks year = dbfile::inspect(m_env->state.YearDbPath, dbfile::Kind::Year, &error);
    QCOMPARE(year.pairId, common.pairId);
    QCOMPARE(year.fiscalYear, QStringLiteral("1403"));
}

// A year file of the version that had pair ids but no year takes its year
// from its name at the next open: it was the shop's file of that year.
void TestOpenChecks::yearFileRecordsItsFiscalYear()
{
    runOn(m_env->state.YearDbPath, {"UPDATE year_owner SET fiscal_year = NULL"});
    LoginService service(m_env->ctx, m_env->dir.path());

    QCOMPARE(service.logIn("1403", "ali", "secret").result, LoginService::Result::LoggedIn);

    m_env->db.close();
    QCOMPARE(m_env->messages.asked, QStringList());
    QString error;
    QCOMPARE(dbfile::inspect(m_env->state.YearDbPath, dbfile::Kind::Year, &error).fiscalYear, "1403");
    QCOMPARE(dbfile::inspect(yearDbPath(m_env->dir.path(), "1402"), dbfile::Kind::Year, &error).fiscalYear,
             "1402");
}

QTEST_GUILESS_MAIN(TestOpenChecks)
#include "tst_openchecks.moc"
