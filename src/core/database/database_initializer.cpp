#include "database_initializer.h"

#include "../constants/tag_color.h"
#include "../providers/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
QStringList idsOf(const QJsonValue &list)
{
    QStringList ids;
    for (const QJsonValue &id : list.toArray())
        if (id.isString())
            ids << id.toString();
    return ids;
}

// The rows are in either way: a memory that cannot be written only means these defaults are
// pushed like any other row, as they were before the memory existed.
template <typename Change> void remember(PreferencesStore *preferences, Change &&change)
{
    try {
        SeededDefaults seeded = loadSeededDefaults(preferences);
        change(seeded);
        saveSeededDefaults(preferences, seeded);
    } catch (...) {
        qCWarning(lcStore) << "Could not remember the seeded defaults:" << describeException(std::current_exception());
    }
}
} // namespace

SeededDefaults loadSeededDefaults(PreferencesStore *preferences)
{
    const std::optional<QString> text = preferences ? preferences->get(kSeededDefaultsKey) : std::nullopt;
    if (!text)
        return {};
    const QJsonObject object = QJsonDocument::fromJson(text->toUtf8()).object();
    return {idsOf(object.value(QStringLiteral("phases"))), idsOf(object.value(QStringLiteral("exerciseTags")))};
}

void saveSeededDefaults(PreferencesStore *preferences, const SeededDefaults &seeded)
{
    if (!preferences)
        return;
    if (seeded.isEmpty()) {
        preferences->remove(kSeededDefaultsKey);
        return;
    }
    const QJsonObject object{{QStringLiteral("phases"), QJsonArray::fromStringList(seeded.phaseIds)},
                             {QStringLiteral("exerciseTags"), QJsonArray::fromStringList(seeded.tagIds)}};
    preferences->set(kSeededDefaultsKey, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

DatabaseInitializer::DatabaseInitializer(AppDatabase *database, QObject *parent)
    : DatabaseInitializer(database, nullptr, parent)
{
}

DatabaseInitializer::DatabaseInitializer(AppDatabase *database, PreferencesStore *preferences, QObject *parent)
    : QObject(parent), m_database(database), m_preferences(preferences)
{
}

QCoro::Task<void> DatabaseInitializer::initialize()
{
    QPointer<AppDatabase> database(m_database);
    PreferencesStore *preferences = m_preferences;
    // Each seeded row is remembered as soon as its insert has answered: store answers arrive in
    // order, so a push that reads the store after the insert already sees it remembered. Any
    // earlier memory of the same table is replaced: a step seeds only when no live row is left.
    const QList<Phase> phases = co_await database->getAllPhases();
    if (phases.isEmpty() && database) {
        const QString id = co_await database->insertPhase(companions::phase(
            QString(), QStringLiteral("Standard"), qint64(value(TagColor::cyan)), 0));
        if (database)
            remember(preferences, [&](SeededDefaults &seeded) { seeded.phaseIds = QStringList{id}; });
    }
    if (!database)
        co_return;
    const QList<ExerciseTag> tags = co_await database->getAllTags();
    if (!tags.isEmpty())
        co_return;
    bool first = true;
    for (const DefaultTag &tag : kDefaultTags) {
        if (!database)
            co_return;
        const QString id = co_await database->insertTag(
            companions::tag(QString(), QString::fromUtf8(tag.name), qint64(value(tag.color))));
        if (!database)
            co_return;
        remember(preferences, [&](SeededDefaults &seeded) {
            if (std::exchange(first, false))
                seeded.tagIds.clear();
            seeded.tagIds << id;
        });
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
