#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Messages;
class ProgramConfig;
class QTextStream;

// "nurvex --migrate-to-postgresql [<data folder>]": moves the shop of an
// SQLite data folder to the PostgreSQL server nurvex.ini names, then ends.
namespace migratecommand {

inline const QString kOption = QStringLiteral("--migrate-to-postgresql");

// The folder to move when the arguments ask for a move: the one given after
// the option, else `defaultRoot`. nullopt when they do not ask for one.
std::optional<QString> requestedFolder(const QStringList& arguments, const QString& defaultRoot);

// Moves the shop; the user is told the outcome in Persian, the details of
// every table go to `out`. Returns the program's exit code.
int run(const QString& dataRoot, const ProgramConfig& config, Messages& messages, QTextStream& out);

} // namespace migratecommand
