#include "admin/update/programversion.h"

#include <QRegularExpression>

namespace programversion {

std::optional<int> number(const QString& text)
{
    const QString version = text.trimmed();
    if (version.size() > kMaxLength)
        return std::nullopt;
    static const QRegularExpression form(QStringLiteral("^([0-9]{4})\\.([0-9]{1,2})\\.([0-9]{1,2})$"));
    const QRegularExpressionMatch match = form.match(version);
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    // The first six solar months have 31 days, the next five 30, the last 29 or 30.
    if (month < 1 || month > 12 || day < 1 || day > (month <= 6 ? 31 : 30))
        return std::nullopt;
    return year * 10000 + month * 100 + day;
}

} // namespace programversion
