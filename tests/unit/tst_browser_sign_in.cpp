// The browser sign-in: a stand-in browser that follows the authorize address (or sends a crafted
// redirect) to the one-shot listener on port 8765; every outcome's state and message, no token
// request where the redirect is refused, and the port free again afterwards.
#include "core/auth/auth_service.h"
#include "core/auth/browser_launcher.h"
#include "core/auth/loopback_callback_listener.h"
#include "core/auth/token_storage.h"
#include "core/net/http_client.h"
#include "core/providers/app_scope.h"
#include "dev_server_process.h"
#include "fake_http_server.h"
#include "scripted_browser.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace liftora;
using test::FakeHttpServer;
using test::ScriptedBrowser;

namespace {
// The probes, the service's configuration and the test that occupies the port share this value.
// The expected redirect addresses further down spell it out as 8765, so changing it means changing
// those literals too.
constexpr quint16 kPort = test::kCallbackPort;

QByteArray tokenAnswer(const QByteArray &claims)
{
    return QJsonDocument(QJsonObject{{"access_token", test::fakeJwt(claims)},
                                     {"refresh_token", "refresh-1"},
                                     {"expires_in", 3600}})
        .toJson(QJsonDocument::Compact);
}

// Tries to bind the port on both loopback families, since a listener left on either one would
// block the next sign-in. The two probe servers close when they go out of scope, so the check does
// not hold the port itself.
bool portIsFree()
{
    QTcpServer v4;
    QTcpServer v6;
    // A machine without IPv6 fails to listen here too, but with another error than "address in
    // use", and that counts as free. The IPv4 bind below has no such allowance and must succeed.
    const bool v6Free =
        v6.listen(QHostAddress::LocalHostIPv6, kPort) || v6.serverError() != QAbstractSocket::AddressInUseError;
    return v4.listen(QHostAddress::LocalHost, kPort) && v6Free;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every row gets
// its own folder, scope, fake server and service, and each ends with the check that the port was
// released.
class TestBrowserSignIn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void refusedRedirects_data();
    void refusedRedirects();
    void confirmationPageInTheWindowsLanguage_data();
    void confirmationPageInTheWindowsLanguage();
    void unconfirmedAddressAwaitsVerification();
    void browserThatCannotOpen();
    void noCallbackInTime();
    void portAlreadyTaken();
    void signInThroughTheStandInsLoginPage();

private:
    // Replaces the service and its HTTP client with a pair pointed at `identity`. init() calls it
    // for the fake server, and the login page test calls it again for a real server process.
    void makeService(const QUrl &identity, const QString &clientId);
    // A state without a message reads as an empty string, so a comparison with an expected text
    // fails normally instead of reading an empty optional.
    QString message() const { return m_auth->state().message.value_or(QString()); }

    // Declared so that what is used comes before its user: the service holds a plain pointer to
    // m_identity, which works with the scope's network manager. Members are destroyed in reverse
    // order, so the user goes first.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<HttpClient> m_identity;
    std::unique_ptr<AuthService> m_auth;
    std::shared_ptr<ScriptedBrowser> m_browser;
    // Tells cleanup() that init() skipped the test before making anything.
    bool m_portTaken = false;
};

void TestBrowserSignIn::init()
{
    // Stored before the skip, because QSKIP returns from init() at once and cleanup() still needs
    // to know the reason.
    m_portTaken = !test::waitForFreeCallbackPort();
    if (m_portTaken)
        QSKIP(test::kCallbackPortTaken);
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    m_server = std::make_unique<FakeHttpServer>();
    m_browser = std::make_shared<ScriptedBrowser>();
    makeService(m_server->url(), QStringLiteral("client-1"));
}

void TestBrowserSignIn::cleanup()
{
    if (m_portTaken)
        return;
    // Checked while the service is still alive: this shows that the end of the sign-in released
    // the port. After the resets below, the service's destructor could have closed the listener
    // and hidden a leak.
    QVERIFY2(portIsFree(), "port 8765 is still bound after the sign-in ended");
    // The service goes before the HTTP client it points to, and the scope goes last because the
    // client uses its network manager.
    m_auth.reset();
    m_identity.reset();
    m_browser.reset();
    m_server.reset();
    m_scope.reset();
}

void TestBrowserSignIn::makeService(const QUrl &identity, const QString &clientId)
{
    // The old service points to the old HTTP client, so it has to go before that client is
    // replaced on the next line.
    m_auth.reset();
    m_identity =
        std::make_unique<HttpClient>(m_scope->networkAccessManager(), HttpClient::Options{identity, 5000, 5000, {}});
    // The first field gets the address without a trailing slash, while the third keeps it as
    // given. The port is the one the tests probe.
    FusionAuthConfig config{identity.toString(QUrl::StripTrailingSlash), clientId, identity.toString(), kPort};
    m_auth = std::make_unique<AuthService>(m_identity.get(), config, m_scope->authTokenStorageProvider(),
                                           m_scope->databaseProvider());
    // The launcher is shared with the fixture, so a test can set the mode and the redirect on
    // m_browser after the service was made, and the service's next sign-in follows them.
    m_auth->setBrowserLauncher(m_browser);
}

// `{state}` in a redirect becomes the state from the authorize address, so those rows pass the
// state check and fail later. The rows without it are refused for their state.
void TestBrowserSignIn::refusedRedirects_data()
{
    QTest::addColumn<QString>("redirect");
    QTest::addColumn<QString>("expected");
    // Code and state are both valid here, so the row shows that an error parameter wins over a
    // usable code.
    QTest::newRow("error beside a code") << "/callback?code=c1&error=access_denied&state={state}"
                                         << "Google-Login fehlgeschlagen: Exception: OAuth-Fehler: access_denied";
    // This state has the right shape, 32 lower-case hex digits, so it is refused for its value and
    // not for its format.
    QTest::newRow("another state")
        << "/callback?code=c1&state=0123456789abcdef0123456789abcdef"
        << "Google-Login fehlgeschlagen: Exception: State-Mismatch im OAuth-Callback (CSRF?)";
    QTest::newRow("no state") << "/callback?code=c1"
                              << "Google-Login fehlgeschlagen: Exception: State-Mismatch im OAuth-Callback (CSRF?)";
    QTest::newRow("no code") << "/callback?state={state}"
                             << "Google-Login fehlgeschlagen: Exception: Kein Authorization-Code im Callback";
    // The one-shot listener takes the first request as the callback whatever its path. This one
    // has neither state nor code, and the message names the state, so the state is checked before
    // the code.
    QTest::newRow("another path first")
        << "/favicon.ico"
        << "Google-Login fehlgeschlagen: Exception: State-Mismatch im OAuth-Callback (CSRF?)";
}

void TestBrowserSignIn::refusedRedirects()
{
    QFETCH(QString, redirect);
    QFETCH(QString, expected);
    m_browser->mode = ScriptedBrowser::Mode::Redirect;
    m_browser->redirect = redirect;
    test::await(m_auth->loginWithGoogle());
    QCOMPARE(m_auth->state().kind, AuthState::Kind::Unauthenticated);
    QCOMPARE(message(), expected);
    // No request to the token endpoint means that the code of a refused redirect was not
    // exchanged, even in the rows that carry one.
    QVERIFY(m_server->requestsTo("/oauth2/token").isEmpty());
    // The browser got the confirmation page whatever the redirect held.
    QVERIFY(test::waitUntil([&] { return m_browser->done; }));
    // No language was set on the service in this test, and the page then comes in German.
    QVERIFY(m_browser->pageBody.contains("Login erfolgreich"));
    QCOMPARE(m_browser->pageType, QByteArray("text/html; charset=utf-8"));
}

void TestBrowserSignIn::confirmationPageInTheWindowsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("hint");
    QTest::newRow("de") << "de"
                        << "Login erfolgreich"
                        << "Du kannst dieses Fenster jetzt schließen und zurück in die App wechseln.";
    QTest::newRow("en") << "en"
                        << "Sign-in successful"
                        << "You can close this window now and go back to the app.";
    QTest::newRow("fr") << "fr"
                        << "Connexion réussie"
                        << "Vous pouvez maintenant fermer cette fenêtre et revenir à l'application.";
}

void TestBrowserSignIn::confirmationPageInTheWindowsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, heading);
    QFETCH(QString, hint);
    // The service gets a function, not a fixed catalogue. The code is captured by value, so the
    // function keeps its own copy.
    m_auth->setLanguage([language] { return AppLocalizations::forLanguageCode(language); });
    m_browser->mode = ScriptedBrowser::Mode::Redirect;
    // Without a code the sign-in ends before the token request, so no answer has to be enqueued.
    // The page is served all the same, which is what this test reads.
    m_browser->redirect = QStringLiteral("/callback?state={state}");
    test::await(m_auth->loginWithGoogle());
    QVERIFY(test::waitUntil([&] { return m_browser->done; }));
    const QString page = QString::fromUtf8(m_browser->pageBody);
    QVERIFY2(page.contains(QStringLiteral("<html lang=\"%1\">").arg(language)), qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("<title>Liftora — %1</title>").arg(heading)));
    QVERIFY(page.contains(QStringLiteral("<h1>%1</h1>").arg(heading)));
    QVERIFY(page.contains(QStringLiteral("<p>%1</p>").arg(hint.toHtmlEscaped())));
    // No emoji or other symbol outside the plain text ranges: without a colour emoji font the
    // browser draws such a character as a box.
    for (const char32_t c : page.toUcs4())
        QVERIFY2(c < 0x2190 || c == 0x2014, qPrintable(QStringLiteral("U+%1 on the page").arg(uint(c), 4, 16)));
}

void TestBrowserSignIn::unconfirmedAddressAwaitsVerification()
{
    // The token endpoint answers with success; the unconfirmed address in the claims is what keeps
    // the account from being signed in.
    m_server->enqueue("/oauth2/token", 200, tokenAnswer(R"({"email":"new@x.de","email_verified":false})"));
    m_browser->mode = ScriptedBrowser::Mode::Redirect;
    m_browser->redirect = QStringLiteral("/callback?code=the-code&state={state}");
    test::await(m_auth->loginWithGoogle());

    QCOMPARE(m_auth->state().kind, AuthState::Kind::AwaitingEmailVerification);
    QCOMPARE(m_auth->state().email, QStringLiteral("new@x.de"));
    // A browser sign-in has no password to carry over into the waiting state, so the field stays
    // empty.
    QCOMPARE(m_auth->state().password, QString());
    // The tokens of an unconfirmed address are not written to the storage, so a restart would not
    // find a session for it.
    QVERIFY(!test::await(m_auth->storage()->read()).has_value());

    // The authorize address: parameters in order, a 43-character verifier whose digest is the
    // challenge, and a state of 32 lower-case hex digits.
    const QList<QPair<QString, QString>> params = QUrlQuery(m_browser->opened).queryItems(QUrl::FullyDecoded);
    QStringList keys;
    for (const auto &p : params)
        keys << p.first;
    QCOMPARE(keys, QStringList({"client_id", "response_type", "scope", "redirect_uri", "state", "code_challenge",
                                "code_challenge_method"}));
    QCOMPARE(m_browser->opened.path(), QStringLiteral("/oauth2/authorize"));
    const QUrlQuery authorize(m_browser->opened);
    QCOMPARE(authorize.queryItemValue("scope", QUrl::FullyDecoded),
             QStringLiteral("openid offline_access profile email"));
    QCOMPARE(authorize.queryItemValue("redirect_uri", QUrl::FullyDecoded),
             QStringLiteral("http://localhost:8765/callback"));
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(authorize.queryItemValue("state")).hasMatch());

    const auto requests = m_server->requestsTo("/oauth2/token");
    // A code can be redeemed once, so a second token request would be an error even if the first
    // one succeeded.
    QCOMPARE(requests.size(), 1);
    const QUrlQuery form(QString::fromUtf8(requests.first().body));
    QStringList formKeys;
    for (const auto &p : form.queryItems())
        formKeys << p.first;
    QCOMPARE(formKeys, QStringList({"grant_type", "client_id", "code", "code_verifier", "redirect_uri"}));
    QCOMPARE(form.queryItemValue("code"), QStringLiteral("the-code"));
    const QString verifier = form.queryItemValue("code_verifier", QUrl::FullyDecoded);
    QCOMPARE(verifier.size(), 43);
    // The S256 method of PKCE: SHA-256 over the verifier's text, then base64url without padding.
    // The 32 digest bytes give 44 characters with one "=", so 43 once it is dropped.
    const QByteArray digest = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    QCOMPARE(authorize.queryItemValue("code_challenge", QUrl::FullyDecoded), QString::fromLatin1(digest));
    // OAuth requires the token request to repeat the redirect address of the authorize request
    // exactly, hence the same literal as above.
    QCOMPARE(form.queryItemValue("redirect_uri", QUrl::FullyDecoded), QStringLiteral("http://localhost:8765/callback"));
}

// The refusal comes when the listener may already be waiting, so the port check in cleanup()
// matters here as well: no callback will arrive to end it.
void TestBrowserSignIn::browserThatCannotOpen()
{
    m_browser->mode = ScriptedBrowser::Mode::Refuse;
    test::await(m_auth->loginWithGoogle());
    QCOMPARE(message(), QStringLiteral("Google-Login fehlgeschlagen: Exception: Browser konnte nicht geöffnet werden"));
}

void TestBrowserSignIn::noCallbackInTime()
{
    m_browser->mode = ScriptedBrowser::Mode::DoNothing;
    // Shortens the wait so the test ends quickly. The expected message still says five minutes,
    // because its text does not follow the timeout set here.
    m_auth->setBrowserCallbackTimeout(std::chrono::milliseconds(100));
    test::await(m_auth->loginWithGoogle());
    QCOMPARE(m_auth->state().kind, AuthState::Kind::Unauthenticated);
    QCOMPARE(message(), QStringLiteral("Google-Login fehlgeschlagen: TimeoutException: Kein Callback von FusionAuth "
                                       "innerhalb von 5 Minuten"));
}

void TestBrowserSignIn::portAlreadyTaken()
{
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::LocalHost, kPort));
    // The error text comes from the platform and differs between systems, so a second failing bind
    // supplies the expected wording instead of a literal.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, kPort);
    const QString platformText = probe.errorString();

    m_browser->mode = ScriptedBrowser::Mode::Redirect;
    test::await(m_auth->loginWithGoogle());
    QCOMPARE(m_auth->state().kind, AuthState::Kind::Unauthenticated);
    QCOMPARE(message(), QStringLiteral("Google-Login fehlgeschlagen: ") + platformText);
    // The listener has to be bound before the browser is opened. When binding fails, the user does
    // not see a login page whose redirect would have nowhere to go.
    QCOMPARE(m_browser->calls, 0);
    // Releases the port before cleanup() probes it.
    other.close();
}

void TestBrowserSignIn::signInThroughTheStandInsLoginPage()
{
    test::DevServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.lastError()));
    QVERIFY(server.createAccount(QStringLiteral("ada@example.test"), QStringLiteral("correct horse 1")));
    // Replaces the service that init() pointed at the fake server. The signal connection below has
    // to come after this, or it would watch the discarded service.
    makeService(server.identityUrl(), test::DevServerProcess::clientId());
    m_browser->mode = ScriptedBrowser::Mode::SignIn;
    m_browser->authorizeEndpoint = server.identity(QStringLiteral("/oauth2/authorize"));
    m_browser->email = QStringLiteral("ada@example.test");
    m_browser->password = QStringLiteral("correct horse 1");

    // Collects the kind of each new state in order, so the comparison below also catches an extra
    // or repeated transition, not just a wrong final one.
    QList<AuthState::Kind> seen;
    connect(m_auth.get(), &AuthService::stateChanged, this,
            [&](const AuthState &, const AuthState &next) { seen << next.kind; });
    test::await(m_auth->loginWithGoogle(), 20000);

    // On failure the output holds the service's message and the server's log, since the cause can
    // lie in either process.
    QVERIFY2(m_auth->state().isAuthenticated(), qPrintable(message() + server.log()));
    QCOMPARE(seen, QList<AuthState::Kind>({AuthState::Kind::Authenticating, AuthState::Kind::Authenticated}));
    QCOMPARE(m_auth->currentUserClaims().value("email").toString(), QStringLiteral("ada@example.test"));
    const auto stored = test::await(m_auth->storage()->read());
    QVERIFY(stored.has_value());
    // The stored tokens must equal those in the state: the counterpart of the unconfirmed address,
    // which stores nothing.
    QCOMPARE(*stored, m_auth->state().tokens);
    QVERIFY(test::waitUntil([&] { return m_browser->done; }));
    QVERIFY(m_browser->pageBody.contains("Du kannst dieses Fenster jetzt schließen"));
}

QTEST_GUILESS_MAIN(TestBrowserSignIn)
#include "tst_browser_sign_in.moc"
