#pragma once

#include <QString>

struct AppContext;

// Whether an open may make a new common file: only the start-up does, after
// the user agreed to new files in a folder that holds none.
enum class NewCommon { Refused, Allowed };

// Closes both database files and opens them again for `fiscalYear` under
// `dataRoot`, creating a missing year file (a new fiscal year starts empty;
// the login asks before that). A file that is empty, damaged, newer than the
// program, locked, read-only or another shop's is named to the user and left
// as it was; a year file of an older version that cannot show whose it is is
// opened only when the user says it is the shop's.
// Fills YearDbPath, CommonDbPath and TemplateDbPath. When a file cannot be
// opened the user is told which one, the cause goes to the log, and false
// comes back: the caller ends the program.
bool opendatabase(AppContext& ctx, const QString& dataRoot, const QString& fiscalYear);

// Like opendatabase, for the common file alone (users and settings), before a
// fiscal year is chosen: no year file is created. Clears YearDbPath.
bool openCommonDatabase(AppContext& ctx, const QString& dataRoot, NewCommon newCommon = NewCommon::Refused);

// Whether the fiscal year already has its file (on a server: its schema).
bool yearExists(AppContext& ctx, const QString& dataRoot, const QString& fiscalYear);

// The year names a file, so only a four-digit year is accepted.
bool isFiscalYearText(const QString& year);
