#include "data/database.h"

#include "core/clock.h"
#include "data/jobnotices.h"
#include "data/schema.h"
#include "data/searchsql.h"
#include "data/serverschema.h"
#include "data/sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

// Keyed by connection name: the rules are handed only the connection.
QHash<QString, const Clock*>& clocks()
{
    static QHash<QString, const Clock*> byConnection;
    return byConnection;
}

QHash<QString, QString>& users()
{
    static QHash<QString, QString> byConnection;
    return byConnection;
}

} // namespace

Database::Database(QString connectionName) : m_connectionName(std::move(connectionName))
{}

Database::~Database()
{
    close();
    clocks().remove(m_connectionName);
    users().remove(m_connectionName);
}

void Database::setClock(const Clock& clock)
{
    clocks().insert(m_connectionName, &clock);
}

const Clock& clockOf(const QSqlDatabase& db)
{
    static const SystemClock system;
    const Clock* set = clocks().value(db.connectionName());
    return set ? *set : system;
}

void setUserOf(const QSqlDatabase& db, const QString& userName)
{
    users().insert(db.connectionName(), userName.trimmed());
}

QString userOf(const QSqlDatabase& db)
{
    return users().value(db.connectionName());
}

bool createPrivateFile(const QString& path, QString* error)
{
    if (QFileInfo::exists(path))
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create folder of %1").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = file.errorString();
        return false;
    }
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool Database::open(const QString& commonPath, const QString& yearPath, QString* error, QString* failedPath)
{
    close();
    for (const QString& path : {commonPath, yearPath}) {
        if (!createPrivateFile(path, error)) {
            *failedPath = path;
            return false;
        }
    }

    *failedPath = yearPath;
    if (!connect(yearPath, error))
        return false;
    const QSqlDatabase db = handle();
    try {
        schema::upgradeYear(db, QStringLiteral("main"));
        *failedPath = commonPath;
        runSql(db, QStringLiteral("ATTACH DATABASE :path AS common"), {{QStringLiteral("path"), commonPath}});
        runSql(db, QStringLiteral("PRAGMA common.journal_mode = DELETE"));
        runSql(db, QStringLiteral("PRAGMA common.synchronous = FULL"));
        schema::upgradeCommon(db, QStringLiteral("common"));
        schema::pairYearWithCommon(db, QStringLiteral("main"), QFileInfo(yearPath).completeBaseName());
    } catch (const DbError& e) {
        *error = QString::fromStdString(e.what());
        close();
        return false;
    }
    m_commonPath = commonPath;
    m_yearPath = yearPath;
    if (m_yearOpened)
        m_yearOpened(handle());
    return true;
}

bool Database::openCommon(const QString& commonPath, QString* error)
{
    close();
    if (!createPrivateFile(commonPath, error) || !connect(commonPath, error))
        return false;
    try {
        schema::upgradeCommon(handle(), QStringLiteral("main"));
    } catch (const DbError& e) {
        *error = QString::fromStdString(e.what());
        close();
        return false;
    }
    m_commonPath = commonPath;
    return true;
}

QString yearSchemaName(const QString& fiscalYear)
{
    return QStringLiteral("year_") + fiscalYear;
}

namespace {

// The year becomes part of a schema name, so nothing but its four digits may.
bool isYearName(const QString& fiscalYear)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4}$"));
    return digits.match(fiscalYear).hasMatch();
}

} // namespace

bool Database::openYearOnServer(const QString& fiscalYear, QString* error)
{
    close();
    if (!isYearName(fiscalYear)) {
        *error = QStringLiteral("not a fiscal year: %1").arg(fiscalYear);
        return false;
    }
    if (!openServerSession(error))
        return false;
    const QSqlDatabase db = handle();
    const QString yearSchema = yearSchemaName(fiscalYear);
    try {
        schema::upgradeCommon(db, QStringLiteral("common"));
        schema::upgradeYear(db, yearSchema);
        schema::pairYearWithCommon(db, yearSchema, fiscalYear);
        addSearchFunction(db);
        jobnotices::install(db, yearSchema);
        runSql(db, QStringLiteral("SET search_path TO %1, common").arg(yearSchema));
    } catch (const DbError& e) {
        *error = QString::fromStdString(e.what());
        close();
        return false;
    }
    m_commonPath = QStringLiteral("common");
    m_yearPath = yearSchema;
    if (m_yearOpened)
        m_yearOpened(handle());
    return true;
}

bool Database::openCommonOnServer(QString* error)
{
    close();
    if (!openServerSession(error))
        return false;
    const QSqlDatabase db = handle();
    try {
        schema::upgradeCommon(db, QStringLiteral("common"));
        addSearchFunction(db);
        runSql(db, QStringLiteral("SET search_path TO common"));
    } catch (const DbError& e) {
        *error = QString::fromStdString(e.what());
        close();
        return false;
    }
    m_commonPath = QStringLiteral("common");
    return true;
}

bool Database::serverHasYear(const QString& fiscalYear, QString* error)
{
    return isYearName(fiscalYear) && serverHasSchema(m_server, yearSchemaName(fiscalYear), error);
}

bool serverHasSchema(const DatabaseServer& server, const QString& schemaName, QString* error)
{
    // A connection of the asking thread's own: the window's thread asks as well as an import's.
    Database probe(QStringLiteral("schema-probe-%1").arg(quintptr(QThread::currentThreadId())));
    probe.setServer(server);
    if (!probe.openServerSession(error))
        return false;
    try {
        return scalar(probe.handle(),
                      QStringLiteral("SELECT count(*) FROM information_schema.tables"
                                     " WHERE table_schema = :schema AND table_name = :table"),
                      {{QStringLiteral("schema"), schemaName},
                       {QStringLiteral("table"), QLatin1String(schema::kServerVersionTable)}})
                   .toInt() > 0;
    } catch (const DbError& e) {
        *error = QString::fromStdString(e.what());
        return false;
    }
}

bool Database::openServerSession(QString* error)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        if (!db.isValid())
            *error = QStringLiteral("the PostgreSQL driver of Qt (libqt6sql6-psql) is not installed");
        db.setHostName(m_server.host);
        if (m_server.port > 0)
            db.setPort(m_server.port);
        db.setDatabaseName(m_server.name);
        db.setUserName(m_server.user);
        db.setConnectOptions(m_server.connectOptions());
        if (db.isValid() && db.open())
            return true;
        if (db.isValid())
            *error = db.lastError().text();
    }
    close();
    return false;
}

bool Database::connect(const QString& path, QString* error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path);
    // Another program's save in progress is waited for, not taken for a broken file.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) {
        *error = db.lastError().text();
        close();
        return false;
    }
    try {
        // Rollback journal, not WAL: only then is a commit across attached files atomic.
        runSql(db, QStringLiteral("PRAGMA journal_mode = DELETE"));
        runSql(db, QStringLiteral("PRAGMA synchronous = FULL"));
        addSearchFunction(db);
    } catch (const DbError& e) {
        *error = QString::fromStdString(e.what());
        close();
        return false;
    }
    return true;
}

void Database::close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_commonPath.clear();
    m_yearPath.clear();
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_connectionName, false);
}
