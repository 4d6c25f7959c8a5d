#include "core/phonekey.h"

#include "core/digits.h"

namespace {

const int nationalLength = 10; // 912 1234567

} // namespace

QString phoneKey(const QString& number)
{
    QString digits;
    for (const QChar c : latinDigits(number)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    if (digits.startsWith(QLatin1String("0098")))
        digits.remove(0, 4);
    else if (digits.startsWith(QLatin1String("98")) && digits.size() == nationalLength + 2)
        digits.remove(0, 2);
    else if (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits;
}
