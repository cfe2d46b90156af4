/*
 * Serves HTTP from the tables above, which the tests fill in. Each connection's bytes collect in a
 * per-socket buffer until the headers and the announced body are complete, and only then is the
 * request recorded and a reply chosen. Silent paths are checked first, then redirections, then
 * fixed bodies, and any other path gets 404. Every request that gets an answer then has its
 * connection closed. A request is judged once, when it completes, so the tables must be filled
 * before the client sends.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the AI picture tests: answers each
// path with a fixed body or a redirection and records the requests it saw.
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

class AiTestServer : public QObject {
public:
    struct Seen {
        QByteArray method, path, authorization, body;
    };
    QList<Seen> requests;
    // Bodies to answer per path; a path without one gets 404.
    QHash<QByteArray, QByteArray> answers;
    // Paths answered never (the client's time limit then ends the request).
    QList<QByteArray> silent;
    // Paths answered with a redirection: status and target address.
    QHash<QByteArray, QPair<int, QByteArray>> redirects;

    AiTestServer()
    {
        // Port 0 lets the system choose a free port; url() reads the chosen one back through
        // serverPort().
        m_server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                // readyRead may fire several times for one request as data arrives; the buffer
                // keyed by the socket carries the partial request between calls.
                connect(s, &QTcpSocket::readyRead, this, [this, s] { readFrom(s); });
                // Each socket deletes itself once either side closes the connection.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url(const char *path, const char *host = "127.0.0.1") const
    {
        return QStringLiteral("http://%1:%2%3")
            .arg(QLatin1String(host))
            .arg(m_server.serverPort())
            .arg(QLatin1String(path));
    }

private:
    void readFrom(QTcpSocket *s)
    {
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        // With no blank line yet, the headers are incomplete, so this waits for more data.
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting on '\n' leaves a '\r' at the end of each line, which trimmed() removes below.
        const QList<QByteArray> lines = buf.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        qsizetype length = 0;
        Seen seen;
        seen.method = first.value(0);
        seen.path = first.value(1);
        for (const QByteArray &l : lines) {
            const QByteArray t = l.trimmed();
            // Header names are matched without regard to case, and mid() skips the name and its
            // colon to keep only the value. A request without Content-Length is taken to have an
            // empty body.
            if (t.toLower().startsWith("content-length:"))
                length = t.mid(15).trimmed().toLongLong();
            if (t.toLower().startsWith("authorization:"))
                seen.authorization = t.mid(14).trimmed();
        }
        // The body must be complete too: the headers end at end, plus 4 bytes for the blank line,
        // plus length. For example, end 100 and length 20 need 124 buffered bytes.
        if (buf.size() < end + 4 + length)
            return;
        seen.body = buf.mid(end + 4, length);
        requests << seen;
        // Dropping the buffer lets a later request on the same socket start from empty.
        m_buffers.remove(s);
        // A silent request is recorded but never answered or closed, so only the client's own time
        // limit ends it.
        if (silent.contains(seen.path))
            return;
        if (redirects.contains(seen.path)) {
            // The Location is sent exactly as configured; whether to follow it is left to the
            // client.
            const auto [status, target] = redirects.value(seen.path);
            s->write("HTTP/1.1 " + QByteArray::number(status) + " Moved\r\nLocation: " + target +
                     "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        // An unknown path gets 404 with an empty body, since value() returns an empty array for a
        // missing key.
        const bool known = answers.contains(seen.path);
        const QByteArray body = answers.value(seen.path);
        QByteArray reply = known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
        reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        s->write(reply);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
