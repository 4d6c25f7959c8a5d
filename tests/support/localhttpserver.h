#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <functional>

// A tiny HTTP server on 127.0.0.1 that a test starts for itself: a GET of a
// path given to serve() answers 200 with its body, anything else 404. It runs
// on the test's own thread, so the code under test must keep the events flowing.
class LocalHttpServer
{
public:
    LocalHttpServer();

    void serve(const QString& path, const QByteArray& body);
    void remove(const QString& path);
    QUrl url(const QString& path) const;
    // Stops listening: later requests find no server.
    void close() { m_server.close(); }

    QStringList requests;                          // paths asked for, in order
    std::function<void(const QString&)> onRequest; // called as each request arrives

private:
    void answer(class QTcpSocket* socket);

    QTcpServer m_server;
    quint16 m_port = 0;
    QHash<QString, QByteArray> m_bodies;
};
