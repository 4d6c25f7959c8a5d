#pragma once

#include <QString>
#include <QVector>

// A place the backup files can go: a mounted volume, named by its root
// folder, which stands for a drive letter on this platform.
struct Drive
{
    QString root;
    QString label;
};

// The mounted volumes this user can write to, in the order of their roots.
QVector<Drive> writableDrives();
