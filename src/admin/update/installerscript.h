#pragma once

#include <QString>

// The shell script that installs an extracted update once the running program
// has ended: it ends this program by its process id (never by name, which could
// end other users' programs), copies "Update" over the program folder with its
// subfolders, removes "Update" and deletes itself, in that order.
class InstallerScript
{
public:
    static QString fileName() { return QStringLiteral("upd.sh"); }
    static QString text(const QString& programFolder, qint64 processId);
    // Writes the script into the program folder, replacing an earlier one,
    // executable by its owner only.
    static bool write(const QString& programFolder, qint64 processId, QString* error);
};
