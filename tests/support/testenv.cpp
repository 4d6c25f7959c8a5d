/*
 * Opens the databases a test works on, either as files in a temporary folder or on the test
 * server. The constructor prepares the state and the connection, then openYear does the opening
 * and can be called again for another year. Failures throw, so a test does not go on without its
 * data.
 */
#include "testenv.h"

#include "data/dataroot.h"
#include "data/sql.h"

#include <stdexcept>

// The base is handed `db` before it is made; it only keeps the reference.
TestEnv::TestEnv(const QString& fiscalYear) : ScreenContext(db)
{
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    state.TodaySolarDate = QStringLiteral("1403/08/18");
    // Server and clock are set before openYear, which chooses its route by asking the database
    // whether it is on a server.
    db.setServer(serverDatabase.server());
    db.setClock(clock);
    openYear(fiscalYear);
}

void TestEnv::openYear(const QString& fiscalYear)
{
    QString error, failed;
    state.FiscalYear = fiscalYear;
    if (db.onServer()) {
        if (!db.openYearOnServer(fiscalYear, &error))
            throw std::runtime_error(("cannot open the test server's database: " + error).toStdString());
        // Here the paths are known only after opening; the file route below works them out first.
        state.CommonDbPath = db.commonPath();
        state.YearDbPath = db.yearPath();
        return;
    }
    state.CommonDbPath = commonDbPath(dir.path());
    state.YearDbPath = yearDbPath(dir.path(), fiscalYear);
    if (!db.open(state.CommonDbPath, state.YearDbPath, &error, &failed))
        throw std::runtime_error(("cannot open test databases: " + error).toStdString());
}

QSqlQuery TestEnv::exec(const QString& statement, const QVariantMap& params)
{
    return runSql(db.handle(), statement, params);
}
