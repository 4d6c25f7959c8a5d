#include "data/dataroot.h"

#include <QDir>
#include <QFileInfo>

QString chooseDataRoot(const QString& programFolder, const QString& userDataFolder)
{
    const QFileInfo program(programFolder);
    if (program.isDir() && program.isWritable())
        return QDir(programFolder).absolutePath();
    QDir().mkpath(userDataFolder);
    return QDir(userDataFolder).absolutePath();
}

QString commonDbPath(const QString& dataRoot)
{
    return QDir(dataRoot).filePath(QStringLiteral("DataBase/database.db"));
}

QString yearDbPath(const QString& dataRoot, const QString& fiscalYear)
{
    return QDir(dataRoot).filePath(QStringLiteral("DataBase/%1.db").arg(fiscalYear.trimmed()));
}
