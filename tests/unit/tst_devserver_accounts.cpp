// Registration, confirmation and password reset through liftora-devserver's mail outbox, and
// its test controls, over real HTTP.
#include "dev_server_process.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

using liftora::test::DevServerOptions;
using liftora::test::DevServerProcess;
using liftora::test::HttpAnswer;

namespace {

// Drives a running liftora-devserver over HTTP and checks the answers of its backend, its identity
// server and its mail outbox, along with the faults and the request log of its test controls. One
// server serves nearly the whole class, so accounts, mails and unused fault rules carry over from
// one test to the next. Tests that create accounts therefore use addresses of their own, while the
// test of injected statuses signs in with the account that the first test registered. An account
// flow posts to the backend, takes the link from the outbox, follows it and then asks for tokens
// to see what changed.
const QString kPassword = QStringLiteral("correct horse 1");

// Reads the claim from the middle one of the token's three dot-separated parts, the payload,
// without checking the signature. An empty answer splits into a single part and gives false, as
// does a missing claim, so callers must first make sure that a token came at all.
bool emailVerifiedClaim(const QJsonObject &tokenAnswer)
{
    const QStringList parts = tokenAnswer.value(QStringLiteral("access_token")).toString().split(u'.');
    if (parts.size() != 3)
        return false;
    // JWT parts use the URL alphabet, with "-" and "_" in place of "+" and "/", which the default
    // decoding would not read correctly.
    return QJsonDocument::fromJson(QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding))
        .object()
        .value(QStringLiteral("email_verified"))
        .toBool();
}

} // namespace

// Qt Test runs the slots in the order they are declared. That order matters here, because the
// tests share m_server and what it has stored.
class TestDevServerAccounts : public QObject {
    Q_OBJECT

private:
    // Started with the default options, under which the test controls are on;
    // controlsNeedTheirFlag() turns them off for a server of its own.
    DevServerProcess m_server;

    HttpAnswer post(const QString &path, const QJsonObject &body)
    {
        return m_server.http().sendJson("POST", m_server.backend(path), body);
    }

    // Asks the outbox's JSON interface for the mails to one address. An address without mail gives
    // an empty array.
    QJsonArray mailsTo(const QString &email)
    {
        QUrl url = m_server.outbox(QStringLiteral("/api/mails"));
        url.setQuery(QStringLiteral("to=") + QString::fromLatin1(QUrl::toPercentEncoding(email)), QUrl::StrictMode);
        return m_server.http().get(url).object().value(QStringLiteral("mails")).toArray();
    }

    // Accepted rules answer 201 and are used up by matching requests: as many as "count" says, or
    // one without it. A test should use up the rules it adds, or they strike a later test that
    // calls the same path.
    HttpAnswer addFault(const QJsonObject &rule)
    {
        return m_server.http().sendJson("POST", m_server.backend(QStringLiteral("/_devserver/faults")), rule);
    }

private slots:
    // If the server does not start, the failure here keeps Qt Test from running any of the tests.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.lastError())); }

    void registrationAndConfirmationThroughTheOutbox()
    {
        const QString email = QStringLiteral("new@example.test");
        const HttpAnswer registered = post(QStringLiteral("/api/auth/register"),
                                           {{QStringLiteral("email"), email}, {QStringLiteral("password"), kPassword}});
        QCOMPARE(registered.status, 201);

        // Signed in before confirming: the token says so.
        const QJsonObject before = m_server.passwordGrant(email, kPassword);
        // Needed before the next check, which would also pass for a refused sign-in, as an empty
        // answer has no claim either.
        QVERIFY(!before.isEmpty());
        QVERIFY(!emailVerifiedClaim(before));

        const QJsonArray mails = mailsTo(email);
        QCOMPARE(mails.size(), 1);
        const QString link = mails[0].toObject().value(QStringLiteral("link")).toString();
        // The link has to be absolute and lead to this server's outbox, since the test opens it
        // just as it stands in the mail.
        QVERIFY2(link.startsWith(m_server.outboxUrl().toString() + QStringLiteral("/verify?token=")), qPrintable(link));
        QVERIFY(mails[0].toObject().value(QStringLiteral("text")).toString().contains(link));

        // The outbox page lists it and the mail page links it.
        const HttpAnswer list = m_server.http().get(m_server.outbox(QStringLiteral("/")));
        QCOMPARE(list.status, 200);
        QVERIFY(list.body.contains(email.toUtf8()));
        // The id is a number in the JSON but part of the path in the page's address.
        const QString mailId = QString::number(mails[0].toObject().value(QStringLiteral("id")).toInteger());
        const HttpAnswer page = m_server.http().get(m_server.outbox(QStringLiteral("/mail/") + mailId));
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains(("href=\"" + link + "\"").toUtf8()));

        const HttpAnswer confirmed = m_server.http().get(QUrl(link));
        QCOMPARE(confirmed.status, 200);
        QVERIFY(confirmed.body.contains("confirmed"));
        // A fresh token is requested because the claim is written when a token is issued; the one
        // in before keeps its old value.
        QVERIFY(emailVerifiedClaim(m_server.passwordGrant(email, kPassword)));
        // A link works once.
        QCOMPARE(m_server.http().get(QUrl(link)).status, 400);
        QCOMPARE(m_server.http().get(m_server.outbox(QStringLiteral("/verify?token=made-up"))).status, 400);

        const HttpAnswer again =
            post(QStringLiteral("/api/auth/register"), {{QStringLiteral("email"), QStringLiteral(" NEW@example.test ")},
                                                        {QStringLiteral("password"), kPassword}});
        QCOMPARE(again.status, 409);
        QVERIFY(!again.object().value(QStringLiteral("detail")).toString().isEmpty());
    }

    // Each row gives a raw body, its content type, the expected status and a word that the error
    // text must contain, so that a refusal for the wrong reason fails as well.
    void registrationRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail");

        const QByteArray json = "application/json";
        QTest::newRow("password of 7") << QByteArray(R"({"email": "a@example.test", "password": "1234567"})") << json
                                       << 400 << "at least 8";
        // Seven characters but 14 bytes in UTF-8. A check that counted bytes would let this
        // password through.
        QTest::newRow("password of 7 with umlauts")
            << QByteArray(R"({"email": "a@example.test", "password": "äöüäöüä"})") << json << 400 << "at least 8";
        // Eight digits would be long enough as text; the refusal is for the JSON type.
        QTest::newRow("password as number")
            << QByteArray(R"({"email": "a@example.test", "password": 12345678})") << json << 400 << "password";
        QTest::newRow("no email") << QByteArray(R"({"password": "12345678"})") << json << 400 << "email";
        QTest::newRow("not an address") << QByteArray(R"({"email": "ada", "password": "12345678"})") << json << 400
                                        << "email";
        // The blank lies inside the address, where trimming the ends does not remove it.
        QTest::newRow("blank in address")
            << QByteArray(R"({"email": "a da@example.test", "password": "12345678"})") << json << 400 << "email";
        QTest::newRow("not json") << QByteArray("email=a") << json << 400 << "not valid JSON";
        // The same body as in the row above, but declared as a form: the content type alone turns
        // 400 into 415.
        QTest::newRow("form body") << QByteArray("email=a") << QByteArray("application/x-www-form-urlencoded") << 415
                                   << "JSON";
    }

    // Sends the bytes as they are, since post() takes a QJsonObject and could not produce broken
    // JSON or another content type.
    void registrationRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        QFETCH(QString, detail);
        const HttpAnswer answer = m_server.http().send("POST", m_server.backend(QStringLiteral("/api/auth/register")),
                                                       body, {{"Content-Type", contentType}});
        QCOMPARE(answer.status, status);
        QVERIFY2(answer.object().value(QStringLiteral("detail")).toString().contains(detail), answer.body.constData());
        // A refused registration must not send mail to the address that the password rows use.
        QVERIFY(mailsTo(QStringLiteral("a@example.test")).isEmpty());
    }

    // The answer must not tell whether an address has an account or is confirmed. Only the outbox
    // shows the difference.
    void resendVerificationAnswersAlike()
    {
        const QString waiting = QStringLiteral("waiting@example.test");
        const QString done = QStringLiteral("done@example.test");
        // The last argument says whether the account is confirmed: waiting is not, done is.
        QVERIFY(m_server.createAccount(waiting, kPassword, false));
        QVERIFY(m_server.createAccount(done, kPassword, true));

        QList<HttpAnswer> answers;
        for (const QString &email : {waiting, done, QStringLiteral("nobody@example.test")})
            answers << post(QStringLiteral("/api/auth/resend-verification"), {{QStringLiteral("email"), email}});
        for (const HttpAnswer &answer : answers) {
            QCOMPARE(answer.status, 202);
            // Compared byte for byte with the first answer, so even a small change in wording for
            // one of the three cases fails.
            QCOMPARE(answer.body, answers[0].body);
        }
        // One mail from the registration and one from the resend. The confirmed account keeps only
        // its first mail, as there is nothing left to confirm.
        QCOMPARE(mailsTo(waiting).size(), 2);
        QCOMPARE(mailsTo(done).size(), 1);
        QVERIFY(mailsTo(QStringLiteral("nobody@example.test")).isEmpty());
        // Either link confirms.
        QCOMPARE(
            m_server.http().get(QUrl(mailsTo(waiting)[0].toObject().value(QStringLiteral("link")).toString())).status,
            200);

        // The key is "mail" instead of "email". A malformed request is still refused, so the
        // uniform 202 is kept for well-formed ones.
        QCOMPARE(post(QStringLiteral("/api/auth/resend-verification"), {{QStringLiteral("mail"), waiting}}).status,
                 400);
    }

    void passwordResetThroughTheOutbox()
    {
        const QString email = QStringLiteral("forgetful@example.test");
        QVERIFY(m_server.createAccount(email, kPassword));
        // Fetched before the reset, so that the test can show afterwards that this older session
        // has ended.
        const QString oldRefresh =
            m_server.passwordGrant(email, kPassword).value(QStringLiteral("refresh_token")).toString();

        const HttpAnswer known = post(QStringLiteral("/api/auth/forgot-password"), {{QStringLiteral("email"), email}});
        const HttpAnswer unknown = post(QStringLiteral("/api/auth/forgot-password"),
                                        {{QStringLiteral("email"), QStringLiteral("stranger@example.test")}});
        QCOMPARE(known.status, 202);
        QCOMPARE(unknown.status, known.status);
        // A known and an unknown address get the same status and body, and only the known one gets
        // a mail.
        QCOMPARE(unknown.body, known.body);
        QVERIFY(mailsTo(QStringLiteral("stranger@example.test")).isEmpty());

        const QString link = m_server.latestMailLink(email, QStringLiteral("Reset"));
        // The /reset path also makes sure that this is not the confirmation link sent for the same
        // account.
        QVERIFY2(link.startsWith(m_server.outboxUrl().toString() + QStringLiteral("/reset?token=")), qPrintable(link));
        const HttpAnswer form = m_server.http().get(QUrl(link));
        QCOMPARE(form.status, 200);
        QVERIFY(form.body.contains("<form method=\"post\" action=\"/reset\">"));
        // submit() posts the fields itself instead of filling in the page's form, so it needs the
        // token from the link's query.
        const QString token = QUrlQuery(QUrl(link).query()).queryItemValue(QStringLiteral("token"));

        auto submit = [&](const QString &password, const QString &confirm) {
            return m_server.http().postForm(m_server.outbox(QStringLiteral("/reset")),
                                            {{QStringLiteral("token"), token},
                                             {QStringLiteral("password"), password},
                                             {QStringLiteral("confirm"), confirm}});
        };
        // Refused attempts must not spend the token: after a mismatch and a password of five
        // characters, the third submission with the same token succeeds.
        const HttpAnswer mismatch = submit(QStringLiteral("new password 2"), QStringLiteral("new password 3"));
        QCOMPARE(mismatch.status, 400);
        QVERIFY(mismatch.body.contains("differ"));
        QCOMPARE(submit(QStringLiteral("short"), QStringLiteral("short")).status, 400);
        QCOMPARE(submit(QStringLiteral("new password 2"), QStringLiteral("new password 2")).status, 200);

        // The reset replaces the password: the old one no longer signs in, the new one does.
        QVERIFY(m_server.passwordGrant(email, kPassword).isEmpty());
        QVERIFY(!m_server.passwordGrant(email, QStringLiteral("new password 2")).isEmpty());
        // The new password ended the sessions from before; the link is spent.
        const HttpAnswer refreshed =
            m_server.http().postForm(m_server.identity(QStringLiteral("/oauth2/token")),
                                     {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                      {QStringLiteral("client_id"), DevServerProcess::clientId()},
                                      {QStringLiteral("refresh_token"), oldRefresh}});
        QCOMPARE(refreshed.status, 400);
        // A good password is sent on purpose, so the 400 can only come from the spent token.
        // Opening the link again is refused too.
        QCOMPARE(submit(QStringLiteral("third password"), QStringLiteral("third password")).status, 400);
        QCOMPARE(m_server.http().get(QUrl(link)).status, 400);
    }

    // The address contains an apostrophe, an ampersand and angle brackets, characters that HTML
    // would take as markup if they were shown unescaped.
    void outboxEscapesWhatItShows()
    {
        const QString email = QStringLiteral("o'neil&co<b>@example.test");
        QVERIFY2(m_server.createAccount(email, kPassword, false), qPrintable(m_server.lastError()));
        const HttpAnswer list = m_server.http().get(m_server.outbox(QStringLiteral("/")));
        QCOMPARE(list.status, 200);
        QVERIFY(list.body.contains("o&#39;neil&amp;co&lt;b&gt;@example.test"));
        // Looks at the whole page, so the page's own markup must do without a plain <b> element
        // for this check to hold.
        QVERIFY(!list.body.contains("<b>"));
        // The policy forbids scripts and any loading of resources, and allows only styles written
        // into the page itself.
        QCOMPARE(list.header("Content-Security-Policy"), QByteArray("default-src 'none'; style-src 'unsafe-inline'"));
    }

    void injectedStatusesForTheNextRequests()
    {
        QCOMPARE(
            addFault({{QStringLiteral("path"), QStringLiteral("/api/auth/forgot-password")},
                      {QStringLiteral("status"), 503},
                      {QStringLiteral("count"), 2},
                      {QStringLiteral("body"), QJsonObject{{QStringLiteral("detail"), QStringLiteral("Wartung")}}}})
                .status,
            201);
        const QJsonObject body{{QStringLiteral("email"), QStringLiteral("x@example.test")}};
        // With a count of 2, the first two requests get the injected 503 and body, and the third
        // reaches the real handler, which answers 202.
        for (int i = 0; i < 2; ++i) {
            const HttpAnswer answer = post(QStringLiteral("/api/auth/forgot-password"), body);
            QCOMPARE(answer.status, 503);
            QCOMPARE(answer.object().value(QStringLiteral("detail")).toString(), QStringLiteral("Wartung"));
        }
        QCOMPARE(post(QStringLiteral("/api/auth/forgot-password"), body).status, 202);

        // On the identity server too, limited to one method.
        QCOMPARE(addFault({{QStringLiteral("server"), QStringLiteral("identity")},
                           {QStringLiteral("path"), QStringLiteral("/oauth2/token")},
                           {QStringLiteral("method"), QStringLiteral("post")},
                           {QStringLiteral("status"), 401}})
                     .status,
                 201);
        // The rule has no count and so covers one request: the first grant fails and the second
        // goes through. The account comes from registrationAndConfirmationThroughTheOutbox(),
        // which must have run before. The rule's lower-case "post" matches the POST of the grant.
        QVERIFY(m_server.passwordGrant(QStringLiteral("new@example.test"), kPassword).isEmpty());
        QVERIFY(!m_server.passwordGrant(QStringLiteral("new@example.test"), kPassword).isEmpty());
    }

    void delayedAndHangingRequests()
    {
        // The rules below take their path from this address, so they always match the requests of
        // this test.
        const QUrl url = m_server.backend(QStringLiteral("/api/auth/resend-verification"));
        const QJsonObject body{{QStringLiteral("email"), QStringLiteral("x@example.test")}};

        // A delay without a status only holds the request up; afterwards it gets its usual 202.
        QCOMPARE(addFault({{QStringLiteral("path"), url.path()}, {QStringLiteral("delayMs"), 300}}).status, 201);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(m_server.http().sendJson("POST", url, body).status, 202);
        QVERIFY(clock.elapsed() >= 300); // the injected delay is a lower bound, not a target

        // A client with a shorter time-out gives up; the server carries on with the next one.
        QCOMPARE(addFault({{QStringLiteral("path"), url.path()},
                           {QStringLiteral("delayMs"), 60000},
                           {QStringLiteral("status"), 500}})
                     .status,
                 201);
        // The client waits 200 ms while the server holds the answer for 60000 ms. A time-out is
        // reported as timedOut with status 0.
        HttpAnswer answer = m_server.http().sendJson("POST", url, body, {}, 200);
        QVERIFY(answer.timedOut);
        QCOMPARE(answer.status, 0);

        QCOMPARE(addFault({{QStringLiteral("path"), url.path()}, {QStringLiteral("hang"), true}}).status, 201);
        answer = m_server.http().sendJson("POST", url, body, {}, 200);
        QVERIFY(answer.timedOut);
        // The hanging rule was spent on the request before, so the same path answers as usual
        // again.
        QCOMPARE(m_server.http().sendJson("POST", url, body).status, 202);

        // The log says what came, and whether it was signed in; the hanging one has no status.
        const QJsonArray log = m_server.http()
                                   .get(m_server.backend(QStringLiteral("/_devserver/requests")))
                                   .object()
                                   .value(QStringLiteral("requests"))
                                   .toArray();
        // This test alone sent four requests to the path: the delayed one, the timed-out one, the
        // hanging one and the last. Earlier tests may have added more, so entries are counted from
        // the end.
        QVERIFY(log.size() >= 4);
        const QJsonObject last = log.last().toObject();
        QCOMPARE(last.value(QStringLiteral("path")).toString(), url.path());
        QCOMPARE(last.value(QStringLiteral("status")).toInt(), 202);
        QCOMPARE(last.value(QStringLiteral("authorization")).toBool(), false);
        // The entry before the last is the hanging request. isNull() is false for a missing key,
        // so the log must carry the status explicitly as null.
        QVERIFY(log[log.size() - 2].toObject().value(QStringLiteral("status")).isNull());
    }

    // Every row breaks one condition of a rule: a path from the root, something to do, a permitted
    // status, no contradiction, a count above zero and a known server.
    void faultRulesAreChecked_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::newRow("no path") << QByteArray(R"({"status": 500})");
        QTest::newRow("relative path") << QByteArray(R"({"path": "api", "status": 500})");
        QTest::newRow("nothing to do") << QByteArray(R"({"path": "/api"})");
        QTest::newRow("odd status") << QByteArray(R"({"path": "/api", "status": 299})");
        // A hanging request gets no answer, so a status beside it contradicts the rule.
        QTest::newRow("hang and status") << QByteArray(R"({"path": "/api", "hang": true, "status": 500})");
        QTest::newRow("zero count") << QByteArray(R"({"path": "/api", "status": 500, "count": 0})");
        QTest::newRow("unknown server") << QByteArray(R"({"path": "/api", "status": 500, "server": "mail"})");
    }

    // Posts the raw text and expects a 400 with a reason, in contrast to the 201 of an accepted
    // rule.
    void faultRulesAreChecked()
    {
        QFETCH(QByteArray, rule);
        const HttpAnswer answer = m_server.http().send("POST", m_server.backend(QStringLiteral("/_devserver/faults")),
                                                       rule, {{"Content-Type", "application/json"}});
        QCOMPARE(answer.status, 400);
        QVERIFY(!answer.object().value(QStringLiteral("detail")).toString().isEmpty());
    }

    // Uses a bare socket because the test must hold the body back until the interim answer has
    // come, and has to see both answers exactly as sent.
    void listenersAnswerExpectContinueAndClose()
    {
        // What curl does for large bodies: the head first, the body after "100 Continue".
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_server.backendUrl().port()));
        QVERIFY(socket.waitForConnected(5000));
        const QByteArray body = "{\"email\": \"x@example.test\"}";
        // The adjacent literals are joined before the "+" applies. The length is taken from body,
        // which is sent only later.
        socket.write("POST /api/auth/forgot-password HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                     "Content-Type: application/json\r\nExpect: 100-continue\r\n"
                     "Connection: close\r\nContent-Length: "
                     + QByteArray::number(body.size()) + "\r\n\r\n");
        QByteArray received;
        // The interim answer has no body, so the first empty line ends it. If nothing arrives for
        // five seconds the loop stops and the check below shows what was received.
        while (!received.contains("\r\n\r\n") && socket.waitForReadyRead(5000))
            received += socket.readAll();
        QVERIFY2(received.startsWith("HTTP/1.1 100 Continue\r\n\r\n"), received.constData());
        socket.write(body);
        // The head asked for "Connection: close", so the end of the answer is marked by the server
        // closing the connection and the loop can read until then.
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
            received += socket.readAll();
        // Picks up what arrived together with the close, after which the loop no longer runs.
        received += socket.readAll();
        QVERIFY2(received.contains("HTTP/1.1 202"), received.constData());
        // Asked to close, the server closed.
        QVERIFY(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(5000));
    }

    // Needs a second server, as the shared one runs with the controls on. Without the flag the
    // faults path gives 404, while the health path still answers.
    void controlsNeedTheirFlag()
    {
        DevServerOptions options;
        options.testControls = false;
        DevServerProcess plain(options);
        QVERIFY2(plain.start(), qPrintable(plain.lastError()));
        QCOMPARE(
            plain.http()
                .sendJson("POST", plain.backend(QStringLiteral("/_devserver/faults")),
                          QJsonObject{{QStringLiteral("path"), QStringLiteral("/x")}, {QStringLiteral("status"), 500}})
                .status,
            404);
        const HttpAnswer health = plain.http().get(plain.backend(QStringLiteral("/_devserver/health")));
        QCOMPARE(health.status, 200);
        QCOMPARE(health.object().value(QStringLiteral("service")).toString(), QStringLiteral("liftora-devserver"));
        // Only loopback names: a page that reached the port under another name is turned away.
        QCOMPARE(plain.http()
                     .send("GET", plain.backend(QStringLiteral("/_devserver/health")), {}, {{"Host", "evil.example"}})
                     .status,
                 421);
        QVERIFY(plain.stop());
    }
};

QTEST_GUILESS_MAIN(TestDevServerAccounts)
#include "tst_devserver_accounts.moc"
