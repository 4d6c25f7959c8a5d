#include "data/fileswitch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace fileswitch {
namespace {

const QString StagingName = QStringLiteral(".nurvex-switch");
const QString ManifestName = QStringLiteral("manifest");
const QByteArray ManifestHeader = QByteArrayLiteral("nurvex-switch 1");

struct Entry
{
    Move move;
    qint64 size = 0;
    QByteArray sha256;
};

bool fail(QString* error, const QString& why)
{
    *error = why;
    return false;
}

void step(const StepHook& hook, const QString& what)
{
    if (hook)
        hook(what);
}

// A manifest names files of its own folder only; one planted on a drive must
// not move anything elsewhere.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QByteArray sha256Of(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

// The renames of a switch survive a power cut only once their folder is on disk.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool rename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool readManifest(const QString& staging, QVector<Entry>* entries)
{
    QFile file(QDir(staging).filePath(ManifestName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != ManifestHeader)
        return false;
    for (const QByteArray& line : lines.mid(1)) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 5)
            return false;
        Entry entry{{QString::fromUtf8(fields.at(0)), QString::fromUtf8(fields.at(1)),
                     QString::fromUtf8(fields.at(2))},
                    fields.at(3).toLongLong(),
                    fields.at(4)};
        if (!isPlainName(entry.move.staged) || !isPlainName(entry.move.target) ||
            (!entry.move.keepOldAs.isEmpty() && !isPlainName(entry.move.keepOldAs)))
            return false;
        entries->append(entry);
    }
    return !entries->isEmpty();
}

bool writeManifest(const QString& staging, const QVector<Entry>& entries, QString* error)
{
    QByteArray text = ManifestHeader + '\n';
    for (const Entry& entry : entries)
        text += entry.move.staged.toUtf8() + '\t' + entry.move.target.toUtf8() + '\t' +
                entry.move.keepOldAs.toUtf8() + '\t' + QByteArray::number(entry.size) + '\t' + entry.sha256 +
                '\n';
    QSaveFile manifest(QDir(staging).filePath(ManifestName));
    if (!manifest.open(QIODevice::WriteOnly) || manifest.write(text) != text.size() || !manifest.commit())
        return fail(error, QStringLiteral("%1: %2").arg(manifest.fileName(), manifest.errorString()));
    return true;
}

// Staged files are checked before the first of them moves: a switch whose
// files did not all reach the disk whole is thrown away while nothing moved.
bool stagedFilesWhole(const QString& staging, const QVector<Entry>& entries, bool* anyMoved)
{
    bool whole = true;
    *anyMoved = false;
    for (const Entry& entry : entries) {
        const QString staged = QDir(staging).filePath(entry.move.staged);
        if (!QFileInfo::exists(staged))
            *anyMoved = true;
        else if (QFileInfo(staged).size() != entry.size || sha256Of(staged) != entry.sha256)
            whole = false;
    }
    return whole;
}

bool finish(const QString& folder, const QVector<Entry>& entries, QString* error, const StepHook& hook)
{
    const QDir dir(folder);
    const QString staging = stagingFolder(folder);
    for (const Entry& entry : entries) {
        const QString staged = QDir(staging).filePath(entry.move.staged);
        if (!QFileInfo::exists(staged))
            continue; // moved before the switch was stopped
        const QString target = dir.filePath(entry.move.target);
        if (!entry.move.keepOldAs.isEmpty() && QFileInfo::exists(target)) {
            step(hook, QStringLiteral("keep ") + entry.move.target);
            if (!rename(target, dir.filePath(entry.move.keepOldAs)))
                return fail(error, QStringLiteral("cannot keep %1 as %2").arg(target, entry.move.keepOldAs));
        }
        QFile::remove(target + QStringLiteral("-journal"));
        step(hook, QStringLiteral("move ") + entry.move.target);
        if (!rename(staged, target))
            return fail(error, QStringLiteral("cannot move %1 to %2").arg(staged, target));
    }
    syncFolder(folder);
    step(hook, QStringLiteral("clean"));
    QDir(staging).removeRecursively();
    return true;
}

} // namespace

QString stagingFolder(const QString& folder)
{
    return QDir(folder).filePath(StagingName);
}

bool begin(const QString& folder, QString* error, const StepHook& hook)
{
    if (!recover(folder, error, hook))
        return false;
    if (!QDir(folder).mkdir(StagingName))
        return fail(error, QStringLiteral("cannot create %1").arg(stagingFolder(folder)));
    QFile::setPermissions(stagingFolder(folder),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

bool commit(const QString& folder, const QVector<Move>& moves, QString* error, const StepHook& hook)
{
    const QString staging = stagingFolder(folder);
    QVector<Entry> entries;
    for (const Move& move : moves) {
        const QString staged = QDir(staging).filePath(move.staged);
        entries.append({move, QFileInfo(staged).size(), sha256Of(staged)});
    }
    step(hook, QStringLiteral("manifest"));
    if (!writeManifest(staging, entries, error)) {
        discard(folder);
        return false;
    }
    return finish(folder, entries, error, hook);
}

void discard(const QString& folder)
{
    QDir(stagingFolder(folder)).removeRecursively();
}

bool recover(const QString& folder, QString* error, const StepHook& hook)
{
    const QString staging = stagingFolder(folder);
    if (!QFileInfo(staging).isDir())
        return true;
    QVector<Entry> entries;
    if (!readManifest(staging, &entries)) {
        discard(folder);
        return true;
    }
    bool anyMoved = false;
    if (!stagedFilesWhole(staging, entries, &anyMoved)) {
        if (anyMoved)
            return fail(error,
                        QStringLiteral("a staged file of %1 is damaged after the switch began").arg(staging));
        discard(folder);
        return true;
    }
    return finish(folder, entries, error, hook);
}

} // namespace fileswitch
