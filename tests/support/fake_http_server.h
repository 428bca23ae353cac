#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <optional>

namespace liftora::test {

// A scripted HTTP server on the loopback interface: answers each request with the next
// answer queued for its path (or 404), records every request, and can stay silent to let a
// client's receive time-out run out.
class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path; // without the query
        QByteArray query;
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        bool silent = false; // never answer
        int streamMs = 0; // the body trickles in pieces, about one every 50 ms, over this long
        qsizetype stallAfter = -1; // send this many body bytes, then nothing more
        std::optional<qint64> announcedLength{}; // a Content-Length other than the body's size
        bool noLength = false; // no Content-Length: the body ends with the connection
    };

    explicit FakeHttpServer(QObject *parent = nullptr);
    QUrl url() const;
    void enqueue(const QByteArray &path, Answer answer);
    void enqueue(const QByteArray &path, int status, const QByteArray &body) { enqueue(path, Answer{status, body}); }
    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsTo(const QByteArray &path) const;

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QMap<QByteArray, QList<Answer>> m_answers;
    QList<Request> m_requests;
};

// A JWT whose payload is `claims` (the signature is not checked by the app).
QString fakeJwt(const QByteArray &claimsJson);

} // namespace liftora::test
