#pragma once

#include "app/appcontext.h"
#include "app/programconfig.h"
#include "app/screens.h"
#include "app/sharedstate.h"
#include "data/database.h"
#include "manualclock.h"
#include "recordinggsm.h"
#include "scriptedmessages.h"
#include "testserver.h"

#include <QTemporaryDir>

// Everything a screen is handed beside its connection, `db`, which the
// holder opens. Now is 10:00 on 1403/08/18 (2024-11-08) unless changed.
struct ScreenContext
{
    explicit ScreenContext(Database& db) : ctx{state, db, messages, clock, config, gsm, screens} {}

    SharedState state;
    ScriptedMessages messages;
    ManualClock clock{QDateTime(QDate(2024, 11, 8), QTime(10, 0))};
    ProgramConfig config;
    RecordingGsm gsm;
    ScreenRegistry screens;
    AppContext ctx;
};

// A throw-away data root with both database files open for one fiscal year
// (on the test server when the tests run there: a scratch database of its
// own), and everything a screen is handed. The journal stamps its rows by `clock`.
struct TestEnv : ScreenContext
{
    explicit TestEnv(const QString& fiscalYear = QStringLiteral("1403"));

    // Closes and reopens the files for another (or the same) fiscal year.
    void openYear(const QString& fiscalYear);
    QSqlDatabase sql() const { return db.handle(); }
    // Runs a statement of the test's own fixture; fails the test loudly when it does not run.
    QSqlQuery exec(const QString& statement, const QVariantMap& params = {});

    QTemporaryDir dir;
    ScratchServerDatabase serverDatabase;
    Database db{QStringLiteral("test")};
};
