#include "core/money.h"

#include "core/digits.h"

namespace money {
namespace {

std::optional<qint64> readWhole(const QString& digits)
{
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// An amount shown in Persian digits ("۱٬۲۳۴") reads as the same number as "1,234".
QString withoutSeparators(const QString& text)
{
    return latinDigits(text).remove(QLatin1Char(',')).remove(QChar(0x066C));
}

} // namespace

QString text(qint64 amount)
{
    if (amount == 0)
        return QString();
    // Work on the unsigned magnitude so that the smallest 64-bit value has a text too.
    const bool negative = amount < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(amount) : quint64(amount);
    const QString digits = QString::number(magnitude);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits.at(i);
    }
    return negative ? QLatin1Char('-') + grouped : grouped;
}

QString textOrZero(qint64 amount)
{
    return amount == 0 ? QStringLiteral("0") : text(amount);
}

std::optional<QString> format(const QString& input)
{
    const QString bare = withoutSeparators(input).trimmed();
    if (bare.isEmpty())
        return std::nullopt;
    const auto value = readWhole(bare);
    if (!value)
        return std::nullopt;
    return text(*value);
}

std::optional<qint64> parse(const QString& fieldText)
{
    const QString bare = withoutSeparators(fieldText).trimmed();
    if (bare.isEmpty())
        return 0;
    return readWhole(bare);
}

} // namespace money

namespace money {

std::optional<Regrouped> regroup(const QString& fieldText, int caret)
{
    const auto formatted = format(fieldText);
    if (!formatted)
        return std::nullopt;
    const int newCaret = formatted->size() + caret - fieldText.size();
    return Regrouped{*formatted, qBound(0, newCaret, int(formatted->size()))};
}

} // namespace money
