#pragma once

#include <QDir>
#include <QPair>
#include <QString>
#include <QVector>
#include "data/fileswitch.h"
#include <functional>

// File steps of a backup: compress, copy with progress and check a backup
// against the file it was made from. Each writes through a temporary file
// that replaces the target only once it is complete, so an interrupted step
// never leaves a half-written file under the final name.
namespace backupfiles {

// Bytes done against the whole; called after every block.
using CopyProgress = std::function<void(qint64 done, qint64 total)>;

bool compress(const QString& source, const QString& target, QString* error);
bool copy(const QString& source, const QString& target, const CopyProgress& progress, QString* error);
// True when `backup` inflates completely to exactly the bytes of `original`.
bool inflatesTo(const QString& backup, const QString& original, QString* error);
enum class Inflated {
    Whole,
    Damaged,  // not one whole zlib stream
    TooLarge, // would grow beyond `limit`
    NoSpace,  // would leave the disk less than it must keep free
    Failed,   // the target could not be written
};
// Inflates `backup` into `target`, stopping as soon as it would grow beyond
// `limit` bytes or beyond `room`, so a stream made to fill a disk never does.
Inflated inflateCapped(const QString& backup, const QString& target, qint64 limit, qint64 room,
                       QString* error);

// Puts `from` in place of `to` in one step, so the name always holds a whole file.
bool replace(const QString& from, const QString& to);

// The newest backup of a folder (`names`: one file) becomes the generation of
// the day it was made on, before a new one takes its name.
bool keepNewestAsGeneration(const QDir& folder, const QStringList& names);
// The moves that put freshly staged backups (staged under their own `names`)
// in place of the newest ones of a folder; a whole newest pair (`names`, the
// first one leading) becomes the generation of the day it was made on.
QVector<fileswitch::Move> newestReplaced(const QDir& folder, const QStringList& names);
// Removes the generations of `names` that are no longer kept.
void pruneGenerations(const QDir& folder, const QStringList& names);

} // namespace backupfiles
