/*
 * Plays back scripted HTTP answers over loopback sockets and logs what clients sent. A test queues
 * answers by path; a socket's readyRead then drives serve(), which gathers bytes until head and
 * body are whole, logs the request, takes the oldest answer for its path and writes it at once,
 * cut short or in timed pieces. It all hangs on signals, so the thread's event loop must turn for
 * a client to be answered.
 */
#include "fake_http_server.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace liftora::test {

FakeHttpServer::FakeHttpServer(QObject *parent) : QObject(parent)
{
    // Port 0 lets the system pick a free port, which url() reads back, so servers can run side by
    // side.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QUrl FakeHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void FakeHttpServer::enqueue(const QByteArray &path, Answer answer)
{
    m_answers[path].append(answer);
}

QList<FakeHttpServer::Request> FakeHttpServer::requestsTo(const QByteArray &path) const
{
    QList<Request> out;
    for (const Request &r : m_requests)
        if (r.path == path)
            out << r;
    return out;
}

void FakeHttpServer::serve(QTcpSocket *socket)
{
    // A request may arrive over several readyRead signals. What came earlier waits in a property
    // of the socket itself, so connections never mix their bytes.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    const QByteArray target = first.value(1);
    request.path = target.split('?').value(0);
    // Cut at the first question mark: "/a?x=1" gives path "/a" and query "x=1".
    request.query = target.contains('?') ? target.mid(target.indexOf('?') + 1) : QByteArray();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // The 4 is the blank line's "\r\n\r\n": with headEnd 100 and a length of 20, the body is whole
    // at 124 bytes.
    if (buffer.size() - headEnd - 4 < length) {
        socket->setProperty("buffer", buffer);
        return;
    }
    request.body = buffer.mid(headEnd + 4, length);
    socket->setProperty("buffer", QByteArray());
    m_requests << request;

    QList<Answer> &queue = m_answers[request.path];
    // Each queued answer serves one request; once they run out the path answers 404.
    const Answer answer = queue.isEmpty() ? Answer{404, R"({"detail":"Not found"})"} : queue.takeFirst();
    if (answer.silent)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Type: application/json\r\n";
    if (!answer.noLength)
        head += "Content-Length: " + QByteArray::number(answer.announcedLength.value_or(answer.body.size())) + "\r\n";
    socket->write(head + "Connection: close\r\n\r\n");
    if (answer.stallAfter >= 0) {
        socket->write(answer.body.left(answer.stallAfter)); // and then silence
        return;
    }
    if (answer.streamMs <= 0) {
        socket->write(answer.body);
        socket->disconnectFromHost();
        return;
    }
    // A slow link that keeps moving: a piece about every 50 ms.
    const qsizetype pieces = std::clamp<qsizetype>(answer.streamMs / 50, 1, std::max<qsizetype>(answer.body.size(), 1));
    // Rounded up so the pieces cover the body: 10 bytes over 200 ms make 4 pieces of at most 3
    // bytes, sent as 3, 3, 3 and 1. An empty body closes on the first tick.
    const qsizetype pieceSize = (answer.body.size() + pieces - 1) / pieces;
    auto *timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, sent, pieceSize, body = answer.body] {
        const QByteArray piece = body.mid(*sent, pieceSize);
        *sent += piece.size();
        socket->write(piece);
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    timer->start(int(answer.streamMs / pieces));
}

QString fakeJwt(const QByteArray &claimsJson)
{
    const auto part = [](const QByteArray &b) {
        return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    // The third part is a fixed text, not computed from the claims.
    return part(R"({"alg":"RS256","typ":"JWT"})") + u'.' + part(claimsJson) + QStringLiteral(".c2lnbmF0dXJl");
}

} // namespace liftora::test
