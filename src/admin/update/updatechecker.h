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

    // The server's version, trimmed, when it is newer than `programVersion`;
    // nullopt when it is the same or older (an older package is never
    // offered: that would undo fixes), when the server cannot be reached, and
    // when its answer is not a version (empty, an error page, "-1"): those go
    // to the log only.
    std::optional<QString> newVersion(const QString& programVersion) const;

private:
    QNetworkAccessManager& m_network;
    QUrl m_versionUrl;
};
