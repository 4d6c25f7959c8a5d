#include "admin/backup/drives.h"

#include "core/bidi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <sys/statvfs.h>

QVector<Drive> backupPlaces(const QString& home)
{
    QVector<Drive> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly())
            continue;
        const QFileInfo root(volume.rootPath());
        if (!root.isDir() || !root.isWritable())
            continue;
        const QString name = volume.displayName() == volume.rootPath() ? QString() : volume.displayName();
        volumes.append({volume.rootPath(),
                        bidi::leftToRight(QDir::toNativeSeparators(volume.rootPath()) +
                                          (name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name)))});
    }
    std::sort(volumes.begin(), volumes.end(), [](const Drive& a, const Drive& b) { return a.root < b.root; });
    QVector<Drive> places;
    const QFileInfo homeFolder(home);
    if (!home.isEmpty() && homeFolder.isDir() && homeFolder.isWritable())
        places.append({homeFolder.absoluteFilePath(),
                       QStringLiteral("پوشه خانگی (%1)")
                           .arg(bidi::leftToRight(QDir::toNativeSeparators(homeFolder.absoluteFilePath())))});
    for (const Drive& volume : volumes)
        if (places.isEmpty() || QFileInfo(volume.root) != homeFolder)
            places.append(volume);
    return places;
}

qint64 freeBytes(const QString& root)
{
    struct statvfs volume {};
    if (statvfs(QFile::encodeName(root).constData(), &volume) != 0)
        return -1;
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
}
