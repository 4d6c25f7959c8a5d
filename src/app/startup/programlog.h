#pragma once

#include <QString>

// Sends every qDebug/qWarning/qCritical line of the program to `path` (and
// to the terminal), stamped with the time. The file is readable by its owner only, also one that existed.
void startProgramLog(const QString& path);
void stopProgramLog();
