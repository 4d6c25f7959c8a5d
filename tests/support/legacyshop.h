#pragma once

#include <QJsonObject>
#include <QString>

// Test shops of the earlier version live in the repository as its own backups
// (tests/support/legacy/<variant>/BackupNV_<name>.Zip) with the figures an
// importer must reproduce (expected.json, "files" by file name).
QString legacyShopFolder(const QString& variant);
// Inflates every backup of the variant into `folder` as <name>.mdb; ends the test program when it cannot.
void inflateLegacyShop(const QString& variant, const QString& folder);
QJsonObject legacyExpectedFiles(const QString& variant);
