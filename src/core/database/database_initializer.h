#pragma once

#include "database.h"

#include <QCoroTask>
#include <QObject>

namespace liftora {
class PreferencesStore;
}

namespace liftora::db {

// The preference that remembers which rows of this store are first-run defaults not yet
// settled with an account (see SeededDefaults): a JSON object {"phases": [ids],
// "exerciseTags": [ids]}, removed once empty.
inline const QString kSeededDefaultsKey = QStringLiteral("seeded_defaults");
SeededDefaults loadSeededDefaults(PreferencesStore *preferences);
void saveSeededDefaults(PreferencesStore *preferences, const SeededDefaults &seeded);

// Seeds a store without live phases or tags: the phase "Standard" and seven default tags, all in
// one transaction. Runs at every start; each step looks only at its own table's live rows (and
// completes the tags of a seed an earlier version left cut off). With preferences, the
// rows it inserts are remembered as seeded defaults, so the synchronisation can merge them into
// an account that already has its own instead of pushing duplicates.
class DatabaseInitializer : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Running, Done, Failed };
    Q_ENUM(State)

    explicit DatabaseInitializer(AppDatabase *database, QObject *parent = nullptr);
    DatabaseInitializer(AppDatabase *database, PreferencesStore *preferences, QObject *parent = nullptr);

    QCoro::Task<void> initialize();

    // Fire-and-forget start used by the application scope; the outcome lands in state().
    void start();
    State state() const { return m_state; }
    // Ends once the seeding started for this process has ended (at once when it has, or when
    // it was never started).
    QCoro::Task<void> whenSettled();
    const QString &errorText() const { return m_error; }

Q_SIGNALS:
    void stateChanged(liftora::db::DatabaseInitializer::State state);

private:
    QCoro::Task<void> run();
    void setState(State state);

    AppDatabase *m_database;
    PreferencesStore *m_preferences = nullptr;
    State m_state = State::Idle;
    QString m_error;
};

} // namespace liftora::db
