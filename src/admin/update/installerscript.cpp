#include "admin/update/installerscript.h"

#include <QDir>
#include <QSaveFile>

namespace {

// One word for the shell whatever the path holds: spaces, quotes, "$".
QString quoted(const QString& path)
{
    return QLatin1Char('\'') + QString(path).replace(QLatin1String("'"), QLatin1String("'\\''")) +
           QLatin1Char('\'');
}

} // namespace

QString InstallerScript::text(const QString& programFolder, qint64 processId)
{
    const QString folder = QDir(programFolder).absolutePath() + QLatin1Char('/');
    const QString pid = QString::number(processId);
    // Step one asks the program to end, gives it ten seconds and then ends it forcibly.
    return QStringLiteral(
               "#!/bin/sh\n"
               "kill %1 2>/dev/null; n=0; while kill -0 %1 2>/dev/null && [ $n -lt 10 ]; do sleep 1; "
               "n=$((n+1)); done; kill -0 %1 2>/dev/null && kill -9 %1\n"
               "cp -R -f %2 %3\n"
               "rm -r -f %4\n"
               "rm -f %5\n")
        .arg(pid, quoted(folder + QStringLiteral("Update/.")), quoted(folder),
             quoted(folder + QStringLiteral("Update")), quoted(folder + fileName()));
}

bool InstallerScript::write(const QString& programFolder, qint64 processId, QString* error)
{
    QSaveFile script(QDir(programFolder).filePath(fileName()));
    if (!script.open(QIODevice::WriteOnly)) {
        *error = script.errorString();
        return false;
    }
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    script.write(text(programFolder, processId).toUtf8());
    if (!script.commit()) {
        *error = script.errorString();
        return false;
    }
    return true;
}
