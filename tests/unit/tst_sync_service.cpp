// The sync service over real HTTP: against liftora-devserver, and against a scripted server
// where a fault or an exact answer is easier to stage.
#include "core/auth/auth_service.h"
#include "core/database/database.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "core/sync/api_client.h"
#include "core/sync/sync_service.h"
#include "dev_server_process.h"
#include "fake_http_server.h"
#include "test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace liftora;
using namespace liftora::db;
using liftora::test::await;
using liftora::test::awaitError;

namespace {

const QString kPassword = QStringLiteral("correct horse 1");

// One installation of the app: its own store and preferences, signed in with `accessToken`,
// talking to the backend at `backendUrl`.
struct Device {
    Device(const QUrl &backendUrl, const QString &accessToken)
    {
        scope = test::makeScope({dir.path()});
        scope->authServiceProvider()->setState(AuthState::authenticated(
            AuthTokens{accessToken, QStringLiteral("refresh"), QDateTime::currentDateTime().addSecs(3600)}));
        api = std::make_unique<ApiClient>(scope->networkAccessManager(), SyncConfig{backendUrl.toString()},
                                          [s = scope.get()] { return s->authServiceProvider(); });
        sync = std::make_unique<SyncService>(scope->databaseProvider(), api.get(), scope->preferencesStore());
    }
    ~Device()
    {
        sync.reset();
        api.reset();
        scope.reset();
    }
    AppDatabase *db() const { return scope->databaseProvider(); }
    std::optional<QString> lastSync() const { return scope->preferencesStore()->get(prefkeys::lastSyncTimestamp); }

    QTemporaryDir dir;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<SyncService> sync;
};

struct Fixture {
    QString phase, tag, exercise, config, set;
};

// A phase, a tag, an exercise carrying it, the exercise's configuration with one set.
Fixture addFixture(AppDatabase *db)
{
    Fixture f;
    f.phase = await(db->insertPhase(companions::phase({}, QStringLiteral("Base"), 0xFF00D9FF, 0)));
    f.tag = await(db->insertTag(companions::tag({}, QStringLiteral("Legs"), std::nullopt)));
    f.exercise = await(db->insertExercise(companions::exercise({}, QStringLiteral("Squat"))));
    await(db->setTagsForExercise(f.exercise, {f.tag}));
    f.config = await(db->insertPhaseConfig(companions::phaseConfig({}, f.exercise, f.phase)));
    f.set = await(db->insertPhaseSet(
        companions::phaseSet({}, f.config, 1, QStringLiteral("working"), 10, {}, {}, 82.5, QStringLiteral("slow"))));
    return f;
}

template <typename T> QCoro::Task<T> finished(StoreCall<T> call) { co_return co_await call; }

void exec(AppDatabase *db, std::function<void(Connection &)> job) { await(finished(db->callVoid(std::move(job)))); }

QJsonObject bodyOf(const test::FakeHttpServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class SyncServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // against liftora-devserver
    void pushSendsEveryUnsyncedRowAndMarksThem();

    // against a scripted server
    void pushBodyHasTheWireKeysInOrderAndTheirValueForms();

private:
    // A new account on the stand-in and its access token.
    QString newAccount();

    std::unique_ptr<test::DevServerProcess> m_server;
    std::unique_ptr<test::FakeHttpServer> m_fake;
    int m_accounts = 0;
};

void SyncServiceTest::initTestCase()
{
    m_server = std::make_unique<test::DevServerProcess>();
    QVERIFY2(m_server->start(), qPrintable(m_server->lastError()));
}

void SyncServiceTest::init() { m_fake = std::make_unique<test::FakeHttpServer>(); }

void SyncServiceTest::cleanup() { m_fake.reset(); }

QString SyncServiceTest::newAccount()
{
    const QString email = QStringLiteral("user%1@liftora.test").arg(++m_accounts);
    if (!m_server->createAccount(email, kPassword))
        return {};
    return m_server->passwordGrant(email, kPassword).value(QStringLiteral("access_token")).toString();
}

void SyncServiceTest::pushSendsEveryUnsyncedRowAndMarksThem()
{
    const QString token = newAccount();
    QVERIFY(!token.isEmpty());
    Device device(m_server->backendUrl(), token);
    const Fixture f = addFixture(device.db());
    QCOMPARE(await(device.db()->countUnsyncedItems()), 6);

    await(device.sync->push());

    QCOMPARE(await(device.db()->countUnsyncedItems()), 0);
    const QJsonObject pulled = m_server->http().get(m_server->backend("/api/sync/pull"), token.toUtf8()).object();
    QCOMPARE(pulled.value("phases").toArray().first().toObject().value("id").toString(), f.phase);
    QCOMPARE(pulled.value("exerciseTags").toArray().first().toObject().value("id").toString(), f.tag);
    QCOMPARE(pulled.value("exercises").toArray().first().toObject().value("name").toString(), QStringLiteral("Squat"));
    QCOMPARE(pulled.value("exerciseTagAssignments").toArray().size(), 1);
    QCOMPARE(pulled.value("exercisePhaseConfigs").toArray().first().toObject().value("phaseId").toString(), f.phase);
    QCOMPARE(pulled.value("exercisePhaseSets").toArray().first().toObject().value("intensity").toDouble(), 82.5);
}

void SyncServiceTest::pushBodyHasTheWireKeysInOrderAndTheirValueForms()
{
    Device device(m_fake->url(), QStringLiteral("token"));
    const Fixture f = addFixture(device.db());
    QCOMPARE(await(device.db()->softDeleteExercise(f.exercise)), 1);
    // Known instants, so the text forms can be compared.
    exec(device.db(), [](Connection &c) {
        for (const char *table : {"phases", "exercise_tags", "exercises", "exercise_tag_assignments",
                                  "exercise_phase_configs", "exercise_phase_sets"})
            c.execute(std::string("UPDATE \"") + table + "\" SET created_at = 1740834309");
        c.execute("UPDATE exercises SET updated_at = 1740906000");
    });
    m_fake->enqueue("/api/sync/push", 200, "{}");

    await(device.sync->push());

    const auto pushes = m_fake->requestsTo("/api/sync/push");
    QCOMPARE(pushes.size(), 1);
    QCOMPARE(pushes[0].method, QByteArray("POST"));
    QCOMPARE(pushes[0].headers.value("authorization"), QByteArray("Bearer token"));
    QByteArray body = pushes[0].body;
    // The keys in their fixed order, and the exact value forms.
    const QByteArray expectedExercise =
        "{\"id\":\"" + f.exercise.toUtf8() +
        "\",\"name\":\"Squat\",\"description\":null,\"type\":\"reps\",\"intensityUnit\":\"none\","
        "\"imagePath\":null,\"createdAt\":\"2025-03-01T13:05:09.000Z\","
        "\"updatedAt\":\"2025-03-02T09:00:00.000Z\",\"isDeleted\":true}";
    QVERIFY2(body.contains("\"exercises\":[" + expectedExercise + "]"), body.constData());
    const QByteArray expectedSetTail =
        "\"setNumber\":1,\"setType\":\"working\",\"targetReps\":10,\"targetSeconds\":null,"
        "\"targetDistance\":null,\"intensity\":82.5,\"notes\":\"slow\",\"createdAt\":\"2025-03-01T13:05:09.000Z\"";
    QVERIFY2(body.contains(expectedSetTail), body.constData());
    QVERIFY(body.contains("\"color\":4278245887,\"orderIndex\":0,"));
    QVERIFY(!body.contains("isSynced") && !body.contains("is_synced") && !body.contains("ImageSynced"));
    QStringList keys;
    int from = 0;
    for (const char *key : {"\"phases\":", "\"exerciseTags\":", "\"exercises\":", "\"exerciseTagAssignments\":",
                            "\"exercisePhaseConfigs\":", "\"exercisePhaseSets\":"}) {
        const int at = int(body.indexOf(key, from));
        QVERIFY2(at >= from, key);
        from = at;
    }
    QCOMPARE(bodyOf(pushes[0]).value("exerciseTagAssignments").toArray().first().toObject().keys().size(), 4);
    QCOMPARE(await(device.db()->countUnsyncedItems()), 0);
}

QTEST_GUILESS_MAIN(SyncServiceTest)
#include "tst_sync_service.moc"
