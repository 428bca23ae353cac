#include "database_initializer.h"

#include "../constants/tag_color.h"

#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

namespace liftora::db {

namespace {
struct DefaultTag {
    const char *name;
    TagColor color;
};

// German in every language: they are ordinary tags the user may rename.
constexpr DefaultTag kDefaultTags[] = {
    {"Brust", TagColor::red},     {"Rücken", TagColor::blue},  {"Schultern", TagColor::orange},
    {"Arme", TagColor::purple},   {"Beine", TagColor::green},  {"Core", TagColor::yellow},
    {"Cardio", TagColor::pink},
};
} // namespace

DatabaseInitializer::DatabaseInitializer(AppDatabase *database, QObject *parent)
    : QObject(parent), m_database(database)
{
}

QCoro::Task<void> DatabaseInitializer::initialize()
{
    QPointer<AppDatabase> database(m_database);
    const QList<Phase> phases = co_await database->getAllPhases();
    if (phases.isEmpty() && database) {
        co_await database->insertPhase(companions::phase(
            QString(), QStringLiteral("Standard"), qint64(value(TagColor::cyan)), 0));
    }
    if (!database)
        co_return;
    const QList<ExerciseTag> tags = co_await database->getAllTags();
    if (!tags.isEmpty())
        co_return;
    for (const DefaultTag &tag : kDefaultTags) {
        if (!database)
            co_return;
        co_await database->insertTag(
            companions::tag(QString(), QString::fromUtf8(tag.name), qint64(value(tag.color))));
    }
}

void DatabaseInitializer::start()
{
    if (m_state == State::Running || m_state == State::Done)
        return;
    run();
}

QCoro::Task<void> DatabaseInitializer::run()
{
    QPointer self(this);
    setState(State::Running);
    try {
        co_await initialize();
        if (self)
            setState(State::Done);
    } catch (...) {
        if (!self)
            co_return;
        m_error = describeException(std::current_exception());
        qCWarning(lcStore) << "Seeding the store failed:" << m_error;
        setState(State::Failed);
    }
}

void DatabaseInitializer::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

} // namespace liftora::db
