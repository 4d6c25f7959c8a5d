#include "admin/backup/backupfiles.h"

#include "core/zlibcodec.h"

#include <QFile>
#include <QSaveFile>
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

} // namespace backupfiles
