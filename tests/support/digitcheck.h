#pragma once

#include "core/digits.h"

#include <QString>

// The digits of `text` that belong to the other system than `shown`, in order:
// empty where a row or a page keeps to the shop's choice.
inline QString foreignDigits(const QString& text, DigitSystem shown)
{
    QString foreign;
    for (const QChar c : text) {
        const bool latin = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool persian = latinDigit(c) != c;
        if (shown == DigitSystem::Persian ? latin : persian)
            foreign += c;
    }
    return foreign;
}
