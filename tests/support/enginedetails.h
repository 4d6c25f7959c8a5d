#pragma once

#include <QString>

class Database;
struct TestEnv;

// What a fixture does below the program's statements, in the words of the
// engine the tests run on.
namespace enginedetails {

// Makes every write `when` names ("UPDATE ON TableTamirat", "UPDATE OF status
// ON TableTamirat", "INSERT ON TablePrice") fail, as a full disk or a locked
// file would in the middle of a step, until stopFailing(env, when).
void failWrites(TestEnv& env, const QString& when);
void stopFailing(TestEnv& env, const QString& when);

enum class Kind { Year, Common };
// The schema version of the open year's or the common tables, and setting it
// back as an older program would have left it.
int schemaVersion(TestEnv& env, Kind kind);
void setSchemaVersion(TestEnv& env, Kind kind, int version);

bool hasIndex(TestEnv& env, const QString& name);

// Where the program keeps a fiscal year of `env`, in its own words: the year's
// file in the data folder, or the year's schema on the server.
QString yearPlace(TestEnv& env, const QString& fiscalYear);
// Whether that year has been made.
bool hasYear(TestEnv& env, const QString& fiscalYear);

// What the about screen and the login name as the data's place: the data folder,
// or the server as "host:port/database".
QString dataPlace(TestEnv& env);

// Opens `other` on the data and year `env` has open, as a second counter of
// the shop would: the same files, or the same database on the server.
void openAsAnotherCounter(TestEnv& env, Database& other);

// Makes the data the next login under `root` opens unreachable: a plain file
// where its "DataBase" folder belongs, or, on a server, the same database named
// on a socket folder (`root`) where no server listens.
void makeDataUnreachable(TestEnv& env, const QString& root);

} // namespace enginedetails
