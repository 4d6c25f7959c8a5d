#include "data/datafiletrust.h"

#include "data/databasefile.h"
#include "data/fileswitch.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <sys/stat.h>

namespace datafiles {
namespace {

constexpr qint64 SearchBlock = 64 * 1024;

bool fileMentions(const QString& path, const QByteArray& needle)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // a journal that cannot be read may still name it: keep the super-journal
    QByteArray window;
    while (!file.atEnd()) {
        window += file.read(SearchBlock);
        if (window.contains(needle))
            return true;
        window = window.right(needle.size() - 1);
    }
    return false;
}

// A file whose owner took away the write permission counts as read-only even
// for a user (such as the administrator) whom the system would let write it.
bool writable(const QFileInfo& info)
{
    return info.isWritable() && info.permissions().testFlag(QFileDevice::WriteOwner);
}

// Takes and gives back the write lock the program needs for its first save;
// only a lock another connection keeps beyond the wait fails.
bool heldByAnother(const QString& path, int lockWaitMs)
{
    FileConnection connection(path, QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMs));
    if (!connection.isOpen())
        return false;
    QSqlQuery query(connection.db());
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        query.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    const QString code = query.lastError().nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6"); // SQLITE_BUSY, SQLITE_LOCKED
}

// Files a restore of an earlier version inflated beside the live ones and
// left when it was stopped.
void removeRestoreLeftovers(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.restore")}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
}

Problem problemOf(const dbfile::Marks& marks, const QString& path)
{
    switch (marks.fault) {
    case dbfile::Marks::Fault::Empty:
        return {Problem::Kind::Empty, path, {}, {}};
    case dbfile::Marks::Fault::Damaged:
        return {Problem::Kind::Damaged, path, {}, {}};
    case dbfile::Marks::Fault::Newer:
        return {Problem::Kind::Newer, path, {}, {}};
    case dbfile::Marks::Fault::None:
        break;
    }
    return {};
}

// The sentence of a file an open refuses and leaves as it was: %1 names the
// file, %2 the common file it does not pair with or the year it records.
QString refusalText(Problem::Kind kind)
{
    switch (kind) {
    case Problem::Kind::Empty:
        return QStringLiteral("فایل اطلاعات خالی است (صفر بایت) و باز نمی شود؛ شاید دیسک پر شده یا رونوشت آن "
                              "ناتمام مانده است:\n%1");
    case Problem::Kind::Damaged:
        return QStringLiteral("فایل اطلاعات آسیب دیده است یا فایل اطلاعات این نرم افزار نیست و باز نمی شود:\n%1");
    case Problem::Kind::Newer:
        return QStringLiteral("فایل اطلاعات را نسخه تازه تری از این نرم افزار ساخته است و این نسخه آن را باز "
                              "نمی کند؛ نرم افزار را به روز کنید:\n%1");
    case Problem::Kind::MissingCommon:
        return QStringLiteral("فایل اطلاعات مشترک فروشگاه پیدا نشد و فایل تازه ای به جای آن ساخته نمی شود:\n%1");
    case Problem::Kind::Foreign:
        return QStringLiteral("فایل سال مالی و فایل اطلاعات مشترک از یک فروشگاه نیستند و با هم باز نمی شوند:"
                              "\n%1\n%2");
    case Problem::Kind::OtherYear:
        return QStringLiteral("این فایل اطلاعات سال مالی %2 است، نه سالی که نامش می گوید؛ باز نمی شود:\n%1");
    default:
        return QString();
    }
}

} // namespace

QString Problem::message() const
{
    const QString where = QDir::toNativeSeparators(path);
    if (const QString refusal = refusalText(kind); !refusal.isEmpty()) {
        const QString detail = kind == Kind::Foreign ? QDir::toNativeSeparators(pairedWith) : recordedYear;
        return (refusal.contains(QLatin1String("%2")) ? refusal.arg(where, detail) : refusal.arg(where)) +
               QStringLiteral("\nچیزی در اطلاعات فروشگاه تغییر نکرد.");
    }
    switch (kind) {
    case Kind::Unmarked:
        return QStringLiteral("این فایل سال مالی را نسخه قدیمی نرم افزار ساخته و نشان نمی دهد از کدام فروشگاه "
                              "است:\n%1\n\nاگر مطمئن هستید که از همین فروشگاه است «بله» را بزنید تا از این پس "
                              "به این فروشگاه بسته شود؛ با «خیر» چیزی تغییر نمی کند.")
            .arg(where);
    case Kind::Unfinished:
        return QStringLiteral("جایگزینی نیمه کاره فایل های اطلاعات کامل نشد؛ فایل ها دست نخورده ماندند و نرم "
                              "افزار بسته می شود:\n%1")
            .arg(where);
    case Kind::ReadOnlyFolder:
        return QStringLiteral("پوشه اطلاعات فقط خواندنی است و اطلاعات در آن ذخیره نمی شود:\n%1").arg(where);
    case Kind::ReadOnlyFile:
        return QStringLiteral("فایل اطلاعات فقط خواندنی است و اطلاعات در آن ذخیره نمی شود:\n%1").arg(where);
    case Kind::Locked:
        return QStringLiteral("فایل اطلاعات در دست برنامه دیگری قفل است؛ آن برنامه را ببندید و دوباره "
                              "وارد شوید:\n%1")
            .arg(where);
    default:
        break;
    }
    return QString();
}

void restrictNewFiles()
{
    ::umask(S_IRWXG | S_IRWXO);
}

bool makePrivateFolder(const QString& folder)
{
    constexpr auto Private = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // A link is never followed: the permissions would change on whatever it points to.
    if (QFileInfo(folder).isSymLink())
        return false;
    if (!QFileInfo(folder).isDir())
        return QDir().mkpath(folder) && QFile::setPermissions(folder, Private);
    return QFile::setPermissions(folder, QFile::permissions(folder) & Private);
}

void tightenFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir() && !info.isSymLink())
        makePrivateFolder(folder);
}

int removeStaleSuperJournals(const QString& folder)
{
    const QDir dir(folder);
    const QStringList journals = dir.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden);
    int removed = 0;
    for (const QString& superJournal : dir.entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden)) {
        const QByteArray name = QFile::encodeName(superJournal);
        const bool named = std::any_of(journals.cbegin(), journals.cend(), [&](const QString& journal) {
            return fileMentions(dir.filePath(journal), name);
        });
        if (!named && QFile::remove(dir.filePath(superJournal)))
            ++removed;
    }
    return removed;
}

Problem prepare(const QStringList& databaseFiles, int lockWaitMs)
{
    restrictNewFiles();
    for (const QString& path : databaseFiles) {
        const QString folder = QFileInfo(path).absolutePath();
        makePrivateFolder(folder);
        if (!writable(QFileInfo(folder)))
            return {Problem::Kind::ReadOnlyFolder, folder, {}, {}};
    }
    for (const QString& path : databaseFiles) {
        const QFileInfo file(path);
        if (file.exists() && !writable(file))
            return {Problem::Kind::ReadOnlyFile, path, {}, {}};
    }
    // Only once every folder is known writable: removing a super-journal needs it.
    for (const QString& path : databaseFiles) {
        const QString folder = QFileInfo(path).absolutePath();
        QString error;
        if (!fileswitch::recover(folder, &error)) {
            qCritical().noquote() << "cannot finish the replacement of the database files:" << error;
            return {Problem::Kind::Unfinished, folder, {}, {}};
        }
        removeRestoreLeftovers(folder);
        removeStaleSuperJournals(folder);
    }
    for (const QString& path : databaseFiles)
        if (QFileInfo::exists(path) && heldByAnother(path, lockWaitMs))
            return {Problem::Kind::Locked, path, {}, {}};
    return {};
}

Problem judgePair(const QString& commonPath, const QString& yearPath, const QString& fiscalYear,
                  bool mayCreateCommon)
{
    QString error;
    if (!QFileInfo::exists(commonPath)) {
        // Year files without their common file are a shop whose common file is lost, not a new shop.
        const QDir folder = QFileInfo(commonPath).absoluteDir();
        if (mayCreateCommon && folder.entryList({QStringLiteral("*.db")}, QDir::Files).isEmpty())
            return {};
        return {Problem::Kind::MissingCommon, commonPath, {}, {}};
    }
    const dbfile::Marks common = dbfile::inspect(commonPath, dbfile::Kind::Common, &error);
    if (const Problem problem = problemOf(common, commonPath)) {
        qCritical().noquote() << "refused to open:" << error;
        return problem;
    }
    if (yearPath.isEmpty() || !QFileInfo::exists(yearPath))
        return {};
    const dbfile::Marks year = dbfile::inspect(yearPath, dbfile::Kind::Year, &error);
    if (const Problem problem = problemOf(year, yearPath)) {
        qCritical().noquote() << "refused to open:" << error;
        return problem;
    }
    if (year.pairId.isEmpty())
        return {Problem::Kind::Unmarked, yearPath, {}, {}};
    if (year.pairId != common.pairId)
        return {Problem::Kind::Foreign, yearPath, {}, commonPath};
    if (!year.fiscalYear.isEmpty() && year.fiscalYear != fiscalYear)
        return {Problem::Kind::OtherYear, yearPath, year.fiscalYear, {}};
    return {};
}

} // namespace datafiles
