#pragma once

#include "app/appcontext.h"
#include "app/programconfig.h"
#include "app/screens.h"
#include "app/sharedstate.h"
#include "core/clock.h"
#include "data/database.h"
#include "recordinggsm.h"
#include "scriptedmessages.h"
#include "testserver.h"

#include <QTemporaryDir>

class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDate day) : day(day) {}
    QDate today() const override { return day; }
    QDate day;
};

// Everything a screen is handed beside its connection, `db`, which the
// holder opens. Today is 1403/08/18 (2024-11-08) unless changed.
struct ScreenContext
{
    explicit ScreenContext(Database& db) : ctx{state, db, messages, clock, config, gsm, screens} {}

    SharedState state;
    ScriptedMessages messages;
    FixedClock clock{QDate(2024, 11, 8)};
    ProgramConfig config;
    RecordingGsm gsm;
    ScreenRegistry screens;
    AppContext ctx;
};

// A throw-away data root with both database files open for one fiscal year
// (on the test server when the tests run there: a scratch database of its
// own), and everything a screen is handed.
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
