#include "reports/reportkeys.h"

QString dateKeyText(const QString& dateText)
{
    return dateText.mid(0, 4) + dateText.mid(5, 2) + dateText.mid(8, 2);
}

qint64 keyValue(const QString& keyText)
{
    bool ok = false;
    const qint64 value = keyText.toLongLong(&ok);
    return ok ? value : 0;
}
