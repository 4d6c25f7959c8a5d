#include "admin/backup/pgtools.h"

#include "admin/backup/backupfiles.h"

#include <QFile>
#include <QProcess>

namespace pgtools {
namespace {

constexpr int kTickMs = 100;

bool fail(QString* error, const QString& why)
{
    *error = why;
    return false;
}

// The database the tools name: a connection string of one key, so a service's
// other settings still apply.
QString databaseArgument(const QString& database)
{
    return QStringLiteral("--dbname=dbname=") + database;
}

} // namespace

QProcessEnvironment environmentFor(const DatabaseServer& server)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto set = [&](const char* key, const QString& value) {
        if (value.isEmpty())
            environment.remove(QLatin1String(key));
        else
            environment.insert(QLatin1String(key), value);
    };
    set("PGHOST", server.host);
    set("PGPORT", server.port > 0 ? QString::number(server.port) : QString());
    set("PGDATABASE", server.name);
    set("PGUSER", server.user);
    set("PGSERVICE", server.service);
    set("PGSSLMODE", server.sslMode);
    set("PGSSLROOTCERT", server.sslRootCert);
    set("PGCONNECT_TIMEOUT", QStringLiteral("5"));
    set("PGAPPNAME", QStringLiteral("nurvex-backup"));
    return environment;
}

bool run(const QString& program, const QStringList& arguments, const DatabaseServer& server, const Tick& tick,
         QString* error, const Output& output)
{
    QProcess process;
    process.setProcessEnvironment(environmentFor(server));
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted())
        return fail(error, QStringLiteral("%1 did not start: %2").arg(program, process.errorString()));
    // Both pipes are emptied as the tool writes, so a long output never stalls it.
    QByteArray said;
    const auto drain = [&] {
        const QByteArray out = process.readAllStandardOutput();
        if (output && !out.isEmpty())
            output(out);
        said += process.readAllStandardError();
    };
    while (!process.waitForFinished(kTickMs)) {
        drain();
        if (process.state() == QProcess::NotRunning)
            break;
        tick();
    }
    drain();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(error, QStringLiteral("%1 failed (%2): %3")
                               .arg(program)
                               .arg(process.exitCode())
                               .arg(QString::fromLocal8Bit(said).trimmed()));
    return true;
}

void DumpCounter::add(const QByteArray& chunk)
{
    m_pending += chunk;
    qsizetype start = 0;
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n', start)) {
        const QByteArray line = m_pending.mid(start, end - start);
        start = end + 1;
        if (m_table.isEmpty()) {
            // "COPY common.tabletamirkar (id, name, …) FROM stdin;" begins a table's rows.
            if (line.startsWith("COPY ")) {
                m_table = QString::fromUtf8(line.mid(5, line.indexOf(' ', 5) - 5));
                rows.insert(m_table, 0);
                schemas << m_table.section(QLatin1Char('.'), 0, 0);
            }
        } else if (line == "\\.") {
            m_table.clear();
        } else {
            ++rows[m_table];
        }
    }
    m_pending.remove(0, start);
}

bool check(const QString& dumpFile, const DatabaseServer& server, const Tick& tick, DumpCounter* counter,
           QString* error)
{
    // Every row is read back as a restore would read it, and counted by table.
    *counter = DumpCounter();
    return run(QStringLiteral("pg_restore"), {QStringLiteral("--file=-"), QStringLiteral("--"), dumpFile},
               server, tick, error, [counter](const QByteArray& chunk) { counter->add(chunk); });
}

bool dump(const DatabaseServer& server, const QStringList& schemas, const QString& target, const Tick& tick,
          QString* error)
{
    const QString written = target + QStringLiteral(".new");
    QFile::remove(written);
    QStringList arguments{QStringLiteral("--format=custom"), QStringLiteral("--file=") + written};
    for (const QString& schemaName : schemas)
        arguments << QStringLiteral("--schema=") + schemaName;
    if (!server.name.isEmpty())
        arguments << databaseArgument(server.name);
    DumpCounter counter;
    const bool made = run(QStringLiteral("pg_dump"), arguments, server, tick, error) &&
                      check(written, server, tick, &counter, error);
    // The dump holds the shop's data: readable by its owner only, like the database files.
    QFile::setPermissions(written, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QString& schemaName : schemas)
        if (made && !counter.schemas.contains(schemaName)) {
            QFile::remove(written);
            return fail(error, QStringLiteral("%1 holds no schema %2").arg(written, schemaName));
        }
    if (!made || !backupfiles::replace(written, target)) {
        QFile::remove(written);
        return made ? fail(error, QStringLiteral("cannot replace %1").arg(target)) : false;
    }
    return true;
}

bool restore(const QString& dumpFile, const DatabaseServer& server, const QString& database, const Tick& tick,
             QString* error)
{
    return run(QStringLiteral("pg_restore"),
               {QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                QStringLiteral("--no-owner"), databaseArgument(database), QStringLiteral("--"), dumpFile},
               server, tick, error);
}

} // namespace pgtools
