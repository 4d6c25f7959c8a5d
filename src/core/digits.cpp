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

QString latinDigits(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = latinDigit(c);
    return result;
}
