/*
 * Locates a shop's database files under a chosen path and hands back one common file plus a map of
 * year files. Plain .mdb files are looked for first, in the folder and then in its DataBase
 * subfolder. Only when no database.mdb is there are backups tried, and those are inflated into the
 * work folder, so the caller gets .mdb paths either way. Names are matched without regard to
 * letter case.
 */
#include "admin/legacyimport/legacysource.h"

#include "core/bidi.h"
#include "core/zlibcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A Jet 4.0 file never grows past 2 GiB, so a backup inflating to more is not one of the shop's files.
constexpr qint64 kLargestDatabase = qint64(2) * 1024 * 1024 * 1024;

// The entry of `folder` named `name` in any letter case, as Windows folders are copied.
QString entryNamed(const QDir& folder, const QString& name)
{
    // Goes through the listing because a case-sensitive file system would not find DATABASE.MDB
    // when asked for database.mdb. No match gives an empty string.
    for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return QString();
}

// The files of `folder` named <prefix><year><suffix> by year.
QMap<QString, QString> yearEntries(const QDir& folder, const QString& prefix, const QString& suffix)
{
    // Both affixes are escaped, so the dot of .Zip matches only a dot. With the prefix BackupNV_,
    // a file backupnv_1402.zip is stored under 1402, while BackupNV_database.Zip is passed over
    // for lack of four digits.
    const QRegularExpression name(
        QStringLiteral("^%1([0-9]{4})%2$")
            .arg(QRegularExpression::escape(prefix), QRegularExpression::escape(suffix)),
        QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QString> years;
    for (const QString& entry : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (match.hasMatch())
            years.insert(match.captured(1), folder.filePath(entry));
    }
    return years;
}

bool inflateBackup(const QString& backup, const QString& target, QString* error)
{
    QFile compressed(backup);
    QFile out(target);
    if (!compressed.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("پروندهٔ پشتیبان «%1» باز نمی‌شود.")
                     .arg(bidi::leftToRight(backup));
        return false;
    }
    qint64 written = 0;
    QString detail;
    const bool whole = zlibcodec::inflate(
        compressed,
        [&](const char* data, qint64 size) {
            // Counted before writing, so the chunk that would cross the limit is not written to
            // the target.
            written += size;
            return written <= kLargestDatabase && out.write(data, size) == size;
        },
        &detail);
    if (!whole)
        *error =
            QStringLiteral(
                "پروندهٔ پشتیبان «%1» آسیب دیده است و باز نمی‌شود.")
                .arg(bidi::leftToRight(backup));
    return whole;
}

// True means that a common backup was found, not that it could be read: a damaged one returns true
// with *error set, which ends the search instead of letting backups from another place stand in
// for it.
bool fromBackups(const QDir& folder, const QString& prefix, const QString& work, LegacySource* source,
                 QString* error)
{
    const QString common = entryNamed(folder, prefix + QStringLiteral("database.Zip"));
    if (common.isEmpty())
        return false;
    source->commonFile = QDir(work).filePath(QStringLiteral("database.mdb"));
    if (!inflateBackup(common, source->commonFile, error))
        return true;
    const QMap<QString, QString> backups = yearEntries(folder, prefix, QStringLiteral(".Zip"));
    for (auto it = backups.cbegin(); it != backups.cend(); ++it) {
        const QString year = QDir(work).filePath(it.key() + QStringLiteral(".mdb"));
        if (!inflateBackup(it.value(), year, error))
            return true;
        source->yearFiles.insert(it.key(), year);
    }
    return true;
}

} // namespace

bool findLegacySource(const QString& path, const QString& work, LegacySource* source, QString* error)
{
    *source = LegacySource();
    error->clear();
    const QFileInfo given(path);
    const QDir folder(given.isDir() ? given.absoluteFilePath() : given.absolutePath());
    for (const QString& place : {folder.absolutePath(), entryNamed(folder, QStringLiteral("DataBase"))}) {
        if (place.isEmpty())
            continue;
        const QString common = entryNamed(QDir(place), QStringLiteral("database.mdb"));
        if (!common.isEmpty()) {
            source->commonFile = common;
            source->yearFiles = yearEntries(QDir(place), QString(), QStringLiteral(".mdb"));
            return true;
        }
    }
    const QString backUp = entryNamed(folder, QStringLiteral("BackUp"));
    // The places are tried in order, and || stops at the first with a common backup. The last call
    // covers a path that is itself the BackUp folder, whose files carry no prefix.
    if (fromBackups(folder, QStringLiteral("BackupNV_"), work, source, error) ||
        (!backUp.isEmpty() && fromBackups(QDir(backUp), QString(), work, source, error)) ||
        fromBackups(folder, QString(), work, source, error))
        return error->isEmpty();
    *error = QStringLiteral("در «%1» پرونده‌های نسخهٔ پیشین (database.mdb یا پشتیبان "
                            "BackupNV_database.Zip) "
                            "پیدا نشد.")
                 .arg(bidi::leftToRight(folder.absolutePath()));
    return false;
}
