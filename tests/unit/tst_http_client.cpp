// The HTTP client over real sockets: its time-outs count idleness (no byte moved), not the whole
// transfer, and an answer above the size limit fails before it is held. A pull whose answer
// trickles in for longer than the time-out still completes against the stand-in.
#include "core/auth/auth_service.h"
#include "core/database/database.h"
#include "core/net/http_client.h"
#include "core/providers/app_scope.h"
#include "core/sync/api_client.h"
#include "core/sync/sync_service.h"
#include "dev_server_process.h"
#include "fake_http_server.h"
#include "test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using test::FakeHttpServer;

Q_DECLARE_METATYPE(FakeHttpServer::Answer)

namespace {
// Kind of failure as a word for the table; "ok" for a success.
QString outcome(const std::optional<HttpException> &failure)
{
    if (!failure)
        return QStringLiteral("ok");
    switch (failure->kind()) {
    case HttpException::Kind::ReceiveTimeout:
        return QStringLiteral("idle");
    case HttpException::Kind::ConnectTimeout:
        return QStringLiteral("connect");
    case HttpException::Kind::TooLarge:
        return QStringLiteral("too large");
    default:
        return failure->message();
    }
}

QCoro::Task<HttpResponse> get(QNetworkAccessManager *network, HttpClient::Options options)
{
    HttpClient client(network, std::move(options));
    co_return co_await client.get(QStringLiteral("/api/x"));
}
} // namespace

class TestHttpClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timeOutsCountIdleness_data();
    void timeOutsCountIdleness();
    void pullStreamedForLongerThanTheTimeOutCompletes();
    void largeAnswerArrivesWhole_data();
    void largeAnswerArrivesWhole();
    void requestCutOffByItsManagerGoingEndsCancelled();
};

void TestHttpClient::timeOutsCountIdleness_data()
{
    // The client gives up after 400 ms without a byte and takes at most 4000 bytes.
    const QByteArray body(3000, 'x');
    QTest::addColumn<FakeHttpServer::Answer>("answer");
    QTest::addColumn<QString>("expected");
    FakeHttpServer::Answer a;

    a = {};
    a.body = body;
    a.streamMs = 1600; // four time-outs long, never still for one
    QTest::newRow("slow but moving") << a << "ok";
    a = {};
    a.silent = true;
    QTest::newRow("silent server") << a << "idle";
    a = {};
    a.body = body;
    a.stallAfter = 1000;
    QTest::newRow("moves, then stops") << a << "idle";
    a = {};
    a.body = "{}";
    a.announcedLength = qint64(10) * 1024 * 1024 * 1024;
    QTest::newRow("announces more than the limit") << a << "too large";
    a = {};
    a.body = QByteArray(6000, 'y');
    a.noLength = true;
    a.streamMs = 300;
    QTest::newRow("sends more than the limit unannounced") << a << "too large";
    a = {};
    a.body = QByteArray(4000, 'z');
    QTest::newRow("exactly the limit") << a << "ok";
}

void TestHttpClient::timeOutsCountIdleness()
{
    QFETCH(FakeHttpServer::Answer, answer);
    QFETCH(QString, expected);
    FakeHttpServer server;
    server.enqueue("/api/x", answer);
    QNetworkAccessManager network;
    HttpClient::Options options{server.url(), 2000, 400, {}, 4000};

    std::optional<HttpException> failure;
    HttpResponse response;
    try {
        response = test::await(get(&network, options));
    } catch (const HttpException &e) {
        failure.emplace(e);
    }
    QCOMPARE(outcome(failure), expected);
    if (!failure)
        QCOMPARE(response.body, answer.body);
    else if (expected == u"too large")
        QCOMPARE(failure->message(), QStringLiteral("The answer from %1/api/x is larger than 4000 bytes, the most "
                                                    "this client takes")
                                         .arg(server.url().toString()));
    else
        QCOMPARE(failure->message(), QStringLiteral("%1/api/x sent nothing for 0.4 s").arg(server.url().toString()));
}

void TestHttpClient::pullStreamedForLongerThanTheTimeOutCompletes()
{
    test::DevServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.lastError()));
    const QString email = QStringLiteral("slow@liftora.test");
    const QString password = QStringLiteral("correct horse 1");
    QVERIFY(server.createAccount(email, password));
    const QString token = server.passwordGrant(email, password).value(QStringLiteral("access_token")).toString();
    QVERIFY(!token.isEmpty());

    // One device pushes a few rows; a second one pulls them through an answer that trickles
    // for four times its time-out (as 60 s would against the app's 30).
    const std::chrono::milliseconds timeout(500);
    struct Device {
        QTemporaryDir dir;
        std::unique_ptr<AppScope> scope;
        std::unique_ptr<ApiClient> api;
        std::unique_ptr<SyncService> sync;
    };
    auto device = [&](Device &d) {
        d.scope = test::makeScope({d.dir.path()});
        d.scope->authServiceProvider()->setState(AuthState::authenticated(
            AuthTokens{token, QStringLiteral("refresh"), QDateTime::currentDateTime().addSecs(3600)}));
        d.api =
            std::make_unique<ApiClient>(d.scope->networkAccessManager(),
                                        SyncConfig{server.backendUrl().toString(), std::chrono::seconds(300), timeout},
                                        [s = d.scope.get()] { return s->authServiceProvider(); });
        d.sync = std::make_unique<SyncService>(d.scope->databaseProvider(), d.api.get(), d.scope->preferencesStore());
    };
    Device first, second;
    device(first);
    device(second);
    db::AppDatabase *db = first.scope->databaseProvider();
    const QString phase = test::await(db->insertPhase(db::companions::phase({}, QStringLiteral("Base"), {}, 0)));
    for (int i = 0; i < 20; ++i) {
        const QString exercise =
            test::await(db->insertExercise(db::companions::exercise({}, QStringLiteral("Exercise %1").arg(i))));
        test::await(db->insertPhaseConfig(db::companions::phaseConfig({}, exercise, phase)));
    }
    test::await(first.sync->push());

    const test::HttpAnswer fault =
        server.http().sendJson("POST", server.backend(QStringLiteral("/_devserver/faults")),
                               QJsonObject{{QStringLiteral("path"), QStringLiteral("/api/sync/pull")},
                                           {QStringLiteral("streamMs"), int(4 * timeout.count())}});
    QCOMPARE(fault.status, 201);
    QElapsedTimer clock;
    clock.start();
    test::await(second.sync->pull(), 20000);
    QVERIFY(clock.elapsed() >= 4 * timeout.count() - 200); // it did trickle
    QCOMPARE(test::await(second.scope->databaseProvider()->getAllExercises()).size(), 20);
    QCOMPARE(test::await(second.scope->databaseProvider()->getAllPhases()).size(), 1);
}

void TestHttpClient::largeAnswerArrivesWhole_data()
{
    QTest::addColumn<bool>("noLength");
    QTest::newRow("announced length") << false;
    QTest::newRow("ends with the connection") << true;
}

// A body of many slices (it is taken a slice per turn of the event loop): every byte in its place,
// whether the answer announces its length or not.
void TestHttpClient::largeAnswerArrivesWhole()
{
    QFETCH(bool, noLength);
    QByteArray body(24 * 1024 * 1024 + 123, Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char('a' + (i * 7 + i / 4093) % 26);
    FakeHttpServer server;
    FakeHttpServer::Answer answer{200, body};
    answer.noLength = noLength;
    server.enqueue("/api/x", answer);
    QNetworkAccessManager network;
    HttpClient::Options options;
    options.baseUrl = server.url();
    const HttpResponse response = test::await(get(&network, options), 20000);
    QCOMPARE(response.body.size(), body.size());
    QVERIFY(response.body == body);
}

void TestHttpClient::requestCutOffByItsManagerGoingEndsCancelled()
{
    // The app closing mid-request destroys the manager with its replies: the wait ends as
    // cancelled instead of never (its coroutine frames leaked).
    FakeHttpServer::Answer silent;
    silent.silent = true;
    FakeHttpServer server;
    server.enqueue("/api/x", silent);
    auto network = std::make_unique<QNetworkAccessManager>();
    QCoro::Task<HttpResponse> running = get(network.get(), {server.url(), 2000, 60000, {}, 4000});
    network.reset();

    std::optional<HttpException> failure;
    try {
        test::await(std::move(running));
    } catch (const HttpException &e) {
        failure.emplace(e);
    }
    QVERIFY(failure);
    QCOMPARE(failure->kind(), HttpException::Kind::Cancelled);
    QCOMPARE(failure->message(), QStringLiteral("Request to %1/api/x was cancelled").arg(server.url().toString()));
}

QTEST_MAIN(TestHttpClient)
#include "tst_http_client.moc"
