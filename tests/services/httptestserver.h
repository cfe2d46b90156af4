/*
 * Serves canned HTTP answers on the loopback address for the network tests. set() fills a table
 * from path to Answer, listen() opens a free port and base() gives the URL to request. Each
 * accepted socket is read by onRead, which collects bytes per socket until the header block ends,
 * records the request target in requests, and then either writes one response and closes, or stays
 * silent for a hang answer. Paths not in the table get a 404.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the network tests: answers GET requests
// from a table of paths and records what was asked.
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class HttpTestServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool hang = false;  // accept and never answer
    };

    HttpTestServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Several connections can wait behind one signal, so they are drained in a loop; a
            // socket is parented to the server and also deleted once its peer disconnects.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    void set(const QString &path, const Answer &a) { m_answers.insert(path, a); }
    QStringList requests;  // request targets with their queries

private:
    void onRead(QTcpSocket *s)
    {
        // A request may arrive in pieces, so bytes are kept per socket until the blank line that
        // ends the headers; any body is ignored.
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // The request line "GET /a?x=1 HTTP/1.1" split at spaces has the target at index 1; a line
        // without a space records an empty target.
        const QList<QByteArray> line = buf.left(buf.indexOf("\r\n")).split(' ');
        m_buffers.remove(s);
        const QString target = line.size() > 1 ? QString::fromLatin1(line.at(1)) : QString();
        requests << target;
        // The answer is looked up without the query ("/a"), while requests keeps it whole.
        const QString path = target.section(u'?', 0, 0);
        const Answer a = m_answers.value(path, Answer{404, "not found", false});
        if (a.hang)
            return;
        // The reason phrase is only "OK" or "Error"; Connection: close and the disconnect let the
        // client read the body to the end.
        QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + (a.status == 200 ? " OK" : " Error") +
                         "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                         QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n" + a.body;
        s->write(out);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
