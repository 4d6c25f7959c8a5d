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
#include <algorithm>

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

Inflated inflateCapped(const QString& backup, const QString& target, qint64 limit, qint64 room,
                       QString* error)
{
    QFile compressed(backup);
    QSaveFile out(target);
    if (!openSource(compressed, error))
        return Inflated::Damaged;
    if (!openTarget(out, error))
        return Inflated::Failed;
    qint64 written = 0;
    Inflated stop = Inflated::Whole;
    const auto write = [&](const char* data, qint64 size) {
        written += size;
        if (written > room)
            stop = Inflated::NoSpace;
        else if (written > limit)
            stop = Inflated::TooLarge;
        else if (out.write(data, size) != size)
            stop = Inflated::Failed;
        return stop == Inflated::Whole;
    };
    if (!zlibcodec::inflate(compressed, write, error)) {
        *error = QStringLiteral("%1: %2 after %3 bytes").arg(backup, *error).arg(written);
        return stop == Inflated::Whole ? Inflated::Damaged : stop;
    }
    return commit(out, error) ? Inflated::Whole : Inflated::Failed;
}

bool replace(const QString& from, const QString& to)
{
    // rename(2) replaces the target in one step.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The newest backup of a folder becomes the generation of the day it was made
// on, before a new newest one takes its name.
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

QVector<fileswitch::Move> newestReplaced(const QDir& folder, const QStringList& names)
{
    // Only a whole pair is kept: a lone file beside it would pair with another day's.
    const bool whole = std::all_of(names.cbegin(), names.cend(),
                                   [&](const QString& name) { return QFileInfo::exists(folder.filePath(name)); });
    const QString date = solar::text(QFileInfo(folder.filePath(names.first())).lastModified().date());
    QVector<fileswitch::Move> moves;
    for (const QString& name : names)
        moves.append({name, name, whole ? generations::datedName(name, date) : QString()});
    return moves;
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
