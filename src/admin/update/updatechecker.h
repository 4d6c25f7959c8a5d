#pragma once

#include <QString>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;

// Asks the update server for the current version text.
class UpdateChecker
{
public:
    UpdateChecker(QNetworkAccessManager& network, QUrl versionUrl);

    // The server's version, trimmed, when it differs in any way from
    // `programVersion` (older and differently written versions count too);
    // nullopt when it is the same or the server cannot be reached.
    std::optional<QString> newVersion(const QString& programVersion) const;

private:
    QNetworkAccessManager& m_network;
    QUrl m_versionUrl;
};
