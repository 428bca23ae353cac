#include "exercise_picker.h"

#include "catalogue/exercise_filter.h"
#include "core/constants/exercise_type.h"
#include "core/design/app_theme.h"

#include <QColor>

namespace liftora {

int ExercisePickerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ExercisePickerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const db::Exercise &e = m_rows.at(index.row());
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

void ExercisePickerModel::show(QList<db::Exercise> rows, const QStringList &chosen)
{
    const bool sameRows = rows.size() == m_rows.size() &&
                          std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
                                     [](const db::Exercise &a, const db::Exercise &b) {
                                         return a.id == b.id && a.name == b.name && a.type == b.type;
                                     });
    if (!sameRows) {
        beginResetModel();
        m_rows = std::move(rows);
        m_chosen = chosen;
        endResetModel();
        return;
    }
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {ChosenRole});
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
    if (!m_selectedTags.removeOne(tagId))
        m_selectedTags.append(tagId);
    update();
}

QVariantList ExercisePickerState::tags() const
{
    QVariantList out;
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
    if (!m_held.isEmpty())
        rows.removeIf([this](const db::Exercise &e) { return m_held.contains(e.id); });
    m_model.show(std::move(rows), m_chosen);
    Q_EMIT changed();
}

} // namespace liftora
