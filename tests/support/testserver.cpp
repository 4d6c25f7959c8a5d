/*
 * Gives a fixture its own PostgreSQL database when the environment selects that engine, and does
 * nothing otherwise. The constructor copies the admin server's settings, puts in a new name and
 * creates the database; the destructor drops it. Both statements go through an admin session on
 * another database, because PostgreSQL cannot drop the database a session is connected to.
 */
#include "testserver.h"

#include "data/database.h"
#include "data/sql.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <stdexcept>

namespace testengine {

bool onServer()
{
    return qEnvironmentVariable("NURVEX_TEST_ENGINE") == QLatin1String("postgresql");
}

DatabaseServer adminServer()
{
    const QString text = qEnvironmentVariable("NURVEX_TEST_PG");
    if (text.isEmpty())
        throw std::runtime_error("NURVEX_TEST_PG names no PostgreSQL server for the tests");
    return DatabaseServer::fromConnectionText(text);
}

} // namespace testengine

namespace {

// Runs one statement on the server's own database, on a connection of its own.
void runAsAdmin(const QString& statement)
{
    Database admin(QStringLiteral("scratch-admin"));
    admin.setServer(testengine::adminServer());
    QString error;
    if (!admin.openServerSession(&error))
        throw std::runtime_error(("test server not reachable: " + error).toStdString());
    runSql(admin.handle(), statement);
}

} // namespace

ScratchServerDatabase::ScratchServerDatabase()
{
    if (!testengine::onServer())
        return;
    static int made = 0;
    m_server = testengine::adminServer();
    // The process id separates test programs running side by side, the counter separates fixtures
    // within one: the second fixture of process 4321 gets nurvex_test_4321_2.
    m_server.name = QStringLiteral("nurvex_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    runAsAdmin(QStringLiteral("CREATE DATABASE %1 STRATEGY FILE_COPY").arg(m_server.name));
}

ScratchServerDatabase::~ScratchServerDatabase()
{
    if (!m_server.onServer())
        return;
    // An exception leaving a destructor would end the program, so a failed drop becomes a warning.
    // FORCE ends sessions still open on the database, which would otherwise block the drop.
    try {
        runAsAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_server.name));
    } catch (const std::exception& e) {
        qWarning("scratch database %s not dropped: %s", qPrintable(m_server.name), e.what());
    }
}
