#include "core/statusreport.h"

#include "core/pdureader.h"

namespace pdu {
namespace {

const int statusReportType = 0x02;

StatusReport::Outcome outcomeOf(quint8 status)
{
    if (status < 0x20)
        return StatusReport::Outcome::Delivered;
    if (status < 0x40)
        return StatusReport::Outcome::Pending;
    return StatusReport::Outcome::Failed;
}

} // namespace

std::optional<StatusReport> decodeStatusReport(const QString& hex)
{
    quint8 firstOctet = 0;
    std::optional<Reader> tpdu = tpduReader(hex, statusReportType, &firstOctet);
    if (!tpdu)
        return std::nullopt;
    Reader& reader = *tpdu;
    StatusReport report;
    report.reference = reader.octet();
    const int digitCount = reader.octet();
    const quint8 numberType = reader.octet();
    const QByteArray number = reader.take((digitCount + 1) / 2);
    reader.take(timestampOctets); // when the service centre took the message
    reader.take(timestampOctets); // when the status was reached
    report.status = reader.octet();
    if (!reader.ok())
        return std::nullopt;
    report.recipient = (numberType == internationalNumber ? QStringLiteral("+") : QString()) +
                       semiOctetDigits(number, digitCount);
    report.outcome = outcomeOf(report.status);
    return report;
}

QString statusReason(quint8 status)
{
    switch (status) {
    case 0x00:
    case 0x01:
    case 0x02:
        return QStringLiteral("به گوشی مشتری رسید");
    case 0x20:
    case 0x60:
        return QStringLiteral("ازدحام شبکه");
    case 0x21:
    case 0x61:
        return QStringLiteral("گوشی مشتری مشغول است");
    case 0x22:
    case 0x62:
        return QStringLiteral("گوشی مشتری پاسخ نمی دهد (خاموش یا خارج از دسترس)");
    case 0x23:
    case 0x63:
        return QStringLiteral("سرویس رد شد");
    case 0x41:
        return QStringLiteral("شماره مقصد پیامک نمی پذیرد");
    case 0x42:
        return QStringLiteral("گوشی مشتری پیامک را نپذیرفت");
    case 0x43:
        return QStringLiteral("شماره در دسترس نیست");
    case 0x46:
        return QStringLiteral("مهلت تحویل پیامک گذشت");
    case 0x47:
    case 0x48:
        return QStringLiteral("پیامک در مرکز پیام حذف شد");
    case 0x49:
        return QStringLiteral("پیامک در مرکز پیام پیدا نشد");
    default:
        break;
    }
    return QStringLiteral("کد وضعیت شبکه %1").arg(int(status), 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace pdu
