// The sync service over real HTTP: against liftora-devserver, and against a scripted server
// where a fault or an exact answer is easier to stage.
#include "core/auth/auth_service.h"
#include "core/database/database.h"
#include "core/database/database_initializer.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "core/sync/api_client.h"
#include "core/sync/sync_service.h"
#include "core/sync/sync_wire.h"
#include "dev_server_process.h"
#include "fake_http_server.h"
#include "json_event_log.h"
#include "test_support.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <charconv>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

using namespace liftora;
using namespace liftora::db;
using liftora::test::await;
using liftora::test::awaitError;
using liftora::test::waitUntil;

namespace {

const QString kPassword = QStringLiteral("correct horse 1");

// One installation of the app: its own store and preferences, signed in with `accessToken`,
// talking to the backend at `backendUrl`.
struct Device {
    // Signs in before the client is built and gives it a function that looks up the auth service
    // when asked. Client and service are the device's own, not the scope's, because the backend
    // address differs from test to test.
    Device(const QUrl &backendUrl, const QString &accessToken)
    {
        scope = test::makeScope({dir.path()});
        scope->authServiceProvider()->setState(AuthState::authenticated(
            AuthTokens{accessToken, QStringLiteral("refresh"), QDateTime::currentDateTime().addSecs(3600)}));
        api = std::make_unique<ApiClient>(scope->networkAccessManager(), SyncConfig{backendUrl.toString()},
                                          [s = scope.get()] { return s->authServiceProvider(); });
        sync = std::make_unique<SyncService>(scope->databaseProvider(), api.get(), scope->preferencesStore());
    }
    // Takes things down from user to used: the service holds pointers to the client, the store and
    // the preferences, and the client uses the scope's network manager.
    ~Device()
    {
        sync.reset();
        api.reset();
        scope.reset();
    }
    // Borrowed from the scope, as is prefs(); both pointers end with the device.
    AppDatabase *db() const { return scope->databaseProvider(); }
    PreferencesStore *prefs() const { return scope->preferencesStore(); }
    // The first start of a fresh installation: the defaults are seeded.
    void seed() const
    {
        // The initializer is a local object, so its work has to be awaited before the function
        // returns.
        DatabaseInitializer initializer(db(), prefs());
        await(initializer.initialize());
    }
    // Empty until a pull has succeeded for the first time.
    std::optional<QString> lastSync() const { return scope->preferencesStore()->get(prefkeys::lastSyncTimestamp); }

    // Declared first and so destroyed last, after the scope that keeps its files there.
    QTemporaryDir dir;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<SyncService> sync;
};

// The ids of the rows made by addFixture(). The tag assignment is a sixth row, but its id is not
// kept here.
struct Fixture {
    QString phase, tag, exercise, config, set;
};

// A phase, a tag, an exercise carrying it, the exercise's configuration with one set.
Fixture addFixture(AppDatabase *db)
{
    // Adds one unsynchronised row to each of the six tables, which is where the 6 in the count
    // checks comes from. A row is added after the rows whose ids it carries.
    Fixture f;
    f.phase = await(db->insertPhase(companions::phase({}, QStringLiteral("Base"), 0xFF00D9FF, 0)));
    f.tag = await(db->insertTag(companions::tag({}, QStringLiteral("Legs"), std::nullopt)));
    f.exercise = await(db->insertExercise(companions::exercise({}, QStringLiteral("Squat"))));
    await(db->setTagsForExercise(f.exercise, {f.tag}));
    f.config = await(db->insertPhaseConfig(companions::phaseConfig({}, f.exercise, f.phase)));
    // 10 repetitions at 82.5 with a note, while seconds and distance stay empty. The wire tests
    // look for these very values and for null in the two gaps.
    f.set = await(db->insertPhaseSet(
        companions::phaseSet({}, f.config, 1, QStringLiteral("working"), 10, {}, {}, 82.5, QStringLiteral("slow"))));
    return f;
}

// Wraps the store's awaitable in a task, the form await() takes. The call is passed by value so
// that it lives in the coroutine's frame while waiting.
template <typename T>
QCoro::Task<T> finished(StoreCall<T> call)
{
    co_return co_await call;
}

// Runs `job` on the store's connection and waits for its end. Jobs may therefore capture the
// caller's locals by reference.
void exec(AppDatabase *db, std::function<void(Connection &)> job)
{
    await(finished(db->callVoid(std::move(job))));
}

// Reads the table without a filter, deleted rows included, in the order the rows were inserted.
template <typename R>
QList<R> allRows(AppDatabase *db)
{
    return await(finished(db->call<QList<R>>([](Connection &c) { return c.select<R>("ORDER BY rowid"); })));
}

// The six tables as short lines, for comparing whole stores.
QStringList storeLines(AppDatabase *db)
{
    // The lines follow a fixed order of tables and, within a table, the order of insertion. Two
    // stores with the same rows inserted differently give different lists. Times are left out, so
    // equal lines do not prove equal rows.
    QStringList out;
    for (const auto &r : allRows<Phase>(db))
        out << QStringLiteral("phase %1 %2 order=%3 deleted=%4 synced=%5")
                   .arg(r.id, r.name)
                   .arg(r.orderIndex)
                   .arg(r.isDeleted)
                   .arg(r.isSynced);
    for (const auto &r : allRows<ExerciseTag>(db))
        out << QStringLiteral("tag %1 %2 deleted=%3 synced=%4").arg(r.id, r.name).arg(r.isDeleted).arg(r.isSynced);
    for (const auto &r : allRows<Exercise>(db))
        out << QStringLiteral("exercise %1 %2 %3/%4 deleted=%5 synced=%6")
                   .arg(r.id, r.name, r.type, r.intensityUnit)
                   .arg(r.isDeleted)
                   .arg(r.isSynced);
    for (const auto &r : allRows<ExerciseTagAssignment>(db))
        out << QStringLiteral("assignment %1 %2 %3 synced=%4").arg(r.id, r.exerciseId, r.tagId).arg(r.isSynced);
    for (const auto &r : allRows<ExercisePhaseConfig>(db))
        out << QStringLiteral("config %1 %2 %3 deleted=%4 synced=%5")
                   .arg(r.id, r.exerciseId, r.phaseId)
                   .arg(r.isDeleted)
                   .arg(r.isSynced);
    // Missing target repetitions show as "-", which keeps them apart from a target of 0.
    for (const auto &r : allRows<ExercisePhaseSet>(db))
        out << QStringLiteral("set %1 #%2 %3 reps=%4 deleted=%5 synced=%6")
                   .arg(r.id)
                   .arg(r.setNumber)
                   .arg(r.setType)
                   .arg(r.targetReps ? QString::number(*r.targetReps) : QStringLiteral("-"))
                   .arg(r.isDeleted)
                   .arg(r.isSynced);
    return out;
}

// The text form of 1740834309 seconds, the created_at that the push test writes into the store.
const char *const kStamp = "2025-03-01T13:05:09.000Z";

// A body that is not a JSON object gives an empty object. The keys come back sorted, so the order
// on the wire has to be checked on the raw bytes.
QJsonObject bodyOf(const test::FakeHttpServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

// Tests that need two devices or a real account use the development server, started once. The
// others queue exact answers on a fake server that is new for each test, and some call the answer
// reader directly without a network.
class TestSyncService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // against liftora-devserver
    void pushSendsEveryUnsyncedRowAndMarksThem();

    void editDuringAPushStaysUnsynchronised();
    void editDuringASyncSurvivesThePullOfItsOwnPush();
    void twoDevicesConvergeThroughTheServer();
    void freshInstallationsOfOneAccountShareOneSetOfDefaults();

    // against a scripted server
    void pushBodyHasTheWireKeysInOrderAndTheirValueForms();
    void firstSyncSendsNoSinceAndNothingToPushSendsOnlyThePull();
    void pullAnswers_data();
    void pullAnswers();
    void pulledExerciseReplacesALocalUnsynchronisedEdit();
    void pulledPhotoPathsAreChecked();
    void libraryIdStaysOnThisDevice();
    void deepAnswersAreBrokenText_data();
    void deepAnswersAreBrokenText();
    void pullAnswerValues_data();
    void pullAnswerValues();
    void jsonScanAgreesWithTheParser_data();
    void jsonScanAgreesWithTheParser();
    void answerIsHandedOnInWritingOrderPieceByPiece();
    void largePullIsWrittenWhole();
    void serviceGoneDuringARunStopsIt_data();
    void serviceGoneDuringARunStopsIt();
    void pulledAssignmentThatExistsLeavesTheLocalOneAlone();
    void failedPushMarksNothingAndSkipsThePull();
    void failedPullKeepsTheTimestamp();
    void runHandsBackThePageCacheEvenWhenItFails();

private:
    // A new account on the stand-in and its access token.
    QString newAccount();

    // Shared by the whole class because it is a separate process; tests keep apart by using an
    // account of their own.
    std::unique_ptr<test::DevServerProcess> m_server;
    // Replaced in init(), so neither queued answers nor recorded requests pass from one test to
    // the next.
    std::unique_ptr<test::FakeHttpServer> m_fake;
    // Makes the e-mail address of each new account different.
    int m_accounts = 0;
};

// A pull answer of `count` planned sets.
static QByteArray pullOfSets(int count)
{
    // Builds rows "s0", "s1" and so on, with a comma before each row but the first. The rows carry
    // just the required members, so the reader's defaults fill the rest. The timestamp stands
    // before the list.
    QByteArray sets;
    for (int i = 0; i < count; ++i) {
        sets +=
            (i ? "," : "") + QByteArray(R"({"id":"s)") + QByteArray::number(i)
            + R"(","exercisePhaseConfigId":"c1","setNumber":1,"createdAt":"2025-03-01T13:05:09Z","updatedAt":"2025-03-01T13:05:09Z"})";
    }
    return R"({"serverTimestamp":"T","exercisePhaseSets":[)" + sets + "]}";
}

void TestSyncService::initTestCase()
{
    // The object is kept even when the start fails, since lastError() is read from it for the
    // message.
    m_server = std::make_unique<test::DevServerProcess>();
    QVERIFY2(m_server->start(), qPrintable(m_server->lastError()));
}

void TestSyncService::init()
{
    // QTest calls init() before and cleanup() after each test function and each data row, so a row
    // cannot use up an answer meant for another.
    m_fake = std::make_unique<test::FakeHttpServer>();
}

void TestSyncService::cleanup()
{
    m_fake.reset();
}

// Creates the next numbered account and signs in to it with a password. The result is empty when
// the account cannot be created.
QString TestSyncService::newAccount()
{
    const QString email = QStringLiteral("user%1@liftora.test").arg(++m_accounts);
    if (!m_server->createAccount(email, kPassword))
        return {};
    return m_server->passwordGrant(email, kPassword).value(QStringLiteral("access_token")).toString();
}

void TestSyncService::pushSendsEveryUnsyncedRowAndMarksThem()
{
    const QString token = newAccount();
    QVERIFY(!token.isEmpty());
    Device device(m_server->backendUrl(), token);
    const Fixture f = addFixture(device.db());
    // One row in each of the six tables.
    QCOMPARE(await(device.db()->countUnsyncedItems()), 6);

    await(device.sync->push());

    QCOMPARE(await(device.db()->countUnsyncedItems()), 0);
    // Reads the account straight from the server, past the device's own pull, so the check does
    // not depend on the code under test.
    const QJsonObject pulled = m_server->http().get(m_server->backend("/api/sync/pull"), token.toUtf8()).object();
    QCOMPARE(pulled.value("phases").toArray().first().toObject().value("id").toString(), f.phase);
    QCOMPARE(pulled.value("exerciseTags").toArray().first().toObject().value("id").toString(), f.tag);
    QCOMPARE(pulled.value("exercises").toArray().first().toObject().value("name").toString(), QStringLiteral("Squat"));
    QCOMPARE(pulled.value("exerciseTagAssignments").toArray().size(), 1);
    QCOMPARE(pulled.value("exercisePhaseConfigs").toArray().first().toObject().value("phaseId").toString(), f.phase);
    QCOMPARE(pulled.value("exercisePhaseSets").toArray().first().toObject().value("intensity").toDouble(), 82.5);
}

// Looks at the raw bytes of the push, because a parsed QJsonObject would lose the order of the
// keys.
void TestSyncService::pushBodyHasTheWireKeysInOrderAndTheirValueForms()
{
    Device device(m_fake->url(), QStringLiteral("token"));
    const Fixture f = addFixture(device.db());
    // A deleted row must still be sent, marked as deleted, or other devices would keep it.
    QCOMPARE(await(device.db()->softDeleteExercise(f.exercise)), 1);
    // Known instants, so the text forms can be compared.
    exec(device.db(), [](Connection &c) {
        // The store keeps times as whole seconds: 1740834309 is 2025-03-01 13:05:09 UTC and is
        // expected on the wire as "2025-03-01T13:05:09.000Z", with milliseconds and a Z.
        for (const char *table : {"phases", "exercise_tags", "exercises", "exercise_tag_assignments",
                                  "exercise_phase_configs", "exercise_phase_sets"})
            c.execute(std::string("UPDATE \"") + table + "\" SET created_at = 1740834309");
        // 1740906000 is 2025-03-02 09:00:00 UTC. A different value from created_at shows that the
        // two columns are not mixed up.
        c.execute("UPDATE exercises SET updated_at = 1740906000");
    });
    // The fake server answers with a plain success, which is enough for the rows to be marked.
    m_fake->enqueue("/api/sync/push", 200, "{}");

    await(device.sync->push());

    const auto pushes = m_fake->requestsTo("/api/sync/push");
    QCOMPARE(pushes.size(), 1);
    QCOMPARE(pushes[0].method, QByteArray("POST"));
    QCOMPARE(pushes[0].headers.value("authorization"), QByteArray("Bearer token"));
    QByteArray body = pushes[0].body;
    // The keys in their fixed order, and the exact value forms.
    const QByteArray expectedExercise =
        "{\"id\":\"" + f.exercise.toUtf8()
        + "\",\"name\":\"Squat\",\"description\":null,\"type\":\"reps\",\"intensityUnit\":\"none\","
          "\"imagePath\":null,\"createdAt\":\"2025-03-01T13:05:09.000Z\","
          "\"updatedAt\":\"2025-03-02T09:00:00.000Z\",\"isDeleted\":true}";
    // The brackets belong to the comparison: they show that the list holds this one exercise and
    // nothing else. Empty fields are written as null and not left out.
    QVERIFY2(body.contains("\"exercises\":[" + expectedExercise + "]"), body.constData());
    const QByteArray expectedSetTail =
        "\"setNumber\":1,\"setType\":\"working\",\"targetReps\":10,\"targetSeconds\":null,"
        "\"targetDistance\":null,\"intensity\":82.5,\"notes\":\"slow\",\"createdAt\":\"2025-03-01T13:05:09.000Z\"";
    QVERIFY2(body.contains(expectedSetTail), body.constData());
    // The colour 0xFF00D9FF goes out as a plain positive number: 0xFF000000 is 4278190080, and
    // adding 0x00D9FF, which is 55807, gives 4278245887.
    QVERIFY(body.contains("\"color\":4278245887,\"orderIndex\":0,"));
    // The synchronisation marks are the device's own bookkeeping and must not reach the server
    // under either spelling.
    QVERIFY(!body.contains("isSynced") && !body.contains("is_synced") && !body.contains("ImageSynced"));
    QStringList keys;
    int from = 0;
    for (const char *key : {"\"phases\":", "\"exerciseTags\":", "\"exercises\":", "\"exerciseTagAssignments\":",
                            "\"exercisePhaseConfigs\":", "\"exercisePhaseSets\":"}) {
        // The search starts at the previous key's position, so a key that stands too early is not
        // found. indexOf() then gives -1 and the next line fails, naming that key.
        const int at = int(body.indexOf(key, from));
        QVERIFY2(at >= from, key);
        from = at;
    }
    // An assignment goes out with four members, fewer than the other rows.
    QCOMPARE(bodyOf(pushes[0]).value("exerciseTagAssignments").toArray().first().toObject().keys().size(), 4);
    QCOMPARE(await(device.db()->countUnsyncedItems()), 0);
}

void TestSyncService::editDuringAPushStaysUnsynchronised()
{
    const QString token = newAccount();
    Device device(m_server->backendUrl(), token);
    const Fixture f = addFixture(device.db());
    // The push's answer comes late, so the edit lands between reading the rows and marking them.
    const auto armed =
        m_server->http().sendJson("POST", m_server->backend("/_devserver/faults"),
                                  QJsonObject{{"path", "/api/sync/push"}, {"count", 1}, {"delayMs", 400}});
    QVERIFY2(armed.status / 100 == 2, armed.body.constData());

    // The task runs up to its first wait as soon as it is created, so the push is already under
    // way while the test edits the exercise.
    QCoro::Task<void> pushing = device.sync->push();
    auto exercise = await(device.db()->getExerciseById(f.exercise));
    // Starts from the whole stored row and changes the name alone; the other columns are written
    // back as they were.
    ExercisesCompanion rename = exercise->toCompanion();
    rename.name = QStringLiteral("Back squat");
    QVERIFY(await(device.db()->updateExercise(rename)));
    // The answer arrives after the edit, and the rows the push had read are now marked.
    await(std::move(pushing));

    // Six rows were sent and five were marked. The exercise changed in between, so marking it
    // would have lost the new name for the server.
    QCOMPARE(await(device.db()->countUnsyncedItems()), 1);
    QCOMPARE(await(device.db()->getUnsyncedExercises()).first().name, QStringLiteral("Back squat"));
    // The next push sends it.
    await(device.sync->push());
    QCOMPARE(await(device.db()->countUnsyncedItems()), 0);
    const QJsonObject pulled = m_server->http().get(m_server->backend("/api/sync/pull"), token.toUtf8()).object();
    QCOMPARE(pulled.value("exercises").toArray().first().toObject().value("name").toString(),
             QStringLiteral("Back squat"));
}

// Plays two conflicts that look alike. In the first the pulled row is what this device itself has
// just pushed, and the newer local edit stays. In the second it is another device's change, and
// the local edit gives way.
void TestSyncService::editDuringASyncSurvivesThePullOfItsOwnPush()
{
    const QString token = newAccount();
    Device device(m_server->backendUrl(), token);
    Device other(m_server->backendUrl(), token);
    const Fixture f = addFixture(device.db());
    // What the set row of the sets editor reads.
    const auto shown = device.db()->watchSetsForPhaseConfig(f.config);
    // The fault is armed for one push, so the later syncs run at normal speed and the second
    // conflict has to arm it again.
    const auto armed =
        m_server->http().sendJson("POST", m_server->backend("/_devserver/faults"),
                                  QJsonObject{{"path", "/api/sync/push"}, {"count", 1}, {"delayMs", 400}});
    QVERIFY2(armed.status / 100 == 2, armed.body.constData());

    // The edit lands after the push has read the rows; the pull then brings the pushed version.
    QCoro::Task<void> syncing = device.sync->fullSync();
    ExercisePhaseSetsCompanion edit = await(device.db()->getSetsForPhaseConfig(f.config)).first().toCompanion();
    // The push has read 10 and the store now holds 8, so the pull brings back the older 10.
    edit.targetReps = 8;
    QVERIFY(await(device.db()->updatePhaseSet(edit)));
    await(std::move(syncing));

    const QList<ExercisePhaseSet> stored = await(device.db()->getSetsForPhaseConfig(f.config));
    QCOMPARE(stored.first().targetReps, std::optional<qint64>(8));
    // Still unsynchronised, which is what makes the next sync send the 8.
    QVERIFY(!stored.first().isSynced);
    // The watcher is told of changes asynchronously, so it gets time to catch up. It must end on
    // the stored rows and not on the pulled version.
    QVERIFY(waitUntil([&] { return shown->hasValue() && shown->value() == stored; }));
    // The rows that were not touched again are synchronised as pulled.
    QCOMPARE(await(device.db()->countUnsyncedItems()), 1);

    // The next sync pushes the edit; another installation gets it.
    await(device.sync->fullSync());
    QCOMPARE(await(device.db()->countUnsyncedItems()), 0);
    // The first sync of the other installation, so it receives the whole account including the
    // edited set.
    await(other.sync->fullSync());
    QCOMPARE(await(other.db()->getSetsForPhaseConfig(f.config)).first().targetReps, std::optional<qint64>(8));

    // A real conflict: the other installation changed the set; a local edit made while this
    // device pushes something else gives way to it.
    edit = await(other.db()->getSetsForPhaseConfig(f.config)).first().toCompanion();
    // Pushed by the other installation before this device syncs again, so the server now holds 6
    // while this device still has 8.
    edit.targetReps = 6;
    QVERIFY(await(other.db()->updatePhaseSet(edit)));
    await(other.sync->fullSync());
    // Gives the device something to push, so that the delayed push takes place. The set itself is
    // unchanged at that moment and is not part of it.
    ExercisesCompanion rename = await(device.db()->getExerciseById(f.exercise))->toCompanion();
    rename.name = QStringLiteral("Back squat");
    QVERIFY(await(device.db()->updateExercise(rename)));
    const auto rearmed =
        m_server->http().sendJson("POST", m_server->backend("/_devserver/faults"),
                                  QJsonObject{{"path", "/api/sync/push"}, {"count", 1}, {"delayMs", 400}});
    QVERIFY2(rearmed.status / 100 == 2, rearmed.body.constData());
    syncing = device.sync->fullSync();
    edit = await(device.db()->getSetsForPhaseConfig(f.config)).first().toCompanion();
    // Made while the rename is on its way: the device holds 12, unsynchronised, when the pull
    // brings the other installation's 6.
    edit.targetReps = 12;
    QVERIFY(await(device.db()->updatePhaseSet(edit)));
    await(std::move(syncing));

    const ExercisePhaseSet replaced = await(device.db()->getSetsForPhaseConfig(f.config)).first();
    // The pulled 6 replaces the local 12. The server's version was not an echo of this device's
    // push, so it counts as the newer truth.
    QCOMPARE(replaced.targetReps, std::optional<qint64>(6));
    QVERIFY(replaced.isSynced);
    QCOMPARE(await(device.db()->getExerciseById(f.exercise))->name, QStringLiteral("Back squat"));
    // Nothing is left to push: the rename was sent and the overwritten edit is gone.
    QCOMPARE(await(device.db()->countUnsyncedItems()), 0);
}

// Checks both directions: a first sync that fills an empty device, and a later one that brings
// back a change, a deletion and a new row.
void TestSyncService::twoDevicesConvergeThroughTheServer()
{
    const QString token = newAccount();
    Device first(m_server->backendUrl(), token);
    Device second(m_server->backendUrl(), token);
    const Fixture f = addFixture(first.db());
    await(first.sync->fullSync());
    await(second.sync->fullSync());
    // Compared unsorted, so the second device must also have inserted the rows in the same order
    // within each table.
    QCOMPARE(storeLines(second.db()), storeLines(first.db()));
    QVERIFY(second.lastSync().has_value());

    // The second device changes a set, deletes the tag and adds a set; the first one picks it up.
    auto set = await(second.db()->getSetsForPhaseConfig(f.config)).first();
    ExercisePhaseSetsCompanion edit = set.toCompanion();
    edit.targetReps = 8;
    QVERIFY(await(second.db()->updatePhaseSet(edit)));
    QCOMPARE(await(second.db()->softDeleteTag(f.tag)), 1);
    // A second set of type "rest" with 60 seconds and no repetitions, so a row with other fields
    // filled makes the trip too.
    await(second.db()->insertPhaseSet(companions::phaseSet({}, f.config, 2, QStringLiteral("rest"), {}, 60)));
    // The order matters: the second device has to push before the first one pulls.
    await(second.sync->fullSync());
    await(first.sync->fullSync());

    QCOMPARE(storeLines(first.db()), storeLines(second.db()));
    // Compares the full rows, including the columns that storeLines() leaves out.
    QCOMPARE(allRows<ExercisePhaseSet>(first.db()), allRows<ExercisePhaseSet>(second.db()));
    QCOMPARE(allRows<ExercisePhaseSet>(first.db()).first().targetReps, std::optional<qint64>(8));
    QCOMPARE(await(first.db()->countUnsyncedItems()), 0);
    QCOMPARE(await(second.db()->countUnsyncedItems()), 0);
}

void TestSyncService::freshInstallationsOfOneAccountShareOneSetOfDefaults()
{
    const QString token = newAccount();
    // The first installation brings the defaults to the brand-new account in its first sync.
    Device first(m_server->backendUrl(), token);
    first.seed();
    await(first.sync->fullSync());
    QCOMPARE(await(first.db()->countUnsyncedItems()), 0);
    // The id of the account's phase. After the second installation has joined, both devices must
    // use this one.
    const QString standard = await(first.db()->getAllPhases()).first().id;

    // The second one was used before it signed in: an exercise carries the seeded "Brust" and
    // has a set in the seeded "Standard", which is the active phase.
    Device second(m_server->backendUrl(), token);
    // Seeds its own copies of the same defaults, with ids that differ from the first
    // installation's.
    second.seed();
    const QString seededPhase = await(second.db()->getAllPhases()).first().id;
    QString seededBrust;
    for (const ExerciseTag &tag : await(second.db()->getAllTags()))
        if (tag.name == QStringLiteral("Brust"))
            seededBrust = tag.id;
    const QString exercise = await(second.db()->insertExercise(companions::exercise({}, QStringLiteral("Bench"))));
    await(second.db()->setTagsForExercise(exercise, {seededBrust}));
    // Creates the configuration for the exercise in the seeded phase, so the optional read next is
    // filled.
    await(second.db()->createPhaseConfigsForExercise(exercise));
    const QString config = await(second.db()->getPhaseConfig(exercise, seededPhase))->id;
    const QString set =
        await(second.db()->insertPhaseSet(companions::phaseSet({}, config, 1, QStringLiteral("working"), 5)));
    // A preference refers to the phase by id as well and has to follow when the phase is replaced.
    second.prefs()->set(prefkeys::activePhaseId, seededPhase);

    // The second installation syncs first, so that the first one can then pull the exercise made
    // there.
    await(second.sync->fullSync());
    await(first.sync->fullSync());

    const QJsonObject account = m_server->http().get(m_server->backend("/api/sync/pull"), token.toUtf8()).object();
    QStringList phaseNames;
    for (const QJsonValue &phase : account.value("phases").toArray())
        phaseNames << phase["name"].toString();
    QCOMPARE(phaseNames, QStringList{QStringLiteral("Standard")});
    QStringList tagNames;
    for (const QJsonValue &tag : account.value("exerciseTags").toArray())
        tagNames << tag["name"].toString();
    QCOMPARE(tagNames.size(), 7);
    // Seven entries with seven different names: the second installation's defaults were matched to
    // the account's and not added beside them.
    QCOMPARE(QSet<QString>(tagNames.cbegin(), tagNames.cend()).size(), 7);

    for (const Device *device : {&first, &second}) {
        const QList<Phase> phases = await(device->db()->getAllPhases());
        QCOMPARE(phases.size(), 1);
        QCOMPARE(phases.first().id, standard);
        QCOMPARE(await(device->db()->getAllTags()).size(), 7);
        // The seeded rows' uses now point at the account's rows.
        const QList<ExerciseTag> tags = await(device->db()->getTagsForExercise(exercise));
        QCOMPARE(tags.size(), 1);
        QCOMPARE(tags.first().name, QStringLiteral("Brust"));
        // The tag keeps its name but has another id, so the assignment was moved to the account's
        // tag.
        QVERIFY(tags.first().id != seededBrust);
        const auto moved = await(device->db()->getPhaseConfig(exercise, standard));
        QVERIFY(moved.has_value());
        // The configuration keeps its own id and just points at another phase. That is why the set
        // below it is still found.
        QCOMPARE(moved->id, config);
        QCOMPARE(await(device->db()->getSetsForPhaseConfig(config)).first().id, set);
        QCOMPARE(await(device->db()->countUnsyncedItems()), 0);
    }
    // Sorted here, because the two installations got their rows in a different order.
    QStringList firstLines = storeLines(first.db());
    QStringList secondLines = storeLines(second.db());
    firstLines.sort();
    secondLines.sort();
    QCOMPARE(secondLines, firstLines);
    // The active phase was moved to the account's phase too; otherwise it would name a row that is
    // no longer in the list.
    QCOMPARE(second.prefs()->get(prefkeys::activePhaseId), std::optional<QString>(standard));
    // The note about seeded defaults is gone after the first sync, so a later sync does not treat
    // them as fresh again.
    QVERIFY(!second.prefs()->get(kSeededDefaultsKey).has_value());
}

void TestSyncService::firstSyncSendsNoSinceAndNothingToPushSendsOnlyThePull()
{
    Device device(m_fake->url(), QStringLiteral("token"));
    // The two answers are given out in the order they are queued, one for each sync.
    m_fake->enqueue("/api/sync/pull", 200, R"({"serverTimestamp":"2025-03-01T13:05:09.123Z"})");
    m_fake->enqueue("/api/sync/pull", 200, R"({"serverTimestamp":"2025-03-01T14:00:00.000Z"})");

    await(device.sync->fullSync());
    await(device.sync->fullSync());

    const auto requests = m_fake->requests();
    // Two requests for two full syncs: with no unsynchronised rows the push is left out
    // altogether.
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].method, QByteArray("GET"));
    QCOMPARE(requests[0].path, QByteArray("/api/sync/pull"));
    QCOMPARE(requests[0].query, QByteArray());
    // The second pull asks for changes since the timestamp the server gave in the first answer,
    // with its milliseconds unchanged. The device's own clock plays no part.
    QCOMPARE(QUrlQuery(QString::fromUtf8(requests[1].query)).queryItemValue("since", QUrl::FullyDecoded),
             QStringLiteral("2025-03-01T13:05:09.123Z"));
    QCOMPARE(device.lastSync(), std::optional<QString>(QStringLiteral("2025-03-01T14:00:00.000Z")));
}

// Each row gives an answer, whether the pull must fail, and the store afterwards. Two kinds of
// failure differ: broken text is found before anything is written, while a bad value in readable
// text stops the pull at that row and leaves the earlier rows in place.
void TestSyncService::pullAnswers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QStringList>("stored");

    const QByteArray phase =
        R"({"id":"p1","name":"Base","color":null,"orderIndex":2,"createdAt":"2025-03-01T13:05:09.000Z","updatedAt":"2025-03-01T13:05:09.000Z","isDeleted":false})";
    // updatedAt carries an offset of +02:00 instead of a Z, a form the reader has to accept as
    // well.
    const QByteArray exercise =
        R"({"id":"e1","name":"Squat","type":"timer","intensityUnit":"weight","createdAt":"2025-03-01T13:05:09.000Z","updatedAt":"2025-03-01T13:05:09.000+02:00"})";
    const QString phaseLine = "phase p1 Base order=2 deleted=0 synced=1";
    const QString exerciseLine = "exercise e1 Squat timer/weight deleted=0 synced=1";

    // The phase itself is valid. Without a timestamp the next pull would not know where to go on
    // from, so nothing is stored.
    QTest::newRow("no serverTimestamp: nothing written")
        << QByteArray(R"({"phases":[)" + phase + "]}") << true << QStringList();
    QTest::newRow("serverTimestamp not text")
        << QByteArray(R"({"serverTimestamp":1,"phases":[)" + phase + "]}") << true << QStringList();
    QTest::newRow("not an object") << QByteArray("[]") << true << QStringList();
    // A list that is absent and a list that is null both count as empty.
    QTest::newRow("no exerciseTags list: the others apply")
        << QByteArray(R"({"serverTimestamp":"T","phases":[)" + phase + R"(],"exercises":[)" + exercise
                      + R"(],"exercisePhaseSets":null})")
        << false << QStringList{phaseLine, exerciseLine};
    // The row is kept with its mark although this device never had it.
    QTest::newRow("unknown deleted row is inserted deleted") << QByteArray(
        R"({"serverTimestamp":"T","exerciseTags":[{"id":"t1","name":"Legs","createdAt":"2025-03-01T13:05:09Z","updatedAt":"2025-03-01T13:05:09Z","isDeleted":true}]})")
                                                             << false << QStringList{"tag t1 Legs deleted=1 synced=1"};
    // Order 0, type "reps", unit "none", set type "working" and not deleted stand in for members
    // that are left out.
    QTest::newRow("defaults for orderIndex, setType, type, intensityUnit, isDeleted")
        << QByteArray(R"({"serverTimestamp":"T",
              "phases":[{"id":"p2","name":"Deload","createdAt":"2025-03-01T13:05:09Z","updatedAt":"2025-03-01T13:05:09Z"}],
              "exercises":[{"id":"e2","name":"Plank","createdAt":"2025-03-01T13:05:09Z","updatedAt":"2025-03-01T13:05:09Z"}],
              "exercisePhaseSets":[{"id":"s1","exercisePhaseConfigId":"c1","setNumber":3,"createdAt":"2025-03-01T13:05:09Z","updatedAt":"2025-03-01T13:05:09Z"}]})")
        << false
        << QStringList{"phase p2 Deload order=0 deleted=0 synced=1", "exercise e2 Plank reps/none deleted=0 synced=1",
                       "set s1 #3 working reps=- deleted=0 synced=1"};
    // The second phase has no id. The first one stays, and the valid exercise in the later list is
    // not written.
    QTest::newRow("a malformed row: the rows before it stay") << QByteArray(
        R"({"serverTimestamp":"T","phases":[)" + phase
        + R"(,{"name":"no id","createdAt":"2025-03-01T13:05:09Z","updatedAt":"2025-03-01T13:05:09Z"}],"exercises":[)"
        + exercise + "]}") << true << QStringList{phaseLine};
    QTest::newRow("a wrongly typed value") << QByteArray(
        R"({"serverTimestamp":"T","exercisePhaseSets":[{"id":"s1","exercisePhaseConfigId":"c1","setNumber":"1","createdAt":"2025-03-01T13:05:09Z","updatedAt":"2025-03-01T13:05:09Z"}]})")
                                           << true << QStringList();
    QTest::newRow("a date that does not parse") << QByteArray(
        R"({"serverTimestamp":"T","phases":[{"id":"p1","name":"Base","createdAt":"yesterday","updatedAt":"2025-03-01T13:05:09Z"}]})")
                                                << true << QStringList();
    // Expects the same lines as the usual order, since storeLines() sorts by table and the place
    // of a list in the answer must not matter.
    QTest::newRow("lists in another order, the timestamp last: all written")
        << QByteArray(R"({"exercises":[)" + exercise + R"(],"phases":[)" + phase + R"(],"serverTimestamp":"T"})")
        << false << QStringList{phaseLine, exerciseLine};
    // The unknown members hold lists and objects, so the reader has to skip whole nested values
    // and find its place in the row again.
    QTest::newRow("values passed over: unknown keys and nested values in a row") << QByteArray(
        R"({"serverTimestamp":"T","extra":{"a":[1,{"b":[]}]},"phases":[{"id":"p1","name":"Base","orderIndex":2,"createdAt":"2025-03-01T13:05:09.000Z","updatedAt":"2025-03-01T13:05:09.000Z","isDeleted":false,"more":{"x":[1,2]}}]})")
                                                                                 << false << QStringList{phaseLine};
    // The two rows are complete and valid, but the text ends after a comma. Writing them would
    // store part of an answer that never fully arrived.
    QTest::newRow("text broken after valid rows: nothing written")
        << QByteArray(R"({"serverTimestamp":"T","phases":[)" + phase + R"(],"exercises":[)" + exercise + ",") << true
        << QStringList();
    // 0xC3 opens a two-byte character and 0x28 cannot be its second byte.
    QTest::newRow("invalid UTF-8 in a later row: nothing written")
        << QByteArray(R"({"serverTimestamp":"T","phases":[)" + phase + R"(],"exercises":[{"id":"e1","name":"Sq)"
                      + QByteArray("\xC3\x28") + R"(at"}]})")
        << true << QStringList();
    // Lists inside one another: nested(2) is "[[]]".
    const auto nested = [](int levels) { return QByteArray(levels, '[') + QByteArray(levels, ']'); };
    // The answer's own object is the first level and the 63 lists make 64, the deepest that is
    // still read.
    QTest::newRow("64 levels in a value passed over: written")
        << QByteArray(R"({"serverTimestamp":"T","extra":)" + nested(63) + R"(,"phases":[)" + phase + "]}") << false
        << QStringList{phaseLine};
    // One list more than in the row before: 1 + 64 = 65 levels, which is refused even though the
    // value would only be skipped.
    QTest::newRow("65 levels after valid rows: nothing written")
        << QByteArray(R"({"serverTimestamp":"T","phases":[)" + phase + R"(],"extra":)" + nested(64) + "}") << true
        << QStringList();
    // Deep enough to exhaust the stack of a reader that calls itself once for each level.
    QTest::newRow("100,000 levels in a row: nothing written")
        << QByteArray(R"({"serverTimestamp":"T","phases":[)" + phase + R"(,{"id":"p2","x":)" + nested(100000) + "}]}")
        << true << QStringList();
    // The second list is an error even though both are empty.
    QTest::newRow("a list twice") << QByteArray(R"({"serverTimestamp":"T","phases":[],"phases":[]})") << true
                                  << QStringList();
    // The text and the types are fine, and the refusal comes from the store, at a name of 51
    // characters. The phase before it stays, as with a malformed row.
    QTest::newRow("a name the store refuses")
        << QByteArray(R"({"serverTimestamp":"T","phases":[)" + phase + R"(,{"id":"p3","name":")" + QByteArray(51, 'x')
                      + R"(","createdAt":"2025-03-01T13:05:09Z","updatedAt":"2025-03-01T13:05:09Z"}]})")
        << true << QStringList{phaseLine};
}

void TestSyncService::pullAnswers()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, fails);
    QFETCH(QStringList, stored);
    Device device(m_fake->url(), QStringLiteral("token"));
    // A known old value, so the last check can tell a timestamp that was kept from one that was
    // replaced.
    device.scope->preferencesStore()->set(prefkeys::lastSyncTimestamp, QStringLiteral("before"));
    m_fake->enqueue("/api/sync/pull", 200, body);

    // Gives the error's text, or an empty one when the pull succeeds.
    const QString error = awaitError(device.sync->pull());

    QCOMPARE(!error.isEmpty(), fails);
    QCOMPARE(storeLines(device.db()), stored);
    // The timestamp moves on success alone. After a failure the next pull asks from the old point
    // again and gets the rows that were missed.
    QCOMPARE(device.lastSync(), std::optional<QString>(fails ? QStringLiteral("before") : QStringLiteral("T")));
}

// Nesting beyond the limit is broken text to both readers: the check refuses it and the reader
// ends with the error of broken text, whether the depth is reached in a row or passed over.
void TestSyncService::deepAnswersAreBrokenText_data()
{
    QTest::addColumn<QByteArray>("body");
    const auto nested = [](int levels) { return QByteArray(levels, '[') + QByteArray(levels, ']'); };
    // The object around it is one level and the 64 lists bring it to 65.
    QTest::newRow("65 levels passed over") << QByteArray(R"({"serverTimestamp":"T","x":)" + nested(64) + "}");
    // One object, 63 lists and the empty object in the middle make 65, so objects count towards
    // the depth just as lists do.
    QTest::newRow("65 levels with an empty object inside")
        << QByteArray(R"({"serverTimestamp":"T","x":)" + QByteArray(63, '[') + "{}" + QByteArray(63, ']') + "}");
    QTest::newRow("100,000 levels in a row")
        << QByteArray(R"({"serverTimestamp":"T","phases":[{"id":"p","x":)" + nested(100000) + "}]}");
    // There are no closing brackets at all, so the text would be broken at its end too; the limit
    // is met long before that.
    QTest::newRow("100,000 unclosed lists") << QByteArray(100000, '[');
}

void TestSyncService::deepAnswersAreBrokenText()
{
    QFETCH(QByteArray, body);
    // The check and the reader are tested on the same text, since both must refuse it for the same
    // reason.
    QVERIFY(!syncwire::isJson(body));
    int pieces = 0;
    const syncwire::PullReadResult read = syncwire::readPullAnswer(body, 10, [&](db::PulledRows &&) {
        ++pieces;
        return true;
    });
    // The general message for broken text, with no message of its own for the depth.
    QCOMPARE(read.error, std::optional<QString>(QStringLiteral("Invalid sync answer: not a JSON object")));
    QCOMPARE(pieces, 0);
}

// A pull answer read straight into rows: its position, the phases and sets handed on (with the
// values a reading can get wrong) and its error, one line each.
static QStringList readAnswer(const QByteArray &body)
{
    // Turns one column of a row into text. A slot without a value becomes "null", and the type
    // decides at compile time how the value is written.
    const auto shown = [](const auto &slot) {
        using T = std::decay_t<decltype(slot.value())>;
        if (!slot.hasValue())
            return QStringLiteral("null");
        if constexpr (std::is_same_v<T, QString>) {
            return slot.value();
        } else if constexpr (std::is_same_v<T, double>) {
            char digits[32]; // the shortest exact form, with the sign of a zero (which Qt's drops)
            // The longest shortest-form double needs 24 characters, so 32 are enough. to_chars()
            // writes no terminator, hence the explicit length in the next line.
            const auto end = std::to_chars(digits, digits + sizeof digits, slot.value()).ptr;
            return QString::fromLatin1(digits, end - digits);
        } else {
            return QString::number(slot.value());
        }
    };
    QStringList lines;
    // The answers in this table have far fewer than 100 rows, so rows read before a fault in the
    // text are still waiting to be handed on when the fault is met.
    const syncwire::PullReadResult read = syncwire::readPullAnswer(body, 100, [&](PulledRows &&rows) {
        for (const auto &r : rows.phases)
            lines << QStringLiteral("phase %1 %2 color=%3 order=%4")
                         .arg(shown(r.id), shown(r.name), shown(r.color), shown(r.orderIndex));
        for (const auto &r : rows.phaseSets)
            lines << QStringLiteral("set %1 distance=%2 intensity=%3 notes=%4")
                         .arg(shown(r.id), shown(r.targetDistance), shown(r.intensity), shown(r.notes));
        // True asks the reader to go on.
        return true;
    });
    // Put in front because the timestamp is known only once the reading has ended, after the rows
    // were handed on.
    if (read.serverTimestamp)
        lines.prepend(QStringLiteral("at ") + *read.serverTimestamp);
    if (read.error)
        lines << *read.error;
    return lines;
}

// The members that each row must have are added by the helpers, so an entry shows just what it
// tests.
void TestSyncService::pullAnswerValues_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("lines");

    // Both required times, without braces, so that the helpers can append them to any set of
    // members.
    const QByteArray at = R"("createdAt":"2025-03-01T13:05:09Z","updatedAt":"2025-03-01T13:05:09Z")";
    const auto phase = [&](const QByteArray &members) { return "{" + members + "," + at + "}"; };
    const auto set = [&](const QByteArray &id, const QByteArray &members) {
        return R"({"id":")" + id + R"(","exercisePhaseConfigId":"c1","setNumber":1,)" + members + "," + at + "}";
    };
    const auto answer = [](const QByteArray &lists) { return R"({"serverTimestamp":"T",)" + lists + "}"; };
    const QString broken = QStringLiteral("Invalid sync answer: not a JSON object");

    QTest::newRow("escapes and surrogate pairs in a name and a note")
        << answer(R"("phases":[)" + phase(R"("id":"p1","name":"\"Q\" \\ \/ \b\f\n\r\t \u00e9\u20AC \ud83d\ude00")")
                  + R"(],"exercisePhaseSets":[)"
                  + set("s1", R"("notes":"caf\u00E9 \uD834\uDD1E = caf)"
                              "\xC3\xA9"
                              R"( \ud834\udd1e")")
                  + "]")
        << QStringList{"at T",
                       "phase p1 " + QString::fromUtf8("\"Q\" \\ / \b\f\n\r\t \xC3\xA9\xE2\x82\xAC \xF0\x9F\x98\x80")
                           + " color=null order=0",
                       "set s1 distance=null intensity=null notes="
                           + QString::fromUtf8("caf\xC3\xA9 \xF0\x9D\x84\x9E = caf\xC3\xA9 \xF0\x9D\x84\x9E")};
    QTest::newRow("escaped keys") << QByteArray(R"({"server\u0054imestamp":"T\u0031","ph\u0061ses":[)"
                                                + phase(R"("\u0069d":"p1","n\u0061me":"A")") + "]}")
                                  << QStringList{"at T1", "phase p1 A color=null order=0"};
    // The largest and the smallest int64 come through unchanged, and "-0" is read as the integer
    // 0.
    QTest::newRow("integers at the int64 edges")
        << answer(R"("phases":[)"
                  + phase(R"("id":"p1","name":"A","color":9223372036854775807,"orderIndex":-9223372036854775808)") + ","
                  + phase(R"("id":"p2","name":"B","color":0,"orderIndex":-0)") + "]")
        << QStringList{"at T", "phase p1 A color=9223372036854775807 order=-9223372036854775808",
                       "phase p2 B color=0 order=0"};
    // 18446744073709551616 is 2^64, one more than a uint64 holds. The text is valid JSON, so this
    // is an error of the value: the message names the place and the phase before it is still
    // handed on.
    QTest::newRow("an integer beyond uint64 is no integer: the rows before it go on")
        << answer(R"("phases":[)" + phase(R"("id":"p1","name":"A")") + ","
                  + phase(R"("id":"p2","name":"B","color":18446744073709551616)") + "]")
        << QStringList{"at T", "phase p1 A color=null order=0",
                       "Invalid sync answer: phases[1].color must be an integer or null"};
    // One below the smallest int64. It must not wrap round to a positive order.
    QTest::newRow("an integer below int64 is no integer")
        << answer(R"("phases":[)" + phase(R"("id":"p1","name":"A","orderIndex":-9223372036854775809)") + "]")
        << QStringList{"at T", "Invalid sync answer: phases[0].orderIndex must be an integer or null"};
    // 18446744073709551615 has no exact double and rounds up to 2^64, so both numbers of s2 print
    // alike. 1e-400 is too small and becomes 0, -0.0 keeps its sign, and 4.9e-324 is the smallest
    // double, whose shortest form is 5e-324.
    QTest::newRow("numbers for a distance and an intensity")
        << answer(R"("exercisePhaseSets":[)" + set("s1", R"("intensity":1.5e2,"targetDistance":2.5E-3)") + ","
                  + set("s2", R"("intensity":18446744073709551615,"targetDistance":18446744073709551616)") + ","
                  + set("s3", R"("intensity":-0.0,"targetDistance":1e-400)") + ","
                  + set("s4", R"("intensity":12,"targetDistance":4.9e-324)") + ","
                  + set("s5", R"("intensity":1.7976931348623157e308,"targetDistance":-9223372036854775808)") + "]")
        << QStringList{"at T",
                       "set s1 distance=0.0025 intensity=150 notes=null",
                       "set s2 distance=18446744073709551616 intensity=18446744073709551616 notes=null",
                       "set s3 distance=0 intensity=-0 notes=null",
                       "set s4 distance=5e-324 intensity=12 notes=null",
                       "set s5 distance=-9223372036854775808 intensity=1.7976931348623157e+308 notes=null"};
    // Unlike a wrong integer this is reported without a place, as if the text itself were damaged,
    // and no row is handed on.
    QTest::newRow("a number too large for a double is broken text")
        << answer(R"("exercisePhaseSets":[)" + set("s1", R"("intensity":1e400)") + "]") << QStringList{"at T", broken};
    // The first colour, "red", has the wrong type but does no harm, because the 7 that follows
    // takes its place before the row is judged.
    QTest::newRow("a key repeated in a row: its last value counts")
        << answer(R"("phases":[)" + phase(R"("id":"p1","name":"A","color":"red","name":"B","color":7)") + "]")
        << QStringList{"at T", "phase p1 B color=7 order=0"};
    // EF BB BF is the UTF-8 byte-order mark and is skipped at the start of the text.
    QTest::newRow("a byte-order mark and blanks around every token") << QByteArray(
        "\xEF\xBB\xBF \t\r\n{ \"serverTimestamp\" :\t\"T\" ,\n\"phases\" : [ { \"id\" : \"p1\" , \"name\" : \"A\" ,\r\n"
        + at + " } ]\n}\r\n") << QStringList{"at T", "phase p1 A color=null order=0"};
    // The timestamp "X", the phase "bad" and the name "inner" carry known keys at the wrong depth.
    // None of them may count.
    QTest::newRow("nested unknown members are passed over, lists and position inside them too")
        << QByteArray(R"({"meta":{"serverTimestamp":"X","phases":[{"id":"bad"}]},"serverTimestamp":"T","phases":[)"
                      + phase(R"("id":"p1","name":"A","extra":{"a":[{"b":{"c":[1,"x",null]}}],"name":"inner"})")
                      + R"(],"more":[[],{},[{"phases":null}]]})")
        << QStringList{"at T", "phase p1 A color=null order=0"};
    // The first phase is whole but must not be handed on, because the text breaks in the second.
    // The timestamp was read before that and is still reported.
    QTest::newRow("truncated text: nothing handed on")
        << QByteArray(R"({"serverTimestamp":"T","phases":[)" + phase(R"("id":"p1","name":"A")") + R"(,{"id":"p2","na)")
        << QStringList{"at T", broken};
    // F0 opens a four-byte character, but the closing quote comes after the third byte.
    QTest::newRow("invalid UTF-8 in a note: nothing handed on")
        << answer(R"("phases":[)" + phase(R"("id":"p1","name":"A")") + R"(],"exercisePhaseSets":[)"
                  + set("s1", "\"notes\":\"\xF0\x9F\x98\"") + "]")
        << QStringList{"at T", broken};
    QTest::newRow("a lone surrogate escape in a note")
        << answer(R"("exercisePhaseSets":[)" + set("s1", R"("notes":"\ud83d x")") + "]") << QStringList{"at T", broken};
    // As for nlohmann's parser. The check refuses such text, so none of it is written.
    QTest::newRow("a NUL byte after the answer ends the text")
        << answer(R"("phases":[)" + phase(R"("id":"p1","name":"A")") + "]") + QByteArray("\0junk", 5)
        << QStringList{"at T", "phase p1 A color=null order=0"};
}

void TestSyncService::pullAnswerValues()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, lines);
    QCOMPARE(readAnswer(body), lines);
}

// The check accepts what nlohmann's parser accepts, and the scanner the reader runs on tells the
// same events as the parser's SAX interface, up to the point where either refuses the text.
void TestSyncService::jsonScanAgreesWithTheParser_data()
{
    // Each text is good or broken in its own way; what to expect is not written down, because the
    // parser's own verdict is the measure.
    QTest::addColumn<QByteArray>("text");
    const char *const texts[] = {
        "{}",
        "[]",
        "0",
        "-0.5e+10",
        "\"a\"",
        " {\"a\" : [1, true, false, null, {\"b\":\"\\u00e9\\n\"}] } ",
        "\xEF\xBB\xBF{}",
        "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"",
        "",
        " ",
        "{",
        "{\"a\"}",
        "{\"a\":}",
        "{\"a\":1,}",
        "[1,]",
        "[1 2]",
        "{} {}",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "tru",
        "nul",
        "\"a",
        "\"\\x\"",
        "\"\\u12G4\"",
        "\"\\ud800\"",
        "\"\\udc00\"",
        "\"\\ud800\\u0041\"",
        "\"\\ud83d\\ude00\"",
        "\"\\uD83D\\uDE00\"",
        "1e308",
        "1.7976931348623157e308",
        "1.8e308",
        "1e309",
        "-1e309",
        "1e-400",
        "0.0001e-400",
        "123e-2",
        "\"\x01\"",
        "\"\xC3\x28\"",
        "\"\xC0\xAF\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xE2\x82\"",
        "[1]]",
        "{\"a\":1}}",
        "{1:2}",
        "[\"a\":1]",
        // Values in full.
        R"(["\"\\\/\b\f\n\r\t", "a\u0000b", "\u00e9\u20AC\uD834\uDD1E", "plain \u0041 then \n"])",
        R"({"k\u0065y":{"":[{}]},"k\u0065y":"again"})",
        "[0,-0,1,-1,9223372036854775807,9223372036854775808,-9223372036854775808,-9223372036854775809]",
        "[18446744073709551615,18446744073709551616,-18446744073709551616,123456789012345678901234567890]",
        "[0.1,1.5,-2.5e-3,1E2,1e+2,0e0,-0.0,2.2250738585072011e-308,4.9e-324,2.4703282292062327e-324,1e-400,-1e-400]",
        "[1.7976931348623158e308,9007199254740993,0.30000000000000004,123.456e-5]",
        // Events before the text turns out to be broken.
        "[1,2,x]",
        "{\"a\":[true,{\"b\":null}],\"c\" 1}",
        "[\"ok\",\"\\ud800\"]",
        "[1,1e999]",
        "{\"a\":1}x",
        "nullx",
        "-01",
    };
    // The text serves as the row's name too, so a failure shows it directly. These are plain C
    // strings and end at a NUL, so texts containing one are added below with an explicit length.
    for (const char *text : texts)
        QTest::newRow(text) << QByteArray(text);
    // Too small or too large for a double through their digits alone: zero, and refused.
    const QByteArray zeros(400, '0');
    QTest::newRow("0.(400 zeros)1") << "0." + zeros + "1";
    // The value is about 1e-401 times 1e5, or 1e-396, which is still below the smallest double and
    // so becomes zero.
    QTest::newRow("-0.(400 zeros)1e+5") << "-0." + zeros + "1e+5";
    QTest::newRow("0.(400 zeros)1e-5") << "0." + zeros + "1e-5";
    // 1 followed by 400 zeros is 1e400, beyond the largest double of about 1.8e308.
    QTest::newRow("1(400 zeros)") << "1" + zeros;
    // The digits alone would be too large, but the exponent brings the value back to 1e300, which
    // fits. Digits and exponent have to be judged together.
    QTest::newRow("1(400 zeros)e-100") << "1" + zeros + "e-100";
    // The parser reads a NUL byte outside strings as the end of the text; the check refuses it.
    QTest::newRow("NUL after the value") << QByteArray("{\"a\":[1]}\0junk", 14);
    // The length 3 includes the NUL; without it QByteArray would stop at "12".
    QTest::newRow("NUL after a number") << QByteArray("12\0", 3);
    QTest::newRow("NUL inside a list") << QByteArray("[1\0]", 4);
    // Here the NUL stands inside the quotes, where it is a bare control character and not an end
    // of the text.
    QTest::newRow("NUL in a string") << QByteArray("\"a\0\"", 4);
}

void TestSyncService::jsonScanAgreesWithTheParser()
{
    QFETCH(QByteArray, text);
    const std::string_view view(text.constData(), std::size_t(text.size()));
    // For a text with a NUL the two do not agree by design, so the check's refusal is tested by
    // itself.
    if (!text.contains('\0'))
        QCOMPARE(syncwire::isJson(text), nlohmann::json::accept(text.constBegin(), text.constEnd()));
    else
        QVERIFY(!syncwire::isJson(text));
    // Compared as one text of events, so a difference in order, value or the place where reading
    // stops shows up, not just a different verdict.
    QCOMPARE(QByteArray::fromStdString(test::scannerEvents(view)), QByteArray::fromStdString(test::parserEvents(view)));
}

// Six rows in pieces of two, read through to the end and then stopped after the first piece.
void TestSyncService::answerIsHandedOnInWritingOrderPieceByPiece()
{
    // The tail shared by the rows; it also closes the row's object.
    const QByteArray row = R"(,"createdAt":"2025-03-01T13:05:09Z","updatedAt":"2025-03-01T13:05:09Z"})";
    const QByteArray body =
        R"({"exerciseTags":[{"id":"t1","name":"Legs")" + row + R"(],"phases":[{"id":"p1","name":"A")" + row
        + R"(,{"id":"p2","name":"B")" + row + R"(,{"id":"p3","name":"C")" + row
        + R"(],"serverTimestamp":"T","exercisePhaseSets":[{"id":"s1","exercisePhaseConfigId":"c","setNumber":1)" + row
        + R"(,{"id":"s2","exercisePhaseConfigId":"c","setNumber":2)" + row + "]}";
    QStringList ids;
    int pieces = 0;
    // Notes the ids in the order they arrive and counts the pieces. Within a piece it lists
    // phases, then tags, then sets.
    const auto deliver = [&](PulledRows &&rows) {
        ++pieces;
        for (const auto &r : rows.phases)
            ids << r.id.value();
        for (const auto &r : rows.tags)
            ids << r.id.value();
        for (const auto &r : rows.phaseSets)
            ids << r.id.value();
        return true;
    };
    const syncwire::PullReadResult read = syncwire::readPullAnswer(body, 2, deliver);
    QCOMPARE(read.serverTimestamp, std::optional<QString>(QStringLiteral("T")));
    QVERIFY(!read.error);
    // The tags came first in the text but are written after the phases.
    QCOMPARE(ids, (QStringList{"p1", "p2", "p3", "t1", "s1", "s2"}));
    // Shows that the rows did not arrive in one go. The exact number is left open, since pieces
    // may end early where one table ends.
    QVERIFY(pieces >= 2);

    // Asked to stop, the reading hands on nothing more.
    ids.clear();
    pieces = 0;
    // `deliver(...) && false` records the piece first and then gives false, which asks the reader
    // to stop.
    const syncwire::PullReadResult stopped =
        syncwire::readPullAnswer(body, 1, [&](PulledRows &&rows) { return deliver(std::move(rows)) && false; });
    QVERIFY(stopped.stopped);
    // With one row to a piece there were five more to come, and none was handed on after the
    // request to stop.
    QCOMPARE(pieces, 1);
}

void TestSyncService::largePullIsWrittenWhole()
{
    // More rows than one piece and one batch: every row arrives, the timestamp moves once.
    Device device(m_fake->url(), QStringLiteral("token"));
    // Two and a half pieces, so the last one is only partly filled. Multiplying before dividing
    // keeps the half: a piece of 101 rows would give 252.
    const int count = int(SyncService::kPullPieceRows) * 5 / 2;
    m_fake->enqueue("/api/sync/pull", 200, pullOfSets(count));

    await(device.sync->pull());

    QString counts;
    exec(device.db(), [&counts](Connection &c) {
        // The second column adds up the marks of 0 and 1, so it equals the first exactly when each
        // row is marked as synchronised.
        sqlite3_stmt *s = c.statement("SELECT COUNT(*), SUM(is_synced) FROM exercise_phase_sets");
        detail::StatementReset guard{s};
        stepRow(c, s);
        counts = QString::number(sqlite3_column_int(s, 0)) + '/' + QString::number(sqlite3_column_int(s, 1));
    });
    QCOMPARE(counts, QString::number(count) + '/' + QString::number(count));
    QCOMPARE(device.lastSync(), std::optional<QString>(QStringLiteral("T")));
}

void TestSyncService::serviceGoneDuringARunStopsIt_data()
{
    QTest::addColumn<int>("afterMs");
    // The waits make the device vanish at different stages of the run. Which stage a wait hits
    // depends on the machine, hence a spread of values instead of one.
    for (int ms : {0, 1, 2, 4, 8, 15, 30, 60})
        QTest::newRow(qPrintable(QStringLiteral("%1 ms").arg(ms))) << ms;
}

void TestSyncService::serviceGoneDuringARunStopsIt()
{
    // The app closing while a run waits (store, pool thread, network): the run ends without
    // touching what is gone.
    QFETCH(int, afterMs);
    auto device = std::make_unique<Device>(m_fake->url(), QStringLiteral("token"));
    addFixture(device->db());
    // Makes the push longer, so that more of the waits fall inside it.
    for (int i = 0; i < 300; ++i)
        await(device->db()->insertTag(companions::tag({}, QStringLiteral("Tag %1").arg(i), std::nullopt)));
    m_fake->enqueue("/api/sync/push", 200, "{}");
    m_fake->enqueue("/api/sync/pull", 200, R"({"serverTimestamp":"T"})");

    // Not awaited. The task is declared after the device but outlives what it works on, because
    // the device is reset by hand below.
    QCoro::Task<void> running = device->sync->fullSync();
    QTest::qWait(afterMs);
    device.reset();
    // Lets the event loop run late answers and continuations while the device is gone. There is no
    // value to compare: the test passes if none of them touches freed memory and crashes.
    QTest::qWait(200);
}

void TestSyncService::pulledExerciseReplacesALocalUnsynchronisedEdit()
{
    Device device(m_fake->url(), QStringLiteral("token"));
    ExercisesCompanion local = companions::exercise({}, QStringLiteral("Local name"));
    local.description = QStringLiteral("local notes");
    local.imagePath = QStringLiteral("/photos/a.jpg");
    const QString id = await(device.db()->insertExercise(local));
    // Set directly in the table, so that the pull has to change the image mark from 0 to 1 and not
    // just leave it.
    exec(device.db(),
         [id](Connection &c) { c.execute("UPDATE exercises SET is_image_synced = 0 WHERE id = ?", {id}); });
    // Makes sure the row really is a local edit waiting to be sent.
    QVERIFY(!await(device.db()->getExerciseById(id))->isSynced);
    m_fake->enqueue(
        "/api/sync/pull", 200,
        QByteArray(R"({"serverTimestamp":"T","exercises":[{"id":")") + id.toUtf8()
            + R"(","name":"Server name","description":null,"type":"distance","intensityUnit":"level","imagePath":null,"createdAt":"2025-03-01T13:05:09.000Z","updatedAt":"2025-03-02T08:00:00.000Z","isDeleted":false}]})");

    // A pull alone, without the push that a full sync would do first, so the server's row meets an
    // edit that was not sent.
    await(device.sync->pull());

    // The description and the image path stay empty because the server sent null; the local texts
    // must not survive. The whole row is compared, so a column left over from the local edit would
    // show.
    Exercise expected;
    expected.id = id;
    expected.name = QStringLiteral("Server name");
    expected.type = QStringLiteral("distance");
    expected.intensityUnit = QStringLiteral("level");
    expected.isImageSynced = true;
    expected.createdAt = QDateTime::fromString(kStamp, Qt::ISODateWithMs);
    expected.updatedAt = QDateTime::fromString("2025-03-02T08:00:00.000Z", Qt::ISODateWithMs);
    expected.isSynced = true;
    expected.isDeleted = false;
    QCOMPARE(*await(device.db()->getExerciseById(id)), expected);
}

// The built-in library's id of an exercise belongs to this device: never pushed, never taken
// from a pull, and kept when a pull replaces the rest of the row.
void TestSyncService::libraryIdStaysOnThisDevice()
{
    Device device(m_fake->url(), QStringLiteral("token"));
    ExercisesCompanion local = companions::exercise({}, QStringLiteral("Squat"));
    // Set on this device before the push; the value must not appear in the request.
    local.libraryId = QStringLiteral("lib-squat");
    const QString id = await(device.db()->insertExercise(local));
    m_fake->enqueue("/api/sync/push", 200, "{}");
    await(device.sync->push());
    const auto pushes = m_fake->requestsTo("/api/sync/push");
    QCOMPARE(pushes.size(), 1);
    // Looks for the value as well as for the key, so sending it under another name would be
    // noticed too.
    QVERIFY2(!pushes[0].body.contains("lib-squat") && !pushes[0].body.contains("library"), pushes[0].body.constData());

    // Begins with the quote that closes the id, so the same tail serves the known exercise and the
    // new one. Its libraryId is the value that must be ignored.
    const QByteArray row =
        R"(","name":"Back squat","description":null,"type":"reps","intensityUnit":"none","imagePath":null,"createdAt":"2025-03-01T13:05:09.000Z","updatedAt":"2025-03-02T08:00:00.000Z","isDeleted":false,"libraryId":"lib-other"})";
    m_fake->enqueue("/api/sync/pull", 200,
                    R"({"serverTimestamp":"T","exercises":[{"id":")" + id.toUtf8() + row + R"(,{"id":"ex-new)" + row
                        + "]}");
    await(device.sync->pull());
    const auto pulled = await(device.db()->getExerciseById(id));
    QCOMPARE(pulled->name, QStringLiteral("Back squat"));
    // The name was replaced by the same pull, so the row was written and the id was deliberately
    // left alone.
    QCOMPARE(pulled->libraryId, std::optional<QString>(QStringLiteral("lib-squat")));
    // A new row has no id of its own to keep and must not take "lib-other" from the server.
    QCOMPARE(await(device.db()->getExerciseById(QStringLiteral("ex-new")))->libraryId, std::optional<QString>());
}

// A pulled row can name anything as a photo: a named pipe there would hang the form that shows it.
void TestSyncService::pulledPhotoPathsAreChecked()
{
#if !defined(Q_OS_UNIX)
    QSKIP("Named pipes of this form are POSIX");
#else
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // mkfifo() returns 0 when the pipe was made; without the pipe the first exercise would test
    // nothing.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A photo path from another device, where no file exists here. It is kept as it came.
    const QString elsewhere = QStringLiteral("/home/other-device/Documents/exercise_photos/a.jpg");
    Device device(m_fake->url(), QStringLiteral("token"));
    const auto exercise = [](const char *id, const QString &imagePath) {
        return QByteArray(R"({"id":")") + id + R"(","name":"N","type":"reps","intensityUnit":"none","imagePath":")"
               + imagePath.toUtf8()
               + R"(","createdAt":"2025-03-01T13:05:09.000Z","updatedAt":"2025-03-01T13:05:09.000Z"})";
    };
    m_fake->enqueue("/api/sync/pull", 200,
                    R"({"serverTimestamp":"T","exercises":[)" + exercise("e1", pipe) + "," + exercise("e2", elsewhere)
                        + "," + exercise("e3", QStringLiteral("//host/share/a.jpg")) + "]}");

    await(device.sync->pull());

    // The path is dropped but the exercise is stored, so one bad path does not cost the row or
    // fail the pull.
    QCOMPARE(await(device.db()->getExerciseById(QStringLiteral("e1")))->imagePath, std::nullopt);
    QCOMPARE(await(device.db()->getExerciseById(QStringLiteral("e2")))->imagePath, std::optional<QString>(elsewhere));
    // A path starting with two slashes is dropped as well.
    QCOMPARE(await(device.db()->getExerciseById(QStringLiteral("e3")))->imagePath, std::nullopt);
#endif
}

void TestSyncService::pulledAssignmentThatExistsLeavesTheLocalOneAlone()
{
    Device device(m_fake->url(), QStringLiteral("token"));
    const Fixture f = addFixture(device.db());
    // Unsynchronised and with its own exercise and tag, which the answer below tries to replace
    // under the same id.
    const ExerciseTagAssignment before = allRows<ExerciseTagAssignment>(device.db()).first();
    m_fake->enqueue("/api/sync/pull", 200,
                    QByteArray(R"({"serverTimestamp":"T","exerciseTagAssignments":[{"id":")") + before.id.toUtf8()
                        + R"(","exerciseId":"other","tagId":"other","createdAt":"2025-03-01T13:05:09.000Z"},)"
                          R"({"id":"a2","exerciseId":"e9","tagId":"t9","createdAt":"2025-03-01T13:05:09.000Z"}]})");

    await(device.sync->pull());

    const auto after = allRows<ExerciseTagAssignment>(device.db());
    // The known id added no second row, and the new id added one.
    QCOMPARE(after.size(), 2);
    // The assignment kept its ids and its mark, so the next push still sends it. For exercises it
    // is the other way round: there the pulled row replaces the local one.
    QCOMPARE(after[0], before);
    QVERIFY(!after[0].isSynced);
    QCOMPARE(after[1].exerciseId, QStringLiteral("e9"));
    QVERIFY(after[1].isSynced);
    Q_UNUSED(f)
}

void TestSyncService::failedPushMarksNothingAndSkipsThePull()
{
    Device device(m_fake->url(), QStringLiteral("token"));
    addFixture(device.db());
    // No answer is queued for the pull, as a failed push must end the run before it.
    m_fake->enqueue("/api/sync/push", 500, R"({"detail":"down"})");

    const QString error = awaitError(device.sync->fullSync());

    // The status code is part of the error's text.
    QVERIFY2(error.contains("500"), qPrintable(error));
    // The same six as before the run, so the next sync sends them again.
    QCOMPARE(await(device.db()->countUnsyncedItems()), 6);
    QCOMPARE(m_fake->requestsTo("/api/sync/pull").size(), 0);
}

void TestSyncService::failedPullKeepsTheTimestamp()
{
    Device device(m_fake->url(), QStringLiteral("token"));
    // Kept and sent exactly as the server gave it; a "+" must not arrive as a blank.
    const QString stamp = QStringLiteral("2025-03-01T14:05:09.000+01:00");
    device.scope->preferencesStore()->set(prefkeys::lastSyncTimestamp, stamp);
    m_fake->enqueue("/api/sync/pull", 503, R"({"detail":"busy"})");

    QVERIFY(!awaitError(device.sync->pull()).isEmpty());

    QCOMPARE(device.lastSync(), std::optional<QString>(stamp));
    const QByteArray query = m_fake->requests().first().query;
    // Checked on the raw query, because a literal "+" is commonly read as a blank by servers.
    QVERIFY2(query.contains("%2B"), query.constData());
    QCOMPARE(QUrlQuery(QString::fromUtf8(query)).queryItemValue("since", QUrl::FullyDecoded), stamp);
}

void TestSyncService::runHandsBackThePageCacheEvenWhenItFails()
{
    Device device(m_fake->url(), QStringLiteral("token"));
    // Fills SQLite's page cache with 5000 rows. pull() by itself leaves it filled, so a later drop
    // must come from the full run.
    m_fake->enqueue("/api/sync/pull", 200, pullOfSets(5000));
    await(device.sync->pull());
    // Asks SQLite how many bytes the connection's page cache holds at this moment. The final 0
    // leaves the counters as they are.
    const auto cacheUsed = [&] {
        int used = 0;
        exec(device.db(), [&used](Connection &c) {
            int highest = 0;
            sqlite3_db_status(c.db().getHandle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
        });
        return used;
    };
    const int filled = cacheUsed();
    // Makes sure there is something to hand back; with a nearly empty cache the last check would
    // mean little.
    QVERIFY2(filled > 256 * 1024, qPrintable(QString::number(filled)));

    m_fake->enqueue("/api/sync/push", 500, R"({"detail":"down"})");
    // The run has to fail here, since handing back the cache must not depend on reaching the end
    // of a run.
    QVERIFY(!awaitError(device.sync->fullSync()).isEmpty());

    const int after = cacheUsed();
    // A quarter is a loose limit: with 1 MB filled, less than 256 KB may remain. Reading the
    // schema and the counts takes some pages again, so zero is not expected.
    QVERIFY2(after < filled / 4, qPrintable(QStringLiteral("%1 of %2").arg(after).arg(filled)));
}

QTEST_GUILESS_MAIN(TestSyncService)
#include "tst_sync_service.moc"
