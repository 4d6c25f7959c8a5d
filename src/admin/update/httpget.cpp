#include "admin/update/httpget.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

std::optional<QByteArray> httpGet(QNetworkAccessManager& network, const QUrl& url, int stallMs)
{
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    QNetworkRequest request(url);
    request.setTransferTimeout(stallMs);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    return reply->readAll();
}
