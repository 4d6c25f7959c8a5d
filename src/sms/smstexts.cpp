#include "sms/smstexts.h"

namespace smstexts {

QString state(SmsState state)
{
    switch (state) {
    case SmsState::Waiting:
        return QStringLiteral("در صف");
    case SmsState::Sending:
        return QStringLiteral("در حال ارسال");
    case SmsState::Sent:
        return QStringLiteral("ارسال شده");
    case SmsState::Delivered:
        return QStringLiteral("رسیده");
    case SmsState::Failed:
        return QStringLiteral("ناموفق");
    }
    return QString();
}

QString inboxState(InboxState state)
{
    switch (state) {
    case InboxState::New:
        return QStringLiteral("در انتظار بررسی");
    case InboxState::Answered:
        return QStringLiteral("پاسخ داده شد");
    case InboxState::Stranger:
        return QStringLiteral("فرستنده صاحب کار نیست؛ پاسخ داده نشد");
    case InboxState::Limited:
        return QStringLiteral("بیش از ۵ پاسخ در ساعت؛ پاسخ داده نشد");
    case InboxState::Automatic:
        return QStringLiteral("پیامک خودکار؛ پاسخ داده نشد");
    case InboxState::NoJob:
        return QStringLiteral("کاری با این کد نیست");
    case InboxState::Kept:
        return QStringLiteral("برای کارکنان");
    }
    return QString();
}

QString step(const QString& stepKey)
{
    static const QList<QPair<QString, QString>> steps = {
        {SmsStep::intake, QStringLiteral("پذیرش")},           {SmsStep::repair, QStringLiteral("تعمیر")},
        {SmsStep::unrepairable, QStringLiteral("عدم تعمیر")}, {SmsStep::delivery, QStringLiteral("تحویل")},
        {SmsStep::card, QStringLiteral("اطلاعات کارت")},      {SmsStep::test, QStringLiteral("پیامک تستی")},
        {SmsStep::answer, QStringLiteral("پاسخ وضعیت")},
    };
    for (const auto& [key, text] : steps) {
        if (key == stepKey)
            return text;
    }
    return stepKey;
}

} // namespace smstexts
