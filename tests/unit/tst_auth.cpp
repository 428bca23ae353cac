// Authentication against a scripted HTTP server on loopback: JWT payloads, the tokens' JSON and
// protected storage, restoring a session, the bearer-token interceptor with its one refresh and
// one repeat (also when the app's scope ends while the refresh is under way), and the password
// sign-in and registration outcomes with their messages.
#include "core/auth/auth_service.h"
#include "core/auth/jwt_utils.h"
#include "core/auth/token_storage.h"
#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/net/http_client.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "core/sync/api_client.h"
#include "fake_http_server.h"
#include "test_support.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using test::FakeHttpServer;

namespace {
// Claims of a confirmed account. The "sub" value u1 is also the account id that the tests on store
// ownership expect to find after a sign-in.
const QByteArray kVerified = R"({"sub":"u1","email":"a@b.de","email_verified":true})";

// The body of a successful answer from the token endpoint. The lifetime is a fraction on purpose,
// so the sign-in and refresh tests that use it also pass through the reading of such numbers.
QByteArray tokenAnswer(const QByteArray &claims, const QByteArray &refresh = "refresh-1")
{
    return QJsonDocument(QJsonObject{{"access_token", test::fakeJwt(claims)},
                                     {"refresh_token", QString::fromLatin1(refresh)},
                                     {"expires_in", 3600.9}})
        .toJson(QJsonDocument::Compact);
}

// `levels` lists inside one another around a number.
QByteArray nested(int levels)
{
    // For example, nested(2) gives [[1]]. The depth tests put this inside an object, which adds
    // one more level.
    return QByteArray(levels, '[') + '1' + QByteArray(levels, ']');
}

// The access token expires at the moment it is made. The interceptor tests start with such tokens
// and still expect no refresh after a 403, so the expiry time alone does not cause one.
AuthTokens someTokens(const QByteArray &claims = kVerified)
{
    return AuthTokens{test::fakeJwt(claims), QStringLiteral("refresh-0"), QDateTime::currentDateTime()};
}

// A secret store whose removal fails, as a credential store that refuses or times out does.
class RefusingSecretStore : public SecretStore {
public:
    // The key is ignored: one value answers for whatever key is asked.
    QCoro::Task<std::optional<QString>> read(QString) override { co_return value; }
    QCoro::Task<void> write(QString, QString text) override
    {
        value = text;
        co_return;
    }
    // The co_return after the throw is never reached, but it makes this function a coroutine. The
    // exception is therefore kept in the task and comes out where the task is awaited, as with a
    // real store; without it the throw would leave from the call itself.
    QCoro::Task<void> remove(QString) override
    {
        throw Exception(QStringLiteral("The credential store did not answer in time"));
        co_return;
    }
    std::optional<QString> value;
};

// The status a request ended with (200 or its failure's), once it has ended.
QCoro::Task<void> recordStatus(QCoro::Task<HttpResponse> request, std::shared_ptr<std::optional<int>> status)
{
    // The task is moved into this frame and awaited there, so it lives as long as the waiting
    // does. The result sits behind a shared pointer and stays empty until the request has ended,
    // which lets a test tell "still running" from an outcome.
    try {
        *status = (co_await std::move(request)).status;
    } catch (const HttpException &e) {
        *status = e.status();
    }
}

// Does for a refresh what recordStatus() does for a request: the outcome stays empty while the
// refresh is under way.
QCoro::Task<void> recordRenewal(QCoro::Task<bool> refresh, std::shared_ptr<std::optional<bool>> renewed)
{
    *renewed = co_await std::move(refresh);
}

// Puts the store into the state after a finished sync without a server: it fetches the rows that
// are unsynchronised now and marks those. Rows inserted afterwards stay pending, which the account
// tests build on.
QCoro::Task<void> markEverythingSynced(db::AppDatabase *db)
{
    db::UnsyncedRows rows = co_await db->getUnsyncedRows();
    QCoro::Task<qint64> marking = db->markAllSynced(std::move(rows));
    co_await std::move(marking);
}
} // namespace

// One fake server plays both the identity server and the app's API; the paths tell the two apart.
// Each function or data row gets its own directory, scope, server and clients from init(), so
// answers that were queued but not used cannot reach the next one.
class TestAuth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void jwtPayloads_data();
    void jwtPayloads();
    void tokensJson();
    void storageIsOwnerOnlyAndMigrates();
    void failedTokenRemovalIsReported();
    void signInOntoAnotherAccountsStore_data();
    void signInOntoAnotherAccountsStore();
    void restore_data();
    void restore();
    void interceptor_data();
    void interceptor();
    void concurrentUnauthorisedRequestsShareOneRefresh();
    void refreshWhileSignedOutSendsNothing();
    void scopeEndsDuringRefresh();
    void tokenLifetimes_data();
    void tokenLifetimes();
    void passwordSignIn_data();
    void passwordSignIn();
    void registration_data();
    void registration();
    void verificationWait();

private:
    void makeService(int receiveTimeoutMs = 10000);
    // Goes straight to the signed-in state, so the server's record holds just the requests that
    // the test itself causes.
    void signIn() { m_auth->setState(AuthState::authenticated(someTokens())); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<HttpClient> m_identity;
    std::unique_ptr<AuthService> m_auth;
    std::unique_ptr<ApiClient> m_api;
};

void TestAuth::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    m_server = std::make_unique<FakeHttpServer>();
    makeService();
}

// Released from the users down to what they use: the API client asks for the auth service, that
// service holds the identity client and objects of the scope, and the clients use the scope's
// network access.
void TestAuth::cleanup()
{
    m_api.reset();
    m_auth.reset();
    m_identity.reset();
    m_server.reset();
    m_scope.reset();
}

// Can be called again to change the time-out. The API client and the auth service go first,
// because the service holds a raw pointer to the identity client that is replaced next.
void TestAuth::makeService(int receiveTimeoutMs)
{
    m_api.reset();
    m_auth.reset();
    m_identity = std::make_unique<HttpClient>(m_scope->networkAccessManager(),
                                              HttpClient::Options{m_server->url(), 2000, receiveTimeoutMs, {}});
    FusionAuthConfig config{m_server->url().toString(), QStringLiteral("client-1"), m_server->url().toString(), 8765};
    m_auth = std::make_unique<AuthService>(m_identity.get(), config, m_scope->authTokenStorageProvider(),
                                           m_scope->databaseProvider());
    // The client gets a function instead of a pointer, so it asks for whichever auth service the
    // fixture holds at that moment. Some tests replace m_auth after this point.
    m_api = std::make_unique<ApiClient>(m_scope->networkAccessManager(), SyncConfig{m_server->url().toString()},
                                        [this] { return m_auth.get(); });
}

// A payload that cannot be read gives an empty object, not an error, so the unreadable rows expect
// {}. The last three rows test the limit on nesting.
void TestAuth::jwtPayloads_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("expected"); // compact JSON of the payload
    // The form a JWT uses for its pieces: the URL alphabet with the padding left off, which the
    // decoder has to add again.
    const auto b64 = [](const QByteArray &b) {
        return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    QTest::newRow("no dot") << "abc"
                            << "{}";
    QTest::newRow("not base64url") << "a.!!!!.c"
                                   << "{}";
    QTest::newRow("not an object") << QStringLiteral("a.%1.c").arg(b64("[1,2]")) << "{}";
    QTest::newRow("not JSON") << QStringLiteral("a.%1.c").arg(b64("nope")) << "{}";
    // 7 bytes encode to 10 characters (two "=" appended), 9 bytes to 12 (none).
    QTest::newRow("length 10") << QStringLiteral("a.%1.c").arg(b64(R"({"a":1})")) << R"({"a":1})";
    QTest::newRow("length 12") << QStringLiteral("a.%1.c").arg(b64(R"({"ab":12})")) << R"({"ab":12})";
    QTest::newRow("two pieces") << QStringLiteral("a.%1").arg(b64(R"({"x":true})")) << R"({"x":true})";
    // The outer object counts as a level: with nested(63) inside it the payload is 64 deep and is
    // still read. One more list in the next row makes 65, and the result is empty.
    QTest::newRow("64 levels") << QStringLiteral("a.%1.c").arg(b64(R"({"x":)" + nested(63) + "}"))
                               << QString::fromLatin1(R"({"x":)" + nested(63) + "}");
    QTest::newRow("65 levels") << QStringLiteral("a.%1.c").arg(b64(R"({"x":)" + nested(64) + "}")) << "{}";
    // These braces are never closed, so {} would be the answer at a small depth too. What the row
    // shows is that decoding returns at all with such a depth instead of exhausting the stack.
    QTest::newRow("100,000 levels") << QStringLiteral("a.%1.c").arg(b64(QByteArray(100000, '{'))) << "{}";
}

void TestAuth::jwtPayloads()
{
    QFETCH(QString, token);
    QFETCH(QString, expected);
    // Makes sure that the "length 10" row really covers the case with two missing padding
    // characters, since 10 % 4 is 2. If the sample payload were changed, this would tell.
    if (token.contains(u'.') && token.split(u'.').at(1).size() == 10)
        QCOMPARE(token.split(u'.').at(1).size() % 4, 2);
    QCOMPARE(QString::fromUtf8(QJsonDocument(decodeJwtPayloadUnsafe(token)).toJson(QJsonDocument::Compact)), expected);
}

void TestAuth::tokensJson()
{
    // A local time with milliseconds: the stored text carries no zone, so it has to be read back
    // as local time to give the same moment.
    const AuthTokens tokens{QStringLiteral("a"), QStringLiteral("r"),
                            QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9, 123), Qt::LocalTime)};
    const QJsonObject json = tokens.toJson();
    // QJsonObject sorts its keys, so "refreshToken" comes last here. The stored text has another
    // order, which is why it is checked separately below.
    QCOMPARE(json.keys(), (QStringList{"accessToken", "accessTokenExpiresAt", "refreshToken"}));
    QCOMPARE(json.value("accessTokenExpiresAt").toString(), QStringLiteral("2025-03-01T14:05:09.123"));
    // The stored text keeps the keys in their fixed order.
    QCOMPARE(tokens.toJsonText(),
             QByteArray(R"({"accessToken":"a","refreshToken":"r","accessTokenExpiresAt":"2025-03-01T14:05:09.123"})"));
    QCOMPARE(AuthTokens::fromJson(json), tokens);
    QJsonObject micro = json;
    // Six decimals are accepted and cut to milliseconds: .123456 reads as .123.
    micro.insert("accessTokenExpiresAt", "2025-03-01T14:05:09.123456");
    QCOMPARE(AuthTokens::fromJson(micro)->accessTokenExpiresAt, tokens.accessTokenExpiresAt);
    QJsonObject broken = json;
    // A number is not turned into text: one field of the wrong type makes the whole set
    // unreadable, and nothing is returned. The same goes for a date that cannot be parsed.
    broken.insert("refreshToken", 5);
    QVERIFY(!AuthTokens::fromJson(broken));
    broken = json;
    broken.insert("accessTokenExpiresAt", "yesterday");
    QVERIFY(!AuthTokens::fromJson(broken));
}

void TestAuth::storageIsOwnerOnlyAndMigrates()
{
    // A value left in the preferences moves into protected storage once.
    PreferencesStore *prefs = m_scope->preferencesStore();
    const AuthTokens tokens = someTokens();
    // toJson() without an argument writes indented text with sorted keys. It therefore differs
    // from toJsonText(), and the later comparison of the file can tell a rewritten value from a
    // copied one.
    prefs->set(AuthTokenStorage::kKey, QString::fromUtf8(QJsonDocument(tokens.toJson()).toJson()));
    AuthTokenStorage *storage = m_scope->authTokenStorageProvider();
    const auto read = test::await(storage->read());
    QVERIFY(read);
    QCOMPARE(read->refreshToken, tokens.refreshToken);
    // The copy in the preferences has to be gone after the first read, so that the tokens are not
    // left in a second place outside the protected storage.
    QVERIFY(!prefs->get(AuthTokenStorage::kKey));
    const QString path = QDir(m_dir->filePath("appdata")).filePath(AuthTokenStorage::kKey + ".secret");
    QVERIFY(QFile::exists(path));
    QFile moved(path);
    QVERIFY(moved.open(QIODevice::ReadOnly));
    QCOMPARE(moved.readAll(), tokens.toJsonText()); // rewritten with the keys in their order
    // Qt reports the rights of the current user in addition to those of the owner. Masking out the
    // user's pair leaves read and write for the owner; a file with mode 0644 would keep the group
    // and other bits and fail.
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    // Group and others may neither list the directory nor enter it.
    QCOMPARE(QFile::permissions(m_dir->filePath("appdata"))
                 & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
             QFile::Permissions());

    // After clearing, a read finds nothing and says so with an empty result instead of an
    // exception.
    test::await(storage->clear());
    QVERIFY(!QFile::exists(path));
    QVERIFY(!test::await(storage->read()));
}

void TestAuth::failedTokenRemovalIsReported()
{
    // The protected storage refuses: the copy in the preferences goes anyway, and the failure
    // reaches the sign-out instead of passing silently.
    PreferencesStore *prefs = m_scope->preferencesStore();
    // The store is given a value, so there is something to remove; it passes to the storage by
    // move, which owns it from then on.
    auto refusing = std::make_unique<RefusingSecretStore>();
    refusing->value = QStringLiteral("{}");
    AuthTokenStorage storage(std::move(refusing), prefs);
    prefs->set(AuthTokenStorage::kKey, QStringLiteral("{}"));
    // The exception from remove() has to come through clear(). The next check shows that the
    // preferences were cleaned although the call failed.
    QVERIFY(test::awaitError(storage.clear()).contains("did not answer in time"));
    QVERIFY(!prefs->get(AuthTokenStorage::kKey));

    // A service of its own on top of the refusing storage. It is declared after the storage, so it
    // is destroyed before the object it points to.
    AuthService auth(m_identity.get(), FusionAuthConfig{}, &storage, m_scope->databaseProvider(), prefs);
    auth.setState(AuthState::authenticated(someTokens()));
    QCOMPARE(test::awaitError(auth.logout()), QStringLiteral("Exception: The credential store did not answer in time"));
    QVERIFY(auth.state().isAuthenticated()); // not signed out as if all were gone
}

// A store counts as another account's if it is tied to a different id, or if it is tied to none
// but already holds synchronised data. Then pending rows lead to a question, and without pending
// rows the store is emptied unasked. Rows of a first run that were never synchronised are taken
// over by the account that signs in.
void TestAuth::signInOntoAnotherAccountsStore_data()
{
    QTest::addColumn<QString>("owner"); // the account the store is tied to; empty: none
    QTest::addColumn<bool>("synced"); // the store holds a synchronised row and a sync position
    QTest::addColumn<int>("pending"); // unsynchronised rows in the store
    QTest::addColumn<int>("answer"); // -1: no question expected; 0: cancel; 1: continue
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("wiped");
    QTest::newRow("same account") << "u1" << true << 2 << -1 << true << false;
    QTest::newRow("other account, cancel") << "u2" << true << 1 << 0 << false << false;
    QTest::newRow("other account, continue") << "u2" << true << 3 << 1 << true << true;
    QTest::newRow("other account, nothing pending") << "u2" << true << 0 << -1 << true << true;
    QTest::newRow("never tied, first-run rows only") << "" << false << 2 << -1 << true << false;
    QTest::newRow("never tied, synchronised data") << "" << true << 1 << 0 << false << false;
}

void TestAuth::signInOntoAnotherAccountsStore()
{
    QFETCH(QString, owner);
    QFETCH(bool, synced);
    QFETCH(int, pending);
    QFETCH(int, answer);
    QFETCH(bool, signedIn);
    QFETCH(bool, wiped);
    PreferencesStore *prefs = m_scope->preferencesStore();
    db::AppDatabase *db = m_scope->databaseProvider();
    // An empty owner leaves the key unset instead of storing an empty id.
    if (!owner.isEmpty())
        prefs->set(prefkeys::storeAccountId, owner);
    // Has to come before the pending rows are inserted: marking covers all rows that are
    // unsynchronised at that time, so the other order would leave nothing pending.
    if (synced) {
        test::await(db->insertTag(db::companions::tag(QString(), QStringLiteral("Synced"), 1)));
        test::await(markEverythingSynced(db));
        prefs->set(prefkeys::lastSyncTimestamp, QStringLiteral("2025-01-01T00:00:00.000Z"));
    }
    for (int i = 0; i < pending; ++i)
        test::await(db->insertTag(db::companions::tag(QString(), QStringLiteral("Pending %1").arg(i), 1)));
    // Counted in the database instead of worked out, so that the comparison after a sign-in
    // without wiping holds for whatever the store contains.
    const int rowsBefore = int(test::await(db->getAllTags()).size());

    // This service also gets the preferences, which makeService() does not pass. They hold the
    // account tie and the sync position that this test is about.
    m_auth = std::make_unique<AuthService>(
        m_identity.get(), FusionAuthConfig{m_server->url().toString(), "c", m_server->url().toString(), 8765},
        m_scope->authTokenStorageProvider(), db, prefs);
    QList<int> asked;
    // The outer lambda is no coroutine; it records the count and calls an inner one that takes its
    // answer as a parameter. A coroutine's captures stay in the lambda object and not in its
    // frame, so the inner one captures nothing that could be gone when it resumes.
    m_auth->setAccountSwitchPrompt([&asked, answer](int count) -> QCoro::Task<bool> {
        asked << count;
        return [](bool yes) -> QCoro::Task<bool> { co_return yes; }(answer == 1);
    });
    // The token names u1, so a store tied to u2 belongs to someone else.
    m_server->enqueue("/oauth2/token", 200, tokenAnswer(kVerified));
    test::await(m_auth->loginWithPassword(QStringLiteral("a@b.de"), QStringLiteral("secret")));

    // The prompt has to be called once, with the number of pending rows. The row that continues
    // expects the list {3}: the synchronised row is not counted.
    QCOMPARE(asked, answer < 0 ? QList<int>() : QList<int>{pending});
    QCOMPARE(m_auth->state().isAuthenticated(), signedIn);
    if (!signedIn)
        QCOMPARE(m_auth->state(), AuthState::unauthenticated());
    // After a cancel no tokens may be stored, or the next start would restore the session that was
    // refused.
    QCOMPARE(bool(test::await(m_scope->authTokenStorageProvider()->read())), signedIn);
    // Wiping empties the store of synchronised and pending rows alike; without it the count stays
    // as it was, also after a cancel.
    QCOMPARE(int(test::await(db->getAllTags()).size()), wiped ? 0 : rowsBefore);
    // The sync position goes together with the rows. If it outlived them, the next sync would
    // start from a point that the emptied store never reached.
    QCOMPARE(prefs->get(prefkeys::lastSyncTimestamp).has_value(), synced && !wiped);
    // Tied to the account that signed in; a cancel leaves the tie as it was.
    QCOMPARE(prefs->get(prefkeys::storeAccountId).value_or(QString()), signedIn ? QStringLiteral("u1") : owner);
}

// Stored text that cannot be read is removed, while readable tokens of an unconfirmed account are
// kept and merely do not sign in.
void TestAuth::restore_data()
{
    QTest::addColumn<QByteArray>("stored"); // "" for nothing
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("keptStored");
    const QByteArray verified = QJsonDocument(someTokens().toJson()).toJson();
    // The claim holds the text "true" instead of the boolean, and that does not count as a
    // confirmed address.
    const QByteArray textTrue = QJsonDocument(someTokens(R"({"email_verified":"true"})").toJson()).toJson();
    QTest::newRow("nothing stored") << QByteArray() << false << QString() << false;
    QTest::newRow("not JSON: removed") << QByteArray("garbage") << false << QString() << false;
    QTest::newRow("missing key: removed") << QByteArray(R"({"accessToken":"a"})") << false << QString() << false;
    QTest::newRow("confirmed") << verified << true << QString() << true;
    QTest::newRow("email_verified as text")
        << textTrue << false << QStringLiteral("Bitte bestätige deine Email und melde dich erneut an") << true;
}

void TestAuth::restore()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, signedIn);
    QFETCH(QString, message);
    QFETCH(bool, keptStored);
    // Works on the same directory and key as the storage of the scope, so the test can plant raw
    // text and look at what is left of it.
    FileSecretStore file(m_dir->filePath("appdata"));
    if (!stored.isEmpty())
        test::await(file.write(AuthTokenStorage::kKey, QString::fromUtf8(stored)));
    // Until the restore has run, the state is neither signed in nor signed out.
    QCOMPARE(m_auth->state().kind, AuthState::Kind::Initializing);
    test::await(m_auth->restoreFromStorage());
    QCOMPARE(m_auth->state().isAuthenticated(), signedIn);
    QCOMPARE(m_auth->state().message.value_or(QString()), message);
    QCOMPARE(test::await(file.read(AuthTokenStorage::kKey)).has_value(), keptStored);
    QVERIFY(m_server->requests().isEmpty()); // restoring sends nothing
    // Signed out, the claims are empty, and looking up "sub" gives an empty string.
    QCOMPARE(m_auth->currentUserClaims().value("sub").toString(), signedIn ? QStringLiteral("u1") : QString());
}

// The profile answers are served in order, one for each call. A refresh follows a 401 and happens
// at most once: a second 401 goes to the caller with the session kept, while a refused refresh
// ends the session.
void TestAuth::interceptor_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QList<int>>("profileAnswers");
    QTest::addColumn<int>("refreshStatus"); // 0: no refresh expected
    QTest::addColumn<int>("seenStatus"); // 200 or the failure's status
    QTest::addColumn<bool>("signedInAfter");
    QTest::newRow("signed out: no header, 401 passed on") << false << QList<int>{401} << 0 << 401 << false;
    QTest::newRow("403 never refreshes") << true << QList<int>{403} << 0 << 403 << true;
    QTest::newRow("401, refresh, 200") << true << QList<int>{401, 200} << 200 << 200 << true;
    QTest::newRow("401, refresh, 401 again") << true << QList<int>{401, 401} << 200 << 401 << true;
    QTest::newRow("401, refresh refused") << true << QList<int>{401} << 400 << 401 << false;
}

void TestAuth::interceptor()
{
    QFETCH(bool, signedIn);
    QFETCH(QList<int>, profileAnswers);
    QFETCH(int, refreshStatus);
    QFETCH(int, seenStatus);
    QFETCH(bool, signedInAfter);
    if (signedIn)
        signIn();
    for (int status : profileAnswers)
        m_server->enqueue("/api/auth/me", status, status == 200 ? R"({"email":"a@b.de"})" : R"({"detail":"no"})");
    // An answer is queued just when the row expects a refresh; the request counts below catch one
    // that was not expected.
    if (refreshStatus)
        m_server->enqueue("/oauth2/token", refreshStatus,
                          refreshStatus == 200 ? tokenAnswer(kVerified, "refresh-2") : R"({"error":"invalid_grant"})");

    // A failing status arrives as an exception and a good one in the response; both are brought to
    // one number so the rows can share a comparison.
    int seen = 0;
    try {
        seen = test::await(m_api->get(QStringLiteral("/api/auth/me"))).status;
    } catch (const HttpException &e) {
        seen = e.status();
    }
    QCOMPARE(seen, seenStatus);
    QCOMPARE(m_auth->state().isAuthenticated(), signedInAfter);
    const auto calls = m_server->requestsTo("/api/auth/me");
    // The request is sent a second time exactly when the refresh succeeded. After a refusal the
    // first 401 stands.
    QCOMPARE(calls.size(), refreshStatus == 200 ? 2 : 1);
    QCOMPARE(calls.first().headers.contains("authorization"), signedIn);
    QCOMPARE(m_server->requestsTo("/oauth2/token").size(), refreshStatus ? 1 : 0);
    if (refreshStatus == 200) {
        QCOMPARE(calls.last().headers.value("authorization"), "Bearer " + m_auth->state().tokens.accessToken.toUtf8());
        // The refresh token shows that the new tokens were taken over: signIn() starts with
        // refresh-0, and the claims of the access tokens are the same before and after.
        QCOMPARE(m_auth->state().tokens.refreshToken, QStringLiteral("refresh-2"));
        QVERIFY(m_server->requestsTo("/oauth2/token").first().body.contains("grant_type=refresh_token"));
    }
    if (refreshStatus == 400)
        QCOMPARE(m_auth->state().message.value_or(QString()),
                 QStringLiteral("Session abgelaufen, bitte neu einloggen"));
}

// Both requests are started before either is awaited, so both meet a 401 with the same old token.
// Four profile calls are expected, a 401 and a repeat for each, but a single call to the token
// endpoint. A second refresh would present a refresh token that the first has already used.
void TestAuth::concurrentUnauthorisedRequestsShareOneRefresh()
{
    signIn();
    m_server->enqueue("/api/auth/me", 401, "{}");
    m_server->enqueue("/api/auth/me", 401, "{}");
    m_server->enqueue("/oauth2/token", 200, tokenAnswer(kVerified, "refresh-1"));
    m_server->enqueue("/api/auth/me", 200, "{}");
    m_server->enqueue("/api/auth/me", 200, "{}");
    auto first = m_api->get(QStringLiteral("/api/auth/me"));
    auto second = m_api->get(QStringLiteral("/api/auth/me"));
    QCOMPARE(test::await(std::move(first)).status, 200);
    QCOMPARE(test::await(std::move(second)).status, 200);
    QCOMPARE(m_server->requestsTo("/oauth2/token").size(), 1);
    QCOMPARE(m_server->requestsTo("/api/auth/me").size(), 4);
    QVERIFY(m_auth->state().isAuthenticated());
}

// Without a refresh token and without a sign-in waiting for confirmation there is nothing to send.
// The refresh reports false and the retry just returns.
void TestAuth::refreshWhileSignedOutSendsNothing()
{
    QVERIFY(!test::await(m_auth->tryRefresh()));
    test::await(m_auth->retryAfterVerification());
    QVERIFY(m_server->requests().isEmpty());
}

void TestAuth::scopeEndsDuringRefresh()
{
    // The app's own scope, talking to the scripted server: a 401 asks for a refresh, whose
    // request the identity server takes and does not answer yet.
    m_api.reset();
    // The fixture's own service and clients use the first scope, so they go before m_scope is
    // replaced by one whose service and API client talk to the fake server.
    m_auth.reset();
    m_identity.reset();
    m_scope = test::makeScope(
        {m_dir->path(), {QStringLiteral("en-US")}, m_server->url().toString(), m_server->url().toString()});
    m_scope->authServiceProvider()->setState(AuthState::authenticated(someTokens()));
    m_server->enqueue("/api/auth/me", 401, "{}");
    // The last value makes the server take the request and stay silent, which holds the refresh
    // open for as long as the test needs.
    m_server->enqueue("/oauth2/token", FakeHttpServer::Answer{200, {}, true});
    const auto status = std::make_shared<std::optional<int>>();
    QCoro::Task<HttpResponse> request = m_scope->apiClientProvider()->get(QStringLiteral("/api/auth/me"));
    QCoro::Task<void> running = recordStatus(std::move(request), status);
    // Waits until the refresh has reached the server. Ending the scope earlier would test a
    // request that was never sent.
    QVERIFY(test::waitUntil([&] { return m_server->requestsTo("/oauth2/token").size() == 1; }));
    // Another caller finds the refresh under way and waits for its outcome.
    const auto shared = std::make_shared<std::optional<bool>>();
    // This call must join the refresh that is running instead of sending its own; the last check,
    // with one request to the token endpoint, proves it.
    QCoro::Task<bool> refresh = m_scope->authServiceProvider()->tryRefresh();
    QCoro::Task<void> waiting = recordRenewal(std::move(refresh), shared);

    // Quitting: the scope goes (the service before the network access), then what is still
    // posted is delivered, which ends the cut-off refresh after its service is gone.
    m_scope.reset();
    // Runs the event loop until both waiting coroutines have ended. A caller that was never
    // resumed would make this wait run out instead of passing unnoticed.
    QVERIFY(test::waitUntil([&] { return status->has_value() && shared->has_value(); }));
    QCOMPARE(**status, 401); // failed as it was answered, not repeated
    // The second caller is told that nothing was renewed; it must not be left waiting for a
    // service that no longer exists.
    QCOMPARE(**shared, false);
    QCOMPARE(m_server->requestsTo("/api/auth/me").size(), 1);
    QCOMPARE(m_server->requestsTo("/oauth2/token").size(), 1);
}

void TestAuth::tokenLifetimes_data()
{
    QTest::addColumn<QByteArray>("expiresIn");
    QTest::addColumn<qint64>("seconds"); // from now
    // 3,153,600,000 seconds. That is more than 32 bits with a sign can hold, so the product is
    // calculated as long long from its first factor.
    const qint64 century = 100LL * 365 * 24 * 3600;
    QTest::newRow("fraction truncated") << QByteArray("3600.9") << qint64(3600);
    QTest::newRow("already expired") << QByteArray("-5") << qint64(-5);
    // 3e11 seconds are about 9,500 years. ISO text has four digits for the year, so such a date
    // could not be stored and read back, and the lifetime is limited to a century.
    QTest::newRow("past year 9999") << QByteArray("3e11") << century;
    // Turning a floating-point number into an integer that cannot hold it is undefined in C++, so
    // the limit has to apply before the conversion. The last row is the same case with a negative
    // sign.
    QTest::newRow("beyond 64 bits") << QByteArray("1e300") << century;
    QTest::newRow("far in the past") << QByteArray("-1e300") << -century;
}

// Whatever lifetime the server names, the tokens can be stored and read back.
void TestAuth::tokenLifetimes()
{
    QFETCH(QByteArray, expiresIn);
    QFETCH(qint64, seconds);
    const QDateTime before = QDateTime::currentDateTime();
    // The lifetime is put into the body as raw JSON text, so a value such as 1e300 reaches the
    // parser exactly as a server would send it.
    const AuthTokens tokens = AuthService::readTokenResponse(
        HttpResponse{200, R"({"access_token":"a","refresh_token":"r","expires_in":)" + expiresIn + "}"}.json());
    // Two seconds of tolerance for the time that passes between taking "before" and reading the
    // answer.
    QVERIFY(qAbs(before.secsTo(tokens.accessTokenExpiresAt) - seconds) <= 2);
    const std::optional<AuthTokens> stored = AuthTokens::fromJson(tokens.toJson());
    QVERIFY(stored);
    QCOMPARE(stored->accessTokenExpiresAt.toSecsSinceEpoch(), tokens.accessTokenExpiresAt.toSecsSinceEpoch());
}

// The message comes from error_description if there is one, otherwise from error, and otherwise
// from a fixed text. A good status with an incomplete body counts as an unexpected error, not as a
// sign-in.
void TestAuth::passwordSignIn_data()
{
    QTest::addColumn<int>("status"); // 0: no server at that address
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    const int unauth = int(AuthState::Kind::Unauthenticated);
    QTest::newRow("confirmed") << 200 << tokenAnswer(kVerified) << false << int(AuthState::Kind::Authenticated) << "";
    QTest::newRow("not confirmed") << 200 << tokenAnswer(R"({"sub":"u1"})") << false
                                   << int(AuthState::Kind::AwaitingEmailVerification) << "";
    QTest::newRow("error_description") << 401
                                       << QByteArray(
                                              R"({"error":"invalid_grant","error_description":"Falsches Passwort"})")
                                       << false << unauth << "Falsches Passwort";
    QTest::newRow("error only") << 400 << QByteArray(R"({"error":"invalid_request"})") << false << unauth
                                << "invalid_request";
    QTest::newRow("no body") << 500 << QByteArray("oops") << false << unauth << "Login fehlgeschlagen";
    QTest::newRow("unreachable") << 0 << QByteArray() << false << unauth << "Keine Verbindung zum Server";
    QTest::newRow("receive time-out") << 200 << QByteArray() << true << unauth << "Login fehlgeschlagen";
    QTest::newRow("no refresh token") << 200 << QByteArray(R"({"access_token":"x","expires_in":5})") << false << unauth
                                      << "Unerwarteter Fehler: Exception: The token response lacks expires_in, "
                                         "access_token or refresh_token";
    // Nesting beyond the limit makes the answer unreadable, as broken JSON would.
    QByteArray deeper = tokenAnswer(kVerified);
    // Position 1 is just behind the opening brace, so the new member becomes the first of the
    // object. With the object itself this is 64 levels, which is still read.
    deeper.insert(1, R"("deep":)" + nested(63) + ",");
    QTest::newRow("64 levels") << 200 << deeper << false << int(AuthState::Kind::Authenticated) << "";
    deeper = tokenAnswer(kVerified);
    // The brackets are balanced here, so the depth is the sole reason why the answer is
    // unreadable. It then looks like an answer without any fields and gives the same message as a
    // missing refresh token.
    deeper.insert(1, R"("deep":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + ",");
    QTest::newRow("100,000 levels") << 200 << deeper << false << unauth
                                    << "Unerwarteter Fehler: Exception: The token response lacks expires_in, "
                                       "access_token or refresh_token";
}

void TestAuth::passwordSignIn()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, silent);
    QFETCH(int, kind);
    QFETCH(QString, message);
    FileSecretStore file(m_dir->filePath("appdata"));
    // A marker in the place of the tokens: if it is still there at the end, the sign-in has stored
    // nothing.
    test::await(file.write(AuthTokenStorage::kKey, QStringLiteral("earlier")));
    if (status == 0) {
        const QUrl gone = m_server->url();
        // The address is copied before the server goes, so the new client aims at a port where
        // nothing answers any more.
        m_server.reset(); // nothing listens there any more
        m_identity =
            std::make_unique<HttpClient>(m_scope->networkAccessManager(), HttpClient::Options{gone, 2000, 2000, {}});
        m_auth = std::make_unique<AuthService>(m_identity.get(),
                                               FusionAuthConfig{gone.toString(), "c", gone.toString(), 8765},
                                               m_scope->authTokenStorageProvider(), m_scope->databaseProvider());
    } else {
        // A short receive time-out lets the row with the silent server end after 300 ms instead of
        // the usual ten seconds.
        if (silent)
            makeService(300);
        m_server->enqueue("/oauth2/token", FakeHttpServer::Answer{status, body, silent});
    }
    QList<AuthState::Kind> seen;
    // Connected before the sign-in starts, because the change to Authenticating is the first one
    // and would otherwise be missed.
    connect(m_auth.get(), &AuthService::stateChanged, this,
            [&](const AuthState &, const AuthState &next) { seen << next.kind; });
    test::await(m_auth->loginWithPassword(QStringLiteral("a@b.de"), QStringLiteral("pa+ss&word")));
    QCOMPARE(seen.first(), AuthState::Kind::Authenticating);
    QCOMPARE(int(m_auth->state().kind), kind);
    QCOMPARE(m_auth->state().message.value_or(QString()), message);
    const QString stored = test::await(file.read(AuthTokenStorage::kKey)).value_or(QString());
    // Tokens replace the marker just for a confirmed account. One that still waits for
    // confirmation leaves the storage alone, as a failed sign-in does.
    QCOMPARE(stored == u"earlier", kind != int(AuthState::Kind::Authenticated));
    if (status != 0) {
        const QByteArray sent = m_server->requestsTo("/oauth2/token").first().body;
        QVERIFY(sent.contains("grant_type=password"));
        // In a form body a bare + would be read as a space and a bare & would start the next
        // field, so both have to be escaped: "pa+ss&word" is sent as "pa%2Bss%26word".
        QVERIFY(sent.contains("password=pa%2Bss%26word"));
        QVERIFY(sent.contains("scope=offline_access"));
    }
    if (kind == int(AuthState::Kind::AwaitingEmailVerification))
        QCOMPARE(m_auth->state().email, QStringLiteral("a@b.de"));
}

// The first usable text wins. A "detail" that is a list is passed over in favour of "message", and
// if no field holds text the fixed message is used.
void TestAuth::registration_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message"); // "" for success
    QTest::newRow("accepted") << 201 << QByteArray("{}") << "";
    QTest::newRow("detail text") << 400 << QByteArray(R"({"detail":"Email bereits registriert"})")
                                 << "Email bereits registriert";
    QTest::newRow("detail a list, message text")
        << 422 << QByteArray(R"({"detail":[1],"message":"Ungültig"})") << "Ungültig";
    QTest::newRow("neither") << 500 << QByteArray(R"({"detail":[1]})") << "Registrierung fehlgeschlagen";
    QTest::newRow("error field") << 400 << QByteArray(R"({"error":"weak"})") << "weak";
}

void TestAuth::registration()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    m_server->enqueue("/api/auth/register", status, body);
    const auto result = test::await(m_auth->registerWithPassword(QStringLiteral("n@b.de"), QStringLiteral("secret12")));
    // An empty result means success, and a failure returns the message. value_or() turns both into
    // text, so one column covers the two cases.
    QCOMPARE(result.value_or(QString()), message);
    const auto sent = m_server->requestsTo("/api/auth/register").first();
    // Compared byte for byte, which also fixes the order of the keys.
    QCOMPARE(sent.body, QByteArray(R"({"email":"n@b.de","password":"secret12"})"));
    QVERIFY(!sent.headers.contains("authorization"));
    if (message.isEmpty()) {
        QCOMPARE(m_auth->state().kind, AuthState::Kind::AwaitingEmailVerification);
    } else {
        // A refused registration ends signed out, and the state carries the same message that the
        // call returned.
        QCOMPARE(m_auth->state().kind, AuthState::Kind::Unauthenticated);
        QCOMPARE(*m_auth->state().message, message);
    }
}

// The waiting state keeps the address and password from the registration, so each retry is a full
// password sign-in without asking the user again.
void TestAuth::verificationWait()
{
    m_server->enqueue("/api/auth/register", 201, "{}");
    test::await(m_auth->registerWithPassword(QStringLiteral("n@b.de"), QStringLiteral("secret12")));
    // Not confirmed yet: back to waiting. Confirmed: signed in.
    m_server->enqueue("/oauth2/token", 200, tokenAnswer(R"({"email_verified":false})"));
    test::await(m_auth->retryAfterVerification());
    // The server accepted the password but the claim is still false. The service has to return to
    // waiting with the credentials kept, or the next retry would have nothing to send.
    QCOMPARE(m_auth->state().kind, AuthState::Kind::AwaitingEmailVerification);
    m_server->enqueue("/oauth2/token", 200, tokenAnswer(kVerified));
    test::await(m_auth->retryAfterVerification());
    QVERIFY(m_auth->state().isAuthenticated());
    // Shows that the retry used the password given at registration, since the test never passed it
    // again.
    QVERIFY(m_server->requestsTo("/oauth2/token").last().body.contains("password=secret12"));

    // Sets the waiting state directly, as the sign-in above has just left it. Cancelling has to
    // give the plain signed-out state, equal to one without a message.
    m_auth->setState(AuthState::awaitingEmailVerification("x", "y"));
    m_auth->cancelWaitingForVerification();
    QCOMPARE(m_auth->state(), AuthState::unauthenticated());
}

QTEST_MAIN(TestAuth)
#include "tst_auth.moc"
