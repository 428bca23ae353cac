// The identity server of liftora-devserver over real HTTP: the three grants, PKCE, codes,
// refresh rotation, the authorize endpoint and its login page, the signing key.
#include "dev_server_process.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

using liftora::test::DevServerOptions;
using liftora::test::DevServerProcess;
using liftora::test::HttpAnswer;

namespace {

using Fields = QList<QPair<QString, QString>>;

const QString kEmail = QStringLiteral("ada@example.test");
const QString kPassword = QStringLiteral("correct horse 1");
const QString kUnverified = QStringLiteral("bob@example.test");
// The one redirect target that the accepted requests use. The refusal rows change its host,
// scheme, user info or port one at a time, so keep it in step with those literals.
const QString kRedirect = QStringLiteral("http://localhost:8765/callback");
// RFC 7636, appendix B.
const QString kVerifier = QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
// The S256 challenge belonging to kVerifier: the SHA-256 of the verifier, 32 bytes, in base64url
// without padding, which gives 43 characters. The two constants go together; changing one alone
// makes the successful code exchange fail.
const QString kChallenge = QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");

// Reads the claims of a token without checking its signature. Text that does not have three
// dot-separated parts gives an empty object, so a missing token shows up as empty claims in the
// caller's comparisons and not as a crash.
QJsonObject jwtPayload(const QString &token)
{
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3)
        return {};
    // The middle part holds the claims. JWT uses the URL-safe alphabet, with '-' and '_' for '+'
    // and '/', so the default decoding would drop those characters and damage the JSON.
    return QJsonDocument::fromJson(QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding)).object();
}

// Takes the query part of a redirect target. An empty Location header gives an empty query, whose
// values are empty strings, so callers test for emptiness and need no separate check for the
// header.
QUrlQuery queryOf(const QByteArray &location)
{
    return QUrlQuery(QUrl(QString::fromUtf8(location)).query());
}

} // namespace

// Tests talk to a real server process. The private helpers build the requests, the slots ending in
// _data supply rows to the slot of the same name, and the two tests that need other server options
// start processes of their own.
class TestDevServerIdentity : public QObject {
    Q_OBJECT

private:
    // One process shared by the tests, started in initTestCase(). Its accounts and sign-ins stay
    // from one test to the next, so a test gets its own code or refresh token and does not count
    // on those of another.
    DevServerProcess m_server;

    // Posts to the token endpoint of the shared server only. A test with its own DevServerProcess
    // has to post through that one, since codes are known to the server that issued them.
    HttpAnswer token(const Fields &fields)
    {
        return m_server.http().postForm(m_server.identity(QStringLiteral("/oauth2/token")), fields);
    }

    // A complete, acceptable authorize request. The same fields serve as the query of the GET and
    // as the first part of the login form, and tests spoil single entries by key. The default
    // state is repeated as a literal in the tests that expect it back.
    Fields authorizeParams(const QString &state = QStringLiteral("af0ifjsldkj"),
                           const QString &challenge = kChallenge) const
    {
        return {{QStringLiteral("client_id"), DevServerProcess::clientId()},
                {QStringLiteral("response_type"), QStringLiteral("code")},
                {QStringLiteral("scope"), QStringLiteral("openid offline_access profile email")},
                {QStringLiteral("redirect_uri"), kRedirect},
                {QStringLiteral("state"), state},
                {QStringLiteral("code_challenge"), challenge},
                {QStringLiteral("code_challenge_method"), QStringLiteral("S256")}};
    }

    // Builds the query by hand so that values arrive exactly as given: toPercentEncoding() turns
    // "a+b c&d" into "a%2Bb%20c%26d". The keys are plain names and are written unencoded.
    QUrl authorizeUrl(const Fields &params) const
    {
        QUrl url = m_server.identity(QStringLiteral("/oauth2/authorize"));
        QStringList items;
        for (const auto &[key, value] : params)
            items << key + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
        // The string is already percent-encoded, and StrictMode takes it as such without trying to
        // repair anything in it.
        url.setQuery(items.join(u'&'), QUrl::StrictMode);
        return url;
    }

    // Submits the login form as a browser would; the answer is the redirect to the app.
    HttpAnswer submitLogin(const Fields &params, const QString &email, const QString &password,
                           const QString &action = QStringLiteral("login"))
    {
        Fields form = params;
        // The authorize fields travel with the credentials, as the server needs client, redirect,
        // state and challenge again on the POST. The action is "login" or "cancel".
        form << qMakePair(QStringLiteral("email"), email) << qMakePair(QStringLiteral("password"), password)
             << qMakePair(QStringLiteral("action"), action);
        return m_server.http().postForm(m_server.identity(QStringLiteral("/oauth2/authorize")), form);
    }

    // Signs in through the login form and takes the code out of the redirect. The server is a
    // parameter because expiredCodeIsRefused() uses one of its own. Without a redirect, or with an
    // error in it, the result is an empty string.
    QString obtainCode(DevServerProcess &server)
    {
        Fields form = authorizeParams();
        form << qMakePair(QStringLiteral("email"), kEmail) << qMakePair(QStringLiteral("password"), kPassword)
             << qMakePair(QStringLiteral("action"), QStringLiteral("login"));
        const HttpAnswer answer = server.http().postForm(server.identity(QStringLiteral("/oauth2/authorize")), form);
        return queryOf(answer.header("Location")).queryItemValue(QStringLiteral("code"));
    }

    // The exchange that fits a code from obtainCode(): verifier and redirect default to the pair
    // used in authorizeParams(). The position of client_id, index 1, matters, because
    // codeExchangeRefusals() overwrites it by index.
    Fields codeExchange(const QString &code, const QString &verifier = kVerifier,
                        const QString &redirect = kRedirect) const
    {
        return {{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                {QStringLiteral("client_id"), DevServerProcess::clientId()},
                {QStringLiteral("code"), code},
                {QStringLiteral("code_verifier"), verifier},
                {QStringLiteral("redirect_uri"), redirect}};
    }

    // Checks status, error code and a non-empty description of a refusal. A failed check leaves
    // this helper only: the test is marked as failed, but the calling function runs on with its
    // next line.
    static void verifyOAuthError(const HttpAnswer &answer, int status, const QString &error)
    {
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.object().value(QStringLiteral("error")).toString(), error);
        QVERIFY(!answer.object().value(QStringLiteral("error_description")).toString().isEmpty());
    }

private slots:
    // Runs once before the tests; if a check here fails, Qt Test runs none of them. The third
    // argument, false, makes the account whose tokens must carry email_verified as false.
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.lastError()));
        QVERIFY2(m_server.createAccount(kEmail, kPassword), qPrintable(m_server.lastError()));
        QVERIFY2(m_server.createAccount(kUnverified, kPassword, false), qPrintable(m_server.lastError()));
    }

    void passwordGrant_data()
    {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error"); // empty: a success
        QTest::addColumn<bool>("emailVerified"); // of a success
        QTest::addColumn<bool>("refreshToken"); // of a success

        const QString client = DevServerProcess::clientId();
        // A valid request whose field order the rows below rely on: grant_type is at index 0,
        // client_id at 1 and scope is last. Inserting a field means adjusting removeLast(),
        // removeAt(1) and the index assignments.
        auto grant = [&](const QString &user, const QString &password) {
            return Fields{{QStringLiteral("grant_type"), QStringLiteral("password")},
                          {QStringLiteral("client_id"), client},
                          {QStringLiteral("username"), user},
                          {QStringLiteral("password"), password},
                          {QStringLiteral("scope"), QStringLiteral("offline_access")}};
        };
        QTest::newRow("confirmed account") << grant(kEmail, kPassword) << 200 << QString() << true << true;
        QTest::newRow("address in other case")
            << grant(QStringLiteral(" ADA@Example.test"), kPassword) << 200 << QString() << true << true;
        QTest::newRow("unconfirmed account") << grant(kUnverified, kPassword) << 200 << QString() << false << true;
        // Dropping the last field removes the scope. The sign-in still succeeds, but without
        // offline_access the answer must hold no refresh token.
        Fields noOffline = grant(kEmail, kPassword);
        noOffline.removeLast();
        QTest::newRow("without offline_access") << noOffline << 200 << QString() << true << false;
        QTest::newRow("wrong password") << grant(kEmail, QStringLiteral("wrong password")) << 400
                                        << QStringLiteral("invalid_grant") << false << false;
        // The same status and error code as for a wrong password, so these two values do not
        // reveal whether an address has an account.
        QTest::newRow("unknown address") << grant(QStringLiteral("nobody@example.test"), kPassword) << 400
                                         << QStringLiteral("invalid_grant") << false << false;
        // An empty password counts as a missing parameter, so the answer is invalid_request and
        // not the invalid_grant of a wrong one.
        QTest::newRow("no password") << grant(kEmail, QString()) << 400 << QStringLiteral("invalid_request") << false
                                     << false;
        Fields otherClient = grant(kEmail, kPassword);
        otherClient[1].second = QStringLiteral("someone-else");
        QTest::newRow("unknown client") << otherClient << 401 << QStringLiteral("invalid_client") << false << false;
        Fields noClient = grant(kEmail, kPassword);
        noClient.removeAt(1);
        QTest::newRow("no client") << noClient << 401 << QStringLiteral("invalid_client") << false << false;
        Fields otherGrant = grant(kEmail, kPassword);
        otherGrant[0].second = QStringLiteral("client_credentials");
        QTest::newRow("unsupported grant")
            << otherGrant << 400 << QStringLiteral("unsupported_grant_type") << false << false;
        // The first password is the right one and a second value follows. The request is refused
        // as malformed; the server may not simply pick one of the two.
        Fields repeated = grant(kEmail, kPassword);
        repeated << qMakePair(QStringLiteral("password"), QStringLiteral("other"));
        QTest::newRow("repeated parameter") << repeated << 400 << QStringLiteral("invalid_request") << false << false;
    }

    void passwordGrant()
    {
        QFETCH(Fields, fields);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(bool, emailVerified);
        QFETCH(bool, refreshToken);

        const HttpAnswer answer = token(fields);
        // Error rows stop here; their emailVerified and refreshToken columns are fillers that are
        // not looked at.
        if (!error.isEmpty()) {
            verifyOAuthError(answer, status, error);
            QVERIFY(!answer.object().contains(QStringLiteral("access_token")));
            return;
        }
        QCOMPARE(answer.status, status);
        // Token answers must not be kept by any cache on the way, which OAuth 2.0 asks for with
        // this header.
        QCOMPARE(answer.header("Cache-Control"), QByteArray("no-store"));
        const QJsonObject body = answer.object();
        QCOMPARE(body.value(QStringLiteral("token_type")).toString(), QStringLiteral("Bearer"));
        QCOMPARE(body.value(QStringLiteral("expires_in")).toInt(), 3600);
        QCOMPARE(body.contains(QStringLiteral("refresh_token")), refreshToken);
        const QJsonObject claims = jwtPayload(body.value(QStringLiteral("access_token")).toString());
        // Checked for content first: if both sub and userId were missing, the comparison that
        // follows would compare two empty strings and pass.
        QVERIFY(!claims.value(QStringLiteral("sub")).toString().isEmpty());
        QCOMPARE(claims.value(QStringLiteral("sub")).toString(), body.value(QStringLiteral("userId")).toString());
        // toBool() gives false for a missing claim, so without the type check the unconfirmed
        // account would pass even if the token said nothing about the address.
        QVERIFY(claims.value(QStringLiteral("email_verified")).isBool());
        QCOMPARE(claims.value(QStringLiteral("email_verified")).toBool(), emailVerified);
        QVERIFY(claims.value(QStringLiteral("email")).toString().endsWith(u"@example.test"));
        const qint64 iat = claims.value(QStringLiteral("iat")).toInteger();
        // Five minutes of tolerance for the clock comparison. The lifetime below needs none, as
        // exp and iat both come from the token and must differ by the same 3600 seconds that
        // expires_in announces.
        QVERIFY(qAbs(iat - QDateTime::currentSecsSinceEpoch()) < 300);
        QCOMPARE(claims.value(QStringLiteral("exp")).toInteger() - iat, 3600);
    }

    // A JSON body is refused with 400 and a GET with 405, and both still carry an OAuth error
    // object that a client can read.
    void tokenRequestMustBeAForm()
    {
        const HttpAnswer answer =
            m_server.http().sendJson("POST", m_server.identity(QStringLiteral("/oauth2/token")),
                                     QJsonObject{{QStringLiteral("grant_type"), QStringLiteral("password")}});
        verifyOAuthError(answer, 400, QStringLiteral("invalid_request"));
        verifyOAuthError(m_server.http().get(m_server.identity(QStringLiteral("/oauth2/token"))), 405,
                         QStringLiteral("invalid_request"));
    }

    // Follows one sign-in through its refresh tokens. The order of the calls is the test: r1 is
    // exchanged for r2, then r1 is used again, and only then is r2 tried.
    void refreshTokensRotate()
    {
        const QJsonObject first = m_server.passwordGrant(kEmail, kPassword);
        const QString r1 = first.value(QStringLiteral("refresh_token")).toString();
        QVERIFY(!r1.isEmpty());
        auto refresh = [&](const QString &value) {
            return token({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                          {QStringLiteral("client_id"), DevServerProcess::clientId()},
                          {QStringLiteral("refresh_token"), value}});
        };

        const HttpAnswer second = refresh(r1);
        QCOMPARE(second.status, 200);
        const QString r2 = second.object().value(QStringLiteral("refresh_token")).toString();
        QVERIFY(!r2.isEmpty());
        QVERIFY(r2 != r1);
        const QString access = second.object().value(QStringLiteral("access_token")).toString();
        QCOMPARE(jwtPayload(access).value(QStringLiteral("email")).toString(), kEmail);
        // The refreshed access token has to be accepted by the backend too, not just look right
        // when decoded.
        QCOMPARE(m_server.http().get(m_server.backend(QStringLiteral("/api/auth/me")), access.toUtf8()).status, 200);

        // The used token is refused, and its reuse ends the sign-in: the newer one goes too.
        verifyOAuthError(refresh(r1), 400, QStringLiteral("invalid_grant"));
        // r2 has not been used before this line, so its refusal can only come from the second use
        // of r1. Trying r2 earlier would exchange it and spoil the check.
        verifyOAuthError(refresh(r2), 400, QStringLiteral("invalid_grant"));
        verifyOAuthError(refresh(QStringLiteral("never-issued")), 400, QStringLiteral("invalid_grant"));
        verifyOAuthError(token({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                {QStringLiteral("client_id"), DevServerProcess::clientId()}}),
                         400, QStringLiteral("invalid_request"));

        // Another sign-in is unaffected.
        const QString other =
            m_server.passwordGrant(kEmail, kPassword).value(QStringLiteral("refresh_token")).toString();
        // A fresh sign-in of the same account refreshes normally: ending one chain of tokens does
        // not block the account.
        QCOMPARE(refresh(other).status, 200);
    }

    void authorizeServesTheLoginPage()
    {
        // The quote and bracket would close the value attribute of a hidden field and start an
        // element if the page wrote the state as it came.
        const QString state = QStringLiteral("\"><script>alert(1)</script>");
        const HttpAnswer page = m_server.http().get(authorizeUrl(authorizeParams(state)));
        QCOMPARE(page.status, 200);
        QVERIFY(page.header("Content-Type").startsWith("text/html"));
        QVERIFY(page.body.contains("<form method=\"post\" action=\"/oauth2/authorize\">"));
        // The state must still be in the form, because the login POST sends it back, but with its
        // quote and brackets as entities. The browser then decodes it to the exact original.
        QVERIFY(page.body.contains("value=\"&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\""));
        QVERIFY(!page.body.contains("<script>"));
    }

    void authorizeRefusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("status");
        // Two kinds of refusal. With a bad client or redirect address the server must not send the
        // browser anywhere, so it shows an error page with 400. Once both are accepted, other
        // mistakes go back to the app as a 302 with an error in the query.
        QTest::addColumn<QString>("redirectError"); // empty: an error page, no redirect

        QTest::newRow("unknown client") << "client_id"
                                        << "someone-else" << 400 << QString();
        // The parameter is sent with an empty value, "client_id=", and not left out; the same
        // holds for the missing challenge below.
        QTest::newRow("no client") << "client_id"
                                   << "" << 400 << QString();
        QTest::newRow("redirect elsewhere") << "redirect_uri"
                                            << "http://evil.example/callback" << 400 << QString();
        // Host, port and path are right and only the scheme differs, so a comparison that ignores
        // the scheme would let this one through.
        QTest::newRow("https redirect") << "redirect_uri"
                                        << "https://localhost:8765/callback" << 400 << QString();
        QTest::newRow("redirect with user info") << "redirect_uri"
                                                 << "http://me@localhost:8765/callback" << 400 << QString();
        QTest::newRow("token response type") << "response_type"
                                             << "token" << 302 << "unsupported_response_type";
        QTest::newRow("plain method") << "code_challenge_method"
                                      << "plain" << 302 << "invalid_request";
        QTest::newRow("no challenge") << "code_challenge"
                                      << "" << 302 << "invalid_request";
        // Three characters cannot be an S256 challenge, which is 43 characters long, so this is
        // refused at the authorize step and not first at the exchange.
        QTest::newRow("short challenge") << "code_challenge"
                                         << "abc" << 302 << "invalid_request";
    }

    void authorizeRefusals()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, status);
        QFETCH(QString, redirectError);

        Fields params = authorizeParams();
        // Replaces the value of the one field named by the row and leaves the others valid, so the
        // refusal has a single cause.
        for (auto &pair : params) {
            if (pair.first == key)
                pair.second = value;
        }
        const HttpAnswer answer = m_server.http().get(authorizeUrl(params));
        QCOMPARE(answer.status, status);
        if (redirectError.isEmpty()) {
            // Neither a redirect nor a login form: with a client or address that was not accepted,
            // the user must not be asked for a password.
            QVERIFY(answer.header("Location").isEmpty());
            QVERIFY(!answer.body.contains("<form"));
            return;
        }
        const QByteArray location = answer.header("Location");
        // The '?' directly after the address shows that the redirect goes to exactly this path and
        // not to a longer one that merely begins the same way.
        QVERIFY2(location.startsWith(kRedirect.toUtf8() + '?'), location.constData());
        const QUrlQuery query = queryOf(location);
        QCOMPARE(query.queryItemValue(QStringLiteral("error")), redirectError);
        // The state comes back with errors as well, since the app uses it to match the answer to
        // its own request.
        QCOMPARE(query.queryItemValue(QStringLiteral("state")), QStringLiteral("af0ifjsldkj"));
        QVERIFY(!query.hasQueryItem(QStringLiteral("code")));
    }

    void loginFormRedirectsWithCodeAndState()
    {
        // Characters that break careless encoding: written raw into the redirect, the '&' would
        // end the state after "a+b c" and start a parameter named d.
        const QString state = QStringLiteral("a+b c&d");
        const HttpAnswer answer = submitLogin(authorizeParams(state), kEmail, kPassword);
        QCOMPARE(answer.status, 302);
        const QByteArray location = answer.header("Location");
        QVERIFY2(location.startsWith(kRedirect.toUtf8() + '?'), location.constData());
        const QUrlQuery query = queryOf(location);
        // FullyDecoded turns the remaining percent escapes into characters before comparing.
        // QUrlQuery does not read '+' as a space, so the server has to write the space as %20 for
        // the state to match.
        QCOMPARE(query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded), state);
        QVERIFY(!query.queryItemValue(QStringLiteral("code")).isEmpty());
        QVERIFY(!query.hasQueryItem(QStringLiteral("error")));
    }

    void loginFormCancelAndWrongPassword()
    {
        // Cancelling needs no credentials. It counts as an answer to the app, so it is a redirect
        // with access_denied and the state.
        const HttpAnswer cancelled = submitLogin(authorizeParams(), QString(), QString(), QStringLiteral("cancel"));
        QCOMPARE(cancelled.status, 302);
        const QUrlQuery query = queryOf(cancelled.header("Location"));
        QCOMPARE(query.queryItemValue(QStringLiteral("error")), QStringLiteral("access_denied"));
        QCOMPARE(query.queryItemValue(QStringLiteral("state")), QStringLiteral("af0ifjsldkj"));
        QVERIFY(!query.hasQueryItem(QStringLiteral("code")));

        // A wrong password is settled between user and login page: 401, no redirect, and the form
        // again with a message and the address already filled in.
        const HttpAnswer refused = submitLogin(authorizeParams(), kEmail, QStringLiteral("nope nope"));
        QCOMPARE(refused.status, 401);
        QVERIFY(refused.header("Location").isEmpty());
        QVERIFY(refused.body.contains("class=\"error\""));
        QVERIFY(refused.body.contains("value=\"ada@example.test\""));
    }

    // The full path of the app: log in, take the code, exchange it with the verifier. The refresh
    // token is there because authorizeParams() asks for offline_access.
    void authorizationCodeGrant()
    {
        const QString code = obtainCode(m_server);
        QVERIFY(!code.isEmpty());
        const HttpAnswer answer = token(codeExchange(code));
        QVERIFY2(answer.status == 200, answer.body.constData());
        const QJsonObject body = answer.object();
        QVERIFY(!body.value(QStringLiteral("refresh_token")).toString().isEmpty());
        const QJsonObject claims = jwtPayload(body.value(QStringLiteral("access_token")).toString());
        QCOMPARE(claims.value(QStringLiteral("email")).toString(), kEmail);
        QCOMPARE(claims.value(QStringLiteral("email_verified")).toBool(), true);

        // A code works once; its second use also ends what the first use gave.
        verifyOAuthError(token(codeExchange(code)), 400, QStringLiteral("invalid_grant"));
        const HttpAnswer refreshed =
            token({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                   {QStringLiteral("client_id"), DevServerProcess::clientId()},
                   {QStringLiteral("refresh_token"), body.value(QStringLiteral("refresh_token")).toString()}});
        // This refresh token was never used, so it is refused because the code was presented
        // twice.
        verifyOAuthError(refreshed, 400, QStringLiteral("invalid_grant"));
    }

    void codeExchangeRefusals_data()
    {
        QTest::addColumn<QString>("verifier");
        QTest::addColumn<QString>("redirect");
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");

        const QString client = DevServerProcess::clientId();
        // Has 43 characters like the real verifier, so the refusal comes from the hash not
        // matching and not from the length.
        QTest::newRow("wrong verifier") << QStringLiteral("x").repeated(43) << kRedirect << client << 400
                                        << "invalid_grant";
        // The challenge is visible in the browser's address. Accepting it as the verifier would
        // mean that the server compares the two texts without hashing.
        QTest::newRow("challenge as verifier") << kChallenge << kRedirect << client << 400 << "invalid_grant";
        // Only the port differs. The address in the exchange has to be the one the code was issued
        // for.
        QTest::newRow("other redirect") << kVerifier << QStringLiteral("http://localhost:8766/callback") << client
                                        << 400 << "invalid_grant";
        QTest::newRow("no verifier") << QString() << kRedirect << client << 400 << "invalid_request";
        QTest::newRow("other client") << kVerifier << kRedirect << QStringLiteral("someone-else") << 401
                                      << "invalid_client";
    }

    void codeExchangeRefusals()
    {
        QFETCH(QString, verifier);
        QFETCH(QString, redirect);
        QFETCH(QString, client);
        QFETCH(int, status);
        QFETCH(QString, error);

        const QString code = obtainCode(m_server);
        Fields fields = codeExchange(code, verifier, redirect);
        // Index 1 is client_id in the list from codeExchange().
        fields[1].second = client;
        verifyOAuthError(token(fields), status, error);
        // After a failed proof the code is spent. The rows answered with invalid_request or
        // invalid_client are left out here; the test makes no statement about their codes.
        if (status == 400 && error == u"invalid_grant") {
            // One attempt per code: the right verifier no longer helps.
            verifyOAuthError(token(codeExchange(code)), 400, QStringLiteral("invalid_grant"));
        }
        verifyOAuthError(token(codeExchange(QStringLiteral("never-issued"))), 400, QStringLiteral("invalid_grant"));
    }

    void expiredCodeIsRefused()
    {
        DevServerOptions options;
        // With a lifetime of zero the code has expired by the time it is exchanged, so the test
        // needs no waiting. The process starts without the shared accounts, so the address is
        // registered again below.
        options.codeLifetimeSeconds = 0;
        DevServerProcess server(options);
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        QVERIFY2(server.createAccount(kEmail, kPassword), qPrintable(server.lastError()));
        const QString code = obtainCode(server);
        QVERIFY(!code.isEmpty());
        verifyOAuthError(server.http().postForm(server.identity(QStringLiteral("/oauth2/token")), codeExchange(code)),
                         400, QStringLiteral("invalid_grant"));
    }

    void signingKeyIsOwnerOnlyAndKept()
    {
        // Declared before the servers that use it, so it is destroyed after them and the folder is
        // not removed under a running process.
        QTemporaryDir folder;
        DevServerOptions options;
        options.dataDir = folder.filePath(QStringLiteral("data"));
        DevServerProcess server(options);
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        QVERIFY2(server.createAccount(kEmail, kPassword), qPrintable(server.lastError()));
        const QByteArray access =
            server.passwordGrant(kEmail, kPassword).value(QStringLiteral("access_token")).toString().toUtf8();

        const QString keyFile = options.dataDir + QStringLiteral("/signing.key");
        // QFile::permissions() may also report the flags for the current user. The mask keeps
        // owner, group and others, so that the comparison means exactly mode 0600.
        const auto modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(keyFile) & modeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile key(keyFile);
        QVERIFY(key.open(QIODevice::ReadOnly));
        // Trimmed first, so that a line break at the end does not count toward the length.
        QVERIFY(key.readAll().trimmed().size() >= 43);

        // A restart keeps key and accounts: the token still opens the backend.
        QVERIFY(server.stop());
        // Started again with the same options and so on the same data folder. The token from
        // before the stop is then accepted only if the signing key was read back.
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        QCOMPARE(server.http().get(server.backend(QStringLiteral("/api/auth/me")), access).status, 200);

        // --reset makes a new key, and the old token is refused.
        DevServerOptions resetOptions = options;
        resetOptions.extraArguments = {QStringLiteral("--reset")};
        // The second process gets the same data folder through the copied options, so the first
        // one is stopped before it starts.
        QVERIFY(server.stop());
        DevServerProcess reset(resetOptions);
        QVERIFY2(reset.start(), qPrintable(reset.lastError()));
        QCOMPARE(reset.http().get(reset.backend(QStringLiteral("/api/auth/me")), access).status, 401);
    }
};

QTEST_GUILESS_MAIN(TestDevServerIdentity)
#include "tst_devserver_identity.moc"
