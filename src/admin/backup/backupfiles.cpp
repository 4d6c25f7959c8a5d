#include "admin/backup/backupfiles.h"

#include "admin/backup/generations.h"
#include "core/solardate.h"
#include "core/zlibcodec.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <memory>
#include <vector>

namespace backupfiles {
namespace {

constexpr qint64 CopyBlock = 4096;

bool fail(QString* error, const QString& why)
{
    *error = why;
    return false;
}

bool openSource(QFile& file, QString* error)
{
    if (file.open(QIODevice::ReadOnly))
        return true;
    return fail(error, QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
}

// Backups hold the shop's data: readable by their owner only, like the database files.
bool openTarget(QSaveFile& file, QString* error)
{
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool commit(QSaveFile& file, QString* error)
{
    if (file.commit())
        return true;
    return fail(error, QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace

bool compress(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    QSaveFile out(target);
    if (!openSource(in, error) || !openTarget(out, error))
        return false;
    if (!zlibcodec::deflate(in, out, error))
        return false;
    return commit(out, error);
}

bool copy(const QString& source, const QString& target, const CopyProgress& progress, QString* error)
{
    QFile in(source);
    QSaveFile out(target);
    if (!openSource(in, error) || !openTarget(out, error))
        return false;
    const qint64 total = in.size();
    qint64 done = 0;
    progress(done, total);
    for (QByteArray block = in.read(CopyBlock); !block.isEmpty(); block = in.read(CopyBlock)) {
        if (out.write(block) != block.size())
            return fail(error, QStringLiteral("%1: %2").arg(target, out.errorString()));
        done += block.size();
        progress(done, total);
    }
    if (done != total)
        return fail(error, QStringLiteral("%1: %2").arg(source, in.errorString()));
    return commit(out, error);
}

bool inflatesTo(const QString& backup, const QString& original, QString* error)
{
    QFile compressed(backup);
    QFile expected(original);
    if (!openSource(compressed, error) || !openSource(expected, error))
        return false;
    const bool whole = zlibcodec::inflate(
        compressed,
        [&](const char* data, qint64 size) { return expected.read(size) == QByteArray(data, size); }, error);
    if (!whole)
        return fail(error, QStringLiteral("%1 does not match %2: %3").arg(backup, original, *error));
    if (!expected.atEnd())
        return fail(error, QStringLiteral("%1 is shorter than %2").arg(backup, original));
    return true;
}

bool inflateAll(const QVector<QPair<QString, QString>>& backupToTarget, QString* error)
{
    std::vector<std::unique_ptr<QSaveFile>> targets;
    for (const auto& [backup, target] : backupToTarget) {
        QFile compressed(backup);
        targets.push_back(std::make_unique<QSaveFile>(target));
        QSaveFile& out = *targets.back();
        if (!openSource(compressed, error) || !openTarget(out, error))
            return false;
        const auto write = [&](const char* data, qint64 size) { return out.write(data, size) == size; };
        if (!zlibcodec::inflate(compressed, write, error))
            return fail(error, QStringLiteral("%1: %2").arg(backup, *error));
    }
    for (auto& target : targets)
        if (!commit(*target, error))
            return false;
    return true;
}

bool replace(const QString& from, const QString& to)
{
    // rename(2) replaces the target in one step.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The newest pair of a folder becomes the generation of the day it was made
// on, before a new newest pair takes its names.
bool keepNewestAsGeneration(const QDir& folder, const QStringList& names)
{
    const QFileInfo first(folder.filePath(names.first()));
    if (!first.exists())
        return true;
    const QString date = solar::text(first.lastModified().date());
    for (const QString& name : names)
        if (QFileInfo::exists(folder.filePath(name)) &&
            !replace(folder.filePath(name), folder.filePath(generations::datedName(name, date))))
            return false;
    return true;
}

void pruneGenerations(const QDir& folder, const QStringList& names)
{
    const QStringList files = folder.entryList(QDir::Files);
    QStringList dates;
    for (const QString& name : names)
        dates += generations::datesOf(name, files);
    const QStringList kept = generations::toKeep(dates);
    for (const QString& name : names)
        for (const QString& date : generations::datesOf(name, files))
            if (!kept.contains(date))
                QFile::remove(folder.filePath(generations::datedName(name, date)));
}

} // namespace backupfiles
