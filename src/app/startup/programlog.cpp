#include "app/startup/programlog.h"

#include "data/privatemodes.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QTextStream>
#include <cstdio>

namespace {

QMutex logMutex;
QFile* logFile = nullptr;

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

void writeLine(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const QByteArray line =
        QStringLiteral("%1 %2: %3\n")
            .arg(QDateTime::currentDateTime().toString(Qt::ISODate), QLatin1String(levelName(type)), message)
            .toUtf8();
    QMutexLocker lock(&logMutex);
    std::fputs(line.constData(), stderr);
    if (logFile) {
        logFile->write(line);
        logFile->flush();
    }
}

} // namespace

void startProgramLog(const QString& path)
{
    QMutexLocker lock(&logMutex);
    auto* file = new QFile(path);
    if (!file->open(QIODevice::Append | QIODevice::Text)) {
        delete file;
        return;
    }
    // Also a log an older version left readable by others.
    privatemodes::restrict(path);
    delete logFile;
    logFile = file;
    qInstallMessageHandler(writeLine);
}

void stopProgramLog()
{
    qInstallMessageHandler(nullptr);
    QMutexLocker lock(&logMutex);
    delete logFile;
    logFile = nullptr;
}
