#include "app/startup/failurereport.h"

#include "app/messages.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <exception>

bool FailureReport::visibleIn(const QString& dataRoot)
{
    return QFileInfo::exists(QDir(dataRoot).filePath(QLatin1String(kMarkerFile)));
}

void FailureReport::report(const QString& what)
{
    qCritical().noquote() << "uncaught failure:" << what;
    if (m_visible)
        m_messages.show(QStringLiteral("خطای پیش بینی نشده:\n") + what, Messages::Icon::Error);
}

bool NurvexApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (m_report)
            m_report->report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        if (m_report)
            m_report->report(QStringLiteral("unknown failure"));
    }
    return false;
}
