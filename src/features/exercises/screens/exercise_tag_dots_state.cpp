/*
 * Watches the tags of one exercise and turns the latest result into dot colours. Setting an id and
 * starting both lead to observe(), which replaces the watch; colors() is computed from that watch
 * on each read.
 */
#include "exercise_tag_dots_state.h"

#include "core/constants/tag_color.h"
#include "core/database/database.h"
#include "core/design/app_theme.h"
#include "core/providers/app_scope.h"

#include <QColor>

namespace liftora {

ExerciseTagDotsState::ExerciseTagDotsState(QObject *parent) : ScreenState(parent) {}

ExerciseTagDotsState::~ExerciseTagDotsState() = default;

void ExerciseTagDotsState::setExerciseId(const QString &id)
{
    if (id == m_exerciseId)
        return;
    m_exerciseId = id;
    Q_EMIT exerciseIdChanged();
    // Without a scope there is no database to ask yet; the id is kept and start() observes it.
    if (scope())
        observe();
}

void ExerciseTagDotsState::start()
{
    observe();
}

void ExerciseTagDotsState::observe()
{
    m_watch.reset();
    // With the old watch gone, colors() is empty until the new one has a value, so the previous
    // exercise's dots don't linger.
    Q_EMIT colorsChanged();
    if (m_exerciseId.isEmpty())
        return;
    m_watch = scope()->databaseProvider()->watchTagsForExercise(m_exerciseId);
    connect(m_watch.get(), &db::WatchBase::updated, this, &ExerciseTagDotsState::colorsChanged);
}

QVariantList ExerciseTagDotsState::colors() const
{
    return m_watch && m_watch->hasValue() ? dotColors(m_watch->value()) : QVariantList();
}

QVariantList ExerciseTagDotsState::dotColors(const QList<db::ExerciseTag> &tags)
{
    QVariantList out;
    // Five tags give the first three colours, one tag gives one.
    for (const db::ExerciseTag &tag : tags.mid(0, 3)) {
        const std::optional<TagColor> tagColor = tagColorFromValue(tag.color);
        out << (tagColor ? color(*tagColor) : QColor::fromRgba(AppColors::tagFallback));
    }
    return out;
}

} // namespace liftora
