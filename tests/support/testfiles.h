#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The whole content of a file, or "<missing>" when it cannot be read, so a
// missing file never compares equal to an empty one.
QByteArray fileBytes(const QString& path);
// Writes `bytes` as the whole file, creating its folders; ends the test program when it cannot.
QString writeFileBytes(const QString& path, const QByteArray& bytes);
// Every file and folder below `root` (hidden ones too), relative, folders ending in "/", sorted.
QStringList fileTree(const QString& root);
// `size` bytes of a fixed pseudo-random sequence: the same in every run.
QByteArray randomBytes(qsizetype size);
