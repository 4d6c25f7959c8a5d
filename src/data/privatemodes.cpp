/*
 * Walks the data folder and strips group and other permissions from what it finds. If the root
 * itself is a link or cannot be changed, nothing below it is touched.
 */
#include "data/privatemodes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace privatemodes {
namespace {

void restrictTree(const QString& folder)
{
    if (!restrict(folder) || !QFileInfo(folder).isDir())
        return;
    // Hidden and system entries must be asked for, or they would keep their modes. The iterator
    // does not descend into linked folders unless told to.
    QDirIterator below(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (below.hasNext())
        restrict(below.next());
}

} // namespace

// The mode bits themselves: what Qt reports for "this user" would give an
// administrator write permissions the owner took away.
bool restrict(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return false;
    // Only the owner's bits survive: 0644 becomes 0600, 0755 becomes 0700, 0444 becomes 0400. A
    // mode already right needs no chmod.
    const mode_t now = info.st_mode & 07777;
    const mode_t wanted = now & S_IRWXU;
    return wanted == now || ::chmod(name.constData(), wanted) == 0;
}

void restrictDataFolder(const QString& dataRoot)
{
    if (!restrict(dataRoot))
        return;
    const QDir root(dataRoot);
    for (const char* folder : {"DataBase", "BackUp"})
        restrictTree(root.filePath(QLatin1String(folder)));
    restrict(root.filePath(QStringLiteral("nurvex.log")));
}

} // namespace privatemodes
