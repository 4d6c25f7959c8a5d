/*
 * Carries job changes from a PostgreSQL trigger to the program. install() puts a trigger on a
 * year's table that sends the schema and the job id as one text, listen() subscribes a connection
 * to the channel, and jobOfYear() turns a received text back into an id. The text built in the
 * trigger function and the one parse() takes apart must keep the same form.
 */
#include "data/jobnotices.h"

#include "data/schema.h"
#include "data/sql.h"
#include "data/sqldialect.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <QVariant>

namespace jobnotices {

void install(const QSqlDatabase& db, const QString& yearSchema)
{
    const QString table = yearSchema + QStringLiteral(".tabletamirat");
    // The trigger has the same name in each year, so the table has to be matched too.
    // to_regclass() gives null instead of an error for an unknown table.
    const QString exists =
        QStringLiteral("SELECT 1 FROM pg_trigger WHERE tgname = 'job_changes' AND tgrelid = to_regclass(:t)");
    // The usual case, answered without a transaction or a lock.
    if (scalar(db, exists, {{QStringLiteral("t"), table}}).isValid())
        return;
    Transaction tx(db);
    sqldialect::lockUntilCommit(db, schema::kSchemaLockKey);
    // Asked again under the lock: another client may have made the trigger between the first look
    // and the lock, and creating it twice would fail.
    if (scalar(db, exists, {{QStringLiteral("t"), table}}).isValid())
        return;
    // Old and new id both: a job whose id changed leaves one place in the list for another.
    runSql(db, QStringLiteral(
                   "CREATE OR REPLACE FUNCTION common.announce_job_change() RETURNS trigger"
                   " LANGUAGE plpgsql AS $body$ BEGIN"
                   " IF TG_OP <> 'INSERT' THEN PERFORM pg_notify('%1', TG_TABLE_SCHEMA || ' ' || OLD.id);"
                   " END IF;"
                   " IF TG_OP <> 'DELETE' THEN PERFORM pg_notify('%1', TG_TABLE_SCHEMA || ' ' || NEW.id);"
                   " END IF;"
                   " RETURN NULL; END $body$")
                   .arg(QLatin1String(kChannel)));
    // The columns the register lists and searches; a payment's columns are not among them.
    runSql(db,
           QStringLiteral("CREATE TRIGGER job_changes AFTER INSERT OR DELETE OR UPDATE OF id, code, customer,"
                          " tamirkar_name, phone, status, devicename ON %1"
                          " FOR EACH ROW EXECUTE FUNCTION common.announce_job_change()")
               .arg(table));
    // The function and the trigger become visible together, and the lock is released.
    tx.commit();
}

QSqlDriver* listen(const QSqlDatabase& db)
{
    QSqlDriver* driver = db.driver();
    const QString channel = QLatin1String(kChannel);
    // Subscribing twice to a channel is refused by the driver, so the existing subscriptions are
    // looked through first.
    if (!driver->subscribedToNotifications().contains(channel) && !driver->subscribeToNotification(channel))
        throw DbError(QStringLiteral("the server's job notices cannot be heard: ") +
                      driver->lastError().text());
    return driver;
}

std::optional<Notice> parse(const QString& payload)
{
    // "year_1403 57" gives the schema "year_1403" and the id 57; "year_1403" alone has one part,
    // and "year_1403 x" has no number, so both give nullopt.
    const QStringList parts = payload.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return std::nullopt;
    bool numeric = false;
    const qint64 id = parts.at(1).toLongLong(&numeric);
    if (!numeric)
        return std::nullopt;
    return Notice{parts.at(0), id};
}

std::optional<qint64> jobOfYear(const QString& channel, const QVariant& payload, const QString& yearSchema)
{
    const std::optional<Notice> notice = parse(payload.toString());
    // The driver has one signal for all its channels, and this channel serves all years of the
    // database. Without the schema test, job 57 of another year would pass for job 57 of this one.
    if (channel != QLatin1String(kChannel) || !notice || notice->yearSchema != yearSchema)
        return std::nullopt;
    return notice->jobId;
}

} // namespace jobnotices
