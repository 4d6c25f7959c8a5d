/*
 * Answers HTTP requests from a table of bodies by path, one request to a connection. The
 * constructor wires new connections to answer(), which gathers bytes until the headers are
 * complete, records the path, calls onRequest and then replies.
 */
#include "localhttpserver.h"

#include <QTcpSocket>
#include <stdexcept>

LocalHttpServer::LocalHttpServer()
{
    if (!m_server.listen(QHostAddress::LocalHost))
        throw std::runtime_error("the test HTTP server cannot listen");
    // Kept because the server reports port 0 once it stops listening, while url() must still give
    // the old address after close().
    m_port = m_server.serverPort();
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void LocalHttpServer::serve(const QString& path, const QByteArray& body)
{
    m_bodies.insert(path, body);
}

void LocalHttpServer::remove(const QString& path)
{
    m_bodies.remove(path);
}

QUrl LocalHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

void LocalHttpServer::answer(QTcpSocket* socket)
{
    // A request can arrive in several pieces, so the bytes so far stay on the socket until the
    // blank line that ends the headers.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromLatin1(first.value(1));
    requests.append(path);
    // Runs before the lookup, so the callback can still change this answer with serve() or
    // remove().
    if (onRequest)
        onRequest(path);
    const bool found = first.value(0) == "GET" && m_bodies.contains(path);
    const QByteArray body = found ? m_bodies.value(path) : QByteArray("not found");
    socket->write(QByteArray(found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                  "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                  body);
    // Closes only after the pending bytes are written.
    socket->disconnectFromHost();
}
