#include "core/digits.h"

namespace {

constexpr char16_t kPersianThousands = 0x066C;
constexpr char16_t kPersianDecimal = 0x066B;

bool isAnyDigit(QChar c)
{
    return latinDigit(c) != c || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The separator `c` becomes in `system` when it stands between two digits; itself otherwise.
QChar separatorIn(QChar c, DigitSystem system)
{
    const bool persian = system == DigitSystem::Persian;
    if (c == QLatin1Char(',') || c == QChar(kPersianThousands))
        return persian ? QChar(kPersianThousands) : QLatin1Char(',');
    if (c == QLatin1Char('.') || c == QChar(kPersianDecimal))
        return persian ? QChar(kPersianDecimal) : QLatin1Char('.');
    return c;
}

} // namespace

QChar latinDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= 0x06F0 && u <= 0x06F9)
        return QChar(u'0' + (u - 0x06F0));
    if (u >= 0x0660 && u <= 0x0669)
        return QChar(u'0' + (u - 0x0660));
    return c;
}

QString latinDigits(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = latinDigit(c);
    return result;
}

// One pass that writes only what changes: a report draws many texts without a digit.
QString shownDigits(const QString& text, DigitSystem system)
{
    QString shown = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar latin = latinDigit(c);
        QChar wanted = c;
        if (latin >= QLatin1Char('0') && latin <= QLatin1Char('9'))
            wanted = system == DigitSystem::Persian ? QChar(0x06F0 + (latin.unicode() - u'0')) : latin;
        else if (i > 0 && i + 1 < text.size() && isAnyDigit(text.at(i - 1)) && isAnyDigit(text.at(i + 1)))
            wanted = separatorIn(c, system);
        if (wanted != c)
            shown[i] = wanted;
    }
    return shown;
}
