#pragma once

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

} // namespace backupfiles
