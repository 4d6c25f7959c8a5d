#pragma once

#include <QString>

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

} // namespace enginedetails
