#include "app/startup/migratecommand.h"

#include "app/messages.h"
#include "app/programconfig.h"
#include "core/bidi.h"
#include "data/databaseserver.h"
#include "data/migration.h"

#include <QTextStream>

namespace migratecommand {

std::optional<QString> requestedFolder(const QStringList& arguments, const QString& defaultRoot)
{
    const qsizetype at = arguments.indexOf(kOption);
    if (at < 0)
        return std::nullopt;
    if (at + 1 < arguments.size() && !arguments.at(at + 1).startsWith(QLatin1String("--")))
        return arguments.at(at + 1);
    return defaultRoot;
}

int run(const QString& dataRoot, const ProgramConfig& config, Messages& messages, QTextStream& out)
{
    DatabaseServer server;
    QString error;
    if (!DatabaseServer::fromConfig([&](const QString& key) { return config.value(key); }, &server, &error)) {
        out << error << Qt::endl;
        messages.show(error, Messages::Icon::Error);
        return 1;
    }
    if (!server.onServer()) {
        const QString notNamed = QStringLiteral("برای انتقال اطلاعات، در nurvex.ini موتور پایگاه داده "
                                                "(Engine=postgresql) و سرور آن را نام ببرید.");
        out << notNamed << Qt::endl;
        messages.show(notNamed, Messages::Icon::Error);
        return 1;
    }
    out << "moving " << dataRoot << " to " << server.display() << Qt::endl;
    ShopMigration migration(dataRoot, server);
    migration.setProgress([&](const QString& table, qint64 rows) {
        out << "copied " << table << ": " << rows << " rows" << Qt::endl;
    });
    if (!migration.run()) {
        out << "nothing was moved: " << migration.errorText() << Qt::endl;
        messages.show(migration.userMessage(), Messages::Icon::Error);
        return 1;
    }
    for (const QString& line : migration.reportLines())
        out << line << Qt::endl;
    messages.show(
        QStringLiteral("اطلاعات سال های %1 و اطلاعات مشترک به سرور %2 منتقل و با پرونده ها مقایسه شد.")
            .arg(migration.years().join(QStringLiteral("، ")), bidi::leftToRight(server.display())),
        Messages::Icon::Information);
    return 0;
}

} // namespace migratecommand
