// Synchronisation set-ups shared by the benchmarks: rows of a realistic catalogue, an account
// on the stand-in holding them, and a device (the app's store, client and sync) signed in to it.
#pragma once

#include "core/auth/auth_service.h"
#include "core/database/database.h"
#include "core/providers/app_scope.h"
#include "core/sync/api_client.h"
#include "core/sync/sync_service.h"
#include "core/sync/sync_wire.h"
#include "dev_server_process.h"
#include "scope_options.h"
#include "store_run.h"

#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace liftora::bench {

using namespace liftora::db;

// A new random id in the 36-character hyphenated form, without the braces that QUuid adds by
// default.
inline QString uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// 100,000 rows (or `scale` of them): phases, tags, exercises with a tag each, one configuration
// per exercise and phase, and sets.
inline UnsyncedRows makeRows(int exercises, int phases, int setsPerConfig)
{
    // Phases and tags are made first because the later rows copy their ids. The total is phases +
    // 500 + exercises * (2 + phases * (1 + setsPerConfig)): 1000 exercises, 3 phases and 4 sets
    // give 17,503 rows.
    UnsyncedRows rows;
    // One fixed instant stamps all rows, so between runs only the ids differ.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1740834309, Qt::UTC);
    for (int i = 0; i < phases; ++i)
        rows.phases.append(Phase{uuid(), QStringLiteral("Phase %1").arg(i), 0xFF00D9FF, i, at, at, false, false});
    // The tag count does not depend on the arguments, so the modulo below never divides by zero.
    for (int i = 0; i < 500; ++i)
        rows.tags.append(ExerciseTag{uuid(), QStringLiteral("Tag %1").arg(i), 0xFFEF4444, at, at, false, false});
    for (int i = 0; i < exercises; ++i) {
        Exercise e{uuid(),
                   QStringLiteral("Exercise %1").arg(i),
                   QStringLiteral("Description of exercise %1").arg(i),
                   QStringLiteral("reps"),
                   QStringLiteral("weight"),
                   std::nullopt,
                   true,
                   at,
                   at,
                   false,
                   false};
        rows.exercises.append(e);
        // Tags are dealt out in turn: exercise 499 takes tag 499 and exercise 500 starts again at
        // tag 0.
        rows.tagAssignments.append(ExerciseTagAssignment{uuid(), e.id, rows.tags[i % rows.tags.size()].id, at, false});
        for (const Phase &p : std::as_const(rows.phases)) {
            ExercisePhaseConfig config{uuid(), e.id, p.id, at, at, false, false};
            rows.phaseConfigs.append(config);
            for (int s = 1; s <= setsPerConfig; ++s)
                rows.phaseSets.append(ExercisePhaseSet{uuid(), config.id, s, QStringLiteral("working"), 10,
                                                       std::nullopt, std::nullopt, 60.0 + s, QStringLiteral("notes"),
                                                       at, at, false, false});
        }
    }
    return rows;
}

// Slices of at most `n` rows per list, for pushing a large set in several requests.
inline QList<UnsyncedRows> chunks(const UnsyncedRows &rows, qsizetype n)
{
    // The lists are cut at the same offsets, and one that has run out adds an empty slice. With n
    // = 20,000, 50,000 sets and 3,000 exercises make three chunks, with all the exercises in the
    // first. For rows from makeRows, a row's parent never has a higher index than the row itself,
    // so it travels in the same chunk or an earlier one. `n` must be above zero, as it is the
    // loop's step.
    QList<UnsyncedRows> out;
    const qsizetype longest = std::max({rows.phases.size(), rows.tags.size(), rows.exercises.size(),
                                        rows.tagAssignments.size(), rows.phaseConfigs.size(), rows.phaseSets.size()});
    for (qsizetype from = 0; from < longest; from += n) {
        UnsyncedRows c;
        c.phases = rows.phases.mid(from, n);
        c.tags = rows.tags.mid(from, n);
        c.exercises = rows.exercises.mid(from, n);
        c.tagAssignments = rows.tagAssignments.mid(from, n);
        c.phaseConfigs = rows.phaseConfigs.mid(from, n);
        c.phaseSets = rows.phaseSets.mid(from, n);
        out.append(c);
    }
    return out;
}

inline QString newAccount(test::DevServerProcess &server, const QString &email)
{
    if (!server.createAccount(email, QStringLiteral("correct horse 1"))) {
        std::fprintf(stderr, "cannot create an account on the stand-in\n");
        std::exit(1);
    }
    // An answer without an access_token gives an empty string here, not an exit.
    return server.passwordGrant(email, QStringLiteral("correct horse 1"))
        .value(QStringLiteral("access_token"))
        .toString();
}

// Pushes `rows` to the account in requests of 20,000 rows each.
inline void seedAccount(test::DevServerProcess &server, const QString &token, const UnsyncedRows &rows)
{
    // The limit counts per list, so one request can hold up to six times as many rows. Chunks go
    // one after another, keeping parents ahead of their children.
    for (const UnsyncedRows &chunk : chunks(rows, 20000)) {
        const auto answer = server.http().send(
            "POST", server.backend("/api/sync/push"), syncwire::pushBody(chunk),
            {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token.toUtf8()}}, 120000);
        if (answer.status != 200) {
            std::fprintf(stderr, "seeding the stand-in failed: %s\n", answer.body.constData());
            std::exit(1);
        }
    }
}

// Writes `rows` into the store as they are (unsynchronised), in one transaction.
inline void writeRows(AppDatabase *db, const UnsyncedRows &rows)
{
    // Capturing `rows` by reference works because run() returns only once the store call has
    // ended.
    run(awaited(db->call<bool>([&rows](Connection &c) {
        c.keepingTransaction([&] {
            const auto put = [&](const auto &list) {
                for (const auto &r : list)
                    c.insert(r.toCompanion());
            };
            // Parents before children: each list refers only to ids in the lists written above it.
            put(rows.phases);
            put(rows.tags);
            put(rows.exercises);
            put(rows.tagAssignments);
            put(rows.phaseConfigs);
            put(rows.phaseSets);
        });
        return true;
    })));
}

// A signed-in device with its own temporary store. Its client and sync borrow objects from the
// scope, which therefore has to outlive both.
struct Device {
    Device(const QUrl &backend, const QString &token)
    {
        scope = std::make_unique<AppScope>(scopeOptions(dir));
        // The state is set straight from the given token, with an expiry one hour after
        // construction.
        scope->authServiceProvider()->setState(AuthState::authenticated(
            AuthTokens{token, QStringLiteral("r"), QDateTime::currentDateTime().addSecs(3600)}));
        SyncConfig config{backend.toString()};
        config.requestTimeout = std::chrono::seconds(120);
        // The lambda holds a bare pointer to the scope and asks for the auth service on each call.
        api = std::make_unique<ApiClient>(scope->networkAccessManager(), config,
                                          [s = scope.get()] { return s->authServiceProvider(); });
        sync = std::make_unique<SyncService>(scope->databaseProvider(), api.get(), scope->preferencesStore());
    }
    ~Device()
    {
        // Users go before what they use: sync holds the client's pointer, and the client holds the
        // scope's network manager.
        sync.reset();
        api.reset();
        scope.reset();
    }
    // Declared first, so it is destroyed last and the folder is removed only after the scope is
    // gone.
    QTemporaryDir dir;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<SyncService> sync;
};

} // namespace liftora::bench
