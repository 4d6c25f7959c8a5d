/*
 * Finds a variant's backups below the source folder named by the environment, unpacks them and
 * reads the figures expected from them. Both readers go through legacyShopFolder, and a missing
 * variable, an unreadable file or a failed unpacking ends the program through qFatal.
 */
#include "legacyshop.h"

#include "core/zlibcodec.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

QString legacyShopFolder(const QString& variant)
{
    const QString sources = qEnvironmentVariable("NURVEX_TEST_SOURCE_DIR");
    if (sources.isEmpty())
        qFatal("NURVEX_TEST_SOURCE_DIR is not set");
    return sources + QStringLiteral("/support/legacy/") + variant;
}

void inflateLegacyShop(const QString& variant, const QString& folder)
{
    const QDir source(legacyShopFolder(variant));
    // QFile does not create folders, so the target folder has to exist before the first open.
    QDir().mkpath(folder);
    const QString prefix = QStringLiteral("BackupNV_");
    for (const QString& backup : source.entryList({prefix + QStringLiteral("*.Zip")}, QDir::Files)) {
        QFile compressed(source.filePath(backup));
        // "BackupNV_Main.Zip" loses its nine-character prefix and the four characters of ".Zip",
        // giving "Main.mdb".
        const QString name = backup.mid(prefix.size()).chopped(4) + QStringLiteral(".mdb");
        QFile target(QDir(folder).filePath(name));
        QString error;
        if (!compressed.open(QIODevice::ReadOnly) ||
            !target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !zlibcodec::inflate(
                compressed, [&](const char* data, qint64 size) { return target.write(data, size) == size; },
                &error))
            qFatal("cannot inflate %s: %s", qPrintable(backup), qPrintable(error));
    }
}

QJsonObject legacyExpectedFiles(const QString& variant)
{
    QFile file(legacyShopFolder(variant) + QStringLiteral("/expected.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    // JSON that does not parse, or has no "files" object, gives an empty object.
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("files")).toObject();
}
