#pragma once

#include <QMap>
#include <QString>

// The earlier version's files a shop brings: its common file and one file per fiscal year.
struct LegacySource
{
    QString commonFile;
    QMap<QString, QString> yearFiles; // year -> its .mdb
};

// Finds a shop's files under `path`: a folder holding database.mdb and
// <year>.mdb, the earlier program's folder (its DataBase\), or its backups
// (BackupNV_<year>.Zip with BackupNV_database.Zip, or BackUp\<year>.Zip with
// BackUp\database.Zip), which are inflated into `work`. The files found are
// only ever read. False with a Persian sentence in *error.
bool findLegacySource(const QString& path, const QString& work, LegacySource* source, QString* error);
