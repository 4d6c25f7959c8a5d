#include "data/databaseserver.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Values go to libpq between quotes; Qt's driver turns ";" into a separator,
// so a value holding one could add options of its own.
bool usableValue(const QString& value)
{
    return !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('\''));
}

QString quoted(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

const QStringList kSslModes = {QStringLiteral("prefer"), QStringLiteral("require"),
                               QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

// The TLS settings of nurvex.ini; false with the user's sentence for one the program will not use.
bool readTls(const std::function<QString(const QString&)>& value, DatabaseServer* server, QString* error)
{
    const QString sslMode = value(QStringLiteral("Database/SslMode")).trimmed().toLower();
    if (!sslMode.isEmpty())
        server->sslMode = sslMode;
    if (!kSslModes.contains(server->sslMode)) {
        *error = QStringLiteral("SslMode «%1» در nurvex.ini پذیرفته نیست؛ یکی از %2 را بنویسید.")
                     .arg(server->sslMode, kSslModes.join(QStringLiteral("، ")));
        return false;
    }
    server->sslRootCert = value(QStringLiteral("Database/SslRootCert")).trimmed();
    if (!server->sslRootCert.isEmpty() && !QFileInfo(server->sslRootCert).isFile()) {
        *error = QStringLiteral("پرونده گواهی سرور (SslRootCert) که در nurvex.ini آمده پیدا نشد: %1")
                     .arg(server->sslRootCert);
        return false;
    }
    return true;
}

} // namespace

bool DatabaseServer::fromConfig(const std::function<QString(const QString&)>& value, DatabaseServer* server,
                                QString* error)
{
    *server = DatabaseServer();
    const QString engine = value(QStringLiteral("Database/Engine")).trimmed().toLower();
    if (engine.isEmpty() || engine == QLatin1String("sqlite"))
        return true;
    if (engine != QLatin1String("postgresql")) {
        *error =
            QStringLiteral("موتور پایگاه داده «%1» در nurvex.ini شناخته نیست؛ sqlite یا postgresql بنویسید.")
                .arg(engine);
        return false;
    }
    server->engine = Engine::Postgresql;
    server->host = value(QStringLiteral("Database/Host")).trimmed();
    server->name = value(QStringLiteral("Database/Name")).trimmed();
    server->user = value(QStringLiteral("Database/User")).trimmed();
    server->service = value(QStringLiteral("Database/Service")).trimmed();
    if (!readTls(value, server, error))
        return false;
    const QString port = value(QStringLiteral("Database/Port")).trimmed();
    bool portOk = true;
    if (!port.isEmpty())
        server->port = port.toInt(&portOk);
    if (!portOk || server->port < 0 || server->port > 65535) {
        *error = QStringLiteral("درگاه سرور پایگاه داده در nurvex.ini عدد نیست: %1").arg(port);
        return false;
    }
    for (const QString& field :
         {server->host, server->name, server->user, server->service, server->sslRootCert}) {
        if (!usableValue(field)) {
            *error = QStringLiteral("مقادیر بخش Database در nurvex.ini نباید ; یا ' داشته باشند.");
            return false;
        }
    }
    if (server->name.isEmpty() && server->service.isEmpty()) {
        *error = QStringLiteral("نام پایگاه داده (Name) یا سرویس (Service) در nurvex.ini نیامده است.");
        return false;
    }
    return true;
}

DatabaseServer DatabaseServer::fromConnectionText(const QString& text)
{
    DatabaseServer server;
    server.engine = Engine::Postgresql;
    static const QRegularExpression pair(QStringLiteral("(\\w+)\\s*=\\s*(\\S+)"));
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString key = match.captured(1);
        const QString value = match.captured(2);
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr"))
            server.host = value;
        else if (key == QLatin1String("port"))
            server.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            server.name = value;
        else if (key == QLatin1String("user"))
            server.user = value;
        else if (key == QLatin1String("service"))
            server.service = value;
        else if (key == QLatin1String("sslmode"))
            server.sslMode = value;
    }
    return server;
}

QString DatabaseServer::connectOptions() const
{
    QStringList options{QStringLiteral("sslmode=") + quoted(sslMode),
                        // An unreachable server is reported within seconds, not after minutes.
                        QStringLiteral("connect_timeout=5"), QStringLiteral("application_name=nurvex"),
                        // The schema steps' "already exists, skipping" is no news for the log.
                        QStringLiteral("options='-c client_min_messages=warning'")};
    if (!sslRootCert.isEmpty())
        options << QStringLiteral("sslrootcert=") + quoted(sslRootCert);
    if (!service.isEmpty())
        options << QStringLiteral("service=") + quoted(service);
    return options.join(QLatin1Char(';'));
}

QString DatabaseServer::display() const
{
    if (!service.isEmpty() && host.isEmpty())
        return QStringLiteral("service=") + service + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    const QString where = host.isEmpty() ? QStringLiteral("localhost") : host;
    return where + (port > 0 ? QLatin1Char(':') + QString::number(port) : QString()) + QLatin1Char('/') +
           name;
}
