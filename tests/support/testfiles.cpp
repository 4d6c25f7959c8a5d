/*
 * Small helpers with which tests write, read, list and generate file content.
 */
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too, so a test never goes on with half a fixture.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QStringList fileTree(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found.append(QDir(root).relativeFilePath(path) +
                     (it.fileInfo().isDir() ? QStringLiteral("/") : QString()));
    }
    // The iterator promises no order; sorting lets two trees be compared as plain lists.
    found.sort();
    return found;
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The constant seed restarts the sequence on every call, so a shorter result is a prefix of a
    // longer one.
    QRandomGenerator generator(1403);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}
