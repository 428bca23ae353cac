#pragma once

#include "database.h"

#include <QCoroTask>
#include <QObject>

namespace liftora::db {

// Seeds a store without live phases or tags: the phase "Standard" and seven default tags.
// Runs at every start; each step looks only at its own table's live rows.
class DatabaseInitializer : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Running, Done, Failed };
    Q_ENUM(State)

    explicit DatabaseInitializer(AppDatabase *database, QObject *parent = nullptr);

    QCoro::Task<void> initialize();

    // Fire-and-forget start used by the application scope; the outcome lands in state().
    void start();
    State state() const { return m_state; }
    const QString &errorText() const { return m_error; }

Q_SIGNALS:
    void stateChanged(liftora::db::DatabaseInitializer::State state);

private:
    QCoro::Task<void> run();
    void setState(State state);

    AppDatabase *m_database;
    State m_state = State::Idle;
    QString m_error;
};

} // namespace liftora::db
