#include "sms/statusreply.h"

#include "core/digits.h"
#include "core/money.h"

#include <QRegularExpression>

namespace statusreply {
namespace {

const int longestCode = 9;

} // namespace

std::optional<qint64> jobCodeIn(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("[0-9]+"));
    QRegularExpressionMatchIterator found = number.globalMatch(latinDigits(text));
    if (!found.hasNext())
        return std::nullopt;
    const QString digits = found.next().captured();
    if (found.hasNext() || digits.size() > longestCode)
        return std::nullopt;
    return digits.toLongLong();
}

QString stateLine(const JobStanding& job)
{
    if (!job.deliveryDate.trimmed().isEmpty())
        return QStringLiteral("تحویل داده شد");
    if (job.status.trimmed() == QStringLiteral("غیرقابل تعمیر"))
        return QStringLiteral("قابل تعمیر نمی باشد؛ آماده تحویل");
    if (job.repairDate.trimmed().isEmpty())
        return QStringLiteral("در دست تعمیر است");
    if (job.owed > 0)
        return QStringLiteral("تعمیر شد؛ مانده: %1 تومان").arg(money::text(job.owed));
    return QStringLiteral("تعمیر شد؛ آماده تحویل");
}

QString replyText(const JobStanding& job, const QString& shopName)
{
    return QStringLiteral("دستگاه شما با شماره:") + job.code + QStringLiteral("\r\n") + stateLine(job) +
           QStringLiteral("\r\n") + shopName;
}

} // namespace statusreply
