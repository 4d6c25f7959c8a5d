/*
 * Collects the ids of changed jobs from one of two sources. On a file, temporary triggers write
 * them to a temporary table that changed() reads and forget() empties; on PostgreSQL, the driver's
 * notifications put them into m_heard. start() comes first and is needed again whenever lost() is
 * true, because both the triggers and the subscription belong to one connection.
 */
#include "data/jobchangefeed.h"

#include "data/database.h"
#include "data/jobnotices.h"
#include "data/sql.h"
#include "data/sqldialect.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {

// An update notes the old and the new id, so a job renumbered from 5 to 9 leaves both 5 and 9 in
// the log. "if not exists" lets start() run again on the same connection without losing what is
// noted.
const char* const kChangeLog[] = {
    "create temp table if not exists job_changes(id integer)",
    "create temp trigger if not exists job_added after insert on main.TableTamirat"
    " begin insert into job_changes values (new.id); end",
    "create temp trigger if not exists job_changed after update of id, code, customer, tamirkar_name, phone,"
    " status, devicename on main.TableTamirat"
    " begin insert into job_changes values (old.id); insert into job_changes values (new.id); end",
    "create temp trigger if not exists job_removed after delete on main.TableTamirat"
    " begin insert into job_changes values (old.id); end",
};

} // namespace

QMetaObject::Connection hearJobChanges(const Database& db, QObject* receiver,
                                       std::function<void(qint64 job)> heard)
{
    const QSqlDatabase handle = db.handle();
    if (!sqldialect::isPostgres(handle))
        return {};
    QSqlDriver* driver = jobnotices::listen(handle);
    // The lambda keeps a reference to `db`, which must therefore outlive the connection. The year
    // is asked for at each notice, not fixed when listening begins.
    return QObject::connect(driver, &QSqlDriver::notification, receiver,
                            [&db, heard = std::move(heard)](const QString& channel,
                                                            QSqlDriver::NotificationSource,
                                                            const QVariant& payload) {
                                if (const auto job = jobnotices::jobOfYear(channel, payload, db.yearPath()))
                                    heard(*job);
                            });
}

JobChangeFeed::JobChangeFeed(const Database& db) : m_db(db)
{}

JobChangeFeed::~JobChangeFeed() = default;

void JobChangeFeed::start()
{
    const QSqlDatabase db = m_db.handle();
    if (!sqldialect::isPostgres(db)) {
        for (const char* statement : kChangeLog)
            runSql(db, QString::fromLatin1(statement));
        return;
    }
    // Already listening on this driver: starting afresh would throw away ids heard but not yet
    // applied.
    if (m_listeningOn == db.driver())
        return;
    // Replacing the listener destroys the old one, which cuts its connection, so a change is not
    // heard twice.
    m_listener = std::make_unique<QObject>();
    m_heard.clear();
    hearJobChanges(m_db, m_listener.get(), [this](qint64 job) {
        m_heard.insert(job);
        if (m_onHeard)
            m_onHeard();
    });
    // Set last: if listening throws, lost() stays true and start() can be tried again.
    m_listeningOn = db.driver();
}

QVector<qint64> JobChangeFeed::changed() const
{
    if (sqldialect::isPostgres(m_db.handle())) {
        // The driver hands over notices that came with a statement's answer
        // (this counter's own changes among them) at its next turn of the event
        // loop; they are taken now, so a list read after a save shows the save.
        if (m_listeningOn)
            QCoreApplication::sendPostedEvents(m_listeningOn, QEvent::MetaCall);
        return QVector<qint64>(m_heard.begin(), m_heard.end());
    }
    // A job saved several times, or updated without a new id, stands in the log more than once;
    // distinct names it once.
    QSqlQuery changes = runSql(m_db.handle(), QStringLiteral("select distinct id from job_changes"));
    QVector<qint64> changed;
    while (changes.next())
        changed.append(changes.value(0).toLongLong());
    return changed;
}

void JobChangeFeed::forget(const QVector<qint64>& applied)
{
    // The file's log is emptied whole, whatever `applied` holds, so no job may be written between
    // changed() and this call. On a server just the applied ids go, and others heard meanwhile
    // stay.
    if (!sqldialect::isPostgres(m_db.handle())) {
        runSql(m_db.handle(), QStringLiteral("delete from job_changes"));
        return;
    }
    for (const qint64 id : applied)
        m_heard.remove(id);
}

bool JobChangeFeed::lost() const
{
    const QSqlDatabase db = m_db.handle();
    // m_listeningOn turns null when its driver is destroyed, so a closed connection differs from
    // the present one too.
    if (sqldialect::isPostgres(db))
        return db.driver() != m_listeningOn;
    // Temporary triggers vanish with their connection, so a missing one means it was opened anew
    // or start() has not run.
    return !scalar(db, QStringLiteral("select 1 from sqlite_temp_master where name = 'job_changed'"))
                .isValid();
}
