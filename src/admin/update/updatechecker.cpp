#include "admin/update/updatechecker.h"

#include "admin/update/httpget.h"
#include "admin/update/programversion.h"

#include <QDebug>

namespace {
constexpr int VersionStallMs = 10000;
// A version text is a few characters; anything longer is not an answer to this question.
constexpr qint64 VersionMaxBytes = 4096;
} // namespace

UpdateChecker::UpdateChecker(QNetworkAccessManager& network, QUrl versionUrl)
    : m_network(network), m_versionUrl(std::move(versionUrl))
{}

std::optional<QString> UpdateChecker::newVersion(const QString& programVersion) const
{
    const std::optional<QByteArray> body = httpGet(m_network, m_versionUrl, VersionStallMs, VersionMaxBytes);
    if (!body)
        return std::nullopt;
    const QString version = QString::fromUtf8(*body).trimmed();
    const std::optional<int> offered = programversion::number(version);
    if (!offered) {
        qWarning().noquote()
            << "update server's answer is not a version:"
            << version.left(programversion::kMaxLength * 2).toUtf8().toPercentEncoding(" .<>/");
        return std::nullopt;
    }
    const std::optional<int> running = programversion::number(programVersion);
    if (running && *offered <= *running)
        return std::nullopt;
    return version;
}
