#include "sms/serialports.h"

#include <QRegularExpression>
#include <QSerialPortInfo>

namespace serialports {

QVector<Choice> choices()
{
    QVector<Choice> ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        ports.append({port.portName(), caption(port.portName(), port.description(), port.manufacturer())});
    return ports;
}

QString caption(const QString& name, const QString& description, const QString& maker)
{
    QString about = description.trimmed();
    const QString madeBy = maker.trimmed();
    if (!madeBy.isEmpty() && !about.contains(madeBy, Qt::CaseInsensitive))
        about = about.isEmpty() ? madeBy : about + QStringLiteral(" (") + madeBy + QLatin1Char(')');
    return about.isEmpty() ? name : name + QStringLiteral(" — ") + about;
}

QString device(const QString& portName)
{
    const QString name = portName.trimmed();
#ifdef Q_OS_WIN
    return name;
#else
    static const QRegularExpression standardPort(QStringLiteral("^COM([1-9][0-9]{0,2})$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = standardPort.match(name);
    if (match.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(match.captured(1).toInt() - 1);
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return name;
    return QStringLiteral("/dev/") + name;
#endif
}

} // namespace serialports
