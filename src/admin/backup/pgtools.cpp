#include "admin/backup/pgtools.h"

#include "admin/backup/backupfiles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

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
    set("PGCONNECT_TIMEOUT", QStringLiteral("5"));
    set("PGAPPNAME", QStringLiteral("nurvex-backup"));
    return environment;
}

bool run(const QString& program, const QStringList& arguments, const DatabaseServer& server, const Tick& tick,
         QString* error, QByteArray* output)
{
    QProcess process;
    process.setProcessEnvironment(environmentFor(server));
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted())
        return fail(error, QStringLiteral("%1 did not start: %2").arg(program, process.errorString()));
    QByteArray out;
    while (!process.waitForFinished(kTickMs)) {
        out += process.readAllStandardOutput();
        if (process.state() == QProcess::NotRunning)
            break;
        tick();
    }
    out += process.readAllStandardOutput();
    if (output)
        *output = out;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(error, QStringLiteral("%1 failed (%2): %3")
                               .arg(program)
                               .arg(process.exitCode())
                               .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
    return true;
}

bool check(const QString& dumpFile, const DatabaseServer& server, const Tick& tick, QStringList* schemas,
           QString* error)
{
    QByteArray list;
    if (!run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), QStringLiteral("--"), dumpFile}, server,
             tick, error, &list))
        return false;
    // The list is read from the head of the file; the rows behind it are read
    // only by a restore, here one into nowhere.
    if (!run(QStringLiteral("pg_restore"),
             {QStringLiteral("--file=") + QProcess::nullDevice(), QStringLiteral("--"), dumpFile}, server,
             tick, error))
        return false;
    // A line of the list: "12; 2615 16390 SCHEMA - common owner".
    static const QRegularExpression schemaLine(QStringLiteral("^\\d+; \\d+ \\d+ SCHEMA - (\\S+) "),
                                               QRegularExpression::MultilineOption);
    schemas->clear();
    for (auto it = schemaLine.globalMatch(QString::fromUtf8(list)); it.hasNext();)
        *schemas << it.next().captured(1);
    return true;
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
    QStringList found;
    const bool made = run(QStringLiteral("pg_dump"), arguments, server, tick, error) &&
                      check(written, server, tick, &found, error);
    // The dump holds the shop's data: readable by its owner only, like the database files.
    QFile::setPermissions(written, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QString& schemaName : schemas)
        if (made && !found.contains(schemaName)) {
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
