/*
 * Serves exercise records to a view by role, with the record id as the key the base list tells
 * rows apart by. Of the values handed out, the type name alone is built with the stored
 * localizations, so a language change refreshes that one role.
 */
#include "exercise_list_model.h"

#include "core/constants/exercise_type.h"
#include "core/services/photo_service.h"

namespace liftora {

ExerciseListModel::ExerciseListModel(QObject *parent)
    : KeyedListModel([](const db::Exercise &row) -> const QString & { return row.id; }, parent)
{}

QVariant ExerciseListModel::data(const QModelIndex &index, int role) const
{
    const db::Exercise *shown = rowAt(index);
    // An index without a row gives an invalid QVariant, as an unknown role does below.
    if (!shown)
        return {};
    const db::Exercise &row = *shown;
    switch (role) {
    case IdRole:
        return row.id;
    case NameRole:
    case Qt::DisplayRole:
        return row.name;
    case TypeCodeRole:
        return row.type;
    case TypeNameRole:
        return localizedName(exerciseTypeFromCode(row.type), m_l10n);
    case TypeSymbolRole:
        return exerciseTypeSymbol(row.type);
    case PhotoRole:
        return PhotoService::shownPhotoPath(row.imagePath.value_or(QString()));
    default:
        return {};
    }
}

QHash<int, QByteArray> ExerciseListModel::roleNames() const
{
    return {{IdRole, "exerciseId"},         {NameRole, "name"},
            {TypeCodeRole, "typeCode"},     {TypeNameRole, "typeName"},
            {TypeSymbolRole, "typeSymbol"}, {PhotoRole, "photoPath"}};
}

void ExerciseListModel::setLocalizations(const AppLocalizations &l10n)
{
    if (l10n == m_l10n)
        return;
    m_l10n = l10n;
    // The records are unchanged here, so views need to read only the type name again.
    allRowsChanged({TypeNameRole});
}

} // namespace liftora
