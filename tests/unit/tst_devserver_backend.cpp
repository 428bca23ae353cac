// The backend of liftora-devserver over real HTTP: bearer tokens, sync push and pull with the
// six row kinds, "since", the profile and account deletion.
#include "dev_server_process.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using liftora::test::DevServerOptions;
using liftora::test::DevServerProcess;
using liftora::test::HttpAnswer;

namespace {

// Shared by the accounts in these tests, including the one on the separate server in
// bearerRefusals_data, so signIn needs no password argument.
const QString kPassword = QStringLiteral("correct horse 1");
// The keys of the six lists in push bodies and pull answers. Tests loop over this list to show
// that nothing is left in any kind, so a kind missing here would go unchecked.
const QStringList kKinds = {QStringLiteral("phases"),
                            QStringLiteral("exerciseTags"),
                            QStringLiteral("exercises"),
                            QStringLiteral("exerciseTagAssignments"),
                            QStringLiteral("exercisePhaseConfigs"),
                            QStringLiteral("exercisePhaseSets")};

// Turns JSON text into an object. Text that does not parse gives an empty object and no error, so
// a typo in a literal shows up only in later checks, such as the row count of 8 in the round trip
// test.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// One row of every kind, with every key of the wire format and values of every form: nulls,
// ARGB colours above 2^31, reals, flags both ways, texts with quotes, line breaks and non-ASCII.
QJsonObject everyKind(const QString &tag)
{
    // The rows refer to each other through their ids: a set names its config, a config names its
    // exercise and phase, an assignment names its exercise and tag. There are 8 rows in all,
    // because exercises and sets have two each. The colour 4293870660 does not fit a signed 32-bit
    // integer, whose largest value is 2147483647.
    QJsonObject body = parse(R"({
      "phases": [
        {"id": "phase-@", "name": "Kraft \u0022A\u0022 ✓", "color": 4293870660, "orderIndex": 2,
         "createdAt": "2025-03-01T13:05:09.000Z", "updatedAt": "2025-03-02T08:00:00.000Z",
         "isDeleted": false}],
      "exerciseTags": [
        {"id": "tag-@", "name": "Beine", "color": null,
         "createdAt": "2025-03-01T13:05:09.000Z", "updatedAt": "2025-03-01T13:05:09.000Z",
         "isDeleted": true}],
      "exercises": [
        {"id": "exercise-@", "name": "Kniebeuge tief", "description": "Line 1\nLine 2 — ü",
         "type": "timer", "intensityUnit": "weight",
         "imagePath": "/home/u/Documents/exercise_photos/a b.jpg",
         "createdAt": "2025-03-01T13:05:09.000Z", "updatedAt": "2025-03-03T10:11:12.000Z",
         "isDeleted": false},
        {"id": "exercise2-@", "name": "Plank", "description": null, "type": "reps",
         "intensityUnit": "none", "imagePath": null,
         "createdAt": "2025-03-01T13:05:09.000Z", "updatedAt": "2025-03-01T13:05:09.000Z",
         "isDeleted": true}],
      "exerciseTagAssignments": [
        {"id": "assignment-@", "exerciseId": "exercise-@", "tagId": "tag-@",
         "createdAt": "2025-03-01T13:05:09.000Z"}],
      "exercisePhaseConfigs": [
        {"id": "config-@", "exerciseId": "exercise-@", "phaseId": "phase-@",
         "createdAt": "2025-03-01T13:05:09.000Z", "updatedAt": "2025-03-01T13:05:09.000Z",
         "isDeleted": false}],
      "exercisePhaseSets": [
        {"id": "set-@", "exercisePhaseConfigId": "config-@", "setNumber": 1,
         "setType": "working", "targetReps": 12, "targetSeconds": null,
         "targetDistance": null, "intensity": 82.5, "notes": "langsam, 3-1-3",
         "createdAt": "2025-03-01T13:05:09.000Z", "updatedAt": "2025-03-01T13:05:09.000Z",
         "isDeleted": false},
        {"id": "set2-@", "exercisePhaseConfigId": "config-@", "setNumber": 2,
         "setType": "rest", "targetReps": null, "targetSeconds": 90,
         "targetDistance": 2.5, "intensity": 0.1, "notes": null,
         "createdAt": "2025-03-01T13:05:09.000Z", "updatedAt": "2025-03-01T13:05:09.000Z",
         "isDeleted": false}]
    })");
    // Ids unique to the caller.
    const QByteArray text = QJsonDocument(body).toJson().replace("-@", ("-" + tag).toUtf8());
    // The replacement works on the serialized text, so an id and the references to it change
    // together. With the tag "leaving", "config-@" becomes "config-leaving" both in the config row
    // and in the two sets that name it. Tests can then find their own rows by the end of the id.
    return QJsonDocument::fromJson(text).object();
}

// Builds a push body with a single phase. createdAt is fixed and updatedAt has a fixed default, so
// two calls with the same id and name give identical rows. sinceReturnsExactlyTheLaterChanges
// relies on this to send a push that changes nothing.
QJsonObject onePhase(const QString &id, const QString &name,
                     const QString &updatedAt = QStringLiteral("2025-03-01T13:05:09.000Z"))
{
    return QJsonObject{{QStringLiteral("phases"), QJsonArray{QJsonObject{{QStringLiteral("id"), id},
                                                                         {QStringLiteral("name"), name},
                                                                         {QStringLiteral("color"), QJsonValue::Null},
                                                                         {QStringLiteral("orderIndex"), 0},
                                                                         {QStringLiteral("createdAt"),
                                                                          QStringLiteral("2025-03-01T13:05:09.000Z")},
                                                                         {QStringLiteral("updatedAt"), updatedAt},
                                                                         {QStringLiteral("isDeleted"), false}}}}};
}

// Encodes an object as one segment of a JWT: compact JSON in base64url without the "=" padding, as
// the JWT format requires. Tokens assembled from these segments are well formed, so the server has
// to refuse them for their content or signature.
QByteArray jsonPart(const QJsonObject &object)
{
    return QJsonDocument(object)
        .toJson(QJsonDocument::Compact)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// `levels` lists inside one another around a number.
QByteArray nested(int levels)
{
    // For example, nested(2) gives [[1]]. The objects and lists written around the result add to
    // the depth, so callers have to count those as well.
    return QByteArray(levels, '[') + '1' + QByteArray(levels, ']');
}

// Row ids per kind in a pull answer.
QStringList idsOf(const QJsonObject &pull, const QString &kind)
{
    // The order of the answer is kept and duplicates stay in, so comparing with a one-element list
    // also shows that the row came exactly once. A missing kind gives an empty list.
    QStringList ids;
    for (const QJsonValue &row : pull.value(kind).toArray())
        ids << row.toObject().value(QStringLiteral("id")).toString();
    return ids;
}

} // namespace

// The tests share one server process and its stored rows, and Qt Test runs the slots in the order
// of their declaration. Some of them depend on that order: m_otherUser must have no rows in the
// round trip test and no phases before sixtyFourLevelsAreAccepted, which stores the first one. A
// new test that needs a known state should create its own account with newUser.
class TestDevServerBackend : public QObject {
    Q_OBJECT

private:
    // Declared before m_server on purpose of lifetime: members are destroyed in reverse order, so
    // the process object goes first and the folder with its data after it.
    QTemporaryDir m_folder;
    std::unique_ptr<DevServerProcess> m_server;
    QByteArray m_deviceA; // two sign-ins of one user: two devices
    QByteArray m_deviceB;
    // Token of a second account, used to show that users do not see each other's rows and as the
    // sender of the refused requests. Refused pushes must store nothing, so its lists stay empty
    // until the 64-level test.
    QByteArray m_otherUser;

    // Takes the server as a parameter because bearerRefusals_data also signs in at two other
    // server processes. An answer without an access token gives an empty array, which callers can
    // check with isEmpty().
    QByteArray signIn(DevServerProcess &server, const QString &email)
    {
        return server.passwordGrant(email, kPassword).value(QStringLiteral("access_token")).toString().toUtf8();
    }

    // Creates the account on the shared server and signs in at once. An empty token means that one
    // of the two steps failed; the address must not be registered yet.
    QByteArray newUser(const QString &email)
    {
        if (!m_server->createAccount(email, kPassword))
            return {};
        return signIn(*m_server, email);
    }

    // Sends a well-formed object as JSON. Tests of broken bodies call send() with raw bytes
    // instead, since a QJsonObject cannot hold invalid JSON.
    HttpAnswer push(const QByteArray &token, const QJsonObject &body)
    {
        return m_server->http().sendJson("POST", m_server->backend(QStringLiteral("/api/sync/push")), body, token);
    }

    // Fetches the rows of the token's user. Any status but 200 gives an empty object, so a test
    // that expects a refusal passes a status pointer to read the code.
    QJsonObject pull(const QByteArray &token, const QString &since = QString(), int *status = nullptr)
    {
        QUrl url = m_server->backend(QStringLiteral("/api/sync/pull"));
        // Null and empty differ here: a null string leaves the query out and asks for everything,
        // while an empty but non-null string sends "since=" with no value.
        // pullRefusesAnUnreadableSince needs that second form. The value is percent-encoded first,
        // so 13:05:09 becomes 13%3A05%3A09, and StrictMode takes the text as already encoded.
        if (!since.isNull())
            url.setQuery(QStringLiteral("since=") + QString::fromLatin1(QUrl::toPercentEncoding(since)),
                         QUrl::StrictMode);
        const HttpAnswer answer = m_server->http().get(url, token);
        if (status)
            *status = answer.status;
        return answer.status == 200 ? answer.object() : QJsonObject();
    }

    // The body is used for PUT only. Other methods go out with an empty body and just the
    // Authorization header, so an object passed with GET or DELETE would be dropped.
    HttpAnswer me(const QByteArray &method, const QByteArray &token, const QJsonObject &body = {})
    {
        const QUrl url = m_server->backend(QStringLiteral("/api/auth/me"));
        if (method == "PUT")
            return m_server->http().sendJson(method, url, body, token);
        return m_server->http().send(method, url, {}, {{"Authorization", "Bearer " + token}});
    }

private slots:
    // Starts the server before any account is made, then signs in. If a check fails here, Qt Test
    // does not run the test functions, so they can count on three usable tokens.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        DevServerOptions options;
        options.dataDir = m_folder.filePath(QStringLiteral("data"));
        m_server = std::make_unique<DevServerProcess>(options);
        QVERIFY2(m_server->start(), qPrintable(m_server->lastError()));
        m_deviceA = newUser(QStringLiteral("ada@example.test"));
        // A second sign-in with the same account, not a second account. The tokens must differ for
        // the two to stand for separate devices.
        m_deviceB = signIn(*m_server, QStringLiteral("ada@example.test"));
        m_otherUser = newUser(QStringLiteral("bob@example.test"));
        QVERIFY2(!m_deviceA.isEmpty() && !m_deviceB.isEmpty() && !m_otherUser.isEmpty(),
                 qPrintable(m_server->lastError()));
        QVERIFY(m_deviceA != m_deviceB);
    }

    // Builds the Authorization headers from real tokens, so each one is wrong in a single known
    // way. This runs after initTestCase, since it takes m_deviceA apart and signs in to the
    // account made there.
    void bearerRefusals_data()
    {
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QString>("detail");

        // A JWT has three segments separated by dots: header, claims and signature, here parts[0],
        // parts[1] and parts[2].
        const QList<QByteArray> parts = m_deviceA.split('.');
        QJsonObject claims =
            QJsonDocument::fromJson(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding)).object();
        // Only the user id changes, while the signature still belongs to the old claims. A server
        // that read the claims without checking the signature would accept this token as another
        // user's.
        claims[QStringLiteral("sub")] = QStringLiteral("someone-else");
        const QByteArray tampered = parts[0] + '.' + jsonPart(claims) + '.' + parts[2];
        // Keeps the real claims but names "none" as the algorithm and leaves the signature empty,
        // hence the trailing dot. The server must not let the token choose to go unsigned.
        const QByteArray unsigned_ =
            jsonPart(QJsonObject{{QStringLiteral("alg"), QStringLiteral("none")}}) + '.' + parts[1] + '.';

        // The same data folder, so the same key, but tokens that expire at once.
        DevServerOptions expiring;
        expiring.dataDir = m_server->dataDir();
        expiring.tokenLifetimeSeconds = 0;
        DevServerProcess twin(expiring);
        QVERIFY2(twin.start(), qPrintable(twin.lastError()));
        // No account is created on this server: the address is already in the shared data folder.
        // A lifetime of 0 seconds gives an expired token without any waiting.
        const QByteArray expired = signIn(twin, QStringLiteral("ada@example.test"));
        QVERIFY(!expired.isEmpty());
        twin.stop();

        // Runs with default options instead of the shared data folder, so its token is signed with
        // a different key. The address and password are the same as on the shared server, so
        // matching account details alone must not get the token accepted.
        DevServerProcess stranger;
        QVERIFY2(stranger.start(), qPrintable(stranger.lastError()));
        QVERIFY(stranger.createAccount(QStringLiteral("ada@example.test"), kPassword));
        const QByteArray foreign = signIn(stranger, QStringLiteral("ada@example.test"));
        QVERIFY(!foreign.isEmpty());

        // An empty array stands for a request without the header, which bearerRefusals turns into
        // an empty header list.
        QTest::newRow("no header") << QByteArray() << "Sign-in required";
        QTest::newRow("basic scheme") << QByteArray("Basic YWRhOnB3") << "must be \"Bearer";
        QTest::newRow("bearer alone") << QByteArray("Bearer") << "must be \"Bearer";
        QTest::newRow("not a jwt") << QByteArray("Bearer not.a.jwt") << "not valid";
        QTest::newRow("tampered claims") << "Bearer " + tampered << "not valid";
        QTest::newRow("alg none") << "Bearer " + unsigned_ << "not valid";
        QTest::newRow("other server's key") << "Bearer " + foreign << "not valid";
        // The detail must say "expired" and not "not valid", which shows that the signature was
        // accepted and the lifetime was the reason for the refusal.
        QTest::newRow("expired") << "Bearer " + expired << "expired";
        // The same expired token with a lower-case scheme. Getting "expired" and not the message
        // about the form of the header shows that the scheme is matched without regard to case.
        QTest::newRow("scheme in lower case") << "bearer " + expired << "expired";
        // As deep as fits into the largest head the HTTP server reads (80 KB).
        const QByteArray deep = QByteArray(20000, '[') + QByteArray(20000, ']');
        // The 40,000 brackets become 53,334 base64url characters in the place of the token's
        // header segment. The server has to decode and parse this before it can check a signature,
        // so the nesting must end in an ordinary 401.
        QTest::newRow("20,000-level header")
            << "Bearer " + deep.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) + '.'
                   + parts[1] + '.' + parts[2]
            << "not valid";
    }

    void bearerRefusals()
    {
        QFETCH(QByteArray, authorization);
        QFETCH(QString, detail);

        // Uses send() directly because the helpers put "Bearer " in front of the token, while
        // these rows need full control of the header value.
        HttpAnswer answer = m_server->http().send(
            "GET", m_server->backend(QStringLiteral("/api/sync/pull")), {},
            authorization.isEmpty() ? liftora::test::HttpClient::Headers{}
                                    : liftora::test::HttpClient::Headers{{"Authorization", authorization}});
        QCOMPARE(answer.status, 401);
        QVERIFY2(answer.object().value(QStringLiteral("detail")).toString().contains(detail), answer.body.constData());
        // A 401 has to carry this header in HTTP, and it tells the client which scheme to use.
        QVERIFY(answer.header("WWW-Authenticate").startsWith("Bearer"));
    }

    void everySignedInEndpointNeedsAToken()
    {
        const QList<QPair<QByteArray, QString>> endpoints = {{"GET", QStringLiteral("/api/sync/pull")},
                                                             {"POST", QStringLiteral("/api/sync/push")},
                                                             {"GET", QStringLiteral("/api/auth/me")},
                                                             {"PUT", QStringLiteral("/api/auth/me")},
                                                             {"DELETE", QStringLiteral("/api/auth/me")}};
        // The requests have a JSON content type and a parsable body, so a 401 shows that the
        // missing token is reported before anything else about the request.
        for (const auto &[method, path] : endpoints) {
            const HttpAnswer answer =
                m_server->http().send(method, m_server->backend(path), "{}", {{"Content-Type", "application/json"}});
            QVERIFY2(answer.status == 401, qPrintable(method + ' ' + path));
        }
        // The counterpart with a token: the path exists and answers 200, so the refusals above
        // come from the missing token.
        QCOMPARE(m_server->http().get(m_server->backend(QStringLiteral("/api/auth/me")), m_deviceA).status, 200);
    }

    void pushThenPullFromAnotherDeviceKeepsEveryValue()
    {
        const QJsonObject body = everyKind(QStringLiteral("roundtrip"));
        const HttpAnswer pushed = push(m_deviceA, body);
        QCOMPARE(pushed.status, 200);
        // One phase, one tag, two exercises, one assignment, one config and two sets make 8.
        QCOMPARE(pushed.object().value(QStringLiteral("received")).toInt(), 8);

        const QJsonObject pulled = pull(m_deviceB);
        QVERIFY(!pulled.isEmpty());
        // Requires UTC with exactly three decimals, as in 2025-03-01T13:05:09.000Z. With this
        // fixed width, text order equals time order, which other tests use when they compare two
        // positions as strings.
        static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)"));
        QVERIFY(iso.match(pulled.value(QStringLiteral("serverTimestamp")).toString()).hasMatch());
        for (const QString &kind : kKinds) {
            const QJsonArray sent = body.value(kind).toArray();
            QJsonArray got;
            // The account is shared with other tests, so only rows with this test's id ending are
            // counted.
            for (const QJsonValue &row : pulled.value(kind).toArray()) {
                if (row.toObject().value(QStringLiteral("id")).toString().endsWith(u"roundtrip"))
                    got.append(row);
            }
            QCOMPARE(got.size(), sent.size());
            // Compares whole rows, so a lost key, an added key or a rounded number such as 82.5
            // fails. The order of the rows within a kind does not matter.
            for (const QJsonValue &row : sent)
                QVERIFY2(got.contains(row), qPrintable(kind + QJsonDocument(row.toObject()).toJson()));
        }
        // Keys of no kind are not kept; the other user sees none of it.
        const QJsonObject other = pull(m_otherUser);
        for (const QString &kind : kKinds)
            QVERIFY(other.value(kind).toArray().isEmpty());
    }

    // Walks through the cycle of a syncing client: pull, keep serverTimestamp, and pass it as
    // "since" the next time. A fresh account keeps the lists free of rows from other tests.
    void sinceReturnsExactlyTheLaterChanges()
    {
        const QByteArray token = newUser(QStringLiteral("since@example.test"));
        QVERIFY(!token.isEmpty());
        const QJsonObject first = pull(token);
        QCOMPARE(first.size(), 7); // the position and six lists, all empty
        // isArray() is checked separately because toArray() would also turn a missing key into an
        // empty list.
        for (const QString &kind : kKinds)
            QVERIFY(first.value(kind).isArray() && first.value(kind).toArray().isEmpty());
        const QString t0 = first.value(QStringLiteral("serverTimestamp")).toString();

        QCOMPARE(push(token, onePhase(QStringLiteral("p1"), QStringLiteral("One"))).status, 200);
        const QJsonObject second = pull(token, t0);
        QCOMPARE(idsOf(second, QStringLiteral("phases")), QStringList{QStringLiteral("p1")});
        const QString t1 = second.value(QStringLiteral("serverTimestamp")).toString();
        // The position must move on after a change, and a pull from the new position must not
        // return the same row again.
        QVERIFY(t1 > t0);
        QVERIFY(pull(token, t1).value(QStringLiteral("phases")).toArray().isEmpty());

        // The same values again are no change; new values are.
        QCOMPARE(push(token, onePhase(QStringLiteral("p1"), QStringLiteral("One"))).status, 200);
        QVERIFY(pull(token, t1).value(QStringLiteral("phases")).toArray().isEmpty());
        // updatedAt is the same as in the first push, so the new name alone must make the row
        // count as changed. The server cannot rely on the client's updatedAt to find changes.
        QCOMPARE(push(token, onePhase(QStringLiteral("p1"), QStringLiteral("One again"))).status, 200);
        QCOMPARE(idsOf(pull(token, t1), QStringLiteral("phases")), QStringList{QStringLiteral("p1")});

        // Without "since": everything of the user.
        QCOMPARE(pull(token).value(QStringLiteral("phases")).toArray().size(), 1);
    }

    // Checks that the pull position does not depend on a wall clock that moves forward. It sets
    // the server's sync clock through a development endpoint, which makes the two awkward cases
    // repeatable.
    void noRowSlipsPastThePullPosition()
    {
        const QByteArray token = newUser(QStringLiteral("clock@example.test"));
        // Returns the HTTP status, so callers can check accepted and refused values alike. The
        // value is a QJsonValue because both texts and null are sent.
        auto holdClock = [&](const QJsonValue &at) {
            return m_server->http()
                .sendJson("PUT", m_server->backend(QStringLiteral("/_devserver/sync-clock")),
                          QJsonObject{{QStringLiteral("at"), at}})
                .status;
        };
        const QDateTime now = QDateTime::currentDateTimeUtc();

        // A write in the very millisecond of the pull.
        QCOMPARE(holdClock(now.toString(Qt::ISODateWithMs)), 200);
        const QString t0 = pull(token).value(QStringLiteral("serverTimestamp")).toString();
        QCOMPARE(push(token, onePhase(QStringLiteral("same-ms"), QStringLiteral("Same"))).status, 200);
        const QJsonObject first = pull(token, t0);
        QCOMPARE(idsOf(first, QStringLiteral("phases")), QStringList{QStringLiteral("same-ms")});
        const QString t1 = first.value(QStringLiteral("serverTimestamp")).toString();
        // The held clock has not moved between the two pulls, yet the position must be later. With
        // equal positions, a client could not tell rows it already has from rows written in the
        // same millisecond.
        QVERIFY(t1 > t0);

        // A wall clock that went back a day.
        QCOMPARE(holdClock(now.addDays(-1).toString(Qt::ISODateWithMs)), 200);
        // By the wall clock this write is a day older than t1. It must still come back for t1, or
        // a device that had already pulled would never receive the row.
        QCOMPARE(push(token, onePhase(QStringLiteral("clock-back"), QStringLiteral("Back"))).status, 200);
        QCOMPARE(idsOf(pull(token, t1), QStringLiteral("phases")), QStringList{QStringLiteral("clock-back")});

        QCOMPARE(holdClock(QJsonValue::Null), 200);
        // A text that is no time must be refused, while null above is an accepted value.
        QCOMPARE(holdClock(QStringLiteral("noon")), 400);
    }

    void pullRefusesAnUnreadableSince()
    {
        int status = 0;
        pull(m_deviceA, QStringLiteral("yesterday"), &status);
        QCOMPARE(status, 400);
        // QStringLiteral("") is empty but not null, so pull() sends the parameter without a value.
        // That must be an error and not a request for everything.
        pull(m_deviceA, QStringLiteral(""), &status);
        QCOMPARE(status, 400);
    }

    // The second push carries an older updatedAt, 1 March against 5 March, and still replaces the
    // first. The order of arrival decides, not the time stamps of the devices.
    void theLastPushWins()
    {
        const QByteArray token = newUser(QStringLiteral("wins@example.test"));
        QCOMPARE(push(token, onePhase(QStringLiteral("p"), QStringLiteral("From A"),
                                      QStringLiteral("2025-03-05T00:00:00.000Z")))
                     .status,
                 200);
        const QByteArray deviceB = signIn(*m_server, QStringLiteral("wins@example.test"));
        QCOMPARE(push(deviceB, onePhase(QStringLiteral("p"), QStringLiteral("From B"),
                                        QStringLiteral("2025-03-01T00:00:00.000Z")))
                     .status,
                 200);
        const QJsonArray phases = pull(token).value(QStringLiteral("phases")).toArray();
        // Both pushes use the id "p", so the second must overwrite the row and not add another.
        QCOMPARE(phases.size(), 1);
        QCOMPARE(phases[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("From B"));
    }

    void malformedPushes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("detail");

        // A valid row that comes before the bad one. It lets malformedPushes check that nothing of
        // a refused push is kept.
        const QByteArray good =
            R"({"id": "ok-1", "name": "Fine", "createdAt": "2025-03-01T13:05:09.000Z", "updatedAt": "2025-03-01T13:05:09.000Z"})";
        // Puts the bad row second, at index 1, which is why the expected messages name phases[1].
        // They show that the server reports the position of the faulty row and not just the kind.
        auto phases = [&](const QByteArray &bad) { return R"({"phases": [)" + good + ", " + bad + "]}"; };
        // Valid dates for the bad rows, so each row has a single fault and the message cannot come
        // from a missing date.
        const QByteArray stamps = R"("createdAt": "2025-03-01T13:05:09.000Z", "updatedAt": "2025-03-01T13:05:09.000Z")";
        QTest::newRow("not json") << QByteArray("{phases:") << "not valid JSON";
        QTest::newRow("100,000 levels") << R"({"phases": [)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "]}"
                                        << "not valid JSON";
        // The depth is the outer object, the phases list and the row, which make 3, plus 62 lists:
        // 65, one above the limit. sixtyFourLevelsAreAccepted covers the other side with 61 lists.
        QTest::newRow("65 levels in a row")
            << phases(R"({"id": "x", "name": "X", "extra": )" + nested(62) + ", " + stamps + "}") << "not valid JSON";
        QTest::newRow("a list") << QByteArray("[]") << "JSON object";
        QTest::newRow("list of the wrong type") << QByteArray(R"({"phases": {}})") << "\"phases\" must be a list";
        QTest::newRow("row not an object") << phases("7") << "phases[1] must be a JSON object";
        QTest::newRow("no id") << phases(R"({"name": "X", )" + stamps + "}") << "phases[1].id is required";
        QTest::newRow("empty id") << phases(R"({"id": "", "name": "X", )" + stamps + "}") << "phases[1].id";
        QTest::newRow("null name") << phases(R"({"id": "x", "name": null, )" + stamps + "}")
                                   << "phases[1].name is required";
        // One character above the limit of 50 for phases. Exercises allow 100, so the last row of
        // this table uses 101.
        QTest::newRow("name too long") << phases(R"({"id": "x", "name": ")" + QByteArray(51, 'n') + R"(", )" + stamps
                                                 + "}")
                                       << "1 to 50";
        QTest::newRow("colour as text") << phases(R"({"id": "x", "name": "X", "color": "red", )" + stamps + "}")
                                        << "phases[1].color must be an integer";
        QTest::newRow("fractional order") << phases(R"({"id": "x", "name": "X", "orderIndex": 1.5, )" + stamps + "}")
                                          << "orderIndex must be an integer";
        // Writes out both dates instead of using stamps, because createdAt is the field under
        // test.
        QTest::newRow("unreadable date") << phases(
            R"({"id": "x", "name": "X", "createdAt": "March", "updatedAt": "2025-03-01T13:05:09.000Z"})")
                                         << "createdAt must be an ISO 8601";
        QTest::newRow("deleted as text") << phases(R"({"id": "x", "name": "X", "isDeleted": "true", )" + stamps + "}")
                                         << "isDeleted must be true or false";
        // Here the faulty row is alone in its list, so the message names index 0.
        QTest::newRow("set without number")
            << QByteArray(R"({"exercisePhaseSets": [{"id": "s", "exercisePhaseConfigId": "c", )" + stamps + "}]}")
            << "exercisePhaseSets[0].setNumber is required";
        QTest::newRow("distance as text") << QByteArray(
            R"({"exercisePhaseSets": [{"id": "s", "exercisePhaseConfigId": "c", "setNumber": 1, "targetDistance": "2", )"
            + stamps + "}]}") << "targetDistance must be a number";
        QTest::newRow("assignment without tag") << QByteArray(
            R"({"exerciseTagAssignments": [{"id": "a", "exerciseId": "e", "createdAt": "2025-03-01T13:05:09.000Z"}]})")
                                                << "tagId is required";
        QTest::newRow("exercise name of 101")
            << QByteArray(R"({"exercises": [{"id": "e", "name": ")" + QByteArray(101, 'e') + R"(", )" + stamps + "}]}")
            << "1 to 100";
    }

    void malformedPushes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, detail);

        const QByteArray token = m_otherUser;
        // The position just before the push. Pulling from it afterwards would show any row that
        // the refused push had stored.
        const QString before = pull(token).value(QStringLiteral("serverTimestamp")).toString();
        const HttpAnswer answer =
            m_server->http().send("POST", m_server->backend(QStringLiteral("/api/sync/push")), body,
                                  {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}});
        QCOMPARE(answer.status, 400);
        QVERIFY2(answer.object().value(QStringLiteral("detail")).toString().contains(detail), answer.body.constData());
        // All or nothing: the good row before the bad one was not stored either.
        const QJsonObject after = pull(token, before);
        for (const QString &kind : kKinds)
            QVERIFY(after.value(kind).toArray().isEmpty());
    }

    // Nesting up to the limit is read as usual; the server lives on after the refusals above.
    void sixtyFourLevelsAreAccepted()
    {
        // The outer object, the list and the row make 3 levels, and 61 lists bring the depth to
        // 64. The key "extra" belongs to no phase field and must not cause a refusal.
        const QByteArray body =
            R"({"phases": [{"id": "deep-1", "name": "Deep", "extra": )" + nested(61)
            + R"(, "createdAt": "2025-03-01T13:05:09.000Z", "updatedAt": "2025-03-01T13:05:09.000Z"}]})";
        const HttpAnswer answer =
            m_server->http().send("POST", m_server->backend(QStringLiteral("/api/sync/push")), body,
                                  {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + m_otherUser}});
        QCOMPARE(answer.status, 200);
        // Expects exactly one phase. This also fails if an earlier refused push had left its
        // "ok-1" row behind for this user.
        QCOMPARE(idsOf(pull(m_otherUser), QStringLiteral("phases")), QStringList{QStringLiteral("deep-1")});
    }

    // The token is valid, so the content type is what gets refused, with 415 and not 400 for a
    // body that could not be read.
    void pushNeedsJson()
    {
        const HttpAnswer answer = m_server->http().send(
            "POST", m_server->backend(QStringLiteral("/api/sync/push")), "phases=1",
            {{"Content-Type", "application/x-www-form-urlencoded"}, {"Authorization", "Bearer " + m_otherUser}});
        QCOMPARE(answer.status, 415);
        QVERIFY(!answer.object().value(QStringLiteral("detail")).toString().isEmpty());
    }

    void profileReadAndUpdate()
    {
        const QByteArray token = newUser(QStringLiteral("profile@example.test"));
        const HttpAnswer initial = me("GET", token);
        QCOMPARE(initial.status, 200);
        const QJsonObject profile = initial.object();
        QVERIFY(!profile.value(QStringLiteral("id")).toString().isEmpty());
        // isNull() is true for a JSON null but false for a missing key. The new profile must
        // therefore contain each of these keys, with null as its value.
        for (const char *key :
             {"displayName", "avatarUrl", "birthDate", "bodyWeightKg", "weightUnit", "distanceUnit", "locale"})
            QVERIFY2(profile.value(QLatin1String(key)).isNull(), key);
        QVERIFY(
            QDateTime::fromString(profile.value(QStringLiteral("createdAt")).toString(), Qt::ISODateWithMs).isValid());
        QVERIFY(
            QDateTime::fromString(profile.value(QStringLiteral("updatedAt")).toString(), Qt::ISODateWithMs).isValid());

        const QJsonObject change{{QStringLiteral("displayName"), QStringLiteral("Ada <Lovelace>")},
                                 {QStringLiteral("birthDate"), QStringLiteral("1990-02-28")},
                                 {QStringLiteral("bodyWeightKg"), 82.5},
                                 {QStringLiteral("locale"), QStringLiteral("de-CH")}};
        QCOMPARE(me("PUT", token, change).status, 200);
        const QJsonObject saved = me("GET", token).object();
        // Compares the values read back by a separate GET, so the change must be stored and not
        // just echoed. The angle brackets in the name must come back unescaped.
        for (auto it = change.begin(); it != change.end(); ++it)
            QCOMPARE(saved.value(it.key()), it.value());
        // The update must leave the identity and the creation time of the profile alone.
        QCOMPARE(saved.value(QStringLiteral("id")), profile.value(QStringLiteral("id")));
        QCOMPARE(saved.value(QStringLiteral("createdAt")), profile.value(QStringLiteral("createdAt")));

        // A null in the request clears the field. The check reads the answer to the PUT itself,
        // which must already show the cleared profile.
        const QJsonObject cleared{{QStringLiteral("displayName"), QJsonValue::Null},
                                  {QStringLiteral("birthDate"), QJsonValue::Null},
                                  {QStringLiteral("bodyWeightKg"), QJsonValue::Null},
                                  {QStringLiteral("locale"), QJsonValue::Null}};
        const HttpAnswer answer = me("PUT", token, cleared);
        QCOMPARE(answer.status, 200);
        for (auto it = cleared.begin(); it != cleared.end(); ++it)
            QVERIFY(answer.object().value(it.key()).isNull());
    }

    void profileRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("detail");
        QTest::newRow("not json") << QByteArray("{") << "not valid JSON";
        QTest::newRow("100,000 levels") << QByteArray(100000, '{') << "not valid JSON";
        QTest::newRow("a list") << QByteArray("[]") << "JSON object";
        QTest::newRow("name as number") << QByteArray(R"({"displayName": 5})") << "displayName";
        // One character above the limit of 100.
        QTest::newRow("name of 101") << "{\"displayName\": \"" + QByteArray(101, 'a') + "\"}"
                                     << "at most 100";
        QTest::newRow("date with time") << QByteArray(R"({"birthDate": "1990-02-28T10:00:00"})") << "yyyy-MM-dd";
        // Has the right form but names no real day, so a check of the pattern alone would let it
        // through.
        QTest::newRow("30 February") << QByteArray(R"({"birthDate": "1990-02-30"})") << "yyyy-MM-dd";
        QTest::newRow("weight as text") << QByteArray(R"({"bodyWeightKg": "80"})") << "bodyWeightKg";
        // Just below the lower bound of 20, and a fraction, so rounding to 20 before the check
        // would be noticed.
        QTest::newRow("weight too low") << QByteArray(R"({"bodyWeightKg": 19.9})") << "20 to 400";
        QTest::newRow("locale as number") << QByteArray(R"({"locale": 1})") << "locale";
    }

    void profileRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, detail);
        // Sends the raw bytes, since some bodies are not valid JSON. The token is valid, so the
        // 400 must come from the body.
        const HttpAnswer answer =
            m_server->http().send("PUT", m_server->backend(QStringLiteral("/api/auth/me")), body,
                                  {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + m_otherUser}});
        QCOMPARE(answer.status, 400);
        QVERIFY2(answer.object().value(QStringLiteral("detail")).toString().contains(detail), answer.body.constData());
    }

    void deletingTheAccountRemovesItsData()
    {
        const QString email = QStringLiteral("leaving@example.test");
        const QByteArray token = newUser(email);
        // Fetched before the deletion, because afterwards the password no longer gives a new one.
        // It is used below to check that the refresh path is closed too.
        const QString refresh =
            m_server->passwordGrant(email, kPassword).value(QStringLiteral("refresh_token")).toString();
        // Stores rows of all six kinds, so a kind forgotten by the deletion would show up in the
        // last loop.
        QCOMPARE(push(token, everyKind(QStringLiteral("leaving"))).status, 200);

        QCOMPARE(me("DELETE", token).status, 204);
        const HttpAnswer after = me("GET", token);
        // The access token has a valid signature and had just been accepted for the DELETE. The
        // server must therefore look up the account on each request, and it gives this case its
        // own message.
        QCOMPARE(after.status, 401);
        QVERIFY(after.object().value(QStringLiteral("detail")).toString().contains(u"no longer exists"));
        QVERIFY(m_server->passwordGrant(email, kPassword).isEmpty());
        const HttpAnswer refreshed =
            m_server->http().postForm(m_server->identity(QStringLiteral("/oauth2/token")),
                                      {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                       {QStringLiteral("client_id"), DevServerProcess::clientId()},
                                       {QStringLiteral("refresh_token"), refresh}});
        // A refresh token that outlived the account would otherwise keep giving out access tokens.
        QCOMPARE(refreshed.status, 400);

        // The address is free again, and the new account starts empty.
        const QByteArray again = newUser(email);
        QVERIFY(!again.isEmpty());
        const QJsonObject pulled = pull(again);
        for (const QString &kind : kKinds)
            QVERIFY(pulled.value(kind).toArray().isEmpty());
    }

    void unknownPathsAndMethods()
    {
        // Sent with a valid token, so the answer is about the path and not about signing in.
        QCOMPARE(m_server->http().get(m_server->backend(QStringLiteral("/api/nothing")), m_deviceA).status, 404);
        const HttpAnswer wrong =
            m_server->http().send("PATCH", m_server->backend(QStringLiteral("/api/auth/me")), "{}",
                                  {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + m_deviceA}});
        QCOMPARE(wrong.status, 405);
        // Compared as a whole, so the order of the methods matters: a new method on this endpoint
        // also needs a change here.
        QCOMPARE(wrong.header("Allow"), QByteArray("GET, PUT, DELETE"));
        const HttpAnswer pushGet = m_server->http().get(m_server->backend(QStringLiteral("/api/sync/push")), m_deviceA);
        // The path is known but takes no GET, so the answer must be 405 and not 404.
        QCOMPARE(pushGet.status, 405);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The generated moc file has to
// be included because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDevServerBackend)
#include "tst_devserver_backend.moc"
