#pragma once

#include <QDir>
#include <QPair>
#include <QString>
#include <QVector>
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
// Inflates each backup (first) into its target (second). The targets are
// replaced only when every backup inflated completely; otherwise none is touched.
bool inflateAll(const QVector<QPair<QString, QString>>& backupToTarget, QString* error);

// Puts `from` in place of `to` in one step, so the name always holds a whole file.
bool replace(const QString& from, const QString& to);

// The newest backups of a folder (`names`, the first one leading) become the
// generation of the day they were made on, before new ones take their names.
bool keepNewestAsGeneration(const QDir& folder, const QStringList& names);
// Removes the generations of `names` that are no longer kept.
void pruneGenerations(const QDir& folder, const QStringList& names);

} // namespace backupfiles
