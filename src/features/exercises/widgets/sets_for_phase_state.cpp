#include "sets_for_phase_state.h"

#include "core/database/database.h"
#include "core/l10n/language_controller.h"
#include "core/navigation/dialog_host.h"
#include "core/providers/app_scope.h"
#include "core/widgets/sets_editor_logic.h"

#include <QLoggingCategory>
#include <QSet>
#include <QQuickWindow>

namespace liftora {

Q_LOGGING_CATEGORY(lcSetsEditor, "liftora.sets")

// ---- SetListModel ----

SetListModel::SetListModel(QObject *parent)
    : KeyedListModel([](const db::ExercisePhaseSet &row) -> const QString & { return row.id; }, parent)
{}

QVariant SetListModel::data(const QModelIndex &index, int role) const
{
    const db::ExercisePhaseSet *row = rowAt(index);
    if (!row)
        return {};
    const auto &set = *row;
    switch (role) {
    case SetIdRole:
        return set.id;
    case SetTypeRole:
        return set.setType;
    default:
        return {};
    }
}

QHash<int, QByteArray> SetListModel::roleNames() const
{
    return {{SetIdRole, "setId"}, {SetTypeRole, "setType"}};
}

void SetListModel::setSets(const QList<db::ExercisePhaseSet> &sets)
{
    const int before = count();
    apply(sets);
    if (count() != before)
        Q_EMIT countChanged();
}

// ---- SetsForPhaseState ----

struct SetsForPhaseRun {
    static QCoro::Task<void> lookUp(QPointer<SetsForPhaseState> self, int generation, QString exerciseId,
                                    QString phaseId)
    {
        std::optional<db::ExercisePhaseConfig> config;
        try {
            db::AppDatabase *db = self->database();
            config = co_await db->getPhaseConfig(exerciseId, phaseId);
        } catch (const std::exception &e) {
            qCWarning(lcSetsEditor) << "configuration lookup failed:" << e.what();
        } catch (...) {
            qCWarning(lcSetsEditor) << "configuration lookup failed";
        }
        if (!self || self->m_lookup != generation)
            co_return;
        self->applyConfig(std::move(config));
    }

    // Takes its arguments by value, because the coroutine goes on after the caller has returned
    // and references could dangle.
    static QCoro::Task<void> softDelete(QPointer<db::AppDatabase> db, QString setId)
    {
        try {
            co_await db->softDeletePhaseSet(setId);
        } catch (...) {
            qCWarning(lcSetsEditor) << "deleting a set failed";
        }
    }

    static QCoro::Task<void> askDelete(QPointer<SetsForPhaseState> self, QString setId, int number)
    {
        const AppLocalizations l10n = self->scope()->languageController()->localizations();
        DialogRequest request;
        request.title = l10n.translate("SetsForPhase", QT_TRANSLATE_NOOP("SetsForPhase", "Delete set"));
        request.message =
            l10n.translate("SetsForPhase", QT_TRANSLATE_NOOP("SetsForPhase", "Delete set %1?")).arg(number);
        request.cancelLabel = l10n.translate("SetsForPhase", QT_TRANSLATE_NOOP("SetsForPhase", "Cancel"));
        request.confirmLabel = l10n.translate("SetsForPhase", QT_TRANSLATE_NOOP("SetsForPhase", "Delete"));
        request.destructive = true;
        QPointer<db::AppDatabase> db = self->database();
        const bool yes = co_await self->scope()->dialogHost()->confirm(request);
        if (yes && db)
            co_await softDelete(db, setId);
    }

    static QCoro::Task<void> reorder(QPointer<db::AppDatabase> db, QStringList setIds)
    {
        try {
            co_await db->reorderPhaseSets(setIds);
        } catch (...) {
            qCWarning(lcSetsEditor) << "reordering the sets failed";
        }
    }
};

SetsForPhaseState::SetsForPhaseState(QObject *parent) : ScreenState(parent)
{
    connect(&m_drag, &RowDrag::dragChanged, this, &SetsForPhaseState::dragChanged);
    connect(&m_drag, &RowDrag::deleteZoneHoveredChanged, this, &SetsForPhaseState::deleteZoneHoveredChanged);
    connect(&m_drag, &RowDrag::autoScrollChanged, this, &SetsForPhaseState::autoScrollChanged);
}

// The drag is a member and is destroyed after this body, when a signal from it would reach an
// object already partly gone.
SetsForPhaseState::~SetsForPhaseState()
{
    // Going away stops auto-scroll; nothing is told any more.
    m_drag.disconnect(this);
}

db::AppDatabase *SetsForPhaseState::database() const
{
    return scope() ? scope()->databaseProvider() : nullptr;
}

void SetsForPhaseState::setExerciseId(const QString &id)
{
    if (id == m_exerciseId)
        return;
    // The id is stored before the signal and the lookup, since both work with the new value.
    // Before there is a scope the lookup does nothing, and start() makes up for it.
    m_exerciseId = id;
    Q_EMIT exerciseIdChanged();
    lookUpConfig();
}

void SetsForPhaseState::setPhaseId(const QString &id)
{
    if (id == m_phaseId)
        return;
    m_phaseId = id;
    Q_EMIT phaseIdChanged();
    lookUpConfig();
}

void SetsForPhaseState::setDeleteZone(QQuickItem *zone)
{
    if (zone == m_drag.deleteZone())
        return;
    m_drag.setDeleteZone(zone);
    Q_EMIT deleteZoneChanged();
}

void SetsForPhaseState::setScrollFlickable(QQuickItem *flickable)
{
    if (flickable == m_drag.scrollFlickable())
        return;
    m_drag.setScrollFlickable(flickable);
    Q_EMIT scrollFlickableChanged();
}

void SetsForPhaseState::start()
{
    // The configuration may come into being after the first look (the first set added to a
    // phase that arrived after the exercise, a pull): look again whenever configurations change.
    connect(database(), &db::AppDatabase::tablesChanged, this, [this](quint32 tables) {
        if (tables & db::tableBit<db::ExercisePhaseConfig>())
            recheckConfig();
    });
    lookUpConfig();
}

void SetsForPhaseState::recheckConfig()
{
    if (!scope())
        return;
    // Unlike a change of ids, this keeps what is shown until the answer differs.
    SetsForPhaseRun::lookUp(QPointer<SetsForPhaseState>(this), ++m_lookup, m_exerciseId, m_phaseId);
}

void SetsForPhaseState::lookUpConfig()
{
    if (!scope())
        return; // started later, with the ids it has by then
    // Taking the number first makes answers for the old ids stale before anything is cleared.
    const int generation = ++m_lookup;
    m_loading = true;
    m_config.reset();
    m_watch.reset();
    m_emitted.clear();
    // A drag's order belongs to the configuration it was made in.
    m_localOrder.reset();
    updateShown();
    Q_EMIT configChanged();
    SetsForPhaseRun::lookUp(QPointer<SetsForPhaseState>(this), generation, m_exerciseId, m_phaseId);
}

void SetsForPhaseState::applyConfig(std::optional<db::ExercisePhaseConfig> config)
{
    const bool wasLoading = std::exchange(m_loading, false);
    const bool sameConfig = config && m_config ? config->id == m_config->id : !config && !m_config;
    if (sameConfig && !wasLoading)
        return; // a recheck that found what is shown
    if (!sameConfig) {
        m_watch.reset();
        m_emitted.clear();
        m_localOrder.reset();
        updateShown();
    }
    m_config = std::move(config);
    if (m_config && !m_watch) {
        m_watch = database()->watchSetsForPhaseConfig(m_config->id);
        connect(m_watch.get(), &db::WatchBase::updated, this, &SetsForPhaseState::onSetsEmitted);
        connect(m_watch.get(), &db::WatchBase::failed, this,
                [](const QString &error) { qCWarning(lcSetsEditor) << "reading the sets failed:" << error; });
    }
    Q_EMIT configChanged();
}

void SetsForPhaseState::onSetsEmitted()
{
    m_emitted = m_watch->value();
    // The drag's order is shown until the store delivers the same order.
    if (m_localOrder && !m_emitted.isEmpty() && sets_editor::sameIds(*m_localOrder, m_emitted))
        m_localOrder.reset();
    updateShown();
}

// The one place that fills the model. Call it after every change of m_localOrder or m_emitted, or
// the views keep the old rows.
void SetsForPhaseState::updateShown()
{
    m_model.setSets(m_localOrder ? *m_localOrder : m_emitted);
    Q_EMIT shownChanged();
}

// Returns a copy, so a caller may keep it while the list changes, and nothing for an id that is
// not shown.
std::optional<db::ExercisePhaseSet> SetsForPhaseState::setById(const QString &id) const
{
    for (const auto &set : shown())
        if (set.id == id)
            return set;
    return std::nullopt;
}

// ---- dragging ----

void SetsForPhaseState::startDrag(int index)
{
    if (index < 0 || index >= shown().size())
        return;
    m_drag.start(index);
}

void SetsForPhaseState::pointerMoved(double x, double y, double windowHeight)
{
    m_drag.pointerMoved(x, y, windowHeight);
}

void SetsForPhaseState::pointerReleased(double x, double y)
{
    // Read before the release, so the row to delete is known whatever the release does to the
    // drag. The bound is checked because the store may have shortened the list since the row was
    // lifted.
    const std::optional<int> index = m_drag.draggingIndex();
    if (m_drag.release(x, y) && index && *index < shown().size()) {
        // Started, not awaited; the other sets keep their numbers.
        SetsForPhaseRun::softDelete(QPointer<db::AppDatabase>(database()), shown().at(*index).id);
    }
}

void SetsForPhaseState::reorder(int oldIndex, int dropIndex)
{
    if (!m_drag.takeReorder())
        return;
    auto moved = sets_editor::reordered(shown(), oldIndex, dropIndex);
    if (!moved)
        return;
    // The new order is shown at once and then written, so the row does not jump back while the
    // store works. The ids sent are exactly those of the shown order.
    m_localOrder = std::move(moved);
    updateShown();
    SetsForPhaseRun::reorder(QPointer<db::AppDatabase>(database()), sets_editor::idsOf(*m_localOrder));
}

bool SetsForPhaseState::moveBy(int index, int step)
{
    const int to = index + step;
    if (step == 0 || m_drag.isDragging() || index < 0 || index >= shown().size() || to < 0 || to >= shown().size())
        return false;
    // The drop index counts in the list before the row was lifted: below the row it is one more.
    auto moved = sets_editor::reordered(shown(), index, step > 0 ? to + 1 : to);
    if (!moved)
        return false;
    m_localOrder = std::move(moved);
    updateShown();
    SetsForPhaseRun::reorder(QPointer<db::AppDatabase>(database()), sets_editor::idsOf(*m_localOrder));
    return true;
}

void SetsForPhaseState::askDelete(int index)
{
    if (!scope() || index < 0 || index >= shown().size())
        return;
    SetsForPhaseRun::askDelete(QPointer<SetsForPhaseState>(this), shown().at(index).id, index + 1);
}

void SetsForPhaseState::endDrag()
{
    m_drag.end();
}

// The order matters: the index is read while the drag still has it, the release decides about
// deletion before a reorder is tried, and the drag ends last because reorder() still asks it for
// permission.
void SetsForPhaseState::finishDrag(double x, double y, int dropIndex)
{
    const int oldIndex = draggingIndex();
    pointerReleased(x, y);
    if (oldIndex >= 0)
        reorder(oldIndex, dropIndex);
    endDrag();
}

} // namespace liftora
