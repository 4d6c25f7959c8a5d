#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct DatabaseServer;
class QTextStream;

// "nurvex --import-legacy <source> [<data folder>]": brings a shop's years
// from the earlier version's files or backups into the data folder (or the
// server nurvex.ini names) from a terminal. Opens no window and asks nothing.
namespace importcommand {

inline const QString kOption = QStringLiteral("--import-legacy");

struct Request
{
    QString source;
    QString dataRoot;
};

// What the arguments ask for: the source after the option and the data folder
// after it, else `defaultRoot`. nullopt when they do not ask for an import;
// a Request without source when the source is missing.
std::optional<Request> requested(const QStringList& arguments, const QString& defaultRoot);

// Imports and prints the findings, the figures of every table and the outcome
// to `out`. Returns 0 only when every figure agreed and the shop was written.
int run(const Request& request, const DatabaseServer& server, QTextStream& out);

} // namespace importcommand
