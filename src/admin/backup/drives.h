#pragma once

#include <QString>
#include <QVector>

// A place the backup files can go: a folder standing for a drive letter on
// this platform (a mounted volume's root, the user's home, a chosen folder).
struct Drive
{
    QString root;
    QString label;
};

// Where this user can keep backups: the home folder first, then the mounted
// volumes the user can write to (removable media mounted for the user under
// /media and /run/media among them), in the order of their roots.
QVector<Drive> backupPlaces(const QString& home);

// Bytes this user may still write on the volume holding `root`, or -1 when
// that cannot be read. Asked of the file system itself, not of the mount
// table, which does not describe a chroot or a container's root.
qint64 freeBytes(const QString& root);
