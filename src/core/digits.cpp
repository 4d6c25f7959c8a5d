#include "core/digits.h"

QChar latinDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= 0x06F0 && u <= 0x06F9)
        return QChar(u'0' + (u - 0x06F0));
    if (u >= 0x0660 && u <= 0x0669)
        return QChar(u'0' + (u - 0x0660));
    return c;
}

QString persianDigits(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0x06F0 + (c.unicode() - u'0'));
    }
    return result;
}

QString latinDigits(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = latinDigit(c);
    return result;
}
