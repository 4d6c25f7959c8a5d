#include "app/startup/importcommand.h"

#include "admin/legacyimport/legacyimport.h"
#include "data/databaseserver.h"

#include <QTextStream>

namespace importcommand {

std::optional<Request> requested(const QStringList& arguments, const QString& defaultRoot)
{
    const qsizetype at = arguments.indexOf(kOption);
    if (at < 0)
        return std::nullopt;
    const auto operand = [&](qsizetype i) {
        return i < arguments.size() && !arguments.at(i).startsWith(QLatin1String("--")) ? arguments.at(i)
                                                                                        : QString();
    };
    const QString root = operand(at + 2);
    return Request{operand(at + 1), root.isEmpty() ? defaultRoot : root};
}

int run(const Request& request, const DatabaseServer& server, QTextStream& out)
{
    if (request.source.isEmpty()) {
        out << QStringLiteral("پوشه یا پشتیبان نسخهٔ پیشین را نام ببرید: nurvex %1 <پوشه> [<پوشهٔ اطلاعات>]")
                   .arg(kOption)
            << Qt::endl;
        return 2;
    }
    out << "importing " << request.source << " into "
        << (server.onServer() ? server.display() : request.dataRoot) << Qt::endl;
    LegacyImport import(request.source, request.dataRoot, server);
    if (import.open())
        out << import.survey().text() << Qt::endl;
    QString lastTable;
    const auto progress = [&out, &lastTable](const QString& table, qint64 done, qint64 total) {
        if (table != lastTable || done == total)
            out << table << ": " << done << "/" << total << Qt::endl;
        lastTable = table;
    };
    import.setProgress(progress);
    const bool agreed = import.run();
    for (const QString& line : import.findings())
        out << line << Qt::endl;
    for (const QString& line : import.figureLines())
        out << line << Qt::endl;
    if (!agreed) {
        out << import.userMessage() << Qt::endl << "nothing was written: " << import.errorText() << Qt::endl;
        return 1;
    }
    out << QStringLiteral("اطلاعات سال‌های %1 و اطلاعات مشترک آورده و با پرونده‌های پیشین مقایسه شد؛ %2 "
                          "یافته در «%3».")
               .arg(import.years().join(QStringLiteral("، ")))
               .arg(import.findings().size())
               .arg(import.reportPath())
        << Qt::endl;
    return 0;
}

} // namespace importcommand
