#include "admin/backup/backupmessages.h"

#include "core/bidi.h"

#include <QDir>

namespace backupmessages {
namespace {

const QString Unchanged = QStringLiteral("\nاطلاعات فروشگاه تغییری نکرد.");
const QString BackupsUnchanged = QStringLiteral("\nپشتیبان های قبلی دست نخورده ماندند.");

QString shown(const QString& path)
{
    return bidi::leftToRight(QDir::toNativeSeparators(path));
}

QString fileList(const QStringList& files)
{
    QStringList lines;
    for (const QString& file : files)
        lines << shown(file);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString afterBackup(BackupService::Result result, const BackupService& service)
{
    using Result = BackupService::Result;
    switch (result) {
    case Result::Done:
        return QStringLiteral("پشتیبان در این فایل ها نوشته شد:\n") + fileList(service.writtenFiles());
    case Result::NoSpaceForYear:
    case Result::NoSpaceForCommon:
        return QStringLiteral("فضای کافی برای ذخیره فایل پشتیبان وجود ندارد\nپشتیبان های روی درایو انتخاب شده "
                              "دست نخورده ماندند و پشتیبان فقط در این فایل ها نوشته شد:\n") +
               fileList(service.writtenFiles());
    case Result::NoSpaceLocal:
        return QStringLiteral("دیسک اطلاعات پر است و پشتیبان در پوشه BackUp نوشته نشد؛ فایل های اطلاعات سالم "
                              "هستند. کمی جا باز کنید و دوباره پشتیبان بگیرید.") +
               BackupsUnchanged;
    case Result::Unsound:
        return QStringLiteral("فایل اطلاعات خوانده نشد یا آسیب دیده است و از آن پشتیبان گرفته نشد.") +
               BackupsUnchanged;
    case Result::Interrupted:
        return QStringLiteral("پشتیبان گیری نیمه کاره ماند و در اجرای بعدی نرم افزار کامل می شود.");
    default:
        break;
    }
    if (!service.writtenFiles().isEmpty())
        return QStringLiteral("پشتیبان روی درایو انتخاب شده نوشته نشد و پشتیبان های روی آن دست نخورده ماندند؛ "
                              "پشتیبان فقط در این فایل ها نوشته شد:\n") +
               fileList(service.writtenFiles());
    return QStringLiteral("پشتیبان گیری انجام نشد.") + BackupsUnchanged;
}

QString afterRestore(BackupService::Result result, const BackupService& service, const QString& fiscalYear)
{
    using Result = BackupService::Result;
    const QString file = shown(service.refusedFile());
    switch (result) {
    case Result::BackupMissing:
        return QStringLiteral("فایل پشتیبان پیدا نشد") + Unchanged;
    case Result::NotABackup:
        return QStringLiteral("فایل پشتیبان آسیب دیده است یا فایل پشتیبان این نرم افزار نیست:\n%1").arg(file) +
               Unchanged;
    case Result::OtherShop:
        return QStringLiteral("فایل پشتیبان از اطلاعات فروشگاه دیگری است:\n%1").arg(file) + Unchanged;
    case Result::OtherYear:
        return QStringLiteral("فایل پشتیبان مال سال مالی %2 است، نه سال مالی %3:\n%1")
                   .arg(file, service.recordedYear(), fiscalYear) +
               Unchanged;
    case Result::Newer:
        return QStringLiteral("فایل پشتیبان را نسخه تازه تری از نرم افزار ساخته است؛ نخست نرم افزار را به روز "
                              "کنید:\n%1")
                   .arg(file) +
               Unchanged;
    case Result::TooLarge:
        return QStringLiteral("فایل پشتیبان پس از باز شدن بسیار بزرگتر از اطلاعات یک فروشگاه می شود و باز "
                              "نشد:\n%1")
                   .arg(file) +
               Unchanged;
    case Result::NoSpaceLocal:
        return QStringLiteral("فضای کافی برای باز کردن فایل پشتیبان روی دیسک اطلاعات وجود ندارد.") + Unchanged;
    case Result::Interrupted:
        return QStringLiteral("بازیابی نیمه کاره ماند؛ در اجرای بعدی نرم افزار پیش از باز شدن فایل ها کامل "
                              "می شود.");
    default:
        break;
    }
    return QStringLiteral("خطا در عملیات بازیابی") + Unchanged;
}

QString olderBackupQuestion(const BackupService& service, const QString& fiscalYear)
{
    return QStringLiteral("این فایل پشتیبان را نسخه قدیمی نرم افزار ساخته و نشان نمی دهد از کدام فروشگاه و کدام "
                          "سال مالی است:\n%1\nاگر پشتیبان همین فروشگاه از سال مالی %2 است، آیا بازیابی شود؟ "
                          "اطلاعات فعلی این سال جایگزین می شود.")
        .arg(shown(service.refusedFile()), fiscalYear);
}

} // namespace backupmessages
