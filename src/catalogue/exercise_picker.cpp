/*
 * Combines the catalogue, search text, selected tags, held exercises and chosen ones into the rows
 * a picker shows. Each setter stores its part and calls update(), which recomputes the rows,
 * passes them to the model with the chosen ids and then emits changed(). The model keeps its own
 * copy of the chosen ids and answers the chosen role from it.
 */
#include "exercise_picker.h"

#include "catalogue/exercise_filter.h"
#include "core/constants/exercise_type.h"
#include "core/design/app_theme.h"

#include <QColor>

namespace liftora {

// Rows are told apart by exercise id.
ExercisePickerModel::ExercisePickerModel(QObject *parent)
    : KeyedListModel([](const db::Exercise &row) -> const QString & { return row.id; }, parent)
{}

QVariant ExercisePickerModel::data(const QModelIndex &index, int role) const
{
    const db::Exercise *row = rowAt(index);
    if (!row)
        return {};
    const db::Exercise &e = *row;
    switch (role) {
    case IdRole:
        return e.id;
    case NameRole:
        return e.name;
    case SymbolRole:
        return exerciseTypeSymbol(e.type);
    case ChosenRole:
        return m_chosen.contains(e.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> ExercisePickerModel::roleNames() const
{
    return {{IdRole, "exerciseId"}, {NameRole, "name"}, {SymbolRole, "symbol"}, {ChosenRole, "chosen"}};
}

void ExercisePickerModel::show(const QList<db::Exercise> &rows, const QStringList &chosen)
{
    // The marks first, so rows inserted below already read the new ones.
    const bool marksChanged = chosen != m_chosen;
    m_chosen = chosen;
    apply(rows);
    // A mark is not part of the exercise record, so rows that stay have to be told separately that
    // it changed.
    if (marksChanged)
        allRowsChanged({ChosenRole});
}

void ExercisePickerState::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    update();
}

void ExercisePickerState::toggleTag(const QString &tagId)
{
    // removeOne() returns false when the tag was not selected, and only then is it added.
    if (!m_selectedTags.removeOne(tagId))
        m_selectedTags.append(tagId);
    update();
}

QVariantList ExercisePickerState::tags() const
{
    QVariantList out;
    // A tag without a colour gets the brand colour.
    for (const db::ExerciseTag &tag : m_tags)
        out << QVariantMap{{QStringLiteral("id"), tag.id},
                           {QStringLiteral("name"), tag.name},
                           {QStringLiteral("color"), QColor::fromRgba(QRgb(tag.color.value_or(AppColors::brand)))},
                           {QStringLiteral("selected"), m_selectedTags.contains(tag.id)}};
    return out;
}

void ExercisePickerState::setCatalogue(QList<db::Exercise> exercises, QList<db::ExerciseTag> tags,
                                       QHash<QString, QSet<QString>> tagIdsByExercise)
{
    // Set before update(), whose signal makes bindings read catalogueEmpty and noMatch.
    m_loaded = true;
    m_exercises = std::move(exercises);
    m_tags = std::move(tags);
    m_tagIdsByExercise = std::move(tagIdsByExercise);
    update();
}

void ExercisePickerState::setHeld(QSet<QString> exerciseIds)
{
    if (exerciseIds == m_held)
        return;
    m_held = std::move(exerciseIds);
    update();
}

void ExercisePickerState::setChosen(const QStringList &exerciseIds)
{
    if (exerciseIds == m_chosen)
        return;
    m_chosen = exerciseIds;
    update();
}

void ExercisePickerState::update()
{
    QList<db::Exercise> rows = workout::filterExercises(m_exercises, m_tagIdsByExercise, m_search, m_selectedTags);
    // The filter may return m_exercises itself, shared; removing rows detaches this copy and
    // leaves the catalogue whole.
    if (!m_held.isEmpty())
        rows.removeIf([this](const db::Exercise &e) { return m_held.contains(e.id); });
    m_model.show(std::move(rows), m_chosen);
    // Emitted after the model has its rows, because count and noMatch are read from them.
    Q_EMIT changed();
}

} // namespace liftora
