#include "database_initializer.h"

#include "../constants/tag_color.h"
#include "operations.h"
#include "../providers/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QCoroSignal>
#include <QPointer>
#include <QSet>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

namespace liftora::db {

namespace {
struct DefaultTag {
    const char *name;
    TagColor color;
};

// German in every language: they are ordinary tags the user may rename.
constexpr DefaultTag kDefaultTags[] = {
    {"Brust", TagColor::red},   {"Rücken", TagColor::blue}, {"Schultern", TagColor::orange}, {"Arme", TagColor::purple},
    {"Beine", TagColor::green}, {"Core", TagColor::yellow}, {"Cardio", TagColor::pink},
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
template <typename Change>
void remember(PreferencesStore *preferences, Change &&change)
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
{}

DatabaseInitializer::DatabaseInitializer(AppDatabase *database, PreferencesStore *preferences, QObject *parent)
    : QObject(parent), m_database(database), m_preferences(preferences)
{}

namespace {
// What one seeding request inserted.
struct Seeded {
    std::optional<QString> phaseId;
    QStringList tagIds;
    bool tagsCompleted = false; // the tags finish an earlier, cut-off seed rather than a new one
};

// An earlier version inserted the default tags one request at a time, so quitting at once left
// only the first few, and a store with any tag is never seeded again. Such a seed is recognised
// by its memory: fewer than seven remembered tags, still in the store (live or deleted), named
// as the first defaults in their order. Only defaults of which no row exists are added: one the
// user deleted keeps its deleted row and is not brought back, and a renamed one spoils the match.
QStringList missingDefaultTagNames(Connection &c, const QStringList &remembered)
{
    const qsizetype cut = remembered.size();
    if (cut <= 0 || cut >= qsizetype(std::size(kDefaultTags)))
        return {};
    const QList<ExerciseTag> rows = c.select<ExerciseTag>("ORDER BY rowid");
    QStringList rememberedNames;
    QSet<QString> allNames;
    for (const ExerciseTag &row : rows) {
        allNames.insert(row.name);
        if (remembered.contains(row.id))
            rememberedNames << row.name;
    }
    for (qsizetype i = 0; i < cut; ++i)
        if (rememberedNames.value(i) != QString::fromUtf8(kDefaultTags[i].name))
            return {};
    QStringList missing;
    for (std::size_t i = std::size_t(cut); i < std::size(kDefaultTags); ++i)
        if (const QString name = QString::fromUtf8(kDefaultTags[i].name); !allNames.contains(name))
            missing << name;
    return missing;
}

// Both steps in one transaction: a start that is cut short leaves all defaults or none.
Seeded seed(Connection &c, const QStringList &rememberedTags)
{
    Seeded seeded;
    c.atomicTransaction([&] {
        if (ops::allPhases(c).isEmpty())
            seeded.phaseId = ops::insertPhase(
                c, companions::phase(QString(), QStringLiteral("Standard"), qint64(value(TagColor::cyan)), 0));
        QStringList names;
        if (ops::allTags(c).isEmpty()) {
            for (const DefaultTag &tag : kDefaultTags)
                names << QString::fromUtf8(tag.name);
        } else {
            names = missingDefaultTagNames(c, rememberedTags);
            seeded.tagsCompleted = !names.isEmpty();
        }
        for (const DefaultTag &tag : kDefaultTags)
            if (names.contains(QString::fromUtf8(tag.name)))
                seeded.tagIds << ops::insertTag(
                    c, companions::tag(QString(), QString::fromUtf8(tag.name), qint64(value(tag.color))));
    });
    return seeded;
}
} // namespace

QCoro::Task<void> DatabaseInitializer::initialize()
{
    QPointer<AppDatabase> database(m_database);
    PreferencesStore *preferences = m_preferences;
    const QStringList rememberedTags = loadSeededDefaults(preferences).tagIds;
    // Named before it is awaited: g++ 12 destroys a temporary of a co_await expression twice.
    StoreCall<Seeded> seeding =
        database->call<Seeded>([rememberedTags](Connection &c) { return seed(c, rememberedTags); });
    const Seeded seeded = co_await seeding;
    // Remembered as soon as the request has answered: store answers arrive in order, so a push
    // that reads the store after the seed already sees it remembered. Any earlier memory of a
    // freshly seeded table is replaced: a step seeds only when no live row is left.
    if (!database || (!seeded.phaseId && seeded.tagIds.isEmpty()))
        co_return;
    remember(preferences, [&](SeededDefaults &memory) {
        if (seeded.phaseId)
            memory.phaseIds = QStringList{*seeded.phaseId};
        if (!seeded.tagIds.isEmpty() && !seeded.tagsCompleted)
            memory.tagIds.clear();
        memory.tagIds << seeded.tagIds;
    });
}

QCoro::Task<void> DatabaseInitializer::whenSettled()
{
    QPointer self(this);
    while (self && (m_state == State::Running || m_state == State::Idle)) {
        if (m_state == State::Idle)
            co_return; // never started: nothing to wait for
        co_await qCoro(this, &DatabaseInitializer::stateChanged);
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
