#include "data/dataroot.h"

#include "data/fiscalyears.h"

#include <QDir>
#include <QFileInfo>

QString chooseDataRoot(const QString& configuredFolder, const QString& rememberedFolder,
                       const QString& userDataFolder)
{
    for (const QString& folder : {configuredFolder, rememberedFolder})
        if (!folder.trimmed().isEmpty())
            return QDir::cleanPath(QDir(folder.trimmed()).absolutePath());
    return QDir::cleanPath(QDir(userDataFolder).absolutePath());
}

DataFolderState dataFolderState(const QString& dataRoot)
{
    if (!QFileInfo(dataRoot).isDir())
        return DataFolderState::Missing;
    return QFileInfo::exists(commonDbPath(dataRoot)) ? DataFolderState::HoldsDatabase
                                                     : DataFolderState::NoDatabase;
}

QString commonDbPath(const QString& dataRoot)
{
    return QDir(dataRoot).filePath(QStringLiteral("DataBase/database.db"));
}

QString yearDbPath(const QString& dataRoot, const QString& fiscalYear)
{
    return QDir(dataRoot).filePath(QStringLiteral("DataBase/") + fiscalyears::fileName(fiscalYear));
}

QString dataRootOf(const QString& commonDbPath)
{
    return QFileInfo(QFileInfo(commonDbPath).absolutePath()).absolutePath();
}
