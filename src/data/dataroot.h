#pragma once

#include <QString>

// Where the program keeps its files: the folder of the executable when it is
// writable (a shop's own copy), otherwise the per-user data folder (a system-wide install).
QString chooseDataRoot(const QString& programFolder, const QString& userDataFolder);

// The two database files under a data root.
QString commonDbPath(const QString& dataRoot);
QString yearDbPath(const QString& dataRoot, const QString& fiscalYear);
